// Saves a program's window as a PNG picture once the program has drawn it, then asks the
// window to close, as a user does after looking at it; the examples use it to show a
// diagram on a virtual display where nobody can close the window. The window is found by
// the start of its caption. It counts as drawn when one of its pixels has the colour that
// its program draws last and two grabs a moment apart show the same pixels.
//
//   kit_save_window CAPTION-START RED,GREEN,BLUE FILE.png SECONDS
//
// Exit code 0: the picture is saved and the close request sent. 1: no display, no such
// window or no finished drawing within SECONDS, or the file could not be written; the
// window is then left alone and no file is left. 2: the arguments are wrong.
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto grab_interval = std::chrono::milliseconds(100);

struct Colour {
    unsigned char red = 0, green = 0, blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

struct Request {
    std::string caption_start;
    Colour drawn_colour;  // drawn last by the window's program: the drawing is complete
    std::string file;
    double seconds = 0;
};

// ---- Arguments -------------------------------------------------------------------------------

std::optional<Colour> colour_of(const char* text) {
    int red = -1, green = -1, blue = -1, end = 0;
    if (std::sscanf(text, "%d,%d,%d%n", &red, &green, &blue, &end) != 3 || text[end] != '\0') return {};
    for (int part : {red, green, blue}) {
        if (part < 0 || part > 255) return {};
    }
    return Colour{static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                  static_cast<unsigned char>(blue)};
}

std::optional<double> seconds_of(const char* text) {
    char* end = nullptr;
    double seconds = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(seconds) || seconds <= 0) return {};
    return seconds;
}

std::optional<Request> request_from(int argc, char** argv) {
    if (argc != 5 || argv[1][0] == '\0' || argv[3][0] == '\0') return {};
    std::optional<Colour> colour = colour_of(argv[2]);
    std::optional<double> seconds = seconds_of(argv[4]);
    if (!colour || !seconds) return {};
    return Request{argv[1], *colour, argv[3], *seconds};
}

// ---- The window's pixels ---------------------------------------------------------------------

// The window's pixels at one moment, row by row from the top left corner.
struct Grab {
    int width = 0, height = 0;
    std::vector<Colour> pixels;
    friend bool operator==(const Grab&, const Grab&) = default;

    bool holds(Colour c) const {
        for (Colour p : pixels) {
            if (p == c) return true;
        }
        return false;
    }
};

// One colour component of a pixel value, scaled to 0-255 whatever the visual's depth.
unsigned char component(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    unsigned long value = (pixel & mask) >> std::countr_zero(mask);
    unsigned long largest = mask >> std::countr_zero(mask);
    return static_cast<unsigned char>(value * 255 / largest);
}

// ---- The display -----------------------------------------------------------------------------

bool caption_starts_with(Display* d, Window w, const std::string& start) {
    char* name = nullptr;
    bool starts = XFetchName(d, w, &name) && name != nullptr && std::strncmp(name, start.c_str(), start.size()) == 0;
    if (name != nullptr) XFree(name);
    return starts;
}

bool viewable(Display* d, Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// The first viewable window under `w` (itself included) whose caption starts so; 0 for
// none. The whole tree is searched, so that a window a window manager has framed is found.
Window find_window(Display* d, Window w, const std::string& start) {
    if (caption_starts_with(d, w, start) && viewable(d, w)) return w;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && found == 0; ++i) found = find_window(d, children[i], start);
    }
    if (children != nullptr) XFree(children);
    return found;
}

// The window's pixels now; empty when the window has gone meanwhile.
Grab grab(Display* d, Window w) {
    Grab g;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return g;
    XImage* image = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (image == nullptr) return g;
    g.width = a.width;
    g.height = a.height;
    g.pixels.reserve(std::size_t(a.width) * std::size_t(a.height));
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            g.pixels.push_back({component(p, image->red_mask), component(p, image->green_mask),
                                component(p, image->blue_mask)});
        }
    }
    XDestroyImage(image);
    return g;
}

// The close request a window manager sends when the user clicks the window's close box.
void ask_to_close(Display* d, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
}

// ---- The picture -----------------------------------------------------------------------------

// Writes the grab as a PNG file; cairo's reason when it cannot, and no file left then.
std::optional<std::string> write_png(const Grab& g, const std::string& file) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, g.width, g.height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < g.height && data != nullptr; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
        for (int x = 0; x < g.width; ++x) {
            Colour c = g.pixels[std::size_t(y) * std::size_t(g.width) + std::size_t(x)];
            row[x] = std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8 | c.blue;
        }
    }
    cairo_surface_mark_dirty(surface);
    cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    if (status == CAIRO_STATUS_SUCCESS) return {};
    std::remove(file.c_str());
    return cairo_status_to_string(status);
}

int fail(const std::string& message) {
    std::fprintf(stderr, "kit_save_window: %s\n", message.c_str());
    return 1;
}

// Grabs the window until it is drawn, saves it and asks it to close.
int save_window(Display* d, const Request& r) {
    const auto until = Clock::now() + std::chrono::duration<double>(r.seconds);
    bool window_seen = false;
    Grab previous;
    do {
        Window w = find_window(d, DefaultRootWindow(d), r.caption_start);
        if (w != 0) {
            window_seen = true;
            Grab now = grab(d, w);
            if (!now.pixels.empty() && now.holds(r.drawn_colour) && now == previous) {
                if (std::optional<std::string> reason = write_png(now, r.file)) {
                    return fail("cannot write " + r.file + ": " + *reason);
                }
                ask_to_close(d, w);
                return 0;
            }
            previous = std::move(now);
        }
        std::this_thread::sleep_for(grab_interval);
    } while (Clock::now() < until);

    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", r.seconds);
    const std::string window = "window captioned \"" + r.caption_start + "...\"";
    if (!window_seen) return fail("no " + window + " appeared within " + seconds + " s");
    char colour[16];
    std::snprintf(colour, sizeof colour, "%d,%d,%d", r.drawn_colour.red, r.drawn_colour.green, r.drawn_colour.blue);
    return fail("the " + window + " was not drawn within " + seconds + " s (no steady picture with colour " +
                colour + ")");
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Request> request = request_from(argc, argv);
    if (!request) {
        std::fputs("usage: kit_save_window CAPTION-START RED,GREEN,BLUE FILE.png SECONDS\n", stderr);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        const char* name = std::getenv("DISPLAY");
        return fail(std::string("cannot open display \"") + (name != nullptr ? name : "") + "\"");
    }
    // A window that goes while it is being grabbed fails its requests harmlessly.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int code = save_window(d, *request);
    XCloseDisplay(d);
    return code;
}
