// The X11 report box on a real X server: it appears with its title, icon, lines and OK
// button (compared pixel by pixel with the box drawn off-screen), takes the keyboard focus,
// closes on OK by every way a user has and on the close request, stays on anything else,
// and without a display the report goes to standard error.
#include <filesystem>
#include <gtest/gtest.h>

#include "kit/message_box.h"
#include "x_session.h"

namespace {

using kit_test::Program;
using kit_test::XSession;

// The box program gets these as its line arguments, and the off-screen drawing and the standard
// error check use the same vector, so all three agree line for line.
const std::vector<std::string> report_lines = {
    "An endfile record was detected in a READ statement (unit=55).",
    " Error occurs at or near line 18 of ideal",
};

// The directory is created before the path is returned, because Program opens base + ".out" in it
// when the child starts.
std::string output_base(const std::string& name) {
    std::filesystem::create_directories(KIT_ARTIFACTS);
    return std::string(KIT_ARTIFACTS) + "/" + name;
}

// Pixels in which the window differs from the box drawn off-screen.
long differing_from_drawn_box(const kit_test::Screenshot& shot, const kit::BoxLayout& layout) {
    // A size mismatch returns -1, not 0, so the caller's retry loop keeps grabbing until the
    // window reaches its laid-out size.
    if (shot.width != layout.width || shot.height != layout.height) return -1;
    // RGB24 holds each pixel in a 32-bit word with red in bits 16-23, green in 8-15 and blue in
    // 0-7, which is why the shifts below pull out the components; 0x00FF8000, for example, gives
    // red 255, green 128 and blue 0.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout.width, layout.height);
    cairo_t* cr = cairo_create(image);
    kit::draw_message_box(cr, layout, report_lines, kit::BoxIcon::information);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    long count = 0;
    for (int y = 0; y < layout.height; ++y) {
        // Rows are addressed through the stride, which can be larger than width times four bytes.
        auto row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image) +
                                                          y * cairo_image_surface_get_stride(image));
        for (int x = 0; x < layout.width; ++x) {
            std::uint32_t v = row[x];
            count += !(shot.at(x, y) == kit::Rgb{std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
        }
    }
    cairo_surface_destroy(image);
    return count;
}

class ReportBox : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = kit_test::test_display();
        if (display == nullptr) GTEST_SKIP() << "QAVELOR_TEST_DISPLAY is not set (scripts/run-tests sets it)";
        display_ = display;
        session_ = std::make_unique<XSession>(display_);
        ASSERT_TRUE(session_->connected());
    }

    // Starts the box program with a title of the test's own and finds the box.
    Window open_box(const std::string& title) {
        std::vector<std::string> arguments{KIT_REPORT_BOX, title};
        arguments.insert(arguments.end(), report_lines.begin(), report_lines.end());
        program_ = std::make_unique<Program>(arguments, display_, output_base(title));
        // 0 means no window, and every caller asserts that the window is not 0 before it goes on.
        if (!program_->started()) return 0;
        // Waits up to ten seconds for a viewable window whose caption is exactly the title.
        return session_->find(title);
    }

    void expect_dismissed() {
        // Waits up to ten seconds; an empty optional (the box is still open) compares unequal to
        // 0, so the check fails.
        EXPECT_EQ(program_->exit_code(10), 0);
        EXPECT_EQ(program_->output(), "dismissed\n");
        EXPECT_EQ(program_->errors(), "");
    }

    std::string display_;
    std::unique_ptr<XSession> session_;
    std::unique_ptr<Program> program_;
};

TEST_F(ReportBox, ShowsTitleIconLinesAndOkAndTakesTheFocus) {
    Window box = open_box("Run-time error");
    ASSERT_NE(box, 0u);
    kit::BoxLayout layout = kit::lay_out_message_box(report_lines);
    Display* d = session_->display();
    int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    EXPECT_EQ(session_->placement(box),
              (kit_test::Placement{(sw - layout.width) / 2, (sh - layout.height) / 2, layout.width, layout.height}));
    long differing = -1;
    // Up to 100 grabs 50 ms apart, about five seconds, before the drawing must match exactly.
    for (int i = 0; i < 100 && differing != 0; ++i) {
        differing = differing_from_drawn_box(session_->screenshot(box), layout);
        if (differing != 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(differing, 0);
    for (int i = 0; i < 100 && session_->focus() != box; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(session_->focus(), box);
    // A running program gives an empty optional, which converts to false.
    EXPECT_FALSE(program_->exit_code(0.1)) << "the box waits";
    session_->key(box, XK_Return);
    expect_dismissed();
}

TEST_F(ReportBox, ClosesOnEveryWayOfChoosingOk) {
    // Each case starts a fresh program; replacing program_ destroys the previous Program, which
    // kills its process only if no exit status was collected.
    enum Way { key, click_ok, close_request };
    struct {
        const char* title;
        Way way;
        KeySym symbol;
    } cases[] = {
        {"box closed by Return", key, XK_Return},      {"box closed by Enter", key, XK_KP_Enter},
        {"box closed by space", key, XK_space},        {"box closed by Escape", key, XK_Escape},
        {"box closed by a click on OK", click_ok, 0},  {"box closed by the close request", close_request, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Window box = open_box(c.title);
        ASSERT_NE(box, 0u);
        kit::BoxLayout layout = kit::lay_out_message_box(report_lines);
        if (c.way == key) session_->key(box, c.symbol);
        if (c.way == click_ok) {
            // The click goes to the button's centre, taken from the same layout that the box uses
            // for these lines.
            session_->click(box, int(layout.button_left + layout.button_width / 2),
                            int(layout.button_top + layout.button_height / 2));
        }
        if (c.way == close_request) {
            // The window id is passed in decimal, which strtoul with base 0 accepts.
            Program sender({KIT_SEND_CLOSE, std::to_string(box)}, display_, output_base("box-close"));
            EXPECT_EQ(sender.exit_code(10), 0);
        }
        expect_dismissed();
    }
}

TEST_F(ReportBox, StaysOpenOnOtherKeysAndClicksBesideOk) {
    Window box = open_box("box that stays");
    ASSERT_NE(box, 0u);
    kit::BoxLayout layout = kit::lay_out_message_box(report_lines);
    session_->key(box, XK_a);
    session_->key(box, XK_Tab);
    // (5, 5) lies in the box's top-left corner, away from the button.
    session_->click(box, 5, 5);
    // Three pixels left of the button's edge, within its height, so just beside OK.
    session_->click(box, int(layout.button_left) - 3, int(layout.button_top + 5));
    // Within 0.3 s the program must not have ended.
    EXPECT_FALSE(program_->exit_code(0.3));
    session_->key(box, XK_Return);
    expect_dismissed();
}

TEST(ReportBoxWithoutDisplay, GoesToStandardError) {
    std::vector<std::string> arguments{KIT_REPORT_BOX, "Run-time error"};
    arguments.insert(arguments.end(), report_lines.begin(), report_lines.end());
    // An empty display removes DISPLAY from the child's environment and adds no DISPLAY of its
    // own.
    Program program(arguments, "", output_base("box-no-display"));
    EXPECT_EQ(program.exit_code(10), 0);
    // Without a display the title and each line go to standard error, one per line, in order.
    EXPECT_EQ(program.errors(), "Run-time error\n" + report_lines[0] + "\n" + report_lines[1] + "\n");
    EXPECT_EQ(program.output(), "dismissed\n");
}

}  // namespace
