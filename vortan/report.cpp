// Every write of vortan's report and result file, each through its record layout and with
// the statement number that a failure report shows. Start with `write_reaction`: the
// reaction line's layout is chosen by its number of left terms, and the write stops at
// the sign of the first right term that is not there.
#include "vortan/report.h"

#include <array>
#include <cstddef>
#include <string>

#include "records/files.h"
#include "records/layout.h"
#include "vortan/units.h"

namespace vortan {
namespace {

// Room for the items of the longest write: a name, five terms of three items, the
// equals sign and five more terms.
constexpr std::size_t item_capacity = 1 + 3 * element_rows + 1 + 3 * element_rows;

class ItemList {
public:
    void add(const records::Item& item) { items_[count_++] = item; }
    records::Items items() const { return records::Items(items_.data(), count_); }

private:
    std::array<records::Item, item_capacity> items_{};
    std::size_t count_ = 0;
};

// The sign before every term and the sign between the two sides.
constexpr char mas = '+';
constexpr char igual = '=';

// A literal of `count` equals signs, in the notation of a layout.
std::string equals_signs(std::size_t count) {
    std::string literal(count + 2, '=');
    literal.front() = literal.back() = '"';
    return literal;
}

struct ReactionLine {
    int statement;
    const char* layout;
};

// By number of left terms. Five left terms leave no right term, and the line ends with
// the equals sign.
constexpr std::array<ReactionLine, element_rows + 1> reaction_lines{{
    {238, "(\"=> \" A7 2X A1 6(1X A1 1X F4.2 2X A7))"},
    {209, "(\"=> \" A7 2X A1 1X F4.2 2X A7 2X A1 6(1X A1 1X F4.2 2X A7))"},
    {215, "(\"=> \" A7 2(2X A1 1X F4.2 2X A7) 2X A1 6(1X A1 1X F4.2 2X A7))"},
    {222, "(\"=> \" A7 3(2X A1 1X F4.2 2X A7) 2X A1 6(1X A1 1X F4.2 2X A7))"},
    {230, "(\"=> \" A7 4(2X A1 1X F4.2 2X A7) 2X A1 6(1X A1 1X F4.2 2X A7))"},
    {234, "(\"=> \" A7 5(2X A1 1X F4.2 2X A7) 2X A1 6(1X A1 1X F4.2 2X A7))"},
}};

const records::Layout& reaction_layout(int left_count) {
    static const std::array<records::Layout, element_rows + 1> layouts{
        records::Layout(reaction_lines[0].layout), records::Layout(reaction_lines[1].layout),
        records::Layout(reaction_lines[2].layout), records::Layout(reaction_lines[3].layout),
        records::Layout(reaction_lines[4].layout), records::Layout(reaction_lines[5].layout)};
    return layouts[left_count];
}

void add_terms(ItemList& list, const std::array<Term, element_rows>& terms, int count) {
    for (int k = 0; k < count; ++k) {
        list.add(records::text(&mas, 1));
        list.add(records::item(terms[k].coefficient));
        list.add(records::text(terms[k].name.data(), terms[k].name.size()));
    }
}

}  // namespace

void write_initial_data(const ChemicalSystem& system) {
    static const records::Layout title("(/ \"************** DATOS INICIALES **************\")");
    static const records::Layout element_header("(/ \"=>  \" 11X A2 5X A2 4X A2 4X A2 4X A2)");
    static const records::Layout species_line("(\"=> \" A7 2X 7(2X F4.1))");

    records::write(report_file.unit, title, {}, 77);

    ItemList symbols;
    for (int k = 0; k < system.nele; ++k) symbols.add(records::text(system.ele[k].data(), 2));
    records::write(report_file.unit, element_header, symbols.items(), 80);

    for (int i = 1; i <= system.nesp; ++i) {
        ItemList line;
        line.add(records::text(system.esp[i - 1].data(), 8));
        for (int k = 1; k <= system.nele; ++k) line.add(records::item(system.vecfor.at(k, i)));
        records::write(report_file.unit, species_line, line.items(), 84);
    }
}

void write_banner() {
    static const records::Layout banner(
        "(/ / " + equals_signs(60) + " / \"===== CONJUNTO DE REACCIONES LINEALMENTE INDEPENDIENTES ====\" / " +
        equals_signs(60) + " /)");
    records::write(report_file.unit, banner, {}, 152);
}

void write_no_reactions(std::int32_t nesp, std::int32_t rank) {
    static const records::Layout no_reactions(
        "(/ \"=>\" 1X I5 \" ESPECIES \" I5 \" ELEMENTOS \" / 5X \"\xAD\xAD"
        " NO HAY REACCIONES LINEALMENTE INDEP.!!\" /)");
    records::write(report_file.unit, no_reactions, {records::item(nesp), records::item(rank)}, 161);
}

void write_summary(std::int32_t nesp, std::int32_t rank, std::int32_t nreac) {
    static const records::Layout summary(
        "(/ \"=>  ESPECIES :\" I3 \"   ELEMENTOS :\" I3 \"      REACCIONES :\" I3 / "
        "\"=>  RANGO DE LA MATRIZ DE COEFICIENTES : \" I3 / / " +
        equals_signs(50) + " / \"===== REACCIONES LINEALMENTE INDEPENDIENTES ======\" /)");
    records::write(report_file.unit, summary,
                   {records::item(nesp), records::item(rank), records::item(nreac), records::item(rank)}, 175);
}

void write_reaction(const NameCell& species, const Reaction& reaction) {
    ItemList line;
    line.add(records::text(species.data(), species.size()));
    add_terms(line, reaction.left, reaction.left_count);
    line.add(records::text(&igual, 1));
    add_terms(line, reaction.right, reaction.right_count);
    records::write(report_file.unit, reaction_layout(reaction.left_count), line.items(),
                   reaction_lines[reaction.left_count].statement);
}

void write_species_and_reactions(std::int32_t nesp, std::int32_t nreac) {
    static const records::Layout counts("(I2 / I2)");
    records::open(counts_file.unit, counts_file.name, 244);
    records::write(counts_file.unit, counts, {records::item(nesp), records::item(nreac)}, 245);
    records::close(counts_file.unit, 247);
}

}  // namespace vortan
