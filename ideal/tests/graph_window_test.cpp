// The diagram window on the test command's Xvfb, driven from outside as a user and a window
// manager would: caption, frame, place and size; the diagram on the screen compared pixel
// by pixel with the same diagram drawn off-screen, after the first exposure and after
// resizes; keys and clicks that change nothing; the close request that ends the window;
// and what the caller's variables hold afterwards, with one printed copy at most; and no
// display at all.
#include <filesystem>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "graph_run.h"
#include "ideal/graph.h"
#include "kit/tests/x_session.h"

namespace {

using ideal_test::DiagramRun;
using kit_test::Placement;
using kit_test::Program;
using kit_test::XSession;

const std::string caption = "GRAFICA DE ENERGIA LIBRE DE GIBBS-COMPOSICION" + std::string(15, ' ') + "Z*O*V*";

std::string output_base(const std::string& name) {
    std::filesystem::create_directories(IDEAL_ARTIFACTS);
    return std::string(IDEAL_ARTIFACTS) + "/" + name;
}

// The diagram as the window must show it at a given size, after `drawings` drawings.
std::unique_ptr<kit::OffscreenPicture> diagram_at(DiagramRun run, int width, int height, int drawings = 1) {
    kit::winitialise(" ");
    auto picture = std::make_unique<kit::OffscreenPicture>(width, height);
    float ytmin, ytmax, ymaxg, yming;
    std::int32_t ihcopy = 0;
    for (int i = 0; i < drawings; ++i) {
        ideal::drawgraph(ytmin, ytmax, ihcopy, 101, run.titulo, run.xx, run.gx, ymaxg, yming, run.grline,
                         run.xline, run.gtan, run.yvert);
    }
    return picture;
}

// The "name value" lines that the window program prints once the window is closed.
std::map<std::string, double> values_of(const std::string& output) {
    std::map<std::string, double> values;
    std::istringstream lines(output);
    std::string name;
    double value;
    while (lines >> name >> value) values[name] = value;
    return values;
}

struct WindowRun {
    float temp, xge;
    int ihcopy;
    friend std::ostream& operator<<(std::ostream& out, const WindowRun& r) {
        return out << r.temp << " K, X " << r.xge << ", print request " << r.ihcopy;
    }
};

class DiagramWindow : public ::testing::TestWithParam<WindowRun> {
protected:
    void SetUp() override {
        const char* display = kit_test::test_display();
        if (display == nullptr) GTEST_SKIP() << "QAVELOR_TEST_DISPLAY is not set (scripts/run-tests sets it)";
        display_ = display;
        name_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name_) c = c == '/' ? '-' : c;
        run_ = ideal_test::diagram_run(GetParam().temp, GetParam().xge);
        program_ = std::make_unique<Program>(
            std::vector<std::string>{IDEAL_GRAPH_WINDOW, std::to_string(GetParam().temp),
                                     std::to_string(GetParam().xge), std::to_string(GetParam().ihcopy)},
            display_, output_base(name_));
        ASSERT_TRUE(program_->started());
        session_ = std::make_unique<XSession>(display_);
        ASSERT_TRUE(session_->connected());
        window_ = session_->find(caption);
        ASSERT_NE(window_, 0u) << "no window captioned \"" << caption << "\"";
    }

    // Sends the close request; the program must end at once with what it printed.
    std::map<std::string, double> close_and_expect_end() {
        Program sender({KIT_SEND_CLOSE, std::to_string(window_)}, display_, output_base(name_ + "-close"));
        EXPECT_EQ(sender.exit_code(10), 0);
        EXPECT_EQ(program_->exit_code(10), 0);
        EXPECT_EQ(program_->errors(), "");
        return values_of(program_->output());
    }

    std::string display_, name_;
    DiagramRun run_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<XSession> session_;
    Window window_ = 0;
};

TEST_P(DiagramWindow, OpensCentredAtFourFifthsOfTheScreenWithTheDiagram) {
    Display* d = session_->display();
    int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    int w = sw * 80 / 100, h = sh * 80 / 100;
    EXPECT_EQ(session_->placement(window_), (Placement{sw / 2 - w / 2, sh / 2 - h / 2, w, h}));
    EXPECT_EQ(session_->caption(window_), caption) << "ends in Z*O*V*, without the trailing blanks";
    std::vector<long> motif = session_->property(window_, "_MOTIF_WM_HINTS");
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_EQ(motif[2] & (16 | 32 | 64), 16 | 32 | 64) << "system menu, minimise and maximise boxes";

    // The window's first exposure redraws: the axes then take the colour of the curve.
    auto expected = diagram_at(run_, w, h, 2);
    EXPECT_EQ(session_->shows(window_, *expected), 0) << "pixels differ from the off-screen diagram";
    expected->save_png(output_base(name_ + "-window.png"));
    EXPECT_FALSE(program_->exit_code(0.2)) << "the window stays until the close request";

    std::map<std::string, double> values = close_and_expect_end();
    EXPECT_EQ(values["ihcopy"], 0) << "cleared before the redraw";
    EXPECT_EQ(values["copies"], GetParam().ihcopy != 0 ? 1 : 0) << "a copy with the first drawing only";
    EXPECT_EQ(float(values["ytmin"]), std::min({run_.gtan[0], run_.gtan[1], run_.gtan[2]}));
    EXPECT_EQ(float(values["ytmax"]), std::max({run_.gtan[0], run_.gtan[1], run_.gtan[2]}));
    EXPECT_EQ(values["yvert1"], values["yming"]);
    EXPECT_LT(values["yming"], values["ytmin"]);
    EXPECT_GT(values["ymaxg"], values["ytmax"]);
}

TEST_P(DiagramWindow, RedrawsTheWholeDiagramAtEveryNewSize) {
    for (auto [width, height] : {std::pair{800, 600}, std::pair{1100, 900}, std::pair{640, 700}}) {
        session_->resize(window_, width, height);
        EXPECT_EQ(session_->shows(window_, *diagram_at(run_, width, height, 2)), 0) << width << " x " << height;
    }
    std::map<std::string, double> values = close_and_expect_end();
    EXPECT_EQ(values["copies"], GetParam().ihcopy != 0 ? 1 : 0) << "resizes never print again";
    EXPECT_EQ(values["ihcopy"], 0);
}

TEST_P(DiagramWindow, KeysAndTheMouseChangeNothing) {
    Placement place = session_->placement(window_);
    auto expected = diagram_at(run_, place.width, place.height, 2);
    ASSERT_EQ(session_->shows(window_, *expected), 0);
    session_->key(window_, XK_a);
    session_->key(window_, XK_Escape);
    session_->move_pointer(window_, 300, 200);
    session_->click(window_, 300, 200);
    session_->click(window_, 5, 5);
    EXPECT_FALSE(program_->exit_code(0.3)) << "the window stays open";
    EXPECT_EQ(session_->placement(window_), place);
    EXPECT_EQ(session_->shows(window_, *expected, 0.1), 0);
    close_and_expect_end();
}

// Without a display the window cannot be made: the kit's failure box (on standard error
// when no box can be shown either) ends the process with code 0 and the window never
// returns to its caller.
TEST(DiagramWindowWithoutDisplay, EndsTheProcessWithZeroBeforeAnyReturn) {
    for (const char* display : {"", ":999"}) {
        Program window({IDEAL_GRAPH_WINDOW, "1700", "0.3", "1"}, display, output_base("no-display"));
        EXPECT_EQ(window.exit_code(10), 0) << '"' << display << '"';
        EXPECT_EQ(window.errors(), "Graphics Window\nFailed to create window - aborting.\n");
        EXPECT_EQ(window.output(), "") << "nothing after the window";
    }
}

// 1700 K: every energy negative, the x axis under the frame. 550 K: the range holds 0, so
// the axis crosses the plot in the colour the first drawing's curve left.
INSTANTIATE_TEST_SUITE_P(Runs, DiagramWindow,
                         ::testing::Values(WindowRun{1700, 0.3f, 0}, WindowRun{1700, 0.3f, 1},
                                           WindowRun{550, 0.5f, 0}),
                         [](const ::testing::TestParamInfo<WindowRun>& info) {
                             return std::to_string(int(info.param.temp)) + "K" +
                                    (info.param.ihcopy != 0 ? "Printed" : "");
                         });

}  // namespace
