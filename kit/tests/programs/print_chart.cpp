// A printing program for the kit's printed-copy tests: carries out its arguments in order,
// without a window. "chart" draws the test chart (which ends with the option "S"),
// "close" closes the kit's window, any other argument is an option for `igrhardcopy`.
// It prints the number of printed copies it started ("copies 1").
#include <cstdio>
#include <string>

#include "chart.h"
#include "kit/canvas.h"
#include "kit/kit.h"

int main(int argc, char** argv) {
    kit::winitialise(" ");
    for (int i = 1; i < argc; ++i) {
        const std::string step = argv[i];
        if (step == "chart") {
            kit_test::draw_chart();
        } else if (step == "close") {
            kit::windowclose();
        } else {
            kit::igrhardcopy(step);
        }
    }
    std::printf("copies %d\n", kit::printed_copies_started());
    return 0;
}
