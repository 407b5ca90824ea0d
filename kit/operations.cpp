// The kit's drawing operations: each one updates the drawing state that persists from one
// drawing to the next and draws its element onto every canvas that takes it.
//
// Read `draw_everywhere` first: the screen canvas always takes an element at once; while a
// printed copy is in progress, every element except the clearing of the area is also kept
// for the copy's page, with a copy of the drawing state and of its data, so that the page
// can be drawn later, once the printer's paper is known (printer.cpp). The state's rules
// (equal range ends become 0 to 1, sizes of 0 or less become 1, set numbers 1 to 256, the
// data-set counter of a declared graph) live here; the pictures live in picture.cpp.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "kit/canvas.h"
#include "kit/kit.h"
#include "kit/picture.h"
#include "kit/printer.h"
#include "kit/text.h"

namespace kit {

namespace {

DrawingState state;
Canvas* screen = nullptr;
bool initialised = false;
bool copy_in_progress = false;
int copies_started = 0;
PrintedCopy copy;  // the printed copy's page elements while the copy is in progress

enum class Target { screen_only, screen_and_page };

// `draw` paints an element from the drawing state it is given; it owns whatever else it
// needs, so that the page can draw it after the operation has returned.
template <class Draw>
void draw_everywhere(Draw draw, Target target = Target::screen_and_page) {
    if (screen != nullptr && screen->cr != nullptr) {
        draw(screen->cr, screen->width, screen->height, state);
        screen->dirty = true;
    }
    if (target == Target::screen_and_page && copy_in_progress) {
        copy.elements.push_back(
            [draw, drawn_with = state](cairo_t* cr, double w, double h) { draw(cr, w, h, drawn_with); });
    }
}

bool is_data_set(std::int32_t set) { return set >= 1 && set <= max_data_sets; }

double size_or_one(float size) { return size > 0 ? size : 1.0; }

// A range whose ends are equal cannot be spanned: it becomes 0 to 1.
void spanned(double& low_end, double& high_end) {
    if (low_end == high_end) {
        low_end = 0;
        high_end = 1;
    }
}

GraphType graph_type_of(std::string_view type) {
    std::string_view letters = type.substr(std::min(type.find_first_not_of(' '), type.size()));
    if (letters.empty()) return GraphType::none;
    switch (std::toupper(static_cast<unsigned char>(letters[0]))) {
    case 'X': return GraphType::xy_pairs;
    case 'L': return GraphType::line;
    default: return GraphType::none;
    }
}

// Raises the data-set counter of a graph of the given type; 0 when nothing is to be drawn.
int next_data_set(GraphType type) {
    GraphDeclaration& graph = state.graph;
    if (graph.type != type || graph.drawn >= graph.sets) return 0;
    return ++graph.drawn;
}

// A drawn data set leaves the colour it drew with last and its line type as the current
// ones: the axes of a following drawing show in the colour of the last curve.
void leave_data_set_colour(int set, bool with_markers) {
    const DataSetStyle& style = state.sets[set - 1];
    bool markers = with_markers && style.marker_kind == 3 && marker_of(style.marker) != Marker::none;
    state.colour = markers ? style.marker_colour : style.line_colour;
    state.line_type = style.line_type;
}

}  // namespace

// ---- Canvas bookkeeping ------------------------------------------------------------------

Canvas* attach_screen(Canvas* canvas) {
    Canvas* previous = screen;
    screen = canvas;
    return previous;
}

void detach_screen(Canvas* canvas, Canvas* previous) {
    if (screen == canvas) screen = previous;
}

DrawingState& drawing_state() { return state; }

void start_new_surface() {
    state.colour = black;
    state.line_type = 0;
}

bool printed_copy_in_progress() { return copy_in_progress; }

int printed_copies_started() { return copies_started; }

// The page goes to the printer as a job named after the program; whether it got there is
// not the drawing's concern, and the drawing goes on at once.
void end_printed_copy() {
    if (!copy_in_progress) return;
    copy_in_progress = false;
    copy.title = program_invocation_short_name;
    send_printed_copy(std::exchange(copy, PrintedCopy{}));
}

// ---- Operations --------------------------------------------------------------------------

void winitialise(std::string_view) {
    if (initialised) return;
    initialised = true;
    state = DrawingState{};
}

void igrhardcopy(std::string_view option) {
    if (copy_in_progress) end_printed_copy();
    std::string_view letters = without_trailing_blanks(option);
    bool stop = letters.size() == 1 && std::toupper(static_cast<unsigned char>(letters[0])) == 'S';
    if (stop) return;
    copy_in_progress = true;
    ++copies_started;
    // The page takes the shape of the picture it copies, as the screen has it now.
    copy = PrintedCopy{};
    copy.landscape = screen != nullptr && screen->width > screen->height;
}

void igrarea(float left, float bottom, float right, float top) {
    state.graphics = {left, bottom, right, top};
}

void igrareaclear() {
    draw_everywhere([](cairo_t* cr, double w, double h, const DrawingState& s) { draw_area_clear(cr, w, h, s); },
                    Target::screen_only);
}

void irealmaxmin1(const float* values, std::int32_t n, float& smallest, float& largest) {
    smallest = largest = values[0];
    bool found = false;
    for (std::int32_t i = 0; i < n; ++i) {
        float v = values[i];
        if (!std::isfinite(v)) continue;
        if (!found || v < smallest) smallest = v;
        if (!found || v > largest) largest = v;
        found = true;
    }
}

void ipgarea(float left, float bottom, float right, float top) {
    state.plot = {left, bottom, right, top};
}

void ipgunits(float x_left, float y_bottom, float x_right, float y_top) {
    Ranges r{x_left, y_bottom, x_right, y_top};
    spanned(r.x_left, r.x_right);
    spanned(r.y_bottom, r.y_top);
    state.ranges = r;
}

void igrunits(float left, float bottom, float right, float top) {
    state.graphics_units = {left, bottom, right, top};
}

void ipgaxes() {
    draw_everywhere([](cairo_t* cr, double w, double h, const DrawingState& s) { draw_axes(cr, w, h, s); });
}

void igrcolour(std::string_view name) {
    int number = colour_by_name(name);
    if (number >= 0) state.colour = number;
}

void ipgborder() {
    draw_everywhere([](cairo_t* cr, double w, double h, const DrawingState& s) { draw_border(cr, w, h, s); });
}

void igrcharfont(std::int32_t style) { state.char_style = style; }

void igrcharsize(float width, float height) {
    state.char_width = size_or_one(width);
    state.char_height = size_or_one(height);
}

void ipgxscale(std::string_view options) {
    ScaleOptions chosen = scale_options(options);
    draw_everywhere([chosen](cairo_t* cr, double w, double h, const DrawingState& s) {
        draw_x_scale(cr, w, h, s, chosen);
    });
}

void ipgyscaleleft(std::string_view options) {
    ScaleOptions chosen = scale_options(options);
    state.left_scale = {true, chosen, state.char_style, state.char_width, state.char_height};
    draw_everywhere([chosen](cairo_t* cr, double w, double h, const DrawingState& s) {
        draw_y_scale(cr, w, h, s, chosen);
    });
}

void ipgtitle(std::string_view text, std::string_view justification) {
    Justify justify = justification_of(justification);
    draw_everywhere([text = std::string(text), justify](cairo_t* cr, double w, double h, const DrawingState& s) {
        draw_title(cr, w, h, s, text, justify);
    });
}

void ipgylabelleft(std::string_view text, std::string_view option) {
    bool upwards = without_trailing_blanks(option) == "9";
    draw_everywhere([text = std::string(text), upwards](cairo_t* cr, double w, double h, const DrawingState& s) {
        draw_y_label(cr, w, h, s, text, upwards);
    });
}

void ipgxlabel(std::string_view text, std::string_view justification) {
    Justify justify = justification_of(justification);
    draw_everywhere([text = std::string(text), justify](cairo_t* cr, double w, double h, const DrawingState& s) {
        draw_x_label(cr, w, h, s, text, justify);
    });
}

void ipgxgraticules(std::int32_t line_type) {
    draw_everywhere([line_type](cairo_t* cr, double w, double h, const DrawingState& s) {
        draw_x_graticules(cr, w, h, s, line_type);
    });
}

void ipgygraticules(std::int32_t line_type) {
    draw_everywhere([line_type](cairo_t* cr, double w, double h, const DrawingState& s) {
        draw_y_graticules(cr, w, h, s, line_type);
    });
}

void ipgstyle(std::int32_t set, std::int32_t line_type, std::int32_t marker_kind,
              std::int32_t join, std::int32_t line_colour, std::int32_t marker_colour) {
    if (!is_data_set(set)) return;
    DataSetStyle& style = state.sets[set - 1];
    style.line_type = line_type;
    style.marker_kind = marker_kind;
    style.join = join;
    style.line_colour = line_colour;
    style.marker_colour = marker_colour;
}

void ipgmarker(std::int32_t set, std::int32_t marker) {
    if (is_data_set(set)) state.sets[set - 1].marker = marker;
}

void ipgnewgraph1(std::int32_t sets, std::int32_t values, std::string_view, std::string_view,
                  std::string_view type) {
    GraphType kind = graph_type_of(type);
    bool drawable = is_data_set(sets) && values >= 1 && kind != GraphType::none;
    state.graph = drawable ? GraphDeclaration{kind, sets, values, 0} : GraphDeclaration{};
}

void ipgxypairs(const float* x, const float* y) {
    int set = next_data_set(GraphType::xy_pairs);
    if (set == 0) return;
    std::vector<double> xs(x, x + state.graph.values), ys(y, y + state.graph.values);
    draw_everywhere([set, xs, ys](cairo_t* cr, double w, double h, const DrawingState& s) {
        draw_data_set(cr, w, h, s, set, xs, ys, true);
    });
    leave_data_set_colour(set, true);
}

void ipglineplot(const float* y) {
    int set = next_data_set(GraphType::line);
    if (set == 0) return;
    int n = state.graph.values;
    const Ranges& r = state.ranges;
    std::vector<double> xs(n), ys(y, y + n);
    for (int j = 0; j < n; ++j) {
        xs[j] = n == 1 ? r.x_left : r.x_left + j * (r.x_right - r.x_left) / (n - 1);
    }
    draw_everywhere([set, xs, ys](cairo_t* cr, double w, double h, const DrawingState& s) {
        draw_data_set(cr, w, h, s, set, xs, ys, false);
    });
    leave_data_set_colour(set, false);
}

}  // namespace kit
