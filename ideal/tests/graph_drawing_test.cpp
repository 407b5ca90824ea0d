// The diagram drawn off-screen and read back by its pixels: the 1700 K / X = 0.3 run at
// 1000 x 800 (frame, scales, dotted grid, title and labels, chord, tangent, vertical mark
// and curve where their values map, in their colours), the energy range that the drawing
// hands back, the axis colour that a second drawing inherits, a drawing at other sizes,
// no drawing for no curve points, and the printed copy's bookkeeping.
// The 1700 K picture is kept as build/<variant>/ideal/artifacts/diagram-1700K-1000x800.png.
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "graph_picture.h"
#include "graph_run.h"
#include "ideal/graph.h"
#include "kit/canvas.h"
#include "kit/kit.h"
#include "kit/picture.h"

namespace {

using ideal_test::DiagramRun;
using ideal_test::PlotPlace;
using kit::Rgb;
using namespace ideal_test;

// The drawing's outputs, set to values that no drawing gives.
struct Outputs {
    float ytmin = 1e30f, ytmax = 1e30f, ymaxg = 1e30f, yming = 1e30f;
};

void draw(DiagramRun& run, Outputs& out, std::int32_t ihcopy = 0, std::int32_t npts = 101) {
    ideal::drawgraph(out.ytmin, out.ytmax, ihcopy, npts, run.titulo, run.xx, run.gx, out.ymaxg,
                     out.yming, run.grline, run.xline, run.gtan, run.yvert);
}

std::string artifact(const std::string& name) {
    std::filesystem::create_directories(IDEAL_ARTIFACTS);
    return std::string(IDEAL_ARTIFACTS) + "/" + name;
}

std::string rgb(Rgb c) {
    return std::to_string(c.red) + "/" + std::to_string(c.green) + "/" + std::to_string(c.blue);
}

// Energy on the straight line through two points, at a composition between them.
double on_line(double x, double x0, double e0, double x1, double e1) {
    return e0 + (x - x0) / (x1 - x0) * (e1 - e0);
}

// ---- The run that the diagrams draw -----------------------------------------------------

TEST(DiagramRun, HoldsTheQuantitiesOfTheRunAt1700KAndXPoint3) {
    DiagramRun run = diagram_run(1700.0f, 0.3f);
    EXPECT_EQ(run.gx[1], -70.6694336f);
    EXPECT_EQ(run.gx[9], -77.1739044f);
    EXPECT_EQ(run.gx[98], -107.882729f);
    EXPECT_EQ(run.gx[99], -107.666130f);
    EXPECT_EQ(run.xx[50], 0.499999791f);
    const float chord[3] = {-69.5004425f, -80.8259583f, -107.252151f};
    const float tangent[3] = {-74.5413818f, -89.4593811f, -124.268044f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(run.grline[i], chord[i]) << i;
        EXPECT_EQ(run.gtan[i], tangent[i]) << i;
    }
    EXPECT_EQ(std::string(run.titulo, 70),
              " DIAGRAMA ENERGIA LIBRE-COMPOSICION DEL SISTEMA IDEAL Si-Ge A 1700 K  ");
}

// ---- The 1700 K diagram at 1000 x 800 ---------------------------------------------------

class Diagram1700 : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        kit::winitialise(" ");
        run = diagram_run(1700.0f, 0.3f);
        picture = new kit::OffscreenPicture(1000, 800);
        draw(run, out);
        picture->save_png(artifact("diagram-1700K-1000x800.png"));
        place = {1000, 800, out.yming, out.ymaxg};
    }
    static void TearDownTestSuite() {
        delete picture;
        picture = nullptr;
    }
    static DiagramRun run;
    static Outputs out;
    static kit::OffscreenPicture* picture;
    static PlotPlace place;
};
DiagramRun Diagram1700::run;
Outputs Diagram1700::out;
kit::OffscreenPicture* Diagram1700::picture = nullptr;
PlotPlace Diagram1700::place;

TEST_F(Diagram1700, HandsBackTheTangentExtentAndTheWidenedEnergyRange) {
    EXPECT_EQ(out.ytmin, run.ggep) << "the tangent's lowest value, at composition 1";
    EXPECT_EQ(out.ytmax, run.gsip) << "the tangent's highest value, at composition 0";
    // The tangent at composition 1 lies below the curve: it sets the lower end. Each end
    // moves out by a tenth in double precision: 0.9 times the upper end would give
    // -62.550396 in single precision.
    EXPECT_EQ(out.yming, -136.694855f);
    EXPECT_EQ(out.ymaxg, -62.5503998f);
    EXPECT_EQ(run.yvert[0], out.yming) << "the vertical mark starts at the bottom of the plot";
    EXPECT_EQ(run.yvert[1], run.greac) << "and ends at the chord";
}

struct PixelCase {
    const char* what;
    int x, y;
    Rgb colour;
};

TEST_F(Diagram1700, FrameAtTheEdgesOfThePlotArea) {
    const PixelCase cases[] = {
        {"background above the title", 500, 10, white},
        {"background in the plot's upper right", 700, 110, white},
        {"frame, left edge", 100, 400, black},
        {"frame, right edge", 900, 300, black},
        {"frame, top edge", 300, 80, black},
        {"frame, bottom edge: the x axis lies under it", 650, 720, black},
        {"just outside the left edge", 99, 400, white},
        {"just outside the right edge", 901, 300, white},
        {"just above the top edge", 300, 79, white},
        {"just below the bottom edge, between ticks", 651, 721, white},
    };
    for (const PixelCase& c : cases) {
        Rgb got = picture->pixel(c.x, c.y);
        EXPECT_EQ(got, c.colour) << c.what << " at (" << c.x << ", " << c.y << "): got " << rgb(got);
    }
}

TEST_F(Diagram1700, DataSetsWhereTheirValuesMap) {
    const float* chord = run.grline;
    const float* tangent = run.gtan;
    const double x = run.xline[1];
    struct LineCase {
        const char* what;
        double composition, energy;
        Rgb colour;
    } lines[] = {
        {"curve near pure Si", 0.05, run.gx[5], dark_red},
        {"curve at the middle", 0.5, run.gx[50], dark_red},
        {"curve at its lowest", 0.94, run.gx[94], dark_red},
        {"chord, left segment", 0.15, on_line(0.15, 0, chord[0], x, chord[1]), dark_cyan},
        {"chord, right segment", 0.65, on_line(0.65, x, chord[1], 1, chord[2]), dark_cyan},
        {"tangent, left segment", 0.15, on_line(0.15, 0, tangent[0], x, tangent[1]), dark_blue},
        {"tangent, right segment", 0.65, on_line(0.65, x, tangent[1], 1, tangent[2]), dark_blue},
    };
    for (const auto& c : lines) {
        int column = place.column(c.composition), row = place.row(c.energy);
        EXPECT_TRUE(colour_near(*picture, column, row, c.colour))
            << c.what << " near (" << column << ", " << row << "): " << rgb(picture->pixel(column, row));
    }

    // Markers: circles on the chord, triangles on the tangent, each where no later line
    // covers it.
    const PixelCase markers[] = {
        {"circle at pure Si, above the curve's start", 101, place.row(chord[0]) - 5, dark_cyan},
        {"circle at X, above the vertical mark's end", 340, place.row(chord[1]) - 5, dark_cyan},
        {"circle at pure Ge, above the curve's end", 898, place.row(chord[2]) - 5, dark_cyan},
        {"triangle at pure Si, over the frame", 100, place.row(tangent[0]), dark_blue},
        {"triangle at pure Si", 103, place.row(tangent[0]) + 2, dark_blue},
        {"triangle at pure Ge", 897, place.row(tangent[2]), dark_blue},
        // Inside a circle of the same size, but below the triangle's base.
        {"a triangle, not a circle", 897, place.row(tangent[2]) + 6, white},
    };
    for (const PixelCase& c : markers) {
        Rgb got = picture->pixel(c.x, c.y);
        EXPECT_EQ(got, c.colour) << c.what << " at (" << c.x << ", " << c.y << "): got " << rgb(got);
    }
}

TEST_F(Diagram1700, VerticalMarkRunsFromTheBottomUpToTheChord) {
    // At composition 0.3 (column 340), two pixels wide, solid, under the tangent's marker
    // at the curve and the chord's circle; above the chord only the dotted grid.
    int chord_row = place.row(run.greac), curve_row = place.row(run.gsol);
    for (int column : {339, 340}) {
        for (int y = curve_row + 12; y < 720; ++y) {
            ASSERT_EQ(picture->pixel(column, y), dark_blue) << "column " << column << ", row " << y;
        }
        for (int y = curve_row - 12; y > chord_row + 12; --y) {
            ASSERT_EQ(picture->pixel(column, y), dark_blue) << "column " << column << ", row " << y;
        }
        for (int y = 81; y < chord_row - 12; ++y) {
            ASSERT_NE(picture->pixel(column, y), dark_blue) << "above the chord: column " << column << ", row " << y;
        }
    }
    EXPECT_EQ(picture->pixel(338, 600), white);
    EXPECT_EQ(picture->pixel(341, 600), white);
}

TEST_F(Diagram1700, DottedBlueGridAtEveryTick) {
    kit::Ticks energies = kit::choose_ticks(out.yming, out.ymaxg);
    ASSERT_GE(energies.values.size(), 3u);
    for (double energy : energies.values) {
        // Columns where no data set passes at that energy; dots every fourth pixel from the
        // plot's left edge.
        int column = energy < -90 ? 184 : 864;
        int row = place.row(energy);
        EXPECT_EQ(picture->pixel(column, row), blue) << "grid line at energy " << energy;
        EXPECT_EQ(picture->pixel(column + 1, row), white) << "dotted at energy " << energy;
        EXPECT_EQ(picture->pixel(column, row + 2), white) << "one pixel high at energy " << energy;
    }
    for (double composition : kit::choose_ticks(0, 1).values) {
        int column = place.column(composition);
        if (column == 100 || column == 900) continue;  // under the frame
        EXPECT_EQ(picture->pixel(column, 84), blue) << "grid line at composition " << composition;
        EXPECT_EQ(picture->pixel(column, 85), white) << "dotted at composition " << composition;
    }
}

TEST_F(Diagram1700, TitleLabelsAndScaleNumbersInTheirColoursAndPlaces) {
    struct TextCase {
        const char* what;
        int x0, y0, x1, y1;
        Rgb colour;
        int left_from, left_to, right_from, right_to;
    } cases[] = {
        // The title begins with a blank and is narrowed to the plot's width.
        {"title", 0, 20, 1000, 78, blue, 101, 120, 895, 900},
        // Three blanks before "Si"; "Ge" ends at the right edge.
        {"x label", 0, 752, 1000, 800, blue, 105, 135, 888, 900},
        {"y label", 0, 0, 45, 800, blue, 10, 45, 10, 45},
        {"x scale numbers", 60, 722, 940, 750, black, 80, 100, 900, 920},
        // Left of the markers that stand on the frame.
        {"y scale numbers", 45, 60, 92, 740, black, 45, 60, 85, 91},
    };
    for (const auto& c : cases) {
        InkBox ink = ink_in(*picture, c.x0, c.y0, c.x1, c.y1, c.colour);
        SCOPED_TRACE(c.what);
        ASSERT_GT(ink.pixels, 0);
        EXPECT_EQ(ink.of_colour, ink.pixels) << "every pixel of the text in its colour";
        EXPECT_GT(ink.exactly, 0);
        EXPECT_GE(ink.left, c.left_from);
        EXPECT_LE(ink.left, c.left_to);
        EXPECT_GE(ink.right, c.right_from);
        EXPECT_LE(ink.right, c.right_to);
    }
    // "Si" under the left end, the axis name a little right of the middle, "Ge" at the
    // right end, blank columns between them.
    const struct {
        int x0, x1;
        bool inked;
    } x_label_parts[] = {{105, 145, true}, {150, 380, false}, {420, 650, true}, {700, 860, false}, {870, 900, true}};
    for (const auto& part : x_label_parts) {
        EXPECT_EQ(ink_in(*picture, part.x0, 752, part.x1, 800, blue).pixels > 0, part.inked)
            << "x label, columns " << part.x0 << "-" << part.x1;
    }
    InkBox y_label = ink_in(*picture, 0, 0, 45, 800, blue);
    // Centred by its advance: the bows of the brackets at its upper end reach past it.
    EXPECT_NEAR((y_label.top + y_label.bottom) / 2.0, 400, 8) << "centred on the plot's height";
    EXPECT_GT(y_label.bottom - y_label.top, 5 * (y_label.right - y_label.left)) << "reads upwards";
}

// ---- Other sizes, other runs, a second drawing ------------------------------------------

TEST(Diagram, FillsAPictureOfAnySize) {
    kit::winitialise(" ");
    DiagramRun run = diagram_run(1700.0f, 0.3f);
    for (auto [width, height] : {std::pair{640, 480}, std::pair{1280, 1024}, std::pair{500, 900}}) {
        kit::OffscreenPicture picture(width, height);
        Outputs out;
        draw(run, out);
        PlotPlace place{width, height, out.yming, out.ymaxg};
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        // Between two ticks of the energy scale.
        kit::Ticks ticks = kit::choose_ticks(out.yming, out.ymaxg);
        ASSERT_GE(ticks.values.size(), 2u);
        int middle_row = place.row((ticks.values[0] + ticks.values[1]) / 2);
        EXPECT_EQ(picture.pixel(place.left(), middle_row), black);
        EXPECT_EQ(picture.pixel(place.right(), middle_row), black);
        EXPECT_EQ(picture.pixel(place.left() - 1, middle_row), white);
        EXPECT_EQ(picture.pixel(place.right() + 1, middle_row), white);
        EXPECT_EQ(picture.pixel(place.column(0.7) + 1, place.top()), black);
        EXPECT_EQ(picture.pixel(place.column(0.7) + 1, place.bottom()), black);
        EXPECT_TRUE(colour_near(picture, place.column(0.5), place.row(run.gx[50]), dark_red));
        EXPECT_TRUE(colour_near(picture, place.column(0.65),
                                place.row(on_line(0.65, 0.3, run.grline[1], 1, run.grline[2])), dark_cyan));
    }
}

// Energy ranges before and after the margins, and where the x axis lies.
TEST(Diagram, EnergyRangeWidenedByATenthAtEachEnd) {
    struct RangeCase {
        const char* what;
        float temp, xge;
        float yming, ymaxg;
        bool axis_crosses;
    } cases[] = {
        // Single-precision ends: -136.695 and -62.550, -2.525 and 23.869, 14.540 and
        // 38.641 kJ to three decimals.
        {"all energies negative", 1700, 0.3f, -136.694855f, -62.5503998f, false},
        {"the range holds 0", 550, 0.5f, -2.52534461f, 23.8686237f, true},
        {"all energies positive", 300, 0.5f, 14.5399952f, 38.6409531f, false},
    };
    kit::winitialise(" ");
    for (const RangeCase& c : cases) {
        DiagramRun run = diagram_run(c.temp, c.xge);
        kit::OffscreenPicture picture(1000, 800);
        Outputs out;
        draw(run, out);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(out.yming, c.yming);
        EXPECT_EQ(out.ymaxg, c.ymaxg);
        EXPECT_EQ(run.yvert[0], out.yming);
        // An axis across the plot at energy 0: black on a first drawing, between the dots
        // of the grid line there.
        if (c.axis_crosses) {
            int row = PlotPlace{1000, 800, out.yming, out.ymaxg}.row(0);
            EXPECT_EQ(picture.pixel(151, row), black);
            EXPECT_EQ(picture.pixel(151, row - 1), white);
        }
    }
}

// Curves made up for the edge of the margins: an end at exactly 0 stays there, and a
// tangent beyond the curve sets that end.
TEST(Diagram, RangeEndsAtZeroAndTangentBeyondTheCurve) {
    struct EndCase {
        const char* what;
        float curve_from, curve_to;
        float tangent[3];
        float yming, ymaxg, ytmin, ytmax;
    } cases[] = {
        {"upper end 0", -10, 0, {-2, -3, -4}, -11, 0, -4, -2},
        {"lower end 0", 0, 10, {2, 3, 4}, 0, 11, 2, 4},
        {"tangent above the curve", -10, -5, {-1, -6, -8}, -11, -0.9f, -8, -1},
        {"tangent below the curve", 5, 10, {6, 7, 2}, 1.8f, 11, 2, 7},
    };
    kit::winitialise(" ");
    for (const EndCase& c : cases) {
        DiagramRun run = diagram_run(1700.0f, 0.3f);
        for (int i = 0; i < 101; ++i) run.gx[i] = c.curve_from + (c.curve_to - c.curve_from) * float(i) / 100;
        for (int i = 0; i < 3; ++i) run.gtan[i] = c.tangent[i];
        kit::OffscreenPicture picture(400, 300);
        Outputs out;
        draw(run, out);
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(out.yming, c.yming);
        EXPECT_FLOAT_EQ(out.ymaxg, c.ymaxg);
        EXPECT_EQ(out.ytmin, c.ytmin);
        EXPECT_EQ(out.ytmax, c.ytmax);
    }
}

// A second drawing starts with the colour and line type that the curve of the first left:
// the axis across the plot at energy 0 turns dark red; the frame hides every other axis.
TEST(Diagram, SecondDrawingInheritsTheCurvesColourForTheAxes) {
    kit::winitialise(" ");
    DiagramRun run = diagram_run(550.0f, 0.5f);
    kit::OffscreenPicture picture(1000, 800);
    Outputs out;
    draw(run, out);
    int row = PlotPlace{1000, 800, out.yming, out.ymaxg}.row(0);
    const int columns[] = {151, 153, 155};  // between the dots of the grid line at 0
    for (int column : columns) EXPECT_EQ(picture.pixel(column, row), black) << "first drawing, column " << column;
    picture.save_png(artifact("diagram-550K-first.png"));
    draw(run, out);
    for (int column : columns) EXPECT_EQ(picture.pixel(column, row), dark_red) << "second drawing, column " << column;
    EXPECT_EQ(picture.pixel(100, 400), black) << "the frame stays black";
    picture.save_png(artifact("diagram-550K-second.png"));
}

TEST(Diagram, NoCurvePointsDrawNothingAndWriteNothing) {
    kit::winitialise(" ");
    DiagramRun run = diagram_run(1700.0f, 0.3f);
    run.yvert[0] = 1e30f;
    kit::OffscreenPicture picture(200, 160);
    kit::igrhardcopy(" ");  // a copy in progress is neither ended nor started anew
    int started = kit::printed_copies_started();
    Outputs out;
    draw(run, out, 1, 0);
    EXPECT_EQ(kit::printed_copies_started(), started);
    EXPECT_TRUE(kit::printed_copy_in_progress());
    kit::igrhardcopy("S");
    long ink = 0;
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 200; ++x) ink += !(picture.pixel(x, y) == white);
    }
    EXPECT_EQ(ink, 0);
    for (float value : {out.ytmin, out.ytmax, out.ymaxg, out.yming, run.yvert[0]}) EXPECT_EQ(value, 1e30f);
}

// Any number of curve points but 0 draws all 101 of them and takes the range from all:
// a made-up curve that rises to its highest value at its last point.
TEST(Diagram, CurvePointCountOnlyDecidesWhetherToDraw) {
    kit::winitialise(" ");
    DiagramRun run = diagram_run(1700.0f, 0.3f);
    for (int i = 0; i < 101; ++i) run.gx[i] = -10 + float(i) / 10;
    const float tangent[3] = {-9, -8, -7};
    std::copy(tangent, tangent + 3, run.gtan);
    for (std::int32_t npts : {1, 50, -3}) {
        kit::OffscreenPicture picture(1000, 800);
        Outputs out;
        draw(run, out, 0, npts);
        PlotPlace place{1000, 800, out.yming, out.ymaxg};
        SCOPED_TRACE(npts);
        EXPECT_EQ(out.yming, -11.0f);
        EXPECT_EQ(out.ymaxg, 0.0f);
        EXPECT_TRUE(colour_near(picture, place.column(0.94), place.row(run.gx[94]), dark_red));
    }
}

// At pure Si or pure Ge the tangent is vertical: its value at the absent component is minus
// infinity. The energy range comes from the finite values, so the whole diagram shows: the
// curve, the chord, the mark, the triangles at the finite tangent points, and the tangent as
// the vertical at X from its finite point down to the bottom edge of the plot.
TEST(Diagram, PureLiquidsShowTheVerticalTangent) {
    kit::winitialise(" ");
    constexpr float minus_infinity = -std::numeric_limits<float>::infinity();
    struct PureCase {
        float xge;
        int absent;     // the tangent point at minus infinity
        int beside;     // a column of the triangle at X beside the vertical lines
    } cases[] = {{0.0f, 2, 95}, {1.0f, 0, 905}};
    for (const PureCase& c : cases) {
        DiagramRun run = diagram_run(1700.0f, c.xge);
        ASSERT_EQ(run.gtan[c.absent], minus_infinity);
        kit::OffscreenPicture picture(1000, 800);
        Outputs out;
        draw(run, out);
        picture.save_png(artifact("diagram-1700K-X" + std::to_string(int(c.xge)) + ".png"));
        SCOPED_TRACE(testing::Message() << "X = " << c.xge);

        // The tangent's finite points coincide at the pure liquid; the range is the curve's,
        // from pure Si (-69.500 kJ) to its lowest (-108.195 kJ), widened by a tenth.
        EXPECT_EQ(out.ytmin, run.gsol);
        EXPECT_EQ(out.ytmax, run.gsol);
        EXPECT_EQ(out.yming, -119.01429f);
        EXPECT_EQ(out.ymaxg, -62.5503998f);
        EXPECT_EQ(run.yvert[0], out.yming);
        PlotPlace place{1000, 800, out.yming, out.ymaxg};

        EXPECT_TRUE(colour_near(picture, place.column(0.5), place.row(run.gx[50]), dark_red)) << "curve";
        EXPECT_TRUE(colour_near(picture, place.column(0.94), place.row(run.gx[94]), dark_red)) << "curve";
        EXPECT_TRUE(colour_near(picture, place.column(0.5), place.row(on_line(0.5, 0, run.gsi0, 1, run.gge0)),
                                dark_cyan))
            << "chord";
        // The vertical at X, two pixels wide, from below the markers at the tangent point
        // down to the plot's bottom edge and no further.
        int x = place.column(c.xge) - 1;
        for (int column : {x, x + 1}) {
            for (int y = place.row(run.gsol) + 12; y < place.bottom(); ++y) {
                ASSERT_EQ(picture.pixel(column, y), dark_blue) << "column " << column << ", row " << y;
            }
        }
        EXPECT_EQ(picture.pixel(x, place.bottom() + 2), white) << "below the plot's bottom edge";
        EXPECT_EQ(picture.pixel(c.beside, place.row(run.gsol) + 3), dark_blue) << "triangle at the tangent point";
    }
}

TEST(Diagram, PrintedCopyOnlyWhenAsked) {
    struct {
        std::int32_t ihcopy;
        int copies;
    } cases[] = {{0, 0}, {1, 1}, {-1, 1}, {7, 1}};
    kit::winitialise(" ");
    DiagramRun run = diagram_run(1700.0f, 0.3f);
    kit::OffscreenPicture picture(400, 300);
    for (const auto& c : cases) {
        int started = kit::printed_copies_started();
        Outputs out;
        std::int32_t ihcopy = c.ihcopy;
        ideal::drawgraph(out.ytmin, out.ytmax, ihcopy, 101, run.titulo, run.xx, run.gx, out.ymaxg,
                         out.yming, run.grline, run.xline, run.gtan, run.yvert);
        EXPECT_EQ(kit::printed_copies_started() - started, c.copies) << c.ihcopy;
        EXPECT_FALSE(kit::printed_copy_in_progress()) << "the drawing ends its copy";
        EXPECT_EQ(ihcopy, c.ihcopy) << "the drawing leaves the request as it is";
    }
}

// ---- Scale numbers at any temperature and size -----------------------------------------

// Up to about 10^35 K every energy is finite, and the energy numbers reach 10^35 kJ. Left of
// the plot every number lies whole inside the picture and clear of the upright energy
// label, at the window's default size (80 % of a 1280 x 1024 screen) and at sizes a resize
// may give. The pictures at 10^35 K are kept as artifacts.
TEST(Diagram, EnergyNumbersFitLeftOfThePlotAtAnyTemperature) {
    kit::winitialise(" ");
    const std::pair<int, int> sizes[] = {{1024, 819},  {320, 240},   {640, 480},
                                         {1920, 1200}, {2560, 1000}, {500, 900}};
    for (float temp : {1.0e6f, 3.0e7f, 1.0e9f, 1.0e12f, 1.0e20f, 1.0e30f, 1.0e35f}) {
        DiagramRun run = diagram_run(temp, 0.3f);
        for (auto [width, height] : sizes) {
            SCOPED_TRACE(testing::Message() << "T = " << temp << " K, " << width << " x " << height);
            kit::OffscreenPicture picture(width, height);
            Outputs out;
            draw(run, out);
            ASSERT_TRUE(std::isfinite(out.yming) && std::isfinite(out.ymaxg));
            if (temp == 1.0e35f) {
                picture.save_png(
                    artifact("diagram-1e35K-" + std::to_string(width) + "x" + std::to_string(height) + ".png"));
            }
            // Left of the tick marks, between half a character cell above and below the plot:
            // the numbers in black and grey, the label in blends of blue.
            const double cell = height / 25.0;
            const int left_of_ticks = int(std::floor(0.1 * width - 0.25 * cell)) - 1;
            const int top = int(std::ceil(0.1 * height - 0.3 * cell));
            const int bottom = int(std::floor(0.9 * height + 0.3 * cell));
            InkBox numbers, label;
            for (int y = top; y < bottom; ++y) {
                for (int x = 0; x < left_of_ticks; ++x) {
                    Rgb c = picture.pixel(x, y);
                    if (c == white) continue;
                    InkBox& box = blend_of(c, blue) ? label : numbers;
                    box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                    ++box.pixels;
                }
            }
            ASSERT_GT(numbers.pixels, 0);
            ASSERT_GT(label.pixels, 0);
            EXPECT_GT(numbers.left, 0) << "numbers cut at the picture's left edge";
            EXPECT_GE(label.left, 0);
            EXPECT_LT(label.right, numbers.left) << "the label runs into the numbers";
            // A number at every tick.
            PlotPlace place{width, height, out.yming, out.ymaxg};
            for (double energy : kit::choose_ticks(out.yming, out.ymaxg).values) {
                int row = place.row(energy);
                const int reach = int(0.2 * cell);
                EXPECT_GT(ink_in(picture, numbers.left, row - reach, left_of_ticks, row + reach + 1, black).pixels, 0)
                    << "no number at energy " << energy;
            }
        }
    }
}

}  // namespace
