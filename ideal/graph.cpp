// The Gibbs-energy/composition diagram of the ideal Si-Ge liquid, on the screen.
//
// `grafica1` opens the kit's window, draws the diagram once (printing it when asked) and
// redraws it on every repaint and resize until the user closes the window. `drawgraph`
// lays out the whole diagram through the kit: the energy range from the curve and the
// tangent with a tenth of margin at each end, then frame, scales, grid, title and labels,
// and last the chord, the tangent, the vertical mark at X and the curve.
#include "ideal/graph.h"

#include <string>
#include <string_view>

#include "kit/kit.h"

namespace ideal {

namespace {

// ---- The window ----------------------------------------------------------------------------

// The window record's title: 80 characters, of which the caption keeps the first 66.
const std::string window_title = "GRAFICA DE ENERGIA LIBRE DE GIBBS-COMPOSICION" + std::string(15, ' ') +
                                 "Z*O*V*" + std::string(14, ' ');
// System menu, minimise box and maximise box.
constexpr std::int32_t window_flags = 1 + 2 + 4;
// Width, height and place left to the kit: 80 % of the screen, centred.
constexpr std::int32_t kit_chooses = -1;
constexpr std::int32_t no_menu = 0;

// ---- The drawing ---------------------------------------------------------------------------

// The x label, 90 columns: "Si" under the left end of the composition range, "Ge" under
// its right end, the axis name a little right of the middle.
const std::string x_label =
    "   Si" + std::string(36, ' ') + "FRACCION MOLAR DE Ge" + std::string(27, ' ') + "Ge";
constexpr std::string_view y_label = "ENERGIA LIBRE (KJ)";

// The count of curve values that sets the ranges, whatever the caller's npts.
constexpr std::int32_t curve_values = 101;

// Colour numbers of the data sets.
constexpr std::int32_t dark_red = 32;
constexpr std::int32_t dark_cyan = 128;
constexpr std::int32_t dark_blue = 160;
constexpr std::int32_t solid = 0;
constexpr std::int32_t dotted = 1;
constexpr std::int32_t no_markers = 0;
constexpr std::int32_t with_markers = 3;
constexpr std::int32_t open_polyline = 0;
constexpr std::int32_t filled_circle = 14;
constexpr std::int32_t filled_triangle = 15;
constexpr std::int32_t bold = 3;

// The working ranges of the diagram, recomputed by every drawing.
float xmin = 0, xmax = 0, ymin = 0, ymax = 0;

// Moves each end of the energy range outwards by a tenth of its own magnitude; an end at
// exactly 0 stays there. Each test sees the value the one before it left.
void widen_energy_range() {
    const double tenth = 0.1f, eleven_tenths = 1.1f;
    if (ymax < 0) ymax = static_cast<float>(ymax - tenth * ymax);
    if (ymax > 0) ymax = static_cast<float>(eleven_tenths * ymax);
    if (ymin < 0) ymin = static_cast<float>(eleven_tenths * ymin);
    if (ymin > 0) ymin = static_cast<float>(ymin - tenth * ymin);
}

// The graphics area's user units: the plot ranges with a tenth of their span around them.
void set_graphics_units() {
    const double tenth = 0.1f;
    const double dx = static_cast<double>(xmax) - xmin;
    const double dy = static_cast<double>(ymax) - ymin;
    kit::igrunits(static_cast<float>(xmin - tenth * dx), static_cast<float>(ymin - tenth * dy),
                  static_cast<float>(xmax + tenth * dx), static_cast<float>(ymax + tenth * dy));
}

// Frame, scales, title, labels and grid.
void draw_frame_and_texts(const char (&titulo)[70]) {
    kit::ipgaxes();  // in the colour and line type the previous drawing left
    kit::igrcolour("Black");
    kit::ipgborder();
    kit::igrcharfont(bold);
    kit::igrcharsize(0.8f, 0.8f);
    kit::ipgxscale("TN ");
    kit::ipgyscaleleft(" ");
    kit::igrcolour("Blue");
    kit::igrcharfont(bold);
    kit::igrcharsize(1.0f, 0.9f);
    kit::ipgtitle(std::string_view(titulo, sizeof titulo), "C");
    kit::ipgylabelleft(y_label, "9");
    kit::igrcharsize(1.3f, 1.1f);
    kit::ipgxlabel(x_label, "L");
    kit::ipgxgraticules(dotted);
    kit::ipgygraticules(dotted);
    kit::igrcolour("black");
    kit::ipgborder();
}

// One two-point data set of an x/y graph of its own.
void draw_segment(float x1, float x2, float y1, float y2) {
    const float x[2] = {x1, x2};
    const float y[2] = {y1, y2};
    kit::ipgnewgraph1(1, 2, " ", " ", "XY");
    kit::ipgxypairs(x, y);
}

// A polyline through the three points at compositions 0, X and 1, drawn as two segments
// with a marker at each point.
void draw_broken_line(std::int32_t colour, std::int32_t marker, const float (&xline)[3],
                      const float (&energies)[3]) {
    kit::ipgstyle(1, solid, with_markers, open_polyline, colour, colour);
    kit::ipgmarker(1, marker);
    kit::ipgmarker(2, marker);
    draw_segment(xline[0], xline[1], energies[0], energies[1]);
    draw_segment(xline[1], xline[2], energies[1], energies[2]);
}

}  // namespace

void drawgraph(float& ytmin, float& ytmax, std::int32_t& ihcopy, std::int32_t npts, const char (&titulo)[70],
               const float (&xx)[101], const float (&gx)[101], float& ymaxg, float& yming,
               const float (&grline)[3], const float (&xline)[3], const float (&gtan)[3], float (&yvert)[2]) {
    if (npts == 0) return;
    if (ihcopy != 0) kit::igrhardcopy(" ");
    kit::igrarea(0.0f, 0.0f, 1.0f, 1.0f);
    kit::igrareaclear();

    // The energy range holds the curve and the tangent; the composition range the curve.
    kit::irealmaxmin1(gx, curve_values, ymin, ymax);
    kit::irealmaxmin1(gtan, 3, ytmin, ytmax);
    if (ytmin < ymin) ymin = ytmin;
    if (ytmax > ymax) ymax = ytmax;
    kit::irealmaxmin1(xx, curve_values, xmin, xmax);
    widen_energy_range();
    ymaxg = ymax;
    yming = ymin;
    yvert[0] = ymin;

    kit::ipgarea(0.1f, 0.1f, 0.9f, 0.9f);
    kit::ipgunits(xmin, ymin, xmax, ymax);
    set_graphics_units();
    draw_frame_and_texts(titulo);

    // The chord of the mechanical mixture, the tangent at X, the vertical mark at X from
    // the bottom of the plot up to the chord, and the curve of the solution.
    draw_broken_line(dark_cyan, filled_circle, xline, grline);
    draw_broken_line(dark_blue, filled_triangle, xline, gtan);
    kit::ipgstyle(1, solid, no_markers, open_polyline, dark_blue, dark_blue);
    draw_segment(xline[1], xline[1], yvert[0], yvert[1]);
    kit::ipgstyle(1, solid, no_markers, open_polyline, dark_red, dark_red);
    kit::ipgnewgraph1(2, curve_values, " ", " ", "L");
    kit::ipglineplot(gx);

    kit::igrhardcopy("S");
}

void grafica1(float& ytmin, float& ytmax, std::int32_t& ihcopy, const char (&titulo)[70],
              const float (&xx)[101], const float (&gx)[101], float& ymaxg, float& yming,
              const float (&grline)[3], const float (&xline)[3], const float (&gtan)[3], float (&yvert)[2]) {
    // The window's record, the number of curve points and the last event live for the run.
    static kit::WindowStyle window_style;
    static std::int32_t npts = 0;
    static std::int32_t itype = 0;
    static kit::WindowMessage message;
    kit::winitialise(" ");
    window_style = kit::WindowStyle{window_flags, kit_chooses, kit_chooses, kit_chooses, kit_chooses,
                                    no_menu, window_title};
    npts = 101;
    kit::windowopen(window_style);
    drawgraph(ytmin, ytmax, ihcopy, npts, titulo, xx, gx, ymaxg, yming, grline, xline, gtan, yvert);
    for (;;) {
        kit::wmessage(itype, message);
        if (itype == kit::needs_repaint || itype == kit::size_changed) {
            // The printed copy belongs to the first drawing alone.
            ihcopy = 0;
            drawgraph(ytmin, ytmax, ihcopy, npts, titulo, xx, gx, ymaxg, yming, grline, xline, gtan, yvert);
        } else if (itype == kit::close_request) {
            break;
        }
    }
    kit::windowclose();
}

}  // namespace ideal
