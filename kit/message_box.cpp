// The kit's modal message box on X11, with the host layer's report box built on it.
//
// The box is drawn once into an image (`draw_message_box`, also used by tests to know what
// the screen must show) and copied to its window at every repaint. It runs its own event
// loop on a connection of its own until OK is chosen or the box is asked to close, so it
// works whether or not the kit's window is open. Texts are single bytes shown as code page
// 437 shows them.
#include "kit/message_box.h"

#include <algorithm>
#include <cmath>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>

#include "host/host.h"
#include "kit/kit.h"
#include "kit/picture.h"
#include "kit/text.h"
#include "kit/x11.h"

namespace kit {

namespace {

constexpr char font_family[] = "DejaVu Sans";
constexpr double font_size = 14;
// The margin surrounds the body on every side and also separates the body from the button row and
// the button row from the bottom edge.
constexpr double margin = 16;
constexpr double icon_size = 32;
constexpr double icon_gap = 14;
constexpr double button_width = 88;
constexpr double button_height = 28;
// Even a box with a single short line is at least this wide, so its title and OK button are not
// cramped.
constexpr double least_width = 220;

// Both lay_out_message_box and draw_message_box select the font here, so the widths measured for
// the layout match the text that is drawn.
void select_box_font(cairo_t* cr) {
    cairo_select_font_face(cr, font_family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font_size);
    use_kit_font_options(cr);
}

// Draws a disc of diameter icon_size with its top left corner at (left, top). An error icon is red
// with a white cross; any other icon is blue with a white "i".
void draw_icon(cairo_t* cr, double left, double top, BoxIcon icon) {
    constexpr double pi = 3.14159265358979323846;
    double r = icon_size / 2, cx = left + r, cy = top + r;
    if (icon == BoxIcon::error) {
        cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
    } else {
        cairo_set_source_rgb(cr, 0.1, 0.35, 0.8);
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * pi);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (icon == BoxIcon::error) {
        double d = r * 0.42;  // a white cross
        cairo_move_to(cr, cx - d, cy - d);
        cairo_line_to(cr, cx + d, cy + d);
        cairo_move_to(cr, cx + d, cy - d);
        cairo_line_to(cr, cx - d, cy + d);
        cairo_stroke(cr);
    } else {
        // The dot of the "i" sits half a radius above the centre, and its stem runs from just
        // above the centre to 0.55 radius below it.
        cairo_arc(cr, cx, cy - r * 0.5, 2.5, 0, 2 * pi);  // a white "i"
        cairo_fill(cr);
        cairo_move_to(cr, cx, cy - r * 0.1);
        cairo_line_to(cr, cx, cy + r * 0.55);
        cairo_stroke(cr);
    }
}

}  // namespace

// The test is half-open: the left and top edges count as inside, the right and bottom edges do
// not. For example, with button_left 66 and width 88, x = 66 is inside and x = 154 is outside.
bool BoxLayout::in_button(double x, double y) const {
    return x >= button_left && x < button_left + button_width && y >= button_top &&
           y < button_top + button_height;
}

// A 1 by 1 scratch surface is enough here because only font metrics are needed. Each line is
// converted to UTF-8 before it is measured, and the widest advance sets the text width.
BoxLayout lay_out_message_box(const std::vector<std::string>& lines) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    select_box_font(cr);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    double text_width = 0;
    for (const std::string& line : lines) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, utf8_of_code_page_437(line).c_str(), &e);
        text_width = std::max(text_width, e.x_advance);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);

    BoxLayout b;
    // Rounding the line height up places successive baselines at whole-pixel steps.
    b.line_height = std::ceil(font.height);
    b.ascent = font.ascent;
    double text_height = b.line_height * double(lines.size());
    b.icon_left = margin;
    b.icon_top = margin;
    b.text_left = margin + icon_size + icon_gap;
    // Text shorter than the icon is centred against it. For one 17-pixel line, text_top = 16 + (32
    // − 17) / 2 = 23.5; text taller than the icon starts at the margin.
    b.text_top = margin + std::max(0.0, (icon_size - text_height) / 2);
    double body_height = std::max(icon_size, text_height);
    // text_left is 16 + 32 + 14 = 62. A 300-wide text gives max(62 + 300 + 16, 88 + 32, 220) =
    // 378; a 100-wide text gives max(178, 120, 220) = 220.
    b.width = int(std::ceil(std::max({b.text_left + text_width + margin,
                                      button_width + 2 * margin, least_width})));
    // Stacks margin, body, margin, button and margin. With a body of 32 this gives 16 + 32 + 16 +
    // 28 + 16 = 108.
    b.height = int(std::ceil(margin + body_height + margin + button_height + margin));
    b.button_width = button_width;
    b.button_height = button_height;
    // The button is centred and floored to a whole pixel, so the half-pixel inset of its frame
    // lands on pixel centres. For a width of 220: (220 − 88) / 2 = 66.
    b.button_left = std::floor((b.width - button_width) / 2);
    b.button_top = b.height - margin - button_height;
    return b;
}

// Expects the layout that lay_out_message_box made for the same lines. It repaints the whole
// target light grey, and save/restore leaves the caller's cairo state as it was.
void draw_message_box(cairo_t* cr, const BoxLayout& b, const std::vector<std::string>& lines,
                      BoxIcon icon) {
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0.94, 0.94, 0.94);
    cairo_paint(cr);
    draw_icon(cr, b.icon_left, b.icon_top, icon);
    select_box_font(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each baseline is the text top plus the ascent, moved down one line height per line.
        cairo_move_to(cr, b.text_left, b.text_top + b.ascent + double(i) * b.line_height);
        cairo_show_text(cr, utf8_of_code_page_437(lines[i]).c_str());
    }
    // The OK button, framed as the default button.
    cairo_rectangle(cr, b.button_left + 0.5, b.button_top + 0.5, b.button_width - 1,
                    b.button_height - 1);
    // fill_preserve keeps the rectangle path so the following stroke can frame it.
    cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.0, 0.47, 0.84);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_text_extents_t ok;
    cairo_text_extents(cr, "OK", &ok);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // The label is centred horizontally by its advance. Vertically, its baseline is set half the
    // label's ink height below the button's middle.
    cairo_move_to(cr, b.button_left + (b.button_width - ok.x_advance) / 2,
                  b.button_top + (b.button_height + ok.height) / 2);
    cairo_show_text(cr, "OK");
    cairo_restore(cr);
}

namespace {

// Everything the box's X work needs, as plain data.
struct BoxSession {
    Display* display;
    // The raw title bytes go into WM_NAME, and title_utf8 with its explicit length into
    // _NET_WM_NAME. All pointers borrow locals of show_message_box, which outlive run_box.
    const char* title;
    const char* title_utf8;
    int title_utf8_length;
    cairo_surface_t* picture;
    BoxLayout layout;
};

// Looks up the unshifted key symbol (index 0). Return, keypad Enter, space and Escape each dismiss
// the box.
bool dismissing_key(XKeyEvent* event) {
    KeySym key = XLookupKeysym(event, 0);
    return key == XK_Return || key == XK_KP_Enter || key == XK_space || key == XK_Escape;
}

// Takes ownership of the session's display and closes it before returning, whatever ended the
// loop.
void run_box(void* context) {
    BoxSession& s = *static_cast<BoxSession*>(context);
    Display* d = s.display;
    int screen = DefaultScreen(d);
    int w = s.layout.width, h = s.layout.height;
    // Centres the box on the default screen; a box wider than the screen gets a negative position.
    int x = (DisplayWidth(d, screen) - w) / 2, y = (DisplayHeight(d, screen) - h) / 2;
    XSetWindowAttributes attributes;
    // With no background pixmap the server does not clear exposed areas, so the copied picture is
    // the only thing drawn.
    attributes.background_pixmap = None;
    attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | ButtonPressMask |
                            ButtonReleaseMask;
    Window box = XCreateWindow(d, RootWindow(d, screen), x, y, unsigned(w), unsigned(h), 0,
                               CopyFromParent, InputOutput, CopyFromParent,
                               CWBackPixmap | CWEventMask, &attributes);

    XStoreName(d, box, s.title);
    XChangeProperty(d, box, XInternAtom(d, "_NET_WM_NAME", False),
                    XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(s.title_utf8), s.title_utf8_length);
    Atom dialog = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(d, box, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&dialog), 1);
    // Equal minimum and maximum sizes tell the window manager the box is not resizable.
    XSizeHints* size = XAllocSizeHints();
    size->flags = USPosition | USSize | PMinSize | PMaxSize;
    size->x = x;
    size->y = y;
    size->min_width = size->max_width = w;
    size->min_height = size->max_height = h;
    XSetWMNormalHints(d, box, size);
    XFree(size);
    XWMHints* wm = XAllocWMHints();
    wm->flags = InputHint;
    wm->input = True;
    XSetWMHints(d, box, wm);
    XFree(wm);
    Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    Atom close_request = XInternAtom(d, "WM_DELETE_WINDOW", False);
    // Registering WM_DELETE_WINDOW makes the window manager's close arrive as a ClientMessage,
    // which the loop treats like OK.
    XSetWMProtocols(d, box, &close_request, 1);

    cairo_surface_t* surface = cairo_xlib_surface_create(d, box, DefaultVisual(d, screen), w, h);
    XMapRaised(d, box);

    bool done = false, destroyed = false, pressed = false;
    while (!done) {
        XEvent e;
        XNextEvent(d, &e);
        // Only the box's own window matters on this connection.
        if (e.xany.window != box) continue;
        switch (e.type) {
        case Expose:
            // Repaints once per batch of expose events, copying the whole prepared picture.
            if (e.xexpose.count == 0) {
                cairo_t* cr = cairo_create(surface);
                cairo_set_source_surface(cr, s.picture, 0, 0);
                cairo_paint(cr);
                cairo_destroy(cr);
                cairo_surface_flush(surface);
                XFlush(d);
            }
            break;
        case MapNotify:
            // Focus is taken once the box is mapped, so dismissing keys reach it.
            XSetInputFocus(d, box, RevertToParent, CurrentTime);
            break;
        case KeyPress:
            done = dismissing_key(&e.xkey);
            break;
        case ButtonPress:
            // A click counts only when button 1 is pressed and released both inside the button.
            // Pressing elsewhere and releasing on the button does not dismiss the box.
            pressed = e.xbutton.button == Button1 && s.layout.in_button(e.xbutton.x, e.xbutton.y);
            break;
        case ButtonRelease:
            done = pressed && e.xbutton.button == Button1 &&
                   s.layout.in_button(e.xbutton.x, e.xbutton.y);
            pressed = false;
            break;
        case ClientMessage:
            done = e.xclient.message_type == protocols &&
                   Atom(e.xclient.data.l[0]) == close_request;
            break;
        case DestroyNotify:
            // The window is already gone, so it must not be destroyed a second time below.
            done = destroyed = true;
            break;
        default:
            break;
        }
    }
    cairo_surface_destroy(surface);
    if (!destroyed) XDestroyWindow(d, box);
    // Waits for the server to handle the destroy before the connection is closed.
    XSync(d, False);
    XCloseDisplay(d);
}

}  // namespace

// Returns false only when no display can be opened; otherwise it returns true once the box is
// gone. The box is rendered once, up front, into an image that repaints copy from.
bool show_message_box(const std::string& title, const std::vector<std::string>& lines,
                      BoxIcon icon) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    x11::install_error_handlers();

    BoxLayout layout = lay_out_message_box(lines);
    cairo_surface_t* picture =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout.width, layout.height);
    cairo_t* cr = cairo_create(picture);
    draw_message_box(cr, layout, lines, icon);
    cairo_destroy(cr);

    std::string title_utf8 = utf8_of_code_page_437(title);
    // Holds c_str pointers into title and title_utf8, which stay alive until the guarded call
    // returns.
    BoxSession session{display, title.c_str(), title_utf8.c_str(), int(title_utf8.size()),
                       picture, layout};
    // A lost connection leaves nothing to wait for: the box counts as dismissed.
    x11::guarded(run_box, &session);
    cairo_surface_destroy(picture);
    return true;
}

void install_x11_report_box() {
    // The host layer receives the box's result, which is false when no display was reachable.
    host::install_report_box([](const std::string& title, const std::vector<std::string>& lines) {
        return show_message_box(title, lines, BoxIcon::information);
    });
}

}  // namespace kit
