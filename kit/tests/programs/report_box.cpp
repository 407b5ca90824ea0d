// A program for the report box tests: installs the kit's X11 report box, shows the title
// given as its first argument with the other arguments as lines, and says "dismissed" on
// standard output once the box is gone.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/host.h"
#include "kit/kit.h"

int main(int argc, char** argv) {
    kit::install_x11_report_box();
    std::string title = argc > 1 ? argv[1] : "Run-time error";
    std::vector<std::string> lines(argv + std::min(argc, 2), argv + argc);
    host::show_report_box(title, lines);
    std::puts("dismissed");
    return 0;
}
