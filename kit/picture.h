// The kit's drawing state and the pictures drawn from it, on any cairo context.
//
// `DrawingState` is what persists between drawings: colour, line type, characters, areas,
// ranges, the declared graph and the data-set styles. Every `draw_*` function paints one
// element of the presentation graph onto a cairo context of a given size in device units
// (pixels for the window and off-screen pictures), so window, image and page share them.
// `Frame` turns the fractions and ranges of the state into device coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <cairo.h>

namespace kit {

// The colour numbers that the kit knows, with the colour it shows each as.
struct PaletteColour {
    int number;
    unsigned char red, green, blue;
};
constexpr int white = 0;
constexpr int black = 223;
PaletteColour palette_colour(int number);
// The colour number of a colour name, read from its first letters in either case;
// -1 for a name the kit does not know.
int colour_by_name(std::string_view name);

// Fractions (left, bottom, right, top), counted from the lower left corner.
struct Area {
    double left = 0, bottom = 0, right = 1, top = 1;
};

// Data ranges: x at the left and right edges, y at the bottom and top edges.
struct Ranges {
    double x_left = 0, y_bottom = 0, x_right = 1, y_top = 1;
};

enum class LineType { solid, dotted };
LineType line_type_of(int number);

enum class Marker { none, filled_circle, filled_triangle };
Marker marker_of(int number);

struct DataSetStyle {
    int line_type = 0;
    int marker_kind = 0;
    int join = 0;
    int line_colour = black;
    int marker_colour = black;
    int marker = 0;
};
constexpr int max_data_sets = 256;

struct ScaleOptions {
    bool ticks = true, numbers = true, inwards = false;
};
ScaleOptions scale_options(std::string_view letters);

// How the left scale was last drawn: the y label keeps clear of its numbers.
struct LeftScale {
    bool drawn = false;
    ScaleOptions options;
    int char_style = 1;
    double char_width = 1, char_height = 1;
};

enum class GraphType { none, xy_pairs, line };
struct GraphDeclaration {
    GraphType type = GraphType::none;
    int sets = 0;
    int values = 0;
    int drawn = 0;  // the data-set counter
};

struct DrawingState {
    int colour = black;
    int line_type = 0;
    int char_style = 1;
    double char_width = 1, char_height = 1;
    Area graphics{0, 0, 1, 1};
    Area graphics_units{0, 0, 1, 1};
    Area plot{0.1, 0.1, 0.9, 0.9};
    Ranges ranges;
    std::array<DataSetStyle, max_data_sets> sets{};
    GraphDeclaration graph;
    LeftScale left_scale;
};

// A rectangle in device coordinates: x to the right, y downwards.
struct Box {
    double left, top, right, bottom;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

// The state's areas and ranges laid onto a surface of the given size.
struct Frame {
    Frame(double width, double height, const DrawingState& state);
    Box graphics;
    Box plot;
    Ranges ranges;
    // The base character cell: 1/75 of the graphics area's width by 1/25 of its height.
    double cell_width, cell_height;
    double x_at(double x) const;  // device x of data x
    double y_at(double y) const;  // device y of data y
    // The device y of the plot area's edge toward which an infinite data y lies: the
    // bottom edge for minus infinity on a range that rises upwards.
    double edge_beyond(double y) const;
};

// Ticks of a scale: the kit's round step and the values of the range that it marks.
struct Ticks {
    double step = 0;
    int decimals = 0;
    std::vector<double> values;
};
Ticks choose_ticks(double from, double to);
// One number in plain digits with the scale's decimals; never "-0".
std::string tick_label(double value, int decimals);
// The numbers of a scale: plain digits while every one of them is at most
// `plain_label_limit` characters long, otherwise a mantissa and a power of ten common to
// the scale ("-2.4E35"), whichever is shorter.
constexpr std::size_t plain_label_limit = 6;
std::vector<std::string> tick_labels(const Ticks& ticks);

// The text as it is shown: trailing blanks dropped, single bytes turned into UTF-8 as
// code page 437 shows them.
std::string shown_text(std::string_view text);

enum class Justify { left, centre, right };
Justify justification_of(std::string_view option);

// The font options of every text that the kit draws.
void use_kit_font_options(cairo_t* cr);

// The drawing elements, each complete on one surface.
void draw_area_clear(cairo_t* cr, double width, double height, const DrawingState& state);
void draw_axes(cairo_t* cr, double width, double height, const DrawingState& state);
void draw_border(cairo_t* cr, double width, double height, const DrawingState& state);
void draw_x_scale(cairo_t* cr, double width, double height, const DrawingState& state,
                  ScaleOptions options);
void draw_y_scale(cairo_t* cr, double width, double height, const DrawingState& state,
                  ScaleOptions options);
void draw_title(cairo_t* cr, double width, double height, const DrawingState& state,
                std::string_view text, Justify justify);
void draw_x_label(cairo_t* cr, double width, double height, const DrawingState& state,
                  std::string_view text, Justify justify);
void draw_y_label(cairo_t* cr, double width, double height, const DrawingState& state,
                  std::string_view text, bool upwards);
void draw_x_graticules(cairo_t* cr, double width, double height, const DrawingState& state,
                       int line_type);
void draw_y_graticules(cairo_t* cr, double width, double height, const DrawingState& state,
                       int line_type);
// One data set through its points, in the style of set `set` (1-based).
void draw_data_set(cairo_t* cr, double width, double height, const DrawingState& state,
                   int set, const std::vector<double>& x, const std::vector<double>& y,
                   bool with_markers);

}  // namespace kit
