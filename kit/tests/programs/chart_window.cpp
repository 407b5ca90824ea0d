// A window program for the kit's window tests: opens the kit's window with the caption
// given as its first argument, draws the test chart, redraws it on every repaint and change
// of size, and ends on the close request. Each event kind goes to standard output on a line
// of its own ("event 7"), so a test can follow the loop. Further arguments, in any order:
// "print" makes a printed copy of the first drawing, "late" waits three seconds between
// opening the window and the first drawing, WIDTHxHEIGHT ("600x800") opens the window at
// that size.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "chart.h"
#include "kit/kit.h"

int main(int argc, char** argv) {
    std::string title = argc > 1 ? argv[1] : "Chart";
    bool print = false, late = false;
    kit::WindowStyle style;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        int width = 0, height = 0;
        if (option == "print") {
            print = true;
        } else if (option == "late") {
            late = true;
        } else if (std::sscanf(option.c_str(), "%dx%d", &width, &height) == 2) {
            style.width = width;
            style.height = height;
        }
    }
    kit::winitialise(" ");
    style.flags = 7;
    style.title = title + std::string(title.size() < 80 ? 80 - title.size() : 0, ' ');
    kit::windowopen(style);
    if (late) std::this_thread::sleep_for(std::chrono::seconds(3));
    if (print) kit::igrhardcopy(" ");
    kit_test::draw_chart();
    std::int32_t kind = 0;
    kit::WindowMessage message;
    do {
        kit::wmessage(kind, message);
        std::printf("event %d\n", int(kind));
        std::fflush(stdout);
        if (kind == kit::needs_repaint || kind == kit::size_changed) kit_test::draw_chart();
    } while (kind != kit::close_request);
    kit::windowclose();
    std::puts("closed");
    return 0;
}
