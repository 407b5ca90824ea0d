// What the window tests do from outside a program: start it on the test display, wait for
// its end, and act on its windows as a user and a window manager would (find a window by
// its caption, read its place and size, resize it, send keys, clicks and close requests,
// destroy it, take a screenshot of it). The display is the test command's Xvfb, named by
// QAVELOR_TEST_DISPLAY.
#pragma once

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/tests/standard_error.h"
#include "kit/kit.h"

extern char** environ;

namespace kit_test {

inline const char* test_display() { return std::getenv("QAVELOR_TEST_DISPLAY"); }

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether an environment entry ("NAME=value") sets the variable of `setting` ("NAME=...").
inline bool same_variable(const std::string& entry, const std::string& setting) {
    std::string name = setting.substr(0, setting.find('=') + 1);
    return entry.rfind(name, 0) == 0;
}

// A program started by a test, with its standard output and error in files (or standard
// error as `errors` says); killed at the end of the test if it is still running.
// `settings` ("NAME=value") replace the test's own environment variables of the same names.
class Program {
public:
    Program(const std::vector<std::string>& arguments, const std::string& display,
            const std::string& output, const std::vector<std::string>& settings = {},
            host_test::StandardError errors = host_test::StandardError::file)
        : out_(output + ".out"), err_(output + ".err") {
        std::vector<std::string> environment;
        std::vector<std::string> replaced = settings;
        replaced.push_back("DISPLAY=");
        for (char** e = environ; *e != nullptr; ++e) {
            bool keep = true;
            for (const std::string& r : replaced) keep = keep && !same_variable(*e, r);
            if (keep) environment.push_back(*e);
        }
        if (!display.empty()) environment.push_back("DISPLAY=" + display);
        environment.insert(environment.end(), settings.begin(), settings.end());
        std::vector<char*> argv, envp;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        const host_test::SpawnedStandardError standard_error(errors, err_);
        standard_error.add_to(&files, &attributes);
        posix_spawn_file_actions_addopen(&files, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, argv[0], &files, &attributes, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool started() const { return pid_ > 0; }
    // The exit code once the program has ended within `seconds`; nothing while it runs.
    std::optional<int> exit_code(double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!status_) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (std::chrono::steady_clock::now() > until) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return status_;
    }
    // Ends the program (SIGTERM) and waits for it.
    void stop() {
        if (pid_ <= 0 || status_) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string output() const { return read_file(out_); }
    std::string errors() const { return read_file(err_); }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string out_, err_;
};

struct Placement {
    int x, y, width, height;
    friend bool operator==(const Placement&, const Placement&) = default;
};

struct Screenshot {
    int width = 0, height = 0;
    std::vector<kit::Rgb> pixels;
    kit::Rgb at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Counts the pixels in which a screenshot differs from an off-screen picture.
inline long differing_pixels(const Screenshot& shot, const kit::OffscreenPicture& picture) {
    if (shot.width != picture.width() || shot.height != picture.height()) return -1;
    long count = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) count += !(shot.at(x, y) == picture.pixel(x, y));
    }
    return count;
}

// A connection of the test's own to the display.
class XSession {
public:
    explicit XSession(const std::string& display) : d_(XOpenDisplay(display.c_str())) {
        // Events sent to a window that has just gone fail harmlessly.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;
    ~XSession() {
        if (d_ != nullptr) XCloseDisplay(d_);
    }
    bool connected() const { return d_ != nullptr; }
    Display* display() const { return d_; }

    // The window with exactly this caption once it shows on the screen, waiting up to
    // `seconds` for it; 0 for none.
    Window find(const std::string& caption, double seconds = 10) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        do {
            Window w = search(DefaultRootWindow(d_), caption);
            if (w != 0 && viewable(w)) return w;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < until);
        return 0;
    }

    std::string caption(Window w) {
        char* name = nullptr;
        std::string text;
        if (XFetchName(d_, w, &name) && name != nullptr) text = name;
        if (name != nullptr) XFree(name);
        return text;
    }

    // A property of 32-bit items, empty when the window has none.
    std::vector<long> property(Window w, const char* name) {
        Atom type;
        int format;
        unsigned long count = 0, after;
        unsigned char* data = nullptr;
        std::vector<long> items;
        if (XGetWindowProperty(d_, w, XInternAtom(d_, name, False), 0, 64, False, AnyPropertyType,
                               &type, &format, &count, &after, &data) == Success &&
            data != nullptr && format == 32) {
            items.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
        }
        if (data != nullptr) XFree(data);
        return items;
    }

    Placement placement(Window w) {
        XWindowAttributes a;
        XGetWindowAttributes(d_, w, &a);
        return {a.x, a.y, a.width, a.height};
    }

    bool viewable(Window w) {
        XWindowAttributes a;
        return XGetWindowAttributes(d_, w, &a) && a.map_state == IsViewable;
    }

    Screenshot screenshot(Window w) {
        Screenshot shot;
        XWindowAttributes a;
        if (!XGetWindowAttributes(d_, w, &a)) return shot;
        XImage* image = XGetImage(d_, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
        if (image == nullptr) return shot;
        shot.width = a.width;
        shot.height = a.height;
        shot.pixels.reserve(std::size_t(a.width) * a.height);
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                unsigned long p = XGetPixel(image, x, y);
                shot.pixels.push_back({std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
            }
        }
        XDestroyImage(image);
        return shot;
    }

    // Waits until the window shows exactly `picture`; the number of differing pixels left.
    long shows(Window w, const kit::OffscreenPicture& picture, double seconds = 5) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        long differing;
        do {
            differing = differing_pixels(screenshot(w), picture);
            if (differing == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < until);
        return differing;
    }

    void resize(Window w, int width, int height) {
        XResizeWindow(d_, w, unsigned(width), unsigned(height));
        XSync(d_, False);
    }

    void destroy(Window w) {
        XDestroyWindow(d_, w);
        XSync(d_, False);
    }

    void key(Window w, KeySym symbol) {
        XEvent e = event_for(w, KeyPress);
        e.xkey.keycode = XKeysymToKeycode(d_, symbol);
        send(w, e, KeyPressMask);
        e.type = KeyRelease;
        send(w, e, KeyReleaseMask);
    }

    void click(Window w, int x, int y) {
        XEvent e = event_for(w, ButtonPress);
        e.xbutton.button = Button1;
        e.xbutton.x = x;
        e.xbutton.y = y;
        send(w, e, ButtonPressMask);
        e.type = ButtonRelease;
        e.xbutton.state = Button1Mask;
        send(w, e, ButtonReleaseMask);
    }

    void move_pointer(Window w, int x, int y) {
        XEvent e = event_for(w, MotionNotify);
        e.xmotion.x = x;
        e.xmotion.y = y;
        send(w, e, PointerMotionMask);
    }

    Window focus() {
        Window w;
        int revert;
        XGetInputFocus(d_, &w, &revert);
        return w;
    }

private:
    Window search(Window w, const std::string& caption) {
        if (caption_matches(w, caption)) return w;
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(d_, w, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && found == 0; ++i) found = search(children[i], caption);
        }
        if (children != nullptr) XFree(children);
        return found;
    }

    bool caption_matches(Window w, const std::string& caption) {
        char* name = nullptr;
        bool same = XFetchName(d_, w, &name) && name != nullptr && caption == name;
        if (name != nullptr) XFree(name);
        return same;
    }

    XEvent event_for(Window w, int type) {
        XEvent e{};
        e.type = type;
        e.xany.display = d_;
        e.xany.window = w;
        e.xkey.root = DefaultRootWindow(d_);
        e.xkey.same_screen = True;
        e.xkey.time = CurrentTime;
        return e;
    }

    void send(Window w, XEvent& e, long mask) {
        XSendEvent(d_, w, True, mask, &e);
        XSync(d_, False);
    }

    Display* d_;
};

}  // namespace kit_test
