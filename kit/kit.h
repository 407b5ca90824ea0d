// The graphics kit: one window with its events, and a presentation graph drawn into it.
//
// A program makes the kit ready (`winitialise`), opens its single window (`windowopen`),
// draws with the graph operations (areas, units, axes, scales, graticules, titles, labels,
// data sets with styles and markers), waits for window events (`wmessage`) and closes the
// window (`windowclose`). No operation returns a status. The same drawing can go to an
// off-screen picture instead of the window (`OffscreenPicture`). The kit also offers the
// X11 form of the host layer's report box (`install_x11_report_box`).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kit {

// ---- Window ------------------------------------------------------------------------------

// What `windowopen` is asked for. A width or height below 1 means 80 % of the screen's; a
// negative x or y centres the window in that direction. Flags 1, 2 and 4 ask for the system
// menu, the minimise box and the maximise box. The caption is `title` without its
// trailing blanks (the record holds 80 characters).
struct WindowStyle {
    std::int32_t flags = 0;
    std::int32_t x = -1;
    std::int32_t y = -1;
    std::int32_t width = -1;
    std::int32_t height = -1;
    std::int32_t menu = 0;
    std::string title;
};

// Kinds of window event that `wmessage` returns.
enum EventKind : std::int32_t {
    key_press = 1,
    menu_command = 2,
    button_down = 4,
    button_up = 5,
    mouse_move = 6,
    needs_repaint = 7,
    size_changed = 8,
    close_request = 9,
};

// What `wmessage` tells about an event beyond its kind: for keys the key symbol in
// value[0], for the mouse the button in value[0] and the place in x, y.
struct WindowMessage {
    std::int32_t window = 0;
    std::int32_t value[4] = {0, 0, 0, 0};
    std::int32_t x = 0;
    std::int32_t y = 0;
    float real[4] = {0, 0, 0, 0};
    std::int32_t extra = 0;
};

// Makes the kit ready with its default drawing state; only the first call does anything.
void winitialise(std::string_view configuration);
// Opens the kit's window. When no window can be made, shows "Failed to create window -
// aborting." (captioned "Graphics Window", error icon) and ends the process with code 0.
void windowopen(const WindowStyle& style);
// Waits for the next window event that matters and returns its kind; a close request
// (or the window or display vanishing) gives `close_request`.
void wmessage(std::int32_t& kind, WindowMessage& message);
// Ends a printed copy still in progress and destroys the window; then waits until the
// printed copies on their way have reached the printer or been given up (bounded).
void windowclose();

// ---- Drawing -----------------------------------------------------------------------------

// Any call ends a printed copy in progress; "S" (either case) stops there, any other
// option starts a printed copy of the following drawing.
void igrhardcopy(std::string_view option);
// The graphics area as fractions of the drawing surface (0, 0, 1, 1: all of it).
void igrarea(float left, float bottom, float right, float top);
// Fills the graphics area with the white background (on the screen only).
void igrareaclear();
// Smallest and largest of the first n values, passing over values that are not finite
// (not numbers and infinities); for n of 0 or less, or no finite value, both receive the
// first value.
void irealmaxmin1(const float* values, std::int32_t n, float& smallest, float& largest);
// The plot area as fractions of the graphics area.
void ipgarea(float left, float bottom, float right, float top);
// The data ranges that the plot area spans; a range with equal ends becomes 0 to 1.
void ipgunits(float x_left, float y_bottom, float x_right, float y_top);
// The user units of the graphics area (kept; the presentation graph does not use them).
void igrunits(float left, float bottom, float right, float top);
// The x axis at y = 0 when the y range holds 0 (else along the bottom), the y axis at
// x = 0 when the x range holds 0 (else along the left edge), in the current colour and
// line type.
void ipgaxes();
// The current colour by name, read from its first letters in either case.
void igrcolour(std::string_view name);
// A rectangle around the plot area in the current colour and line type.
void ipgborder();
// Character style: 3 is bold.
void igrcharfont(std::int32_t style);
// Character size relative to a cell of 1/75 of the graphics area's width by 1/25 of its
// height; 0 or less means 1.0.
void igrcharsize(float width, float height);
// Tick marks and numbers of the x scale (bottom) and of the y scale (left). Letters: "T"
// tick marks, "N" numbers, "I" ticks inwards; a blank option gives tick marks and numbers.
void ipgxscale(std::string_view options);
void ipgyscaleleft(std::string_view options);
// The title above the plot area ("C" centred, "L" left, "R" right), narrowed to the plot
// area's width when wider.
void ipgtitle(std::string_view text, std::string_view justification);
// The label left of the plot area, centred on its height; "9" turns it to read upwards.
void ipgylabelleft(std::string_view text, std::string_view option);
// The label below the plot area, justified as the title and narrowed as the title.
void ipgxlabel(std::string_view text, std::string_view justification);
// A grid line across the plot area at every tick of the x (or y) scale in the given line
// type (0 solid, 1 dotted) and the current colour.
void ipgxgraticules(std::int32_t line_type);
void ipgygraticules(std::int32_t line_type);
// The style of data set `set` (1 to 256): line type, marker kind (0 none, 3 marker), join
// (0 open polyline, else closed), line colour and marker colour by number.
void ipgstyle(std::int32_t set, std::int32_t line_type, std::int32_t marker_kind,
              std::int32_t join, std::int32_t line_colour, std::int32_t marker_colour);
// The marker of data set `set`: 14 a filled circle, 15 a filled triangle with apex up.
void ipgmarker(std::int32_t set, std::int32_t marker);
// Declares a graph of `sets` data sets of `values` values each; the type's first letter is
// "X" (x/y pairs) or "L" (line graph). The next plot call draws set 1.
void ipgnewgraph1(std::int32_t sets, std::int32_t values, std::string_view option1,
                  std::string_view option2, std::string_view type);
// Draws the next data set of an "X" graph from `values` x and y values. A segment from a
// finite point to one whose y is minus (plus) infinity is the vertical line from the finite
// point down (up) to the plot area's edge; infinite points have no marker.
void ipgxypairs(const float* x, const float* y);
// Draws the next data set of an "L" graph: value j at x_left + j * (x_right - x_left) /
// (values - 1), counting j from 0.
void ipglineplot(const float* y);

// ---- Off-screen picture ------------------------------------------------------------------

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A white picture of its own size that stands in for the window while it lives: the
// drawing operations draw into it (with the drawing state that `windowopen` sets).
class OffscreenPicture {
public:
    OffscreenPicture(int width, int height);
    OffscreenPicture(const OffscreenPicture&) = delete;
    OffscreenPicture& operator=(const OffscreenPicture&) = delete;
    ~OffscreenPicture();

    int width() const;
    int height() const;
    // The colour at column x, row y, counted from the top left corner (black outside).
    Rgb pixel(int x, int y) const;
    // Writes the picture as a PNG file; false when it could not be written.
    bool save_png(const std::string& path) const;

    struct Surface;

private:
    std::unique_ptr<Surface> surface_;
};

// ---- Report box --------------------------------------------------------------------------

// Makes the host layer's report box an X11 box of its own (title, information icon, the
// report lines, one OK button) whenever a display can be reached.
void install_x11_report_box();

}  // namespace kit
