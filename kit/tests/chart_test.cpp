// The test chart drawn off-screen at 1000 x 800 and checked by its pixels: background,
// frame, axis at energy 0, each data set's colour and markers where its values map, the
// dotted grid, a title and an x label that span the plot area's width, the y label read
// upwards. The picture is kept as build/<variant>/kit/artifacts/chart-1000x800.png.
#include <filesystem>
#include <gtest/gtest.h>

#include "kit/kit.h"
#include "programs/chart.h"

namespace {

using kit::Rgb;

constexpr Rgb white{255, 255, 255}, black{0, 0, 0}, blue{0, 0, 255};
constexpr Rgb dark_red{131, 0, 0}, dark_cyan{0, 131, 131}, dark_blue{0, 0, 131};

bool is_ink(Rgb c) { return !(c == white); }

// The smallest box around every non-white pixel within a region.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    long pixels = 0;
};
Ink ink_in(const kit::OffscreenPicture& p, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (!is_ink(p.pixel(x, y))) continue;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            ++ink.pixels;
        }
    }
    return ink;
}

class Chart : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        kit::winitialise(" ");
        picture = new kit::OffscreenPicture(1000, 800);
        kit_test::draw_chart();
        std::filesystem::create_directories(KIT_ARTIFACTS);
        picture->save_png(std::string(KIT_ARTIFACTS) + "/chart-1000x800.png");
    }
    static void TearDownTestSuite() {
        delete picture;
        picture = nullptr;
    }
    static kit::OffscreenPicture* picture;
};
kit::OffscreenPicture* Chart::picture = nullptr;

struct PixelCase {
    const char* what;
    int x, y;
    Rgb colour;
};

TEST_F(Chart, PixelsWhereTheDataAndFrameMap) {
    const PixelCase cases[] = {
        {"background above the title", 500, 10, white},
        {"background inside the plot", 150, 300, white},
        {"frame, left edge", 100, 120, black},
        {"frame, right edge", 900, 300, black},
        {"frame, top edge", 300, 80, black},
        {"frame, bottom edge", 600, 720, black},
        {"just outside the left edge", 99, 120, white},
        {"just inside the left edge", 101, 120, white},
        {"just outside the right edge", 901, 300, white},
        {"x axis across the plot at energy 0", 150, 560, black},
        {"row above the x axis", 150, 559, white},
        {"row below the x axis", 150, 561, white},
        {"chord circle at composition 0", 100, 240, dark_cyan},
        // Below a triangle's base, still inside a circle.
        {"chord marker is round", 100, 245, dark_cyan},
        {"chord circle at composition 0.5", 500, 400, dark_cyan},
        {"chord between its points", 300, 320, dark_cyan},
        {"tangent triangle at composition 0.25", 300, 640, dark_blue},
        {"tangent triangle near its apex", 300, 635, dark_blue},
        // Inside a circle of the same size, but below the triangle's base.
        {"tangent marker is a triangle", 300, 646, white},
        {"tangent triangle at composition 1 covers the frame", 900, 160, dark_blue},
        {"vertical mark, left pixel", 699, 600, dark_blue},
        {"vertical mark, right pixel", 700, 600, dark_blue},
        {"vertical mark ends at its upper value", 700, 310, white},
        {"curve, flat part, upper row", 200, 519, dark_red},
        {"curve, flat part, lower row", 200, 520, dark_red},
        {"curve, last part", 800, 200, dark_red},
    };
    for (const PixelCase& c : cases) {
        Rgb got = picture->pixel(c.x, c.y);
        EXPECT_EQ(got, c.colour) << c.what << " at (" << c.x << ", " << c.y << "): got "
                                 << int(got.red) << "/" << int(got.green) << "/" << int(got.blue);
    }
}

TEST_F(Chart, GridIsDottedAtEveryTick) {
    // Composition ticks every 0.1 (80 px), energy ticks every 10 kJ (80 px); dots every
    // fourth pixel from the plot area's edge.
    for (int y = 300; y < 340; ++y) {
        EXPECT_EQ(picture->pixel(180, y), (y - 80) % 4 == 0 ? blue : white) << "column 180, row " << y;
    }
    for (int x = 110; x < 170; ++x) {
        EXPECT_EQ(picture->pixel(x, 160), (x - 100) % 4 == 0 ? blue : white) << "row 160, column " << x;
    }
    for (int tick = 1; tick < 10; ++tick) {
        EXPECT_EQ(picture->pixel(100 + 80 * tick, 704), blue) << "x graticule " << tick;
    }
}

TEST_F(Chart, TitleAndXLabelSpanThePlotAreaWidth) {
    Ink title = ink_in(*picture, 0, 30, 1000, 72);
    EXPECT_GE(title.left, 100);
    EXPECT_LE(title.left, 103);
    EXPECT_GE(title.right, 897);
    EXPECT_LE(title.right, 900);

    Ink label = ink_in(*picture, 0, 750, 1000, 800);
    EXPECT_GE(label.left, 105) << "the label starts with three blanks";
    EXPECT_LE(label.left, 130);
    EXPECT_GE(label.right, 893);
    EXPECT_LE(label.right, 900);
}

TEST_F(Chart, YLabelReadsUpwardsCentredOnThePlotHeight) {
    Ink label = ink_in(*picture, 0, 0, 50, 800);
    ASSERT_GT(label.pixels, 0);
    EXPECT_NEAR((label.top + label.bottom) / 2.0, 400, 4);
    EXPECT_GT(label.bottom - label.top, 5 * (label.right - label.left)) << "turned upright";
    // Read upwards, "ENERGIA ..." starts at the bottom with the stem of its E, a solid bar
    // the height of a capital, and ends at the top with the narrow bow of ")".
    Ink first = ink_in(*picture, 0, label.bottom, 50, label.bottom + 1);
    Ink last = ink_in(*picture, 0, label.top, 50, label.top + 1);
    EXPECT_EQ(first.pixels, first.right - first.left + 1) << "a solid bar";
    EXPECT_GT(first.pixels, 3 * last.pixels / 2);
}

TEST_F(Chart, ScaleNumbersStandBelowAndLeftOfThePlot) {
    // Below the bottom edge around each composition tick, left of the left edge around
    // each energy tick; nothing between the numbers.
    for (int tick = 0; tick <= 10; ++tick) {
        int x = 100 + 80 * tick;
        EXPECT_GT(ink_in(*picture, x - 12, 730, x + 13, 750).pixels, 0) << "number at x tick " << tick;
    }
    for (int tick = 0; tick <= 8; ++tick) {
        int y = 720 - 80 * tick;
        EXPECT_GT(ink_in(*picture, 55, y - 8, 89, y + 8).pixels, 0) << "number at y tick " << tick;
        if (tick < 8) {
            EXPECT_EQ(ink_in(*picture, 55, y - 35, 89, y - 20).pixels, 0) << "between y ticks";
        }
    }
}

}  // namespace
