// The input step of vortan: every read of T1.DAT, T2.DAT and T3.DAT with the statement
// number that a failure report shows. A count of 0 or less reads nothing for its list;
// a count above its capacity is refused right after it is read, so nothing is stored
// outside the fixed storage.
#include "vortan/input.h"

#include <cstdint>
#include <string>

#include "records/files.h"
#include "records/freeform.h"
#include "records/layout.h"
#include "vortan/units.h"

namespace vortan {
namespace {

void refuse_count_beyond_capacity(std::int32_t count, int capacity, int unit, int statement) {
    if (count <= capacity) return;
    records::fail(records::Failure{.error = count_beyond_capacity,
                                   .unit = unit,
                                   .text = std::to_string(count) + " (CAPACITY " +
                                           std::to_string(capacity) + ")",
                                   .record = 0,
                                   .further_lines = {}},
                  statement);
}

void read_symbols(ChemicalSystem& system) {
    static const records::Layout symbol_layout("(1A2)");
    for (int i = 0; i < system.nele; ++i) {
        records::read(symbols_file.unit, symbol_layout, {records::text(system.ele[i].data(), 2)}, 53);
    }
}

// Names and vectors species by species: the name from T2.DAT, then its five values.
void read_species(ChemicalSystem& system) {
    static const records::Layout name_layout("(A7)");
    for (int i = 1; i <= system.nesp; ++i) {
        records::read(names_file.unit, name_layout, {records::text(system.esp[i - 1].data(), 8)}, 64);
        records::read_list(vectors_file.unit, {records::run(system.vecfor.column(i), element_rows)}, 70);
    }
}

}  // namespace

void open_report_and_inputs() {
    records::open(report_file.unit, report_file.name, 37);
    records::open(symbols_file.unit, symbols_file.name, 38);
    records::open(names_file.unit, names_file.name, 39);
    records::open(vectors_file.unit, vectors_file.name, 40);
}

void read_chemical_system(ChemicalSystem& system) {
    records::read_list(names_file.unit, {records::item(system.nesp)}, 46);
    refuse_count_beyond_capacity(system.nesp, species_capacity, names_file.unit, 46);
    records::read_list(symbols_file.unit, {records::item(system.nele)}, 50);
    refuse_count_beyond_capacity(system.nele, symbol_capacity, symbols_file.unit, 50);
    read_symbols(system);
    records::close(symbols_file.unit, 56);
    read_species(system);
    records::close(names_file.unit, 72);
    records::close(vectors_file.unit, 73);
}

}  // namespace vortan
