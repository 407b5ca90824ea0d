// The kit's single window on X11: opening it at its place and size with its caption and
// frame hints, the event loop behind `wmessage`, and its closing.
//
// The drawing operations draw into a back buffer (an image of the client area's size);
// `wmessage` copies it to the window before it waits, so the window never shows a half
// drawn picture. A change of size gives a new, white back buffer of the new size. The
// window destroyed from outside, or the display lost, ends the loop as a close request.
#include <cstdlib>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>

#include "host/host.h"
#include "kit/canvas.h"
#include "kit/kit.h"
#include "kit/message_box.h"
#include "kit/printer.h"
#include "kit/text.h"
#include "kit/x11.h"

namespace kit {

namespace {

// The open window, as plain data (the X work runs under `x11::guarded`).
struct OpenWindow {
    Display* display = nullptr;
    Window id = 0;
    Atom protocols = 0;
    Atom close_request = 0;
    cairo_surface_t* surface = nullptr;  // the window's client area
    cairo_surface_t* back = nullptr;     // the back buffer the drawing goes to
    Canvas canvas;
    Canvas* previous = nullptr;
    int width = 0, height = 0;
    bool open = false;
    bool destroyed = false;  // destroyed from outside
    bool lost = false;       // the display went away
    // What the last `wmessage` found.
    std::int32_t kind = 0;
    WindowMessage message;
};
OpenWindow window;

// What `windowopen` computes before it asks the server.
struct Placement {
    int x, y, width, height;
};

Placement place(const WindowStyle& style, int screen_width, int screen_height) {
    Placement p;
    p.width = style.width < 1 ? screen_width * 80 / 100 : style.width;
    p.height = style.height < 1 ? screen_height * 80 / 100 : style.height;
    p.x = style.x < 0 ? screen_width / 2 - p.width / 2 : style.x;
    p.y = style.y < 0 ? screen_height / 2 - p.height / 2 : style.y;
    return p;
}

[[noreturn]] void fail_to_create_window() {
    const std::string title = "Graphics Window";
    const std::vector<std::string> lines = {"Failed to create window - aborting."};
    if (!show_message_box(title, lines, BoxIcon::error)) {
        host::write_report_to_standard_error(title, lines);
    }
    std::exit(0);
}

void new_back_buffer(int width, int height) {
    if (window.canvas.cr != nullptr) cairo_destroy(window.canvas.cr);
    if (window.back != nullptr) cairo_surface_destroy(window.back);
    window.back = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    window.canvas.cr = cairo_create(window.back);
    cairo_set_source_rgb(window.canvas.cr, 1, 1, 1);
    cairo_paint(window.canvas.cr);
    window.canvas.width = width;
    window.canvas.height = height;
    window.canvas.dirty = true;
    window.width = width;
    window.height = height;
}

// The frame the window manager is asked for: flags 1 system menu, 2 minimise box,
// 4 maximise box, always with a sizing border and a caption (Motif window manager hints).
void ask_for_frame(Display* d, Window id, std::int32_t flags) {
    enum : unsigned long { functions = 1, decorations = 2 };
    enum : unsigned long { f_resize = 2, f_move = 4, f_minimise = 8, f_maximise = 16, f_close = 32 };
    enum : unsigned long { d_border = 2, d_resize = 4, d_title = 8, d_menu = 16, d_minimise = 32, d_maximise = 64 };
    unsigned long hints[5] = {functions | decorations, f_resize | f_move | f_close,
                              d_border | d_resize | d_title, 0, 0};
    if (flags & 1) hints[2] |= d_menu;
    if (flags & 2) hints[1] |= f_minimise, hints[2] |= d_minimise;
    if (flags & 4) hints[1] |= f_maximise, hints[2] |= d_maximise;
    Atom motif = XInternAtom(d, "_MOTIF_WM_HINTS", False);
    XChangeProperty(d, id, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
}

struct OpenRequest {
    const WindowStyle* style;
    const char* caption;
    const char* caption_utf8;
    int caption_utf8_length;
    bool made;
};

void create_window(void* context) {
    OpenRequest& r = *static_cast<OpenRequest*>(context);
    Display* d = window.display;
    int screen = DefaultScreen(d);
    Placement p = place(*r.style, DisplayWidth(d, screen), DisplayHeight(d, screen));
    if (p.width < 1 || p.height < 1) return;

    x11::forget_errors();
    XSetWindowAttributes attributes;
    // White from the start: the window never shows black before its first drawing.
    attributes.background_pixel = WhitePixel(d, screen);
    attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask;
    Window id = XCreateWindow(d, RootWindow(d, screen), p.x, p.y, unsigned(p.width),
                              unsigned(p.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                              CWBackPixel | CWEventMask, &attributes);
    XSync(d, False);
    if (id == 0 || x11::last_error() != 0) return;

    XStoreName(d, id, r.caption);
    XChangeProperty(d, id, XInternAtom(d, "_NET_WM_NAME", False),
                    XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(r.caption_utf8), r.caption_utf8_length);
    XSizeHints* size = XAllocSizeHints();
    size->flags = USPosition | USSize | PPosition | PSize;
    size->x = p.x;
    size->y = p.y;
    size->width = p.width;
    size->height = p.height;
    XSetWMNormalHints(d, id, size);
    XFree(size);
    ask_for_frame(d, id, r.style->flags);
    window.protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    window.close_request = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, id, &window.close_request, 1);

    window.surface = cairo_xlib_surface_create(d, id, DefaultVisual(d, screen), p.width, p.height);
    XMapWindow(d, id);
    XSync(d, False);
    window.id = id;
    window.width = p.width;
    window.height = p.height;
    r.made = x11::last_error() == 0;
}

void show_back_buffer() {
    if (!window.canvas.dirty) return;
    cairo_t* cr = cairo_create(window.surface);
    cairo_set_source_surface(cr, window.back, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(window.surface);
    XFlush(window.display);
    window.canvas.dirty = false;
}

// The kind of event that `wmessage` returns, or 0 for one that it passes over.
std::int32_t kind_of(const XEvent& e, WindowMessage& m) {
    switch (e.type) {
    case Expose:
        return e.xexpose.count == 0 ? needs_repaint : 0;
    case ConfigureNotify:
        if (e.xconfigure.width == window.width && e.xconfigure.height == window.height) return 0;
        cairo_xlib_surface_set_size(window.surface, e.xconfigure.width, e.xconfigure.height);
        new_back_buffer(e.xconfigure.width, e.xconfigure.height);
        return size_changed;
    case ClientMessage:
        return e.xclient.message_type == window.protocols &&
                       Atom(e.xclient.data.l[0]) == window.close_request
                   ? close_request
                   : 0;
    case DestroyNotify:
        window.destroyed = true;
        return close_request;
    case KeyPress:
        m.value[0] = std::int32_t(XLookupKeysym(const_cast<XKeyEvent*>(&e.xkey), 0));
        return key_press;
    case ButtonPress:
    case ButtonRelease:
        m.value[0] = std::int32_t(e.xbutton.button);
        m.x = e.xbutton.x;
        m.y = e.xbutton.y;
        return e.type == ButtonPress ? button_down : button_up;
    case MotionNotify:
        m.x = e.xmotion.x;
        m.y = e.xmotion.y;
        return mouse_move;
    default:
        return 0;
    }
}

void wait_for_event(void*) {
    show_back_buffer();
    window.kind = 0;
    while (window.kind == 0) {
        XEvent e;
        XNextEvent(window.display, &e);
        if (e.xany.window != window.id) continue;
        window.message = WindowMessage{};
        window.message.window = 1;
        window.kind = kind_of(e, window.message);
    }
}

void destroy_window(void*) {
    cairo_surface_destroy(window.surface);
    if (!window.destroyed) XDestroyWindow(window.display, window.id);
    XSync(window.display, False);
    XCloseDisplay(window.display);
}

}  // namespace

void windowopen(const WindowStyle& style) {
    if (window.open) return;
    window.display = XOpenDisplay(nullptr);
    if (window.display == nullptr) fail_to_create_window();
    x11::install_error_handlers();

    std::string caption(without_trailing_blanks(style.title));
    std::string caption_utf8 = utf8_of_code_page_437(caption);
    OpenRequest request{&style, caption.c_str(), caption_utf8.c_str(), int(caption_utf8.size()), false};
    bool reachable = x11::guarded(create_window, &request);
    if (!reachable || !request.made) {
        if (reachable) XCloseDisplay(window.display);
        window.display = nullptr;
        fail_to_create_window();
    }
    window.open = true;
    new_back_buffer(window.width, window.height);
    window.previous = attach_screen(&window.canvas);
    start_new_surface();
}

void wmessage(std::int32_t& kind, WindowMessage& message) {
    if (!window.open || window.destroyed || window.lost) {
        kind = close_request;
        return;
    }
    if (!x11::guarded(wait_for_event, nullptr)) {
        window.lost = true;
        window.kind = close_request;
        window.message = WindowMessage{};
    }
    kind = window.kind;
    message = window.message;
}

// The window goes at once; a printed copy still on its way to the printer is finished
// before the program goes on.
void windowclose() {
    if (printed_copy_in_progress()) end_printed_copy();
    if (window.open) {
        detach_screen(&window.canvas, window.previous);
        cairo_destroy(window.canvas.cr);
        cairo_surface_destroy(window.back);
        // With the display gone, nothing can be freed on it any more.
        if (!window.lost) x11::guarded(destroy_window, nullptr);
        window = OpenWindow{};
    }
    wait_for_printed_copies();
}

}  // namespace kit
