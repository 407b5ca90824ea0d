// ideal's printed diagram through the test command's print server: a print request in
// T.DAT gives exactly one printed page, made with the first drawing, which shows the
// diagram of the run, landscape as the window; repaints and resizes of the window never
// print again, and a print request of 0 prints nothing. ideal runs as its own process on
// the test display, its window closed from outside as a window manager would.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "ideal/tests/graph_run.h"
#include "kit/tests/print_server.h"
#include "kit/tests/x_session.h"

namespace {

namespace fs = std::filesystem;
using kit::Rgb;
using kit_test::PrintServer;
using kit_test::Program;

constexpr Rgb white{255, 255, 255}, black{0, 0, 0}, blue{0, 0, 255};
constexpr Rgb dark_red{131, 0, 0}, dark_cyan{0, 131, 131}, dark_blue{0, 0, 131};

const std::string caption = "GRAFICA DE ENERGIA LIBRE DE GIBBS-COMPOSICION" + std::string(15, ' ') + "Z*O*V*";

std::string artifact(const std::string& name) {
    fs::create_directories(IDEAL_ARTIFACTS);
    return std::string(IDEAL_ARTIFACTS) + "/" + name;
}

class IdealPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = kit_test::test_display();
        server_ = PrintServer::from_environment();
        if (display == nullptr || !server_) {
            GTEST_SKIP() << "QAVELOR_TEST_DISPLAY or QAVELOR_TEST_CUPS_SERVER is not set (scripts/run-tests sets them)";
        }
        display_ = display;
        session_ = std::make_unique<kit_test::XSession>(display_);
        ASSERT_TRUE(session_->connected());
        std::string pattern = (fs::temp_directory_path() / "ideal-print.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        drive_ = pattern;
        fs::create_directories(drive_ / "QAVELOR" / "IDEAL");
    }
    void TearDown() override {
        if (!drive_.empty()) fs::remove_all(drive_);
    }

    // Runs ideal with this T.DAT; while its window is open, resizes it to each size and has
    // it repainted, then closes it. The jobs the server took meanwhile, once ended.
    std::vector<ipp_jstate_t> run_with_redraws(const std::string& t_dat, const std::string& name) {
        std::ofstream(drive_ / "QAVELOR" / "IDEAL" / "T.DAT", std::ios::binary) << t_dat;
        server_->forget_printed_file();
        const int before = server_->last_job();
        EXPECT_GE(before, 0) << "the test print server does not answer";
        Program ideal({IDEAL_PROGRAM}, display_, artifact(name),
                      {"QAVELOR_DRIVE_C=" + drive_.string(), server_->setting()});
        const Window window = session_->find(caption);
        EXPECT_NE(window, 0u) << ideal.errors();
        if (window == 0) return {};
        for (auto [width, height] : {std::pair{800, 600}, std::pair{1000, 700}}) {
            session_->resize(window, width, height);
            XClearArea(session_->display(), window, 0, 0, 0, 0, True);  // a repaint
            XSync(session_->display(), False);
        }
        Program sender({KIT_SEND_CLOSE, std::to_string(window)}, display_, artifact(name + "-close"));
        EXPECT_EQ(sender.exit_code(10), 0);
        EXPECT_EQ(ideal.exit_code(30), 0);
        EXPECT_EQ(ideal.errors(), "") << "a print is never reported";
        return server_->jobs_after(before);
    }

    std::string display_;
    std::optional<PrintServer> server_;
    std::unique_ptr<kit_test::XSession> session_;
    fs::path drive_;
};

TEST_F(IdealPrinting, OnePageForAPrintRequestWhateverTheRedraws) {
    struct {
        const char* what;
        std::string t_dat;
        std::size_t jobs;
    } cases[] = {
        {"a print request", "1700 0.3 1\r\n", 1},
        {"any number but 0 asks for a print", "1700\r\n0.3\r\n-4\r\n", 1},
        {"no print request", "1700 0.3 0\r\n", 0},
    };
    int case_number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ipp_jstate_t> jobs = run_with_redraws(c.t_dat, "print-request-" + std::to_string(++case_number));
        EXPECT_EQ(jobs.size(), c.jobs);
        for (ipp_jstate_t state : jobs) EXPECT_EQ(state, IPP_JSTATE_COMPLETED);
        if (c.jobs == 0) {
            EXPECT_FALSE(fs::exists(server_->printed_file())) << "nothing reached the printer";
        }
    }
}

// The worked example, 1700 K and X = 0.3: energies from -136.695 to -62.550 kJ after the
// margins; chord -69.500, -80.826, -107.252; tangent -74.541, -89.459, -124.268.
TEST_F(IdealPrinting, ThePageShowsTheDiagram) {
    ASSERT_EQ(run_with_redraws("1700 0.3 1\r\n", "print-page"), std::vector<ipp_jstate_t>{IPP_JSTATE_COMPLETED});
    const std::string pdf = server_->printed_file();
    // The window opens wider than tall: an A4 page in landscape, which the printer turns
    // onto the upright paper.
    kit_test::PageInfo info = kit_test::page_info(pdf, artifact("print-page-info"));
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.width, 841.89, 1);
    EXPECT_NEAR(info.height, 595.276, 1);
    EXPECT_EQ(info.rotation, 270);
    kit_test::RenderedPage paper = kit_test::rendered_page(pdf, 144, artifact("print-page"));
    ASSERT_GT(paper.width, 0) << "the printed file does not render";
    EXPECT_NEAR(paper.width, 2 * 595.276, 1.5) << "upright A4 paper";
    EXPECT_NEAR(paper.height, 2 * 841.89, 1.5);
    const kit_test::RenderedPage page = paper.turned_clockwise();

    const ideal_test::DiagramRun run = ideal_test::diagram_run(1700.0f, 0.3f);
    const kit_test::PagePlace at{841.89, 595.276, 0, 1, -136.695, -62.550};
    struct {
        const char* what;
        double x, y;
        Rgb colour;
    } cases[] = {
        {"frame, left edge", 0, -133, black},
        {"frame, right edge", 1, -75, black},
        {"curve at composition 0.5", 0.5, run.gx[50], dark_red},
        {"curve at its lowest, composition 0.94", 0.94, run.gx[94], dark_red},
        {"chord from X to pure Ge", 0.65, (-80.826 - 107.252) / 2, dark_cyan},
        {"tangent from pure Si to X", 0.15, (-74.541 - 89.459) / 2, dark_blue},
        {"tangent triangle at pure Ge", 1, -124.268, dark_blue},
        {"vertical mark at X", 0.3, -115, dark_blue},
        {"dotted grid at composition 0.5", 0.5, -133, blue},
        {"background inside the plot", 0.15, -127, white},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(page.shows_near(at.x(c.x), at.y(c.y), c.colour, c.colour == white ? 0 : 3))
            << c.what << " at composition " << c.x << ", energy " << c.y;
    }
    EXPECT_GT(page.count_in_rows(at.y(-55), at.y(-62.55) - 2, blue), 500) << "the title above the plot";
    // The energy label stands upright at the picture's left; it keeps out of the page's
    // margin, where a printer may not print.
    EXPECT_EQ(page.ink_in(0, 0, kit::page_margin, 595.276), 0) << "left margin";
    EXPECT_GT(page.ink_in(kit::page_margin, at.y(-90), at.x(0) - 40, at.y(-110)), 50) << "the energy label";
}

}  // namespace
