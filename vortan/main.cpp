// vortan: how many species of a chemical system are independent with respect to its
// elements, and which reactions link the others to them. One pass: read the system,
// report the initial data, find the rank by elimination, write the reactions (or that
// there are none) and the counts, and end.
#include <cstdint>

#include "kit/kit.h"
#include "records/files.h"
#include "vortan/elimination.h"
#include "vortan/input.h"
#include "vortan/reactions.h"
#include "vortan/report.h"

namespace {

// The run's data, in fixed storage for its whole life.
vortan::ChemicalSystem chemical_system;
vortan::Matrix matcoe;
std::int32_t nrango = 0;
std::int32_t nreac = 0;

void write_reactions() {
    using namespace vortan;
    normalise(chemical_system.nesp, nrango, matcoe);
    nreac = chemical_system.nesp - nrango;
    write_summary(chemical_system.nesp, nrango, nreac);
    for (int o = nrango + 1; o <= chemical_system.nesp; ++o) {
        write_reaction(chemical_system.esp[o - 1], reaction_of(o, nrango, matcoe, chemical_system.esp));
    }
}

}  // namespace

int main() {
    using namespace vortan;
    kit::install_x11_report_box();  // the failure report is a message box on a display
    records::start("vortan");
    open_report_and_inputs();
    read_chemical_system(chemical_system);
    write_initial_data(chemical_system);

    copy_formula_vectors(chemical_system.nesp, chemical_system.vecfor, matcoe);
    nrango = eliminate(chemical_system.nesp, matcoe, chemical_system.esp);

    if (nrango == element_rows) write_banner();
    if (nrango >= chemical_system.nesp) {
        write_no_reactions(chemical_system.nesp, nrango);
    } else {
        write_reactions();
    }
    write_species_and_reactions(chemical_system.nesp, nreac);
    records::end(255);
}
