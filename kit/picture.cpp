// The presentation graph's elements drawn onto a cairo context of a given size.
//
// Every element is laid out from the drawing state through `Frame`: the graphics area and
// the plot area in device units, the data ranges mapped onto the plot area, the character
// cell from the graphics area's size. Rules (frame, axes, ticks, grid) are 1 unit wide and
// sit on whole pixels; data sets are 2 units wide and smooth. Nothing that is not a finite
// number reaches cairo, so odd data never spoils a drawing surface.
#include "kit/picture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "kit/text.h"

namespace kit {

namespace {

// ---- Tables ------------------------------------------------------------------------------

constexpr PaletteColour palette[] = {
    {white, 255, 255, 255},
    {32, 131, 0, 0},     // dark red
    {128, 0, 131, 131},  // dark cyan
    {159, 0, 0, 255},    // blue
    {160, 0, 0, 131},    // dark blue
    {black, 0, 0, 0},
};

struct ColourName {
    const char* prefix;  // the first letters that decide
    int number;
};
constexpr ColourName colour_names[] = {
    {"bla", black},
    {"blu", 159},
    {"whi", white},
};

// Font size of the base character cell: the em square spans 1.5 cell widths across and
// 0.6 cell heights up, which makes characters of size 1 x 1 about one cell apart and
// leaves room between lines.
constexpr double em_per_cell_width = 1.5;
constexpr double em_per_cell_height = 0.6;
constexpr double rule_width = 1.0;
constexpr double data_line_width = 2.0;
constexpr double dot_pattern[] = {1.0, 3.0};  // dotted: one unit on, three off
constexpr char font_family[] = "DejaVu Sans";
constexpr int bold_style = 3;

// ---- Small helpers -----------------------------------------------------------------------

bool finite(double v) { return std::isfinite(v); }

// The pixel that holds v; a place a rounding error short of a pixel's edge belongs to it.
double pixel_of(double v) { return std::floor(v + 1e-3); }
// The middle of that pixel, so that a 1-unit rule covers exactly one pixel.
double on_pixel(double v) { return pixel_of(v) + 0.5; }
// A rule along the plot area runs from the pixel of its first edge to past the pixel of
// its last edge, so that it meets the frame's corners.
double first_pixel(double v) { return pixel_of(v); }
double past_pixel(double v) { return pixel_of(v) + 1; }

void set_colour(cairo_t* cr, int number) {
    PaletteColour c = palette_colour(number);
    cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
}

void set_line_type(cairo_t* cr, int number) {
    if (line_type_of(number) == LineType::dotted) {
        cairo_set_dash(cr, dot_pattern, 2, 0);
    } else {
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

// Crisp rules: whole pixels, no smoothing.
void begin_rules(cairo_t* cr, int colour, int line_type) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, rule_width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    set_colour(cr, colour);
    set_line_type(cr, line_type);
}

void rule(cairo_t* cr, double x0, double y0, double x1, double y1) {
    if (!finite(x0) || !finite(y0) || !finite(x1) || !finite(y1)) return;
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

// Length of a tick mark and the gap between a tick and its number.
double tick_length(const Frame& f) { return 0.25 * f.cell_height; }
double number_gap(const Frame& f) { return 0.5 * tick_length(f); }

// Selects the kit's font for a character style and size; false when the size gives no
// usable font (an empty graphics area).
bool select_font(cairo_t* cr, const Frame& f, int style, double char_width,
                 double char_height) {
    double across = std::abs(f.cell_width * char_width * em_per_cell_width);
    double up = std::abs(f.cell_height * char_height * em_per_cell_height);
    if (!(across > 0) || !(up > 0) || !finite(across) || !finite(up)) return false;
    cairo_select_font_face(cr, font_family, CAIRO_FONT_SLANT_NORMAL,
                           style == bold_style ? CAIRO_FONT_WEIGHT_BOLD
                                               : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, across, up);
    cairo_set_font_matrix(cr, &size);
    use_kit_font_options(cr);
    return true;
}

bool select_current_font(cairo_t* cr, const Frame& f, const DrawingState& s) {
    return select_font(cr, f, s.char_style, s.char_width, s.char_height);
}

double advance_of(cairo_t* cr, const std::string& utf8) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, utf8.c_str(), &e);
    return e.x_advance;
}

// Shows a text with its baseline starting at (x, y), squeezed along its line by
// `narrowing` and across it by `thinning`, turned by `angle` around its start.
void show_text(cairo_t* cr, const std::string& utf8, double x, double y, double narrowing,
               double angle, double thinning = 1.0) {
    if (!finite(x) || !finite(y) || !(narrowing > 0) || !(thinning > 0)) return;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, narrowing, thinning);
    cairo_move_to(cr, 0, 0);
    cairo_show_text(cr, utf8.c_str());
    cairo_restore(cr);
}

// A text on one line inside the plot area's width: justified, or narrowed to span the
// width exactly when it is wider.
void show_across_plot(cairo_t* cr, const Frame& f, const std::string& utf8, Justify justify,
                      double baseline) {
    double advance = advance_of(cr, utf8);
    double room = f.plot.width();
    if (!(advance > 0) || !(room > 0)) return;
    if (advance > room) {
        show_text(cr, utf8, f.plot.left, baseline, room / advance, 0);
        return;
    }
    double x = justify == Justify::left     ? f.plot.left
               : justify == Justify::centre ? f.plot.left + (room - advance) / 2
                                            : f.plot.right - advance;
    show_text(cr, utf8, x, baseline, 1.0, 0);
}

double font_ascent(cairo_t* cr) {
    cairo_font_extents_t e;
    cairo_font_extents(cr, &e);
    return e.ascent;
}

double font_descent(cairo_t* cr) {
    cairo_font_extents_t e;
    cairo_font_extents(cr, &e);
    return e.descent;
}

// The height of a line of text across its baseline, ascent and descent, in the font
// selected.
double line_thickness(cairo_t* cr) { return font_ascent(cr) + font_descent(cr); }

// The numbers of the left scale as they are drawn. They stand between the scale's ticks
// and the room kept for an upright label left of them: the room of a line of characters of
// size 1 and a gap, or a third of the margin left of the plot on a picture too narrow for
// that. Numbers wider than what remains are narrowed to fit.
struct LeftNumbers {
    Ticks ticks;
    std::vector<std::string> labels;
    double narrowing = 1;
    double widest = 0;  // the widest number as drawn
};

LeftNumbers left_numbers(cairo_t* cr, const Frame& f, const DrawingState& s, const LeftScale& scale) {
    LeftNumbers numbers;
    numbers.ticks = choose_ticks(s.ranges.y_bottom, s.ranges.y_top);
    numbers.labels = tick_labels(numbers.ticks);
    double margin = f.plot.left - f.graphics.left;
    double label_room = margin / 3;
    if (select_font(cr, f, scale.char_style, 1.0, 1.0)) {
        label_room = std::min(line_thickness(cr) + number_gap(f), label_room);
    }
    if (!select_font(cr, f, scale.char_style, scale.char_width, scale.char_height)) return numbers;
    double ticks_out = scale.options.ticks && !scale.options.inwards ? tick_length(f) : 0;
    double room = std::max(0.0, margin - label_room - ticks_out - number_gap(f));
    double widest = 0;
    for (const std::string& label : numbers.labels) widest = std::max(widest, advance_of(cr, label));
    if (widest > room) numbers.narrowing = room / widest;
    numbers.widest = widest * numbers.narrowing;
    return numbers;
}

// How far the left scale reaches out from the plot area's left edge.
double left_scale_reach(cairo_t* cr, const Frame& f, const DrawingState& s) {
    const LeftScale& scale = s.left_scale;
    double reach = 0;
    if (!scale.drawn) return reach;
    if (scale.options.ticks && !scale.options.inwards) reach += tick_length(f);
    if (!scale.options.numbers) return reach;
    reach += number_gap(f);
    cairo_save(cr);
    reach += left_numbers(cr, f, s, scale).widest;
    cairo_restore(cr);
    return reach;
}

void trace_marker(cairo_t* cr, Marker marker, double x, double y, double radius) {
    constexpr double pi = 3.14159265358979323846;
    if (marker == Marker::filled_circle) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, radius, 0, 2 * pi);
    } else if (marker == Marker::filled_triangle) {
        // Equilateral, apex up, its centre on the point.
        double r = 1.2 * radius;
        cairo_move_to(cr, x, y - r);
        cairo_line_to(cr, x + r * std::sqrt(3.0) / 2, y + r / 2);
        cairo_line_to(cr, x - r * std::sqrt(3.0) / 2, y + r / 2);
        cairo_close_path(cr);
    }
}

}  // namespace

// Unrounded metrics, so that a text narrowed to a width spans it exactly. Every text of
// the kit uses the same options: cairo keeps the first options it resolved a font face
// with, so mixed options would make a text depend on what was drawn before it.
void use_kit_font_options(cairo_t* cr) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// ---- Tables and readings of the operations' arguments ------------------------------------

PaletteColour palette_colour(int number) {
    for (const PaletteColour& c : palette) {
        if (c.number == number) return c;
    }
    return palette_colour(black);
}

int colour_by_name(std::string_view name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const ColourName& entry : colour_names) {
        if (std::string_view(lower).starts_with(entry.prefix)) return entry.number;
    }
    return -1;
}

LineType line_type_of(int number) { return number == 1 ? LineType::dotted : LineType::solid; }

Marker marker_of(int number) {
    switch (number) {
    case 14: return Marker::filled_circle;
    case 15: return Marker::filled_triangle;
    default: return Marker::none;
    }
}

ScaleOptions scale_options(std::string_view letters) {
    ScaleOptions options{false, false, false};
    bool any = false;
    for (char c : letters) {
        switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'T': options.ticks = any = true; break;
        case 'N': options.numbers = any = true; break;
        case 'I': options.inwards = any = true; break;
        default: break;
        }
    }
    if (!any) options.ticks = options.numbers = true;
    return options;
}

Justify justification_of(std::string_view option) {
    std::string_view letters = without_trailing_blanks(option);
    char c = letters.empty() ? 'C' : static_cast<char>(std::toupper(static_cast<unsigned char>(letters[0])));
    return c == 'L' ? Justify::left : c == 'R' ? Justify::right : Justify::centre;
}

// ---- Scales ------------------------------------------------------------------------------

// Round steps of 1, 2 or 5 times a power of ten, at most ten steps over the range.
Ticks choose_ticks(double from, double to) {
    Ticks ticks;
    double low = std::min(from, to), high = std::max(from, to);
    double span = high - low;
    if (!finite(low) || !finite(high) || !(span > 0) || !finite(span)) return ticks;
    double wanted = span / 10;
    double power = std::pow(10.0, std::floor(std::log10(wanted)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        ticks.step = m * power;
        if (ticks.step >= wanted * (1 - 1e-9)) break;
    }
    double first = std::ceil(low / ticks.step - 1e-9);
    double last = std::floor(high / ticks.step + 1e-9);
    if (!finite(first) || !finite(last) || std::abs(first) > 1e15 || std::abs(last) > 1e15) {
        return Ticks{};
    }
    for (double k = first; k <= last; k += 1) ticks.values.push_back(k * ticks.step);
    ticks.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(ticks.step) + 1e-9)));
    return ticks;
}

std::string tick_label(double value, int decimals) {
    char text[400];  // the widest double in plain digits
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string label = text;
    if (label[0] == '-' && label.find_first_not_of("-0.") == std::string::npos) label.erase(0, 1);
    return label;
}

namespace {

std::size_t longest(const std::vector<std::string>& labels) {
    std::size_t length = 0;
    for (const std::string& label : labels) length = std::max(length, label.size());
    return length;
}

// A number as a mantissa times 10 to `exponent`, written "-2.4E35"; 0 is "0".
std::string scaled_label(double value, int exponent, int decimals) {
    if (value == 0) return "0";
    std::string mantissa = tick_label(value / std::pow(10.0, exponent), decimals);
    return mantissa + "E" + std::to_string(exponent);
}

}  // namespace

std::vector<std::string> tick_labels(const Ticks& ticks) {
    std::vector<std::string> plain;
    for (double v : ticks.values) plain.push_back(tick_label(v, ticks.decimals));
    if (longest(plain) <= plain_label_limit) return plain;
    // The power of ten of the largest number; the mantissas keep the digits of the step.
    double largest = 0;
    for (double v : ticks.values) largest = std::max(largest, std::abs(v));
    if (!(largest > 0)) return plain;
    int exponent = static_cast<int>(std::floor(std::log10(largest) + 1e-9));
    int step_exponent = static_cast<int>(std::floor(std::log10(ticks.step) + 1e-9));
    int decimals = std::max(0, exponent - step_exponent);
    std::vector<std::string> scaled;
    for (double v : ticks.values) scaled.push_back(scaled_label(v, exponent, decimals));
    return longest(scaled) < longest(plain) ? scaled : plain;
}

// ---- Frame -------------------------------------------------------------------------------

Frame::Frame(double width, double height, const DrawingState& s) : ranges(s.ranges) {
    graphics = {s.graphics.left * width, (1 - s.graphics.top) * height,
                s.graphics.right * width, (1 - s.graphics.bottom) * height};
    double gw = graphics.width(), gh = graphics.height();
    plot = {graphics.left + s.plot.left * gw, graphics.bottom - s.plot.top * gh,
            graphics.left + s.plot.right * gw, graphics.bottom - s.plot.bottom * gh};
    cell_width = std::abs(gw) / 75;
    cell_height = std::abs(gh) / 25;
}

double Frame::x_at(double x) const {
    return plot.left + (x - ranges.x_left) / (ranges.x_right - ranges.x_left) * plot.width();
}

double Frame::y_at(double y) const {
    return plot.bottom - (y - ranges.y_bottom) / (ranges.y_top - ranges.y_bottom) * plot.height();
}

double Frame::edge_beyond(double y) const {
    bool rising = ranges.y_top > ranges.y_bottom;
    return (y < 0) == rising ? plot.bottom : plot.top;
}

// ---- Elements ----------------------------------------------------------------------------

void draw_area_clear(cairo_t* cr, double width, double height, const DrawingState& s) {
    Frame f(width, height, s);
    Box g = f.graphics;
    if (!finite(g.left) || !finite(g.top) || !finite(g.right) || !finite(g.bottom)) return;
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    set_colour(cr, white);
    cairo_rectangle(cr, g.left, g.top, g.width(), g.height());
    cairo_fill(cr);
    cairo_restore(cr);
}

void draw_axes(cairo_t* cr, double width, double height, const DrawingState& s) {
    Frame f(width, height, s);
    const Ranges& r = s.ranges;
    auto holds_zero = [](double a, double b) { return std::min(a, b) <= 0 && 0 <= std::max(a, b); };
    double x_axis = holds_zero(r.y_bottom, r.y_top) ? f.y_at(0) : f.plot.bottom;
    double y_axis = holds_zero(r.x_left, r.x_right) ? f.x_at(0) : f.plot.left;
    cairo_save(cr);
    begin_rules(cr, s.colour, s.line_type);
    rule(cr, first_pixel(f.plot.left), on_pixel(x_axis), past_pixel(f.plot.right), on_pixel(x_axis));
    rule(cr, on_pixel(y_axis), first_pixel(f.plot.top), on_pixel(y_axis), past_pixel(f.plot.bottom));
    cairo_restore(cr);
}

void draw_border(cairo_t* cr, double width, double height, const DrawingState& s) {
    Frame f(width, height, s);
    double l = on_pixel(f.plot.left), r = on_pixel(f.plot.right);
    double t = on_pixel(f.plot.top), b = on_pixel(f.plot.bottom);
    if (!finite(l) || !finite(r) || !finite(t) || !finite(b)) return;
    cairo_save(cr);
    begin_rules(cr, s.colour, s.line_type);
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_x_scale(cairo_t* cr, double width, double height, const DrawingState& s,
                  ScaleOptions options) {
    Frame f(width, height, s);
    Ticks ticks = choose_ticks(s.ranges.x_left, s.ranges.x_right);
    double edge = on_pixel(f.plot.bottom);
    cairo_save(cr);
    if (options.ticks) {
        double end = options.inwards ? edge - tick_length(f) : edge + tick_length(f);
        begin_rules(cr, s.colour, 0);
        for (double v : ticks.values) rule(cr, on_pixel(f.x_at(v)), edge, on_pixel(f.x_at(v)), end);
    }
    if (options.numbers && select_current_font(cr, f, s)) {
        set_colour(cr, s.colour);
        double top = f.plot.bottom + number_gap(f) + (options.ticks && !options.inwards ? tick_length(f) : 0);
        double baseline = top + font_ascent(cr);
        std::vector<std::string> labels = tick_labels(ticks);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const std::string& label = labels[i];
            show_text(cr, label, f.x_at(ticks.values[i]) - advance_of(cr, label) / 2, baseline, 1.0, 0);
        }
    }
    cairo_restore(cr);
}

void draw_y_scale(cairo_t* cr, double width, double height, const DrawingState& s,
                  ScaleOptions options) {
    Frame f(width, height, s);
    Ticks ticks = choose_ticks(s.ranges.y_bottom, s.ranges.y_top);
    double edge = on_pixel(f.plot.left);
    cairo_save(cr);
    if (options.ticks) {
        double end = options.inwards ? edge + tick_length(f) : edge - tick_length(f);
        begin_rules(cr, s.colour, 0);
        for (double v : ticks.values) rule(cr, edge, on_pixel(f.y_at(v)), end, on_pixel(f.y_at(v)));
    }
    LeftScale scale{true, options, s.char_style, s.char_width, s.char_height};
    LeftNumbers numbers = left_numbers(cr, f, s, scale);
    if (options.numbers && select_current_font(cr, f, s)) {
        set_colour(cr, s.colour);
        double right = f.plot.left - number_gap(f) - (options.ticks && !options.inwards ? tick_length(f) : 0);
        double half_digit = 0.36 * f.cell_height * s.char_height * em_per_cell_height;
        for (std::size_t i = 0; i < numbers.labels.size(); ++i) {
            const std::string& label = numbers.labels[i];
            double shown_width = advance_of(cr, label) * numbers.narrowing;
            show_text(cr, label, right - shown_width, f.y_at(numbers.ticks.values[i]) + half_digit,
                      numbers.narrowing, 0);
        }
    }
    cairo_restore(cr);
}

namespace {

// A text across the plot's width, its baseline where `baseline_in` puts it in the frame.
template <typename Baseline>
void draw_across_plot(cairo_t* cr, double width, double height, const DrawingState& s, std::string_view text,
                      Justify justify, Baseline baseline_in) {
    Frame f(width, height, s);
    std::string utf8 = shown_text(text);
    if (utf8.empty()) return;
    cairo_save(cr);
    if (select_current_font(cr, f, s)) {
        set_colour(cr, s.colour);
        show_across_plot(cr, f, utf8, justify, baseline_in(f));
    }
    cairo_restore(cr);
}

}  // namespace

void draw_title(cairo_t* cr, double width, double height, const DrawingState& s,
                std::string_view text, Justify justify) {
    draw_across_plot(cr, width, height, s, text, justify,
                     [&](const Frame& f) { return f.plot.top - 0.5 * f.cell_height * s.char_height; });
}

void draw_x_label(cairo_t* cr, double width, double height, const DrawingState& s,
                  std::string_view text, Justify justify) {
    draw_across_plot(cr, width, height, s, text, justify,
                     [&](const Frame& f) { return f.plot.bottom + 1.5 * f.cell_height * s.char_height; });
}

void draw_y_label(cairo_t* cr, double width, double height, const DrawingState& s,
                  std::string_view text, bool upwards) {
    constexpr double quarter_turn = 1.57079632679489661923;
    Frame f(width, height, s);
    std::string utf8 = shown_text(text);
    if (utf8.empty()) return;
    cairo_save(cr);
    double outside = f.plot.left - left_scale_reach(cr, f, s) - number_gap(f);
    if (select_current_font(cr, f, s)) {
        set_colour(cr, s.colour);
        double advance = advance_of(cr, utf8);
        double middle = (f.plot.top + f.plot.bottom) / 2;
        if (upwards) {
            // Turned a quarter to the left, its glyphs stand left of the baseline; on a
            // picture too narrow for them between its edge and the scale they are thinned
            // to that room, so that they stay inside it and clear of the scale's numbers.
            double room = outside - f.graphics.left;
            double thinning = line_thickness(cr) > room ? room / line_thickness(cr) : 1.0;
            double baseline = thinning < 1.0 ? f.graphics.left + thinning * font_ascent(cr)
                                             : outside - font_descent(cr);
            show_text(cr, utf8, baseline, middle + advance / 2, 1.0, -quarter_turn, thinning);
        } else {
            double half_digit = 0.36 * f.cell_height * s.char_height * em_per_cell_height;
            show_text(cr, utf8, outside - advance, middle + half_digit, 1.0, 0);
        }
    }
    cairo_restore(cr);
}

void draw_x_graticules(cairo_t* cr, double width, double height, const DrawingState& s,
                       int line_type) {
    Frame f(width, height, s);
    cairo_save(cr);
    begin_rules(cr, s.colour, line_type);
    for (double v : choose_ticks(s.ranges.x_left, s.ranges.x_right).values) {
        rule(cr, on_pixel(f.x_at(v)), first_pixel(f.plot.top), on_pixel(f.x_at(v)), past_pixel(f.plot.bottom));
    }
    cairo_restore(cr);
}

void draw_y_graticules(cairo_t* cr, double width, double height, const DrawingState& s,
                       int line_type) {
    Frame f(width, height, s);
    cairo_save(cr);
    begin_rules(cr, s.colour, line_type);
    for (double v : choose_ticks(s.ranges.y_bottom, s.ranges.y_top).values) {
        rule(cr, first_pixel(f.plot.left), on_pixel(f.y_at(v)), past_pixel(f.plot.right), on_pixel(f.y_at(v)));
    }
    cairo_restore(cr);
}

void draw_data_set(cairo_t* cr, double width, double height, const DrawingState& s, int set,
                   const std::vector<double>& x, const std::vector<double>& y,
                   bool with_markers) {
    Frame f(width, height, s);
    const DataSetStyle& style = s.sets.at(set - 1);
    std::size_t n = std::min(x.size(), y.size());
    cairo_save(cr);
    // The polyline, broken where a point is not a finite place. A point at an infinite
    // energy lies beyond the plot's edge straight above or below its neighbours: a segment
    // to it from a finite point is the vertical from that point to the edge.
    cairo_set_line_width(cr, data_line_width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set_colour(cr, style.line_colour);
    set_line_type(cr, style.line_type);
    enum class Place { none, finite, beyond_edge };
    Place previous = Place::none;
    double previous_edge = 0;  // the edge that the previous point lies beyond
    bool whole = true;
    for (std::size_t i = 0; i < n; ++i) {
        double px = f.x_at(x[i]), py = f.y_at(y[i]);
        if (finite(px) && finite(py)) {
            if (previous == Place::finite) {
                cairo_line_to(cr, px, py);
            } else if (previous == Place::beyond_edge) {
                cairo_move_to(cr, px, previous_edge);
                cairo_line_to(cr, px, py);
            } else {
                cairo_move_to(cr, px, py);
            }
            previous = Place::finite;
            continue;
        }
        whole = false;
        if (!finite(px) || !std::isinf(y[i])) {
            previous = Place::none;
            continue;
        }
        double edge = f.edge_beyond(y[i]);
        if (previous == Place::finite) {
            double last_x, last_y;
            cairo_get_current_point(cr, &last_x, &last_y);
            cairo_line_to(cr, last_x, edge);
        }
        previous = Place::beyond_edge;
        previous_edge = edge;
    }
    if (style.join != 0 && whole && n > 2) cairo_close_path(cr);
    cairo_stroke(cr);
    // The markers, solid, sized from the character size.
    Marker marker = marker_of(style.marker);
    if (with_markers && style.marker_kind == 3 && marker != Marker::none) {
        double radius = 0.2 * f.cell_height * std::abs(s.char_height);
        set_colour(cr, style.marker_colour);
        for (std::size_t i = 0; i < n; ++i) {
            double px = f.x_at(x[i]), py = f.y_at(y[i]);
            if (finite(px) && finite(py) && finite(radius)) trace_marker(cr, marker, px, py, radius);
        }
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace kit
