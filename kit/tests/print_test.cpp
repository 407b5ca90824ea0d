// The printed copy through a real print server (the test command's private CUPS server,
// whose default printer writes each job to a file): each ended copy is one job, the stop
// option alone and a drawing without a copy print nothing, and the page shows the test
// chart at the page's own size. Without a reachable server the program still ends
// promptly, having printed nothing and said nothing.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "kit/tests/print_server.h"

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

// A listening socket on the loopback address that lets connections in (the system
// completes them) and never answers them.
class SilentServer {
public:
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

    int port() const { return port_; }
    // The connections made to it so far.
    int connections() {
        int count = 0;
        for (int c; (c = accept(socket_, nullptr, nullptr)) >= 0; ++count) ::close(c);
        return count;
    }
    void close() {
        if (socket_ >= 0) ::close(socket_);
        socket_ = -1;
    }

private:
    int socket_ = -1;
    int port_ = 0;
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

}  // namespace
