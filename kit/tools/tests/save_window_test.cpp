// kit_save_window on the test command's Xvfb: it saves the kit's chart window as a PNG
// whose pixels are exactly the off-screen chart's, waits for a window that draws its chart
// late instead of saving the empty frame, and sends the close request that ends the
// window's program. When it cannot save (no display, no such window, no drawing with the
// awaited colour, a file that cannot be written, wrong arguments) it says why, leaves no
// file and leaves the window open.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kit/tests/programs/chart.h"
#include "kit/tests/x_session.h"

namespace {

namespace fs = std::filesystem;
using kit_test::Program;
using kit_test::Screenshot;
using kit_test::XSession;

const std::string chart_curve_colour = "131,0,0";  // the dark red of the chart's curve, drawn last

std::string output_base(const std::string& name) {
    fs::create_directories(KIT_TOOLS_ARTIFACTS);
    return std::string(KIT_TOOLS_ARTIFACTS) + "/" + name;
}

// The test chart as a window of this size shows it.
std::unique_ptr<kit::OffscreenPicture> chart_at(int width, int height) {
    kit::winitialise(" ");
    auto picture = std::make_unique<kit::OffscreenPicture>(width, height);
    kit_test::draw_chart();
    return picture;
}

// The pixels of a PNG file; none when it cannot be read.
Screenshot read_png(const std::string& file) {
    Screenshot shot;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        shot.width = cairo_image_surface_get_width(surface);
        shot.height = cairo_image_surface_get_height(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < shot.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
            for (int x = 0; x < shot.width; ++x) {
                shot.pixels.push_back({std::uint8_t(row[x] >> 16), std::uint8_t(row[x] >> 8), std::uint8_t(row[x])});
            }
        }
    }
    cairo_surface_destroy(surface);
    return shot;
}

// A chart window program on the test display, captioned "KIT <test name>" and then more.
class SaveWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = kit_test::test_display();
        if (display == nullptr) GTEST_SKIP() << "QAVELOR_TEST_DISPLAY is not set (scripts/run-tests sets it)";
        display_ = display;
        name_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        caption_start_ = "KIT " + name_;
        png_ = output_base(name_ + ".png");
        fs::remove(png_);
    }

    // Starts the window program and waits until its window shows.
    void open(const std::vector<std::string>& program) {
        std::vector<std::string> arguments = program;
        arguments.insert(arguments.begin() + 1, caption_start_ + std::string(15, ' ') + "Z*O*V*");
        window_program_ = std::make_unique<Program>(arguments, display_, output_base(name_));
        ASSERT_TRUE(window_program_->started());
        session_ = std::make_unique<XSession>(display_);
        ASSERT_TRUE(session_->connected());
        window_ = session_->find(caption_start_ + std::string(15, ' ') + "Z*O*V*");
        ASSERT_NE(window_, 0u) << window_program_->errors();
        place_ = session_->placement(window_);
    }

    // Runs the tool to its end; its exit code (-1 when it outlasts twice its own bound).
    int save(const std::string& caption_start, const std::string& colour, const std::string& file,
             const std::string& seconds, const std::string& display) {
        tool_ = std::make_unique<Program>(std::vector<std::string>{KIT_SAVE_WINDOW, caption_start, colour, file, seconds},
                                          display, output_base(name_ + "-tool"));
        return tool_->exit_code(2 * std::atof(seconds.c_str()) + 5).value_or(-1);
    }

    // The saved picture is the whole chart as the window shows it, and the close request
    // has ended the window's program.
    void expect_chart_saved_and_window_closed() {
        Screenshot saved = read_png(png_);
        ASSERT_EQ(saved.width, place_.width);
        ASSERT_EQ(saved.height, place_.height);
        EXPECT_EQ(kit_test::differing_pixels(saved, *chart_at(place_.width, place_.height)), 0)
            << "the PNG differs from the drawn chart";
        EXPECT_EQ(window_program_->exit_code(10), 0);
        EXPECT_TRUE(window_program_->output().ends_with("closed\n")) << window_program_->output();
        EXPECT_EQ(window_program_->errors(), "");
    }

    std::string display_, name_, caption_start_, png_;
    std::unique_ptr<Program> window_program_, tool_;
    std::unique_ptr<XSession> session_;
    Window window_ = 0;
    kit_test::Placement place_{};
};

TEST_F(SaveWindow, SavesTheDrawnChartAndTheCloseRequestEndsItsProgram) {
    open({KIT_CHART_WINDOW});
    EXPECT_EQ(save(caption_start_, chart_curve_colour, png_, "20", display_), 0) << tool_->errors();
    EXPECT_EQ(tool_->errors(), "");
    expect_chart_saved_and_window_closed();
}

// The empty frame shows for 1.5 s first: a grab as soon as the window shows would save it.
TEST_F(SaveWindow, WaitsForALateDrawingInsteadOfSavingTheEmptyFrame) {
    open({KIT_LATE_CHART_WINDOW, "1500"});
    EXPECT_EQ(save(caption_start_, chart_curve_colour, png_, "20", display_), 0) << tool_->errors();
    expect_chart_saved_and_window_closed();
}

struct Failure {
    const char* name;
    std::string caption_start, colour, file, seconds;  // "<" stands for the test's own
    bool with_display;
    int code;
    std::string report;  // the start of the line on standard error
};

// Each case leaves no file and the window (where there is one) open.
TEST_F(SaveWindow, WithoutASteadyDrawingSavesNothingAndSaysWhy) {
    const std::vector<Failure> failures = {
        {"no such window", "KIT nobody", chart_curve_colour, "<", "1", true, 1,
         "kit_save_window: no window captioned \"KIT nobody...\" appeared within 1 s\n"},
        // The chart has no pure green pixel.
        {"colour never drawn", "<", "0,255,0", "<", "1", true, 1,
         "kit_save_window: the window captioned \"KIT WithoutASteadyDrawingSavesNothingAndSaysWhy...\" was not "
         "drawn within 1 s (no steady picture with colour 0,255,0)\n"},
        {"folder missing", "<", chart_curve_colour, output_base("no such folder/chart.png"), "10", true, 1,
         "kit_save_window: cannot write " + output_base("no such folder/chart.png") + ": "},
        {"no display", "<", chart_curve_colour, "<", "1", false, 1,
         "kit_save_window: cannot open display \"\"\n"},
        {"colour out of range", "<", "131,0,256", "<", "1", true, 2, "usage: kit_save_window "},
        {"no seconds", "<", chart_curve_colour, "<", "0", true, 2, "usage: kit_save_window "},
    };
    open({KIT_CHART_WINDOW});
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        std::string file = f.file == "<" ? png_ : f.file;
        EXPECT_EQ(save(f.caption_start == "<" ? caption_start_ : f.caption_start, f.colour, file, f.seconds,
                       f.with_display ? display_ : ""),
                  f.code);
        EXPECT_TRUE(tool_->errors().starts_with(f.report)) << tool_->errors();
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(window_program_->exit_code(0)) << "the window stays open";
    }
    EXPECT_EQ(window_program_->output().find("event 9"), std::string::npos) << "no close request came";
}

}  // namespace
