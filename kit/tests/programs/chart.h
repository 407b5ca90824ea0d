// A test chart drawn through the kit's operations, with data whose pixels are known: on a
// 1000 x 800 surface the plot area spans columns 100-900 and rows 80-720, composition 0 to
// 1 runs left to right (800 px per unit) and energy -20 to 60 bottom to top (8 px per kJ),
// so energy 0 lies on row 560. The window test program and the off-screen tests draw it
// alike, so a screenshot of the window can be compared with an off-screen picture.
#pragma once

#include <string>

#include "kit/kit.h"

namespace kit_test {

inline const std::string chart_title =
    "ENERGIA DE GIBBS DE UNA SOLUCION IDEAL A 1700 K CON X = 0.300 Y MAS TEXTO  ";
// 90 columns: "A" under the left end, "B" at the right end.
inline const std::string chart_x_label =
    "   A" + std::string(36, ' ') + "FRACCION MOLAR" + std::string(35, ' ') + "B";

// Places of the chart's data, in data units.
struct ChartData {
    float chord_x[2] = {0.0f, 0.5f}, chord_y[2] = {40.0f, 20.0f};        // circles
    float tangent_x[2] = {0.25f, 1.0f}, tangent_y[2] = {-10.0f, 50.0f};  // triangles
    float mark_x[2] = {0.75f, 0.75f}, mark_y[2] = {-20.0f, 30.0f};       // vertical mark
    float curve[5] = {5.0f, 5.0f, 5.0f, 45.0f, 45.0f};                   // line plot
};

inline void draw_chart() {
    ChartData d;
    kit::igrarea(0.0f, 0.0f, 1.0f, 1.0f);
    kit::igrareaclear();
    kit::ipgarea(0.1f, 0.1f, 0.9f, 0.9f);
    kit::ipgunits(0.0f, -20.0f, 1.0f, 60.0f);
    kit::igrunits(-0.1f, -28.0f, 1.1f, 68.0f);
    kit::igrcolour("Black");
    kit::ipgaxes();
    kit::ipgborder();
    kit::igrcharfont(3);
    kit::igrcharsize(0.8f, 0.8f);
    kit::ipgxscale("TN ");
    kit::ipgyscaleleft(" ");
    kit::igrcolour("Blue");
    kit::igrcharsize(1.0f, 0.9f);
    kit::ipgtitle(chart_title, "C");
    kit::ipgylabelleft("ENERGIA LIBRE (KJ)", "9");
    kit::igrcharsize(1.3f, 1.1f);
    kit::ipgxlabel(chart_x_label, "L");
    kit::ipgxgraticules(1);
    kit::ipgygraticules(1);
    kit::igrcolour("black");
    kit::ipgborder();
    kit::ipgstyle(1, 0, 3, 0, 128, 128);
    kit::ipgmarker(1, 14);
    kit::ipgnewgraph1(1, 2, " ", " ", "XY");
    kit::ipgxypairs(d.chord_x, d.chord_y);
    kit::ipgstyle(1, 0, 3, 0, 160, 160);
    kit::ipgmarker(1, 15);
    kit::ipgnewgraph1(1, 2, " ", " ", "XY");
    kit::ipgxypairs(d.tangent_x, d.tangent_y);
    kit::ipgstyle(1, 0, 0, 0, 160, 160);
    kit::ipgnewgraph1(1, 2, " ", " ", "XY");
    kit::ipgxypairs(d.mark_x, d.mark_y);
    kit::ipgstyle(1, 0, 0, 0, 32, 32);
    kit::ipgnewgraph1(2, 5, " ", " ", "L");
    kit::ipglineplot(d.curve);
    kit::igrhardcopy("S");
}

}  // namespace kit_test
