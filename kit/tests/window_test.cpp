// The kit's window on a real X server (the test command's Xvfb): place, size and caption,
// a white window before the first drawing, the first drawing and the redraw after a change
// of size compared pixel by pixel with off-screen pictures, keys and clicks that change
// nothing, the close request, a window destroyed from outside, a server that goes away,
// and no display at all.
#include <filesystem>
#include <gtest/gtest.h>

#include "programs/chart.h"
#include "x_session.h"

namespace {

using kit_test::Placement;
using kit_test::Program;
using kit_test::XSession;

// The directory is created first, so that the spawned programs can open their .out and .err files
// in it.
std::string output_base(const std::string& name) {
    std::filesystem::create_directories(KIT_ARTIFACTS);
    return std::string(KIT_ARTIFACTS) + "/" + name;
}

// The test chart as the window must show it at a given size.
std::unique_ptr<kit::OffscreenPicture> chart_at(int width, int height) {
    kit::winitialise(" ");
    auto picture = std::make_unique<kit::OffscreenPicture>(width, height);
    kit_test::draw_chart();
    return picture;
}

class ChartWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = kit_test::test_display();
        if (display == nullptr) GTEST_SKIP() << "QAVELOR_TEST_DISPLAY is not set (scripts/run-tests sets it)";
        display_ = display;
        // The test's name gives each test a caption and artifact files of its own.
        name_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Blanks inside the caption stay; the program pads it with trailing blanks to 80.
        caption_ = "KIT " + name_ + std::string(15, ' ') + "Z*O*V*";
        // The chart program is started before the session connects; find then waits up to ten
        // seconds for its window.
        program_ = std::make_unique<Program>(std::vector<std::string>{KIT_CHART_WINDOW, caption_},
                                             display_, output_base(name_));
        ASSERT_TRUE(program_->started());
        session_ = std::make_unique<XSession>(display_);
        ASSERT_TRUE(session_->connected());
        window_ = session_->find(caption_);
        ASSERT_NE(window_, 0u) << "no window captioned \"" << caption_ << "\"";
    }

    void close_and_expect_end() {
        // A separate program sends the close request, as a window manager would; the chart program
        // must then end with 0 and end its output with these two lines.
        Program sender({KIT_SEND_CLOSE, std::to_string(window_)}, display_, output_base(name_ + "-close"));
        EXPECT_EQ(sender.exit_code(10), 0);
        EXPECT_EQ(program_->exit_code(10), 0);
        EXPECT_TRUE(program_->output().ends_with("event 9\nclosed\n")) << program_->output();
        EXPECT_EQ(program_->errors(), "");
    }

    std::string display_, name_, caption_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<XSession> session_;
    Window window_ = 0;
};

TEST_F(ChartWindow, OpensCentredAtFourFifthsOfTheScreenWithItsCaption) {
    Display* d = session_->display();
    int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    // Integer arithmetic: a 1280×1024 screen gives a 1024×819 window.
    int w = sw * 80 / 100, h = sh * 80 / 100;
    // For that screen, x = 640 - 512 = 128 and y = 512 - 409 = 103.
    EXPECT_EQ(session_->placement(window_), (kit_test::Placement{sw / 2 - w / 2, sh / 2 - h / 2, w, h}));
    EXPECT_EQ(session_->caption(window_), caption_);

    // Frame hints: system menu, minimise and maximise boxes, the close request.
    std::vector<long> motif = session_->property(window_, "_MOTIF_WM_HINTS");
    ASSERT_EQ(motif.size(), 5u);
    // Only these three bits of item 2 are checked; any other bits may be set.
    EXPECT_EQ(motif[2] & (16 | 32 | 64), 16 | 32 | 64);
    std::vector<long> protocols = session_->property(window_, "WM_PROTOCOLS");
    // WM_PROTOCOLS must hold exactly one atom, WM_DELETE_WINDOW.
    EXPECT_EQ(protocols, std::vector<long>{long(XInternAtom(d, "WM_DELETE_WINDOW", False))});

    EXPECT_EQ(session_->shows(window_, *chart_at(w, h)), 0) << "pixels differ from the off-screen chart";
    close_and_expect_end();
    // This is checked after the close, when the output file is complete.
    EXPECT_TRUE(program_->output().starts_with("event 7\n")) << "the window's first exposure asks for a repaint";
}

TEST_F(ChartWindow, RedrawsAtTheNewSizeAfterAResize) {
    session_->resize(window_, 800, 600);
    EXPECT_EQ(session_->shows(window_, *chart_at(800, 600)), 0);
    session_->resize(window_, 1100, 900);
    // The grown picture is kept so that it can be saved as a PNG for inspection after the
    // comparison.
    auto grown = chart_at(1100, 900);
    EXPECT_EQ(session_->shows(window_, *grown), 0);
    std::string output = program_->output();
    EXPECT_NE(output.find("event 8\n"), std::string::npos) << output;
    grown->save_png(output_base(name_ + "-1100x900.png"));
    close_and_expect_end();
}

TEST_F(ChartWindow, KeysAndTheMouseChangeNothing) {
    Placement place = session_->placement(window_);
    auto chart = chart_at(place.width, place.height);
    // The chart must be on screen before any input, so that a later match shows that the input
    // changed nothing.
    ASSERT_EQ(session_->shows(window_, *chart), 0);
    session_->key(window_, XK_a);
    session_->key(window_, XK_Return);
    session_->move_pointer(window_, 300, 200);
    session_->click(window_, 300, 200);
    session_->click(window_, 5, 5);
    EXPECT_FALSE(program_->exit_code(0.3)) << "the window stays open";
    // A 0.1 s limit allows a single grab or two: the picture must still match at once.
    EXPECT_EQ(session_->shows(window_, *chart, 0.1), 0);
    std::string output = program_->output();
    // Each of these lines must be in the output, so each kind of input reached the program.
    for (const char* kind : {"event 1\n", "event 4\n", "event 5\n", "event 6\n"}) {
        EXPECT_NE(output.find(kind), std::string::npos) << kind << " in " << output;
    }
    close_and_expect_end();
}

TEST_F(ChartWindow, DestroyedFromOutsideEndsTheLoopAsAClose) {
    // The window is destroyed through the test's own connection, not by the program.
    session_->destroy(window_);
    EXPECT_EQ(program_->exit_code(10), 0);
    EXPECT_TRUE(program_->output().ends_with("event 9\nclosed\n")) << program_->output();
    EXPECT_EQ(program_->errors(), "");
}

// The program waits three seconds between opening the window and drawing into it.
TEST(ChartWindowBackground, IsWhiteBeforeTheFirstDrawing) {
    const char* display = kit_test::test_display();
    if (display == nullptr) GTEST_SKIP() << "QAVELOR_TEST_DISPLAY is not set (scripts/run-tests sets it)";
    const std::string caption = "KIT drawn late";
    Program chart({KIT_CHART_WINDOW, caption, "late"}, display, output_base("late-drawing"));
    XSession session(display);
    Window window = session.find(caption);
    // On failure the program's standard error is shown.
    ASSERT_NE(window, 0u) << chart.errors();
    kit_test::Screenshot shot = session.screenshot(window);
    ASSERT_GT(shot.width, 0);
    // At this moment nothing is printed yet, so the grab is taken before the first drawing.
    EXPECT_EQ(chart.output(), "") << "the first drawing has not been shown yet";
    long not_white = 0;
    for (const kit::Rgb& pixel : shot.pixels) not_white += !(pixel == kit::Rgb{255, 255, 255});
    EXPECT_EQ(not_white, 0) << "of " << shot.pixels.size() << " pixels";

    // Up to ten seconds for the late drawing to appear.
    EXPECT_EQ(session.shows(window, *chart_at(shot.width, shot.height), 10), 0) << "then the chart";
    Program sender({KIT_SEND_CLOSE, std::to_string(window)}, display, output_base("late-drawing-close"));
    EXPECT_EQ(sender.exit_code(10), 0);
    EXPECT_EQ(chart.exit_code(10), 0);
    EXPECT_TRUE(chart.output().ends_with("event 9\nclosed\n")) << chart.output();
}

// A server of this test's own, which it stops while the window is open.
TEST(ChartWindowServer, ALostDisplayEndsTheLoopAsAClose) {
    if (kit_test::test_display() == nullptr) GTEST_SKIP() << "QAVELOR_TEST_DISPLAY is not set";
    std::string base = output_base("lost-display");
    // The old file is removed, so that the loop below cannot read a number left by an earlier run.
    std::filesystem::remove(base + ".display");
    // Xvfb writes its display number to descriptor 3, which the shell sends to the file; exec lets
    // stop's SIGTERM reach Xvfb itself.
    Program server({"/bin/sh", "-c",
                    "exec Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>" + base + ".display"},
                   "", base + "-xvfb");
    ASSERT_TRUE(server.started());
    std::string number;
    // Up to 200 tries 25 ms apart, about five seconds; a number is taken only once it ends in a
    // newline, so a partial write is not used.
    for (int i = 0; i < 200 && number.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        number = kit_test::read_file(base + ".display");
        if (!number.empty() && number.back() != '\n') number.clear();
    }
    ASSERT_FALSE(number.empty()) << server.errors();
    // The newline is dropped and a colon added: "5\n" becomes ":5".
    std::string display = ":" + number.substr(0, number.size() - 1);

    Program chart({KIT_CHART_WINDOW, "KIT lost display"}, display, base);
    {
        XSession session(display);
        ASSERT_NE(session.find("KIT lost display"), 0u);
    }
    server.stop();
    EXPECT_EQ(chart.exit_code(10), 0);
    EXPECT_TRUE(chart.output().ends_with("event 9\nclosed\n")) << chart.output();
}

TEST(ChartWindowWithoutDisplay, ShowsTheFailureOnStandardErrorAndEndsWithZero) {
    // "" means no DISPLAY at all; ":999" names a display that the test expects to have no server.
    for (const char* display : {"", ":999"}) {
        Program chart({KIT_CHART_WINDOW, "KIT no display"}, display, output_base("no-display"));
        EXPECT_EQ(chart.exit_code(10), 0) << '"' << display << '"';
        // The failure goes to standard error, yet the exit code checked above is still 0.
        EXPECT_EQ(chart.errors(), "Graphics Window\nFailed to create window - aborting.\n");
        EXPECT_EQ(chart.output(), "") << "nothing drawn, no event";
    }
}

}  // namespace
