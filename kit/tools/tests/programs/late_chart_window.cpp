// A window program that draws slowly: the kit's window with the caption given as its first
// argument shows the test chart's empty frame first and the whole test chart (its dark red
// curve last) only after the milliseconds given as its second argument. Then it redraws
// the chart on every repaint and change of size and ends on the close request, printing
// "closed".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "kit/kit.h"
#include "kit/tests/programs/chart.h"

namespace {

// The chart's white area and the frame around its plot area, nothing more.
void draw_empty_frame() {
    kit::igrarea(0.0f, 0.0f, 1.0f, 1.0f);
    kit::igrareaclear();
    kit::ipgarea(0.1f, 0.1f, 0.9f, 0.9f);
    kit::ipgunits(0.0f, -20.0f, 1.0f, 60.0f);
    kit::igrcolour("Black");
    kit::ipgborder();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: kit_late_chart_window CAPTION MILLISECONDS\n", stderr);
        return 2;
    }
    std::string title = argv[1];
    kit::winitialise(" ");
    kit::WindowStyle style;
    style.flags = 7;
    style.title = title + std::string(title.size() < 80 ? 80 - title.size() : 0, ' ');
    kit::windowopen(style);
    draw_empty_frame();
    std::int32_t kind = 0;
    kit::WindowMessage message;
    kit::wmessage(kind, message);  // shows the empty frame
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    kit_test::draw_chart();
    while (kind != kit::close_request) {
        kit::wmessage(kind, message);  // shows the chart drawn before it
        if (kind == kit::needs_repaint || kind == kit::size_changed) kit_test::draw_chart();
    }
    kit::windowclose();
    std::puts("closed");
    return 0;
}
