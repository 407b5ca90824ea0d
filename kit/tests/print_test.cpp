// The printed copy through a real print server (the test command's private CUPS server,
// whose printers write each job to a file): each ended copy is one job, the stop option
// alone and a drawing without a copy print nothing, and the page shows the test chart at
// the page's own size, on the default printer's paper, turned as the window's shape and
// inside the paper's printable margins. Without a reachable server the program still ends
// promptly, having printed nothing and said nothing, and a server that never answers
// holds up neither the window nor, beyond a bounded time, the program's end.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "kit/printer.h"
#include "kit/tests/print_server.h"
#include "kit/tests/programs/chart.h"

namespace {

using kit::Rgb;
using kit_test::PrintServer;
using kit_test::Program;

constexpr Rgb white{255, 255, 255}, black{0, 0, 0}, blue{0, 0, 255};
constexpr Rgb dark_red{131, 0, 0}, dark_cyan{0, 131, 131}, dark_blue{0, 0, 131};

std::string artifact(const std::string& name) {
    std::filesystem::create_directories(KIT_ARTIFACTS);
    return std::string(KIT_ARTIFACTS) + "/" + name;
}

class PrintedCopy : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = PrintServer::from_environment();
        if (!server_) GTEST_SKIP() << "QAVELOR_TEST_CUPS_SERVER is not set (scripts/run-tests sets it)";
        before_ = server_->last_job();
        ASSERT_GE(before_, 0) << "the test print server does not answer";
    }

    // Runs the printing program with these steps against the test server, to its end.
    void print(const std::vector<std::string>& steps, const std::string& name, int copies) {
        std::vector<std::string> arguments{KIT_PRINT_CHART};
        arguments.insert(arguments.end(), steps.begin(), steps.end());
        Program program(arguments, "", artifact(name), {server_->setting()});
        ASSERT_EQ(program.exit_code(30), 0);
        EXPECT_EQ(program.errors(), "");
        EXPECT_EQ(program.output(), "copies " + std::to_string(copies) + "\n");
    }

    std::optional<PrintServer> server_;
    int before_ = 0;
};

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(PrintedCopy, EachEndedCopyIsOneJob) {
    struct {
        const char* what;
        std::vector<std::string> steps;
        int copies;  // started
        int jobs;    // printed
    } cases[] = {
        {"a copy of the chart, ended by the chart's stop", {" ", "chart"}, 1, 1},
        {"the stop option alone", {"S"}, 0, 0},
        {"a drawing without a copy", {"chart"}, 0, 0},
        {"a new copy ends the one in progress", {" ", "X", "s"}, 2, 2},
        {"closing the window ends the copy", {" ", "close"}, 1, 1},
        {"a copy never ended is never sent", {" "}, 1, 0},
    };
    int case_number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int before = server_->last_job();
        print(c.steps, "print-jobs-" + std::to_string(++case_number), c.copies);
        std::vector<ipp_jstate_t> jobs = server_->jobs_after(before);
        EXPECT_EQ(jobs.size(), std::size_t(c.jobs));
        for (ipp_jstate_t state : jobs) EXPECT_EQ(state, IPP_JSTATE_COMPLETED);
    }
}

TEST_F(PrintedCopy, PageShowsTheChartAtThePageSize) {
    server_->forget_printed_file();
    print({" ", "chart"}, "print-chart", 1);
    std::vector<ipp_jstate_t> jobs = server_->jobs_after(before_);
    ASSERT_EQ(jobs, std::vector<ipp_jstate_t>{IPP_JSTATE_COMPLETED});
    const std::string pdf = server_->printed_file();
    EXPECT_EQ(kit_test::page_count(pdf, artifact("print-chart-info")), 1);

    // 144 dpi: two pixels a point. A4 upright is 595 x 842 points.
    kit_test::RenderedPage page = kit_test::rendered_page(pdf, 144, artifact("print-chart"));
    ASSERT_GT(page.width, 0) << "the printed file does not render";
    EXPECT_NEAR(page.width, 2 * 595.276, 1.5);
    EXPECT_NEAR(page.height, 2 * 841.89, 1.5);

    // The chart's data: composition 0 to 1, energy -20 to 60 kJ.
    const kit_test::PagePlace at{595.276, 841.89, 0, 1, -20, 60};
    struct {
        const char* what;
        double x, y;
        Rgb colour;
    } cases[] = {
        {"frame, left edge", 0, -15, black},
        {"frame, top edge", 0.45, 60, black},
        {"chord between its points", 0.25, 30, dark_cyan},
        {"chord circle at composition 0.5", 0.5, 20, dark_cyan},
        {"tangent triangle at composition 0.25", 0.25, -10, dark_blue},
        {"tangent between its points", 0.625, 20, dark_blue},
        {"vertical mark", 0.75, 10, dark_blue},
        {"curve, flat part", 0.2, 5, dark_red},
        {"curve, last part", 0.9, 45, dark_red},
        {"dotted grid line at composition 0.1", 0.1, -15, blue},
        {"background inside the plot", 0.85, -15, white},
        {"background above the plot, beside the title", -0.1, 70, white},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(page.shows_near(at.x(c.x), at.y(c.y), c.colour, c.colour == white ? 0 : 3))
            << c.what << " at composition " << c.x << ", energy " << c.y;
    }
    // Nothing stands in the page's margins, where a printer may not print.
    const double m = kit::page_margin;
    EXPECT_EQ(page.ink_in(0, 0, m, 841.89), 0) << "left margin";
    EXPECT_EQ(page.ink_in(595.276 - m, 0, 595.276, 841.89), 0) << "right margin";
    EXPECT_EQ(page.ink_in(0, 0, 595.276, m), 0) << "top margin";
    EXPECT_EQ(page.ink_in(0, 841.89 - m, 595.276, 841.89), 0) << "bottom margin";
    // The title in blue above the plot, the numbers of the composition scale in black below.
    EXPECT_GT(page.count_in_rows(at.y(72), at.y(60) - 2, blue), 500) << "title";
    EXPECT_GT(page.count_in_rows(at.y(-20) + 4, at.y(-20) + 20, black), 100) << "scale numbers";
}

// ---- No print server -------------------------------------------------------------------------

// A listening socket that lets connections in (the system completes them) and never
// answers them: on the loopback address, or on a local socket of the given name.
class SilentServer {
public:
    explicit SilentServer(const std::string& path) : path_(path) {
        socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        std::filesystem::remove(path);
        if (bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(socket_, 16) == 0) {
            port_ = 1;
        }
    }
    SilentServer() {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(socket_, 16) == 0 &&
            getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~SilentServer() { close(); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int port() const { return port_; }  // 1 for a local socket that listens
    const std::string& path() const { return path_; }
    // The connections made to it so far.
    int connections() {
        int count = 0;
        for (int c; (c = accept(socket_, nullptr, nullptr)) >= 0; ++count) ::close(c);
        return count;
    }
    void close() {
        if (socket_ >= 0) ::close(socket_);
        socket_ = -1;
        if (!path_.empty()) std::filesystem::remove(path_);
    }

private:
    int socket_ = -1;
    int port_ = 0;
    std::string path_;
};

TEST(PrintedCopyWithoutServer, EndsPromptlyHavingPrintedNothing) {
    SilentServer silent;
    ASSERT_GT(silent.port(), 0);
    SilentServer gone;
    const std::string closed_port = "127.0.0.1:" + std::to_string(gone.port());
    gone.close();
    struct {
        const char* what;
        std::string server;
        double seconds;  // at most, from start to end
    } cases[] = {
        {"nothing listens on the port", closed_port, 2},
        {"no socket of that name", "/nonexistent/qavelor/cups.sock", 2},
        // Every wait on the server ends after two seconds, and a few requests are tried.
        {"a server that never answers", "127.0.0.1:" + std::to_string(silent.port()), 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto start = std::chrono::steady_clock::now();
        Program program({KIT_PRINT_CHART, " ", "chart"}, "", artifact("print-no-server"),
                        {"CUPS_SERVER=" + c.server});
        ASSERT_EQ(program.exit_code(60), 0);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, c.seconds);
        EXPECT_EQ(program.errors(), "") << "a printer failure is not reported";
        EXPECT_EQ(program.output(), "copies 1\n");
    }
    EXPECT_GT(silent.connections(), 0) << "the silent server was asked";
}


// ---- The page's paper and orientation ------------------------------------------------------

TEST(PageLayout, TurnsThePaperForAWidePictureAndKeepsInsideItsMargins) {
    const kit::Paper a4{};
    // Letter with margins of its own: 10 pt left, 20 bottom, 40 right, 60 top.
    const kit::Paper letter{612, 792, 10, 20, 40, 60};
    struct {
        const char* what;
        kit::Paper paper;
        bool landscape;
        kit::PageLayout expected;
    } cases[] = {
        {"A4 upright, half an inch all round", a4, false, {a4.width, a4.height, 36, 36, a4.width - 72, a4.height - 72}},
        {"A4 landscape", a4, true, {a4.height, a4.width, 36, 36, a4.height - 72, a4.width - 72}},
        {"Letter upright: the paper's wider margins", letter, false, {612, 792, 36, 60, 612 - 36 - 40, 792 - 60 - 36}},
        // Turned counter-clockwise: the paper's left edge is the page's top, its bottom
        // edge the page's left, its top the page's right, its right the page's bottom.
        {"Letter landscape: the margins turn with the paper", letter, true,
         {792, 612, 36, 36, 792 - 36 - 60, 612 - 36 - 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit::PageLayout layout = kit::lay_out_page(c.paper, c.landscape);
        EXPECT_DOUBLE_EQ(layout.width, c.expected.width);
        EXPECT_DOUBLE_EQ(layout.height, c.expected.height);
        EXPECT_DOUBLE_EQ(layout.left, c.expected.left);
        EXPECT_DOUBLE_EQ(layout.top, c.expected.top);
        EXPECT_DOUBLE_EQ(layout.picture_width, c.expected.picture_width);
        EXPECT_DOUBLE_EQ(layout.picture_height, c.expected.picture_height);
    }
}

// The chart window printing its first drawing, on the test display and the test server.
class PrintedWindow : public PrintedCopy {
protected:
    void SetUp() override {
        PrintedCopy::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const char* display = kit_test::test_display();
        if (display == nullptr) GTEST_SKIP() << "QAVELOR_TEST_DISPLAY is not set (scripts/run-tests sets it)";
        display_ = display;
    }

    // Opens the chart window at this size with a printed copy of its first drawing, closes
    // it once it shows, and waits for the program's end.
    void print_window(const std::string& size, const std::vector<std::string>& settings, const std::string& name) {
        const std::string caption = "KIT printed " + name;
        std::vector<std::string> all_settings{server_->setting()};
        all_settings.insert(all_settings.end(), settings.begin(), settings.end());
        Program program({KIT_CHART_WINDOW, caption, "print", size}, display_, artifact(name), all_settings);
        kit_test::XSession session(display_);
        Window window = session.find(caption);
        ASSERT_NE(window, 0u) << program.errors();
        Program sender({KIT_SEND_CLOSE, std::to_string(window)}, display_, artifact(name + "-close"));
        EXPECT_EQ(sender.exit_code(10), 0);
        ASSERT_EQ(program.exit_code(30), 0);
        EXPECT_EQ(program.errors(), "");
        EXPECT_TRUE(program.output().ends_with("event 9\nclosed\n")) << program.output();
    }

    std::string display_;
};

TEST_F(PrintedWindow, PageTakesThePrintersPaperTurnedAsTheWindow) {
    struct {
        const char* what;
        std::string size;          // of the window
        const char* printer;       // the user's choice, or the server's default
        double width, height;      // of the page as drawn, in points
        int rotation;              // the printer's turn of the page onto the paper
        double margin;             // around the picture
    } cases[] = {
        {"a wide window on A4", "1000x600", nullptr, 841.89, 595.276, 270, 36},
        {"a tall window on A4", "500x800", nullptr, 595.276, 841.89, 0, 36},
        {"a wide window on Letter, whose margins are wider", "1000x600", "letter", 792, 612, 270, 54},
    };
    int case_number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "print-paper-" + std::to_string(++case_number);
        server_->forget_printed_file();
        int before = server_->last_job();
        std::vector<std::string> settings;
        if (c.printer != nullptr) settings.push_back(std::string("PRINTER=") + c.printer);
        print_window(c.size, settings, name);
        std::vector<ipp_jstate_t> jobs = server_->jobs_after(before);
        ASSERT_EQ(jobs, std::vector<ipp_jstate_t>{IPP_JSTATE_COMPLETED}) << "one job for the one copy";
        const std::string pdf = c.printer != nullptr ? server_->letter_printed_file() : server_->printed_file();

        kit_test::PageInfo info = kit_test::page_info(pdf, artifact(name + "-info"));
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.width, c.width, 1);
        EXPECT_NEAR(info.height, c.height, 1);
        EXPECT_EQ(info.rotation, c.rotation);

        // 72 dpi: a pixel a point. A page turned onto the paper is turned back to read it.
        kit_test::RenderedPage paper = kit_test::rendered_page(pdf, 72, artifact(name));
        ASSERT_GT(paper.width, 0) << "the printed file does not render";
        kit_test::RenderedPage page = c.rotation == 270 ? paper.turned_clockwise() : paper;
        EXPECT_NEAR(page.width, c.width, 1.5);
        EXPECT_NEAR(page.height, c.height, 1.5);
        const kit_test::PagePlace at{c.width, c.height, 0, 1, -20, 60, c.margin};
        struct {
            const char* what;
            double x, y;
            Rgb colour;
        } places[] = {
            {"frame, left edge", 0, -15, black},
            {"frame, right edge", 1, 15, black},
            {"frame, top edge", 0.45, 60, black},
            {"frame, bottom edge", 0.45, -20, black},
            {"curve, flat part", 0.2, 5, dark_red},
            {"tangent triangle at composition 0.25", 0.25, -10, dark_blue},
        };
        for (const auto& p : places) {
            EXPECT_TRUE(page.shows_near(at.x(p.x), at.y(p.y), p.colour, 2)) << p.what;
        }
        EXPECT_GT(page.count_in_rows(at.y(70), at.y(60) - 2, blue), 100) << "the title above the plot";
        const double m = c.margin, w = c.width, h = c.height;
        EXPECT_EQ(page.ink_in(0, 0, m, h), 0) << "left margin";
        EXPECT_EQ(page.ink_in(w - m, 0, w, h), 0) << "right margin";
        EXPECT_EQ(page.ink_in(0, 0, w, m), 0) << "top margin";
        EXPECT_EQ(page.ink_in(0, h - m, w, h), 0) << "bottom margin";
    }
}

// The chart as the window must show it at a given size.
std::unique_ptr<kit::OffscreenPicture> chart_at(int width, int height) {
    kit::winitialise(" ");
    auto picture = std::make_unique<kit::OffscreenPicture>(width, height);
    kit_test::draw_chart();
    return picture;
}

// The server hangs: the window shows its first drawing at once and follows a resize while
// the copy waits for the server on its own; after the close request the program still
// ends, in the bounded time that the copy may take.
TEST(PrintedCopyWithoutServer, AServerThatNeverAnswersHoldsUpNeitherTheWindowNorTheEnd) {
    const char* display = kit_test::test_display();
    if (display == nullptr) GTEST_SKIP() << "QAVELOR_TEST_DISPLAY is not set (scripts/run-tests sets it)";
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qavelor-silent-" + std::to_string(getpid()) + ".sock")).string();
    SilentServer silent(path);
    ASSERT_GT(silent.port(), 0);
    const std::string caption = "KIT printing to a silent server";
    auto start = std::chrono::steady_clock::now();
    Program program({KIT_CHART_WINDOW, caption, "print"}, display, artifact("print-silent-window"),
                    {"CUPS_SERVER=" + path});
    kit_test::XSession session(display);
    Window window = session.find(caption);
    ASSERT_NE(window, 0u) << program.errors();
    kit_test::Placement place = session.placement(window);
    EXPECT_EQ(session.shows(window, *chart_at(place.width, place.height), 3), 0);
    EXPECT_LT(seconds_since(start), 1.5) << "the first drawing waits for the printer";

    session.resize(window, 700, 500);
    EXPECT_EQ(session.shows(window, *chart_at(700, 500), 3), 0);
    EXPECT_NE(program.output().find("event 8\n"), std::string::npos) << program.output();
    EXPECT_LT(seconds_since(start), 3) << "the resize waits for the printer";
    EXPECT_GT(silent.connections(), 0) << "the copy is on its way to the silent server";

    Program sender({KIT_SEND_CLOSE, std::to_string(window)}, display, artifact("print-silent-window-close"));
    EXPECT_EQ(sender.exit_code(10), 0);
    ASSERT_EQ(program.exit_code(20), 0) << "the copy's time is bounded";
    EXPECT_LT(seconds_since(start), 14);
    EXPECT_TRUE(program.output().ends_with("event 9\nclosed\n")) << program.output();
    EXPECT_EQ(program.errors(), "") << "a printer failure is not reported";
}

}  // namespace
