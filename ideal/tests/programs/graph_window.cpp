// A window program for the diagram window's tests: shows the diagram of the run at the
// temperature and composition given as its first two arguments with the print request of
// the third, through `grafica1`, and once the window is closed prints what the caller's
// variables hold and how many printed copies were started, one "name value" a line.
#include <cstdio>
#include <cstdlib>

#include "../graph_run.h"
#include "ideal/graph.h"
#include "kit/canvas.h"

int main(int argc, char** argv) {
    float temp = argc > 1 ? std::strtof(argv[1], nullptr) : 1700.0f;
    float xge = argc > 2 ? std::strtof(argv[2], nullptr) : 0.3f;
    std::int32_t ihcopy = argc > 3 ? std::int32_t(std::strtol(argv[3], nullptr, 10)) : 0;
    static ideal_test::DiagramRun run = ideal_test::diagram_run(temp, xge);
    static float ytmin = 0, ytmax = 0, ymaxg = 0, yming = 0;
    ideal::grafica1(ytmin, ytmax, ihcopy, run.titulo, run.xx, run.gx, ymaxg, yming, run.grline,
                    run.xline, run.gtan, run.yvert);
    std::printf("ihcopy %d\ncopies %d\n", int(ihcopy), kit::printed_copies_started());
    std::printf("ytmin %.9g\nytmax %.9g\nyming %.9g\nymaxg %.9g\nyvert1 %.9g\n", ytmin, ytmax, yming,
                ymaxg, run.yvert[0]);
    return 0;
}
