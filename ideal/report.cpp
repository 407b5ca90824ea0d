// The energy tables as record layouts: a title, the temperature line, a frame around a
// heading, a rule and one value line. In the equals-sign frame the separators of heading,
// rule and value line stand in different columns and the lines differ in length; in the
// block frame every line of a table is equally long and the 0xFE bytes line up. The layouts
// are built once from their notation; long runs of one character are spelt out here.
#include "ideal/report.h"

#include <string>
#include <string_view>

#include "records/layout.h"

namespace ideal {

namespace {

// `count` copies of a piece of notation text (a character, or a \xHH byte).
std::string run_of(std::string_view piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

// A literal of the notation.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

const std::string block = "\\xFE";  // a filled square in code page 437
const std::string degree = "\\xF8";

// A rule of the block frame: runs of hyphens, each closed by a block.
std::string block_rule(std::initializer_list<int> hyphens) {
    std::string text;
    for (int count : hyphens) text += run_of("-", count) + block;
    return text;
}

// Both tables of one frame style: the energies table and the partial-properties table.
struct FrameLayouts {
    records::Layout energies;
    records::Layout partial_properties;
};

FrameLayouts equals_sign_layouts() {
    const std::string energies_frame = quoted(run_of(" ", 8) + run_of("=", 52));
    const std::string partial_frame = quoted(run_of(" ", 4) + run_of("=", 62));
    const std::string energies =
        "/ 6X " + quoted("     FUNCIONES DE ENERGIA DE LA FASE LIQUIDA (kJoul)") +  //
        " / 6X " + quoted("     TEMPERATURA (K) = ") + " F8.3 / / " +                 //
        energies_frame + " / " +
        quoted("        ==    FASE   =    X-Ge   =   g REACT.  =    g MEZ    =      gSOLN     =") + " / " +
        quoted(run_of(" ", 8) + "==" + run_of("-", 85) + "=") + " / " +
        quoted("        ==    LIQ.     =   ") + " F5.3 " + quoted("    =  ") + " F9.3 " + quoted("    =  ") +
        " F9.3 " + quoted("    =   ") + " F10.2 " + quoted("      = ") + " / " +  //
        energies_frame + " /";
    const std::string partial_properties =
        quoted("    PROPIEDADES PARCIALES (kJoul)") + " / / " +  //
        partial_frame + " / " +
        quoted("    ==   FASE   =    X-Ge    =     g" + degree + " Si      =     g" + degree +
               "Ge      =       gSi       = " + "       gGe      ==") +
        " / " + quoted(run_of(" ", 4) + "==" + run_of("-", 101) + "==") + " / " +
        quoted("    ==    LIQ.    =    ") + " F5.3 " + quoted("    =   ") + " F9.3 " + quoted("   =   ") + " F9.3 " +
        quoted("   =   ") + " F10.2 " + quoted("  =   ") + " F10.2 " + quoted("   == ") + " / " +  //
        partial_frame + " / /";
    return {records::Layout(energies), records::Layout(partial_properties)};
}

FrameLayouts block_layouts() {
    const std::string energies_frame = quoted(run_of(" ", 7) + run_of(block, 52));
    const std::string partial_frame = quoted(std::string(" ") + run_of(block, 65));
    const std::string energies =
        "/ 6X " + quoted("  FUNCIONES DE ENERGIA DE LA FASE LIQUIDA (kJoul)") +  //
        " / 6X " + quoted("  TEMPERATURA (K) = ") + " F8.3 / / " +                 //
        energies_frame + " / " +
        quoted(run_of(" ", 7) + block + block + " FASE " + block + "  X-Ge  " + block + " g REACT. " + block +
               "  g MEZ   " + block + "    gSOLN  " + block) +
        " / " + quoted(run_of(" ", 7) + block + block + block_rule({6, 8, 10, 10, 11})) + " / " +
        quoted(run_of(" ", 7) + block + block + " LIQ. " + block + " ") + " F5.3 " + quoted("  " + block) +
        " F9.3 " + quoted(" " + block) + " F9.3 " + quoted(" " + block) + " F10.2 " + quoted(" " + block) +
        " / " + energies_frame + " /";
    const std::string partial_properties =
        quoted(" PROPIEDADES PARCIALES (kJoul)") + " / / " +  //
        partial_frame + " / " +
        quoted(" " + block + block + " FASE " + block + "  X-Ge  " + block + "   g" + degree + " Si  " + block +
               "   g" + degree + "Ge   " + block + "    gSi    " + block + "     gGe   " + block + block) +
        " / " + quoted(" " + block + block + block_rule({6, 8, 10, 10, 11, 11}) + block) + " / " +
        quoted(" " + block + block + " LIQ. " + block + " ") + " F5.3 " + quoted("  " + block) + " F9.3 " +
        quoted(" " + block) + " F9.3 " + quoted(" " + block) + " F10.2 " + quoted(" " + block) + " F10.2 " +
        quoted(" " + block + block) + " / " + partial_frame + " / /";
    return {records::Layout(energies), records::Layout(partial_properties)};
}

const FrameLayouts& layouts(Frame frame) {
    static const FrameLayouts equals_signs = equals_sign_layouts();
    static const FrameLayouts blocks = block_layouts();
    return frame == Frame::equals_signs ? equals_signs : blocks;
}

}  // namespace

void write_energies_table(int unit, Frame frame, float temp, float xge, float greac, float gmez, float gsol,
                          int statement) {
    using records::item;
    records::write(unit, layouts(frame).energies, {item(temp), item(xge), item(greac), item(gmez), item(gsol)},
                   statement);
}

void write_partial_properties_table(int unit, Frame frame, float xge, float gsi0, float gge0, float gsip,
                                    float ggep, int statement) {
    using records::item;
    records::write(unit, layouts(frame).partial_properties,
                   {item(xge), item(gsi0), item(gge0), item(gsip), item(ggep)}, statement);
}

}  // namespace ideal
