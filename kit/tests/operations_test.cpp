// The drawing operations' rules, case by case: smallest and largest values, the kit's tick
// steps and number formats, colour names and scale options, the state the operations keep
// (ranges, sizes, data-set styles, the declared graph and its counter, the printed copy's
// bookkeeping) and what reaches an off-screen picture (axes, clearing, justification,
// marker sizes, drawing that survives values that are not finite).
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/canvas.h"
#include "kit/kit.h"
#include "kit/picture.h"
#include "kit/text.h"

namespace {

using kit::Rgb;
constexpr Rgb white{255, 255, 255}, black{0, 0, 0};
constexpr Rgb dark_red{131, 0, 0}, dark_cyan{0, 131, 131};
// Values that are not finite, used as data and as range ends to check that the operations pass
// over them or survive them.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// Each test starts from the kit's default drawing state and no printed copy.
class KitOperations : public ::testing::Test {
protected:
    // winitialise comes first, so the reset that follows overwrites whatever it leaves in the
    // state; the final "S" ends a copy an earlier test left open, since "S" ends a copy in
    // progress (see PrintedCopyBookkeeping).
    void SetUp() override {
        kit::winitialise(" ");
        // drawing_state() yields a reference that this assignment writes through, so every field
        // returns to its default: ranges, sizes, colour, line type, data-set styles and the
        // declared graph.
        kit::drawing_state() = kit::DrawingState{};
        kit::igrhardcopy("S");
    }
};

// ---- Values ------------------------------------------------------------------------------

struct MinMaxCase {
    const char* what;
    std::vector<float> values;
    // How many leading values are read; it may be below the vector's size, zero or negative.
    int n;
    float smallest, largest;
};

// irealmaxmin1 scans the first n values and skips NaN and both infinities, so {-inf, nan, -80}
// gives -80 for both ends; with n of 0 or less, or no finite value, both ends take values[0].
TEST_F(KitOperations, SmallestAndLargestValues) {
    const MinMaxCase cases[] = {
        {"ordinary values", {3, -1, 7, 2}, 4, -1, 7},
        {"only the first n count", {3, -1, 7, 2}, 2, -1, 3},
        {"n of 0 gives the first value", {3, -1, 7}, 0, 3, 3},
        {"a negative n gives the first value", {3, -1, 7}, -5, 3, 3},
        {"a value that is not a number is passed over", {-74.541f, nan, -124.268f}, 3, -124.268f, -74.541f},
        {"not a number first", {nan, 2, -3}, 3, -3, 2},
        {"minus infinity is passed over", {-inf, nan, -80}, 3, -80, -80},
        {"plus infinity is passed over", {-74.541f, inf, -124.268f}, 3, -124.268f, -74.541f},
        {"no finite value gives the first value", {-inf, nan, inf}, 3, -inf, -inf},
    };
    for (const MinMaxCase& c : cases) {
        // Both outputs start at 99, which no case expects, so a call that wrote neither would
        // fail.
        float smallest = 99, largest = 99;
        kit::irealmaxmin1(c.values.data(), c.n, smallest, largest);
        EXPECT_EQ(smallest, c.smallest) << c.what;
        EXPECT_EQ(largest, c.largest) << c.what;
    }
}

struct TickCase {
    double from, to;
    double step;
    int decimals;
    // The expected first and last tick, which lie inside the range on multiples of the step: 14.54
    // to 38.641 with step 5 gives 15, 20, 25, 30, 35.
    double first, last;
    // The tick count, e.g. 7 for -136.695 to -62.55: -130 to -70 in tens.
    std::size_t count;
};

// choose_ticks picks a round step and the decimals that show it (step 0.005 needs 3), whichever
// end of the range is given first.
TEST_F(KitOperations, TickStepsAreRoundNumbers) {
    const TickCase cases[] = {
        {0, 1, 0.1, 1, 0, 1, 11},
        {1, 0, 0.1, 1, 0, 1, 11},  // a reversed range has the same ticks
        {-136.695, -62.55, 10, 0, -130, -70, 7},
        {14.54, 38.641, 5, 0, 15, 35, 5},
        {-2.525, 23.869, 5, 0, 0, 20, 5},
        {0, 0.05, 0.005, 3, 0, 0.05, 11},
        {-20, 60, 10, 0, -20, 60, 9},
        {1e6, 1e6 + 1, 0.1, 1, 1e6, 1e6 + 1, 11},
        // The energies near 10^35 K, and the limits of single precision.
        {-2.4e35, -1.3e35, 2e34, 0, -2.4e35, -1.4e35, 6},
        {-3.4028234663852886e38, 3.4028234663852886e38, 1e38, 0, -3e38, 3e38, 7},
        {-3.4028234663852886e38, -3.0625e38, 5e36, 0, -3.4e38, -3.1e38, 7},
    };
    for (const TickCase& c : cases) {
        kit::Ticks t = kit::choose_ticks(c.from, c.to);
        // The trace names the range on every failing expectation of this pass through the loop.
        SCOPED_TRACE(testing::Message() << "range " << c.from << " to " << c.to);
        EXPECT_DOUBLE_EQ(t.step, c.step);
        EXPECT_EQ(t.decimals, c.decimals);
        // ASSERT, so front() and back() are never read from an empty vector; a wrong count ends
        // the whole test, including the cases after it.
        ASSERT_EQ(t.values.size(), c.count);
        // The tolerance is relative to the expected tick's size but never below 1e-9, so ticks
        // near 3e38 are compared by relative error and ticks near 0 absolutely.
        EXPECT_NEAR(t.values.front(), c.first, 1e-9 * std::max(1.0, std::abs(c.first)));
        EXPECT_NEAR(t.values.back(), c.last, 1e-9 * std::max(1.0, std::abs(c.last)));
    }
}

TEST_F(KitOperations, NoTicksOnARangeThatCannotBeSpanned) {
    // Equal ends, an infinite end or a NaN end each leave no span to divide.
    const double ranges[][2] = {{5, 5}, {0, inf}, {-inf, 0}, {nan, 1}};
    for (const auto& r : ranges) {
        EXPECT_TRUE(kit::choose_ticks(r[0], r[1]).values.empty()) << r[0] << " to " << r[1];
    }
}

// tick_label rounds to the given decimals, so 0.30000000000000004 shows as "0.3", and a negative
// value that rounds to zero loses its sign.
TEST_F(KitOperations, TickNumbers) {
    struct {
        double value;
        int decimals;
        const char* label;
    } cases[] = {
        {0.30000000000000004, 1, "0.3"}, {-130, 0, "-130"}, {-0.5, 1, "-0.5"},
        {7 * 0.005, 3, "0.035"},         {-0.0, 1, "0.0"},  {-1e-17, 2, "0.00"},  // never "-0"
    };
    for (const auto& c : cases) EXPECT_EQ(kit::tick_label(c.value, c.decimals), c.label) << c.value;
}

// A scale's numbers stay short: plain digits while they fit 6 characters, otherwise a
// mantissa and a power of ten common to the scale, unless that is no shorter.
TEST_F(KitOperations, TickNumbersOfAScaleStayShort) {
    using Labels = std::vector<std::string>;
    struct {
        double from, to;
        Labels labels;
    } cases[] = {
        {-136.695, -62.55, {"-130", "-120", "-110", "-100", "-90", "-80", "-70"}},
        {-2.525, 23.869, {"0", "5", "10", "15", "20"}},
        {0, 1, {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"}},
        {-29000, -19000, {"-29000", "-28000", "-27000", "-26000", "-25000", "-24000", "-23000", "-22000", "-21000",
                          "-20000", "-19000"}},
        // About 10^6 K: seven characters in plain digits.
        {-2.92e5, -2.14e5, {"-2.9E5", "-2.8E5", "-2.7E5", "-2.6E5", "-2.5E5", "-2.4E5", "-2.3E5", "-2.2E5"}},
        {-1.2e6, 0, {"-1.2E6", "-1.0E6", "-0.8E6", "-0.6E6", "-0.4E6", "-0.2E6", "0"}},
        {-4.6e11, -2.9e11, {"-4.6E11", "-4.4E11", "-4.2E11", "-4.0E11", "-3.8E11", "-3.6E11", "-3.4E11", "-3.2E11",
                            "-3.0E11"}},
        {-2.4e35, -1.3e35, {"-2.4E35", "-2.2E35", "-2.0E35", "-1.8E35", "-1.6E35", "-1.4E35"}},
        {-3.4028234663852886e38, 3.4028234663852886e38, {"-3E38", "-2E38", "-1E38", "0", "1E38", "2E38", "3E38"}},
        {0, 5e-7, {"0", "0.5E-7", "1.0E-7", "1.5E-7", "2.0E-7", "2.5E-7", "3.0E-7", "3.5E-7", "4.0E-7", "4.5E-7",
                   "5.0E-7"}},
        // No shorter with a power of ten: plain digits stay.
        {-0.005, 0, {"-0.0050", "-0.0045", "-0.0040", "-0.0035", "-0.0030", "-0.0025", "-0.0020", "-0.0015",
                     "-0.0010", "-0.0005", "0.0000"}},
        {1e6, 1e6 + 0.2, {"1000000.00", "1000000.02", "1000000.04", "1000000.06", "1000000.08", "1000000.10",
                          "1000000.12", "1000000.14", "1000000.16", "1000000.18", "1000000.20"}},
    };
    // Labels are taken from choose_ticks' own result, so the step and the label format are checked
    // together: -2.92e5 to -2.14e5 gives ticks of 10^4, whose plain form "-290000" has seven
    // characters, hence "-2.9E5".
    for (const auto& c : cases) {
        EXPECT_EQ(kit::tick_labels(kit::choose_ticks(c.from, c.to)), c.labels) << c.from << " to " << c.to;
    }
}

// ---- Readings of the operations' texts ---------------------------------------------------

TEST_F(KitOperations, ColoursByName) {
    struct {
        const char* name;
        int number;
    } cases[] = {{"Black", 223}, {"black", 223}, {"BLACK ", 223}, {"Blue", 159},
                 {"blue", 159},  {"Red", -1},    {"Bl", -1},      {"", -1}};
    for (const auto& c : cases) EXPECT_EQ(kit::colour_by_name(c.name), c.number) << '"' << c.name << '"';

    // igrcolour stores the number colour_by_name gives, so the state reads 159 after "Blue".
    kit::igrcolour("Blue");
    EXPECT_EQ(kit::drawing_state().colour, 159);
    kit::igrcolour("Purple");  // unknown: the colour stays
    EXPECT_EQ(kit::drawing_state().colour, 159);
}

// Palette numbers 32, 128 and 160 give the dark_red, dark_cyan and dark blue that the drawing
// checks elsewhere compare pixels with, so a style given colour 32 reads back as dark_red.
TEST_F(KitOperations, PaletteColours) {
    struct {
        int number;
        int red, green, blue;
    } cases[] = {{0, 255, 255, 255}, {32, 131, 0, 0},   {128, 0, 131, 131},
                 {159, 0, 0, 255},   {160, 0, 0, 131},  {223, 0, 0, 0}};
    for (const auto& c : cases) {
        kit::PaletteColour p = kit::palette_colour(c.number);
        EXPECT_EQ(p.red, c.red) << c.number;
        EXPECT_EQ(p.green, c.green) << c.number;
        EXPECT_EQ(p.blue, c.blue) << c.number;
    }
}

// Empty or blank letters ask for both ticks and numbers; "T" alone asks for ticks only, "N" alone
// for numbers only; the letters are read regardless of case, and "i" adds inward ticks.
TEST_F(KitOperations, ScaleOptionLetters) {
    struct {
        const char* letters;
        bool ticks, numbers, inwards;
    } cases[] = {
        {"TN ", true, true, false}, {" ", true, true, false}, {"", true, true, false},
        {"T", true, false, false},  {"N", false, true, false}, {"tni", true, true, true},
    };
    for (const auto& c : cases) {
        kit::ScaleOptions o = kit::scale_options(c.letters);
        EXPECT_EQ(o.ticks, c.ticks) << '"' << c.letters << '"';
        EXPECT_EQ(o.numbers, c.numbers) << '"' << c.letters << '"';
        EXPECT_EQ(o.inwards, c.inwards) << '"' << c.letters << '"';
    }
}

// shown_text turns single bytes above 127 into multi-byte UTF-8 sequences and drops trailing
// blanks only; leading and inner blanks stay, so a text of blanks alone becomes empty.
TEST_F(KitOperations, TextsAsShown) {
    struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"T = 1700 \xF8K   ", "T = 1700 \xC2\xB0K"},
        {"\xFE\xFE", "\xE2\x96\xA0\xE2\x96\xA0"},
        {"\xAD" "ERROR!", "\xC2\xA1" "ERROR!"},
        {"  inner  blanks stay  ", "  inner  blanks stay"},
        {"     ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(kit::shown_text(c.bytes), c.shown) << c.bytes;
}

// ---- State kept by the operations --------------------------------------------------------

TEST_F(KitOperations, RangesWithEqualEndsBecomeZeroToOne) {
    struct {
        float x_left, y_bottom, x_right, y_top;
        kit::Ranges kept;
    } cases[] = {
        {0, -20, 1, 60, {0, -20, 1, 60}},
        {3, 7, 3, 9, {0, 7, 1, 9}},
        {0, 5, 1, 5, {0, 0, 1, 1}},
        {2, 2, 2, 2, {0, 0, 1, 1}},
        {1, 0, 0, 1, {1, 0, 0, 1}},  // reversed ends are kept as given
    };
    for (const auto& c : cases) {
        kit::ipgunits(c.x_left, c.y_bottom, c.x_right, c.y_top);
        // A reference into the state, read after each call, so it shows the ranges the last
        // ipgunits left.
        const kit::Ranges& r = kit::drawing_state().ranges;
        SCOPED_TRACE(testing::Message() << c.x_left << " " << c.y_bottom << " " << c.x_right << " " << c.y_top);
        EXPECT_EQ(r.x_left, c.kept.x_left);
        EXPECT_EQ(r.y_bottom, c.kept.y_bottom);
        EXPECT_EQ(r.x_right, c.kept.x_right);
        EXPECT_EQ(r.y_top, c.kept.y_top);
    }
}

// Each size is replaced separately: {0, 1.1} keeps 1.1 for the height and takes 1 for the width.
TEST_F(KitOperations, CharacterSizesOfZeroOrLessMeanOne) {
    struct {
        float width, height;
        double kept_width, kept_height;
    } cases[] = {{0.8f, 0.8f, 0.8f, 0.8f}, {0, 1.1f, 1, 1.1f}, {-2, -1, 1, 1}};
    for (const auto& c : cases) {
        kit::igrcharsize(c.width, c.height);
        EXPECT_EQ(kit::drawing_state().char_width, c.kept_width) << c.width;
        EXPECT_EQ(kit::drawing_state().char_height, c.kept_height) << c.height;
    }
}

// Sets are numbered from 1, and set 256 is kept at index 255; a number outside 1 to 256 changes
// nothing in any set.
TEST_F(KitOperations, DataSetStylesOnlyForSetsOneTo256) {
    for (int set : {0, -1, 257}) {
        kit::ipgstyle(set, 1, 3, 0, 32, 128);
        kit::ipgmarker(set, 14);
    }
    // Every set still has the default black line and marker 0 after the three rejected numbers.
    for (const kit::DataSetStyle& s : kit::drawing_state().sets) {
        EXPECT_EQ(s.line_colour, kit::black);
        EXPECT_EQ(s.marker, 0);
    }
    // 256 is the highest number accepted; line colour 32 and marker colour 128 land in the last
    // set.
    kit::ipgstyle(256, 1, 3, 0, 32, 128);
    kit::ipgmarker(256, 15);
    const kit::DataSetStyle& last = kit::drawing_state().sets[255];
    EXPECT_EQ(last.line_type, 1);
    EXPECT_EQ(last.marker_kind, 3);
    EXPECT_EQ(last.line_colour, 32);
    EXPECT_EQ(last.marker_colour, 128);
    EXPECT_EQ(last.marker, 15);
    // A new style keeps the marker.
    kit::ipgstyle(256, 0, 0, 0, 160, 160);
    EXPECT_EQ(kit::drawing_state().sets[255].marker, 15);
}

// "XY" and "X" declare x/y pairs and "L" a line plot, in either case; set counts outside 1 to 256,
// zero values or an unknown letter declare none.
TEST_F(KitOperations, GraphDeclarations) {
    struct {
        int sets, values;
        const char* type;
        kit::GraphType declared;
    } cases[] = {
        {1, 2, "XY", kit::GraphType::xy_pairs}, {2, 101, "L", kit::GraphType::line},
        {1, 2, "xy", kit::GraphType::xy_pairs}, {256, 2, "X", kit::GraphType::xy_pairs},
        {0, 2, "XY", kit::GraphType::none},     {257, 2, "XY", kit::GraphType::none},
        {1, 0, "XY", kit::GraphType::none},     {1, 2, "Q", kit::GraphType::none},
    };
    for (const auto& c : cases) {
        // The counter is set to 5 before each declaration, so a reset to 0 shows even for
        // declarations that are rejected.
        kit::drawing_state().graph.drawn = 5;
        kit::ipgnewgraph1(c.sets, c.values, " ", " ", c.type);
        const kit::GraphDeclaration& g = kit::drawing_state().graph;
        EXPECT_EQ(g.type, c.declared) << c.sets << " " << c.values << " " << c.type;
        EXPECT_EQ(g.drawn, 0) << "the counter starts again";
    }
}

// " " starts a copy, ending one in progress first; "S" ends one. The cases "SS", which starts a
// copy, and "S ", which starts none, show how longer options are read.
TEST_F(KitOperations, PrintedCopyBookkeeping) {
    struct {
        std::vector<const char*> options;
        bool in_progress;
        int started;
    } cases[] = {
        {{" "}, true, 1},      {{"S"}, false, 0},      {{" ", "S"}, false, 1}, {{" ", "s"}, false, 1},
        {{" ", " "}, true, 2},  // the copy in progress ends, a new one starts
        {{"SS"}, true, 1},     {{"S "}, false, 0},     {{"S", "s", "S"}, false, 0},
    };
    for (const auto& c : cases) {
        // Each case first ends any copy, so it starts with none in progress; started copies are
        // counted as a difference because the counter is never reset.
        kit::igrhardcopy("S");
        int before = kit::printed_copies_started();
        for (const char* option : c.options) kit::igrhardcopy(option);
        EXPECT_EQ(kit::printed_copy_in_progress(), c.in_progress) << c.options.back();
        EXPECT_EQ(kit::printed_copies_started() - before, c.started) << c.options.back();
    }
    // A copy is started so that windowclose has one in progress to end.
    kit::igrhardcopy(" ");
    kit::windowclose();  // with no window open, it still ends the copy
    EXPECT_FALSE(kit::printed_copy_in_progress());
}

// ---- What reaches the picture ------------------------------------------------------------

// The plot area of a 1000 x 800 picture spans columns 100-900 and rows 80-720.
TEST_F(KitOperations, AxesAtZeroOrAlongTheLowerAndLeftEnds) {
    struct {
        const char* what;
        float x_left, y_bottom, x_right, y_top;
        // Where the axes should stand: energy -20 to 60 puts 0 at row 720 - 640 * 20 / 80 = 560,
        // and composition -0.5 to 0.5 puts it at column 100 + 800 * 0.5 = 500.
        int axis_row, axis_column;
    } cases[] = {
        {"both ranges hold 0 at their first end", 0, 0, 1, 10, 720, 100},
        {"energy range holds 0 inside", 0, -20, 1, 60, 560, 100},
        {"composition range holds 0 inside", -0.5f, 1, 0.5f, 2, 720, 500},
        {"0 at the far ends", -1, -10, 0, 0, 80, 900},
        {"neither holds 0", 2, 3, 4, 5, 720, 100},
    };
    for (const auto& c : cases) {
        // Operations called after the picture is built draw into it, as the reads from p show.
        kit::OffscreenPicture p(1000, 800);
        // Fractions 0.1 to 0.9 of 1000 x 800 give columns 100 to 900 and rows 80 to 720.
        kit::ipgarea(0.1f, 0.1f, 0.9f, 0.9f);
        kit::ipgunits(c.x_left, c.y_bottom, c.x_right, c.y_top);
        kit::ipgaxes();
        SCOPED_TRACE(c.what);
        for (int x : {100, 300, 899}) EXPECT_EQ(p.pixel(x, c.axis_row), black) << "x axis, column " << x;
        for (int y : {81, 400, 719}) EXPECT_EQ(p.pixel(c.axis_column, y), black) << "y axis, row " << y;
        // The neighbour checked is the one inside the plot area, so an axis on the top edge (row
        // 80) is checked against row 81 and one on the right edge against column 899; a white
        // neighbour shows the axis is one pixel thick.
        EXPECT_EQ(p.pixel(300, c.axis_row == 80 ? 81 : c.axis_row - 1), white);
        EXPECT_EQ(p.pixel(c.axis_column == 900 ? 899 : c.axis_column + 1, 400), white);
    }
}

// A new surface draws in black, solid; a drawn data set leaves its colour and line type
// current, so axes drawn after a curve take the curve's colour and line type.
TEST_F(KitOperations, AxesTakeTheColourAndLineTypeOfTheLastCurve) {
    kit::OffscreenPicture p(1000, 800);
    kit::ipgarea(0.1f, 0.1f, 0.9f, 0.9f);
    kit::ipgunits(0, -20, 1, 60);
    kit::ipgaxes();
    // With the default state the axis is solid black: both column 300 and its neighbour 301 are
    // inked.
    EXPECT_EQ(p.pixel(300, 560), black);
    EXPECT_EQ(p.pixel(301, 560), black);

    struct {
        const char* what;
        int line_type, marker_kind, marker, line_colour, marker_colour;
        bool line_plot;
        Rgb axis;
    } cases[] = {
        {"a dotted dark red line plot", 1, 0, 0, 32, 32, true, dark_red},
        {"x/y pairs with markers: the marker colour", 1, 3, 14, 32, 128, false, dark_cyan},
        {"x/y pairs without markers: the line colour", 1, 0, 14, 32, 128, false, dark_red},
    };
    // Black solid axes are drawn again before each case, so column 301 is black wherever the
    // dotted axis leaves a gap.
    for (const auto& c : cases) {
        kit::igrcolour("black");
        kit::drawing_state().line_type = 0;
        kit::ipgaxes();
        kit::ipgstyle(1, c.line_type, c.marker_kind, 0, c.line_colour, c.marker_colour);
        kit::ipgmarker(1, c.marker);
        kit::ipgnewgraph1(1, 2, " ", " ", c.line_plot ? "L" : "XY");
        const float xs[2] = {0, 1}, level[2] = {70, 70};  // above the range: off the plot area
        // Only the call that matches the declared type draws, and drawing leaves its colour and
        // line type current.
        if (c.line_plot) kit::ipglineplot(level);
        if (!c.line_plot) kit::ipgxypairs(xs, level);
        kit::ipgaxes();
        // Column 300 carries a dot of the new axis: the marker colour when the set has marker kind
        // 3 and a marker, the line colour when its marker kind is 0.
        EXPECT_EQ(p.pixel(300, 560), c.axis) << c.what;
        EXPECT_EQ(p.pixel(301, 560), black) << c.what << ": dotted, the black axis shows between the dots";
    }
}

TEST_F(KitOperations, ClearingFillsOnlyTheGraphicsArea) {
    kit::OffscreenPicture p(1000, 800);
    kit::ipgarea(0.1f, 0.1f, 0.9f, 0.9f);
    kit::ipgborder();
    // Columns 0 to 500 of the picture become the graphics area, so clearing removes the left half
    // of the border and leaves the right.
    kit::igrarea(0, 0, 0.5f, 1);
    kit::igrareaclear();
    EXPECT_EQ(p.pixel(100, 400), white) << "left edge, inside the cleared area";
    EXPECT_EQ(p.pixel(900, 400), black) << "right edge, outside it";
    // A point of the top border in the right half, outside the cleared area.
    EXPECT_EQ(p.pixel(700, 80), black);
}

TEST_F(KitOperations, TitleJustifiedWhenItFits) {
    struct {
        const char* justification;
        int ink_left_min, ink_left_max, ink_right_min, ink_right_max;
    } cases[] = {
        {"L", 100, 104, 100, 400},
        {"R", 600, 900, 895, 900},
    };
    for (const auto& c : cases) {
        kit::OffscreenPicture p(1000, 800);
        kit::ipgarea(0.1f, 0.1f, 0.9f, 0.9f);
        // The trailing blanks do not push right-justified ink away from the plot's right edge, as
        // the 895 to 900 bound requires.
        kit::ipgtitle("SHORT TITLE      ", c.justification);
        int left = 1000, right = -1;
        // Only rows above the plot's top edge (row 80) are searched, where the title stands.
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 1000; ++x) {
                if (!(p.pixel(x, y) == white)) left = std::min(left, x), right = std::max(right, x);
            }
        }
        EXPECT_GE(left, c.ink_left_min) << c.justification;
        EXPECT_LE(left, c.ink_left_max) << c.justification;
        EXPECT_GE(right, c.ink_right_min) << c.justification;
        EXPECT_LE(right, c.ink_right_max) << c.justification;
    }
    // Centred: as much room on either side.
    kit::OffscreenPicture p(1000, 800);
    // No ipgarea here: the state keeps the area from the loop, so the centre is that of columns
    // 100 to 900.
    kit::ipgtitle("SHORT TITLE", "C");
    int left = 1000, right = -1;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 1000; ++x) {
            if (!(p.pixel(x, y) == white)) left = std::min(left, x), right = std::max(right, x);
        }
    }
    EXPECT_NEAR((left + right) / 2.0, 500, 3);
    EXPECT_LT(right - left, 400);
}

// Each row draws one data set as a level line; the line's colour tells which set drew it.
TEST_F(KitOperations, DataSetCounterOfADeclaredGraph) {
    enum Call { xy, line, declare_again };
    struct {
        const char* what;
        int sets;
        const char* type;
        std::vector<Call> calls;
        std::vector<Rgb> drawn;  // the colour at each call's level, white when not drawn
    } cases[] = {
        {"one x/y set, two calls", 1, "XY", {xy, xy}, {dark_red, white}},
        {"two x/y sets", 2, "XY", {xy, xy}, {dark_red, dark_cyan}},
        {"a line graph draws no x/y pairs", 2, "L", {xy, line}, {white, dark_red}},
        {"an x/y graph draws no line plot", 2, "XY", {line, xy}, {white, dark_red}},
        {"a new declaration starts at set 1", 1, "XY", {xy, declare_again}, {dark_red, dark_red}},
    };
    for (const auto& c : cases) {
        // On 400 x 400 the plot area spans rows and columns 40 to 360.
        kit::OffscreenPicture p(400, 400);
        kit::ipgarea(0.1f, 0.1f, 0.9f, 0.9f);
        kit::ipgunits(0, 0, 1, 1);
        // Set 1 draws in dark red and set 2 in dark cyan, so the colour at a level tells which set
        // drew it.
        kit::ipgstyle(1, 0, 0, 0, 32, 32);
        kit::ipgstyle(2, 0, 0, 0, 128, 128);
        kit::ipgnewgraph1(c.sets, 2, " ", " ", c.type);
        std::vector<int> rows;
        for (std::size_t i = 0; i < c.calls.size(); ++i) {
            float level = 0.125f * float(i + 1);  // rows 320, 280, 240 ...
            const float xs[2] = {0, 1}, ys[2] = {level, level};
            // Level to row: 360 - 320 * level, e.g. 0.125 gives 360 - 40 = 320.
            rows.push_back(360 - int(320 * level));
            // Each x/y call draws the next declared set; once the declared sets are used up, a
            // call draws nothing, as in "one x/y set, two calls".
            if (c.calls[i] == xy) kit::ipgxypairs(xs, ys);
            // A line plot on an x/y graph draws nothing and uses up no set: the x/y call after it
            // still draws set 1.
            if (c.calls[i] == line) kit::ipglineplot(ys);
            if (c.calls[i] == declare_again) {
                // Declaring again sets the counter back, so the next x/y call draws set 1 again.
                kit::ipgnewgraph1(c.sets, 2, " ", " ", c.type);
                kit::ipgxypairs(xs, ys);
            }
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Column 200 is the middle of the plot area, which every level line crosses.
            EXPECT_EQ(p.pixel(200, rows[i]), c.drawn[i]) << c.what << ", call " << i + 1;
        }
    }
}

TEST_F(KitOperations, MarkersScaleWithTheCharacterSize) {
    // Counts dark cyan pixels on row 400 between columns 450 and 549, around the point (0.5, 0.5),
    // which maps to (500, 400).
    auto marker_width = [](float char_height, int marker) {
        kit::OffscreenPicture p(1000, 800);
        kit::ipgarea(0.1f, 0.1f, 0.9f, 0.9f);
        kit::ipgunits(0, 0, 1, 1);
        kit::igrcharsize(1, char_height);
        kit::ipgstyle(1, 0, 3, 0, 128, 128);
        kit::ipgmarker(1, marker);
        kit::ipgnewgraph1(1, 1, " ", " ", "XY");
        const float x = 0.5f, y = 0.5f;
        kit::ipgxypairs(&x, &y);
        int width = 0;
        for (int col = 450; col < 550; ++col) width += p.pixel(col, 400) == dark_cyan;
        return width;
    };
    for (int marker : {14, 15}) {
        // Doubling the character height should double the marker's width within 3 pixels, for both
        // marker numbers.
        int small = marker_width(1.0f, marker), large = marker_width(2.0f, marker);
        EXPECT_GT(small, 4) << marker;
        EXPECT_NEAR(large, 2 * small, 3) << marker;
    }
    EXPECT_EQ(marker_width(1.0f, 99), 0) << "an unknown marker number draws none";
}

// A point at an infinite energy lies beyond the plot's edge straight above or below: a
// segment to it from a finite point is the vertical at the finite point's composition, out
// to the edge; no marker stands for it. On 400 x 400 the plot spans rows and columns 40 to
// 360; composition 0.25 is the line over columns 119-120, 0.75 over 279-280; energy 0.5
// lies on row 200, 0.25 on row 280.
TEST_F(KitOperations, SegmentsToAnInfiniteEnergyAreVertical) {
    struct Run {
        // Every row from from_row to to_row, both included, must show the colour.
        int column, from_row, to_row;  // every pixel of these rows of the column
        Rgb colour;
    };
    struct Case {
        const char* what;
        std::vector<float> xs, ys;
        bool reversed;  // the energy range runs from 1 at the bottom to 0 at the top
        std::vector<Run> runs;
    };
    const Case cases[] = {
        {"down to the bottom edge, the marker on the finite point only", {0.25f, 0.75f}, {0.5f, -inf}, false,
         {{120, 207, 358, dark_red}, {120, 199, 201, dark_cyan}, {120, 361, 399, white}, {280, 0, 399, white}}},
        {"up to the top edge", {0.25f, 0.75f}, {0.5f, inf}, false,
         {{120, 41, 193, dark_red}, {120, 208, 240, white}, {120, 0, 38, white}, {280, 0, 399, white}}},
        {"from the infinite point to a finite one", {0.25f, 0.75f}, {-inf, 0.5f}, false,
         {{280, 207, 358, dark_red}, {120, 0, 399, white}}},
        {"a finite point on each side: two verticals, nothing between", {0.25f, 0.5f, 0.75f}, {0.5f, -inf, 0.25f},
         false, {{120, 207, 358, dark_red}, {280, 287, 358, dark_red}, {200, 0, 399, white}, {280, 210, 272, white}}},
        {"minus infinity lies at the top of a reversed range", {0.25f, 0.75f}, {0.5f, -inf}, true,
         {{120, 41, 193, dark_red}, {120, 208, 358, white}}},
        {"a point that is not a number breaks the line", {0.25f, 0.5f, 0.75f}, {0.5f, nan, 0.5f}, false,
         {{160, 195, 205, white}, {200, 0, 399, white}, {120, 208, 399, white}}},
        {"an infinite energy at a composition that is not a number", {0.25f, nan}, {0.5f, -inf}, false,
         {{120, 208, 399, white}}},
        {"two infinite points draw nothing", {0.25f, 0.75f}, {-inf, -inf}, false,
         {{120, 0, 399, white}, {280, 0, 399, white}}},
    };
    for (const Case& c : cases) {
        kit::OffscreenPicture p(400, 400);
        kit::ipgarea(0.1f, 0.1f, 0.9f, 0.9f);
        // Only one of the two calls is made: the reversed case puts energy 1 at the bottom and 0
        // at the top.
        c.reversed ? kit::ipgunits(0, 1, 1, 0) : kit::ipgunits(0, 0, 1, 1);
        kit::ipgstyle(1, 0, 3, 0, 32, 128);
        kit::ipgmarker(1, 14);
        // The declared value count equals the number of points, so one ipgxypairs call draws them
        // all.
        kit::ipgnewgraph1(1, int(c.xs.size()), " ", " ", "XY");
        kit::ipgxypairs(c.xs.data(), c.ys.data());
        for (const Run& run : c.runs) {
            for (int row = run.from_row; row <= run.to_row; ++row) {
                // ASSERT ends the test at the first wrong pixel, so one fault does not print a
                // message for every row of a run.
                ASSERT_EQ(p.pixel(run.column, row), run.colour)
                    << c.what << ": column " << run.column << ", row " << row;
            }
        }
        // The line is two pixels wide: the column left of each vertical too.
        if (c.runs.front().colour == dark_red) {
            // The first run of each dark red case is a vertical segment; its middle row is checked
            // in the column to its left.
            const Run& run = c.runs.front();
            EXPECT_EQ(p.pixel(run.column - 1, (run.from_row + run.to_row) / 2), dark_red) << c.what;
        }
    }
}

// The diagram for a composition of exactly 0 or 1 gives an energy range without a finite
// lower end and data that are not numbers: nothing shows for them, and the picture goes on
// taking drawings afterwards.
TEST_F(KitOperations, ValuesThatAreNotFiniteSpoilNothing) {
    kit::OffscreenPicture p(1000, 800);
    kit::ipgarea(0.1f, 0.1f, 0.9f, 0.9f);
    // An energy range with minus infinity at its bottom; the axes, scales, label, graticules and
    // data below must all get through it.
    kit::ipgunits(0, -inf, 1, 5);
    kit::ipgaxes();
    kit::ipgxscale(" ");
    kit::ipgyscaleleft(" ");
    kit::ipgylabelleft("ENERGIA LIBRE (KJ)", "9");
    kit::ipgxgraticules(1);
    kit::ipgygraticules(1);
    kit::ipgstyle(1, 0, 3, 0, 160, 160);
    kit::ipgmarker(1, 15);
    kit::ipgnewgraph1(1, 3, " ", " ", "XY");
    // One point at minus infinity, one whose energy is NaN, and only the last, at energy 2, is
    // finite.
    const float xs[3] = {0, 0.5f, 1}, ys[3] = {-inf, nan, 2};
    kit::ipgxypairs(xs, ys);

    // Finite units and black are set again; a border inked at both plot edges shows the picture
    // still takes drawings after the values that were not finite.
    kit::ipgunits(0, 0, 1, 1);
    kit::igrcolour("black");
    kit::ipgborder();
    EXPECT_EQ(p.pixel(100, 400), black);
    EXPECT_EQ(p.pixel(900, 400), black);
}

}  // namespace
