// A window program for the kit's window tests: opens the kit's window with the caption
// given as its argument, draws the test chart, redraws it on every repaint and change of
// size, and ends on the close request. Each event kind goes to standard output on a line
// of its own ("event 7"), so a test can follow the loop.
#include <cstdio>
#include <string>

#include "chart.h"
#include "kit/kit.h"

int main(int argc, char** argv) {
    std::string title = argc > 1 ? argv[1] : "Chart";
    kit::winitialise(" ");
    kit::WindowStyle style;
    style.flags = 7;
    style.title = title + std::string(title.size() < 80 ? 80 - title.size() : 0, ' ');
    kit::windowopen(style);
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
