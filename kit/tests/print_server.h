// The test command's print server, seen from a test: the socket that programs reach it by,
// the files its printers write each job to, the jobs it has taken and how they ended, a
// printed file's pages as pdfinfo tells them, and a printed page rendered to pixels
// (poppler's pdftoppm) for checking what it shows. The server is named by
// QAVELOR_TEST_CUPS_SERVER, the printed files of its default printer and of its Letter
// printer by QAVELOR_TEST_PRINTED and QAVELOR_TEST_PRINTED_LETTER (scripts/run-tests sets
// them all).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <vector>

#include <cairo.h>
#include <cups/cups.h>

#include "kit/kit.h"
#include "kit/printer.h"
#include "kit/tests/x_session.h"

namespace kit_test {

class PrintServer {
public:
    // The test command's server, or nothing when its variables are unset.
    static std::optional<PrintServer> from_environment() {
        const char* server = std::getenv("QAVELOR_TEST_CUPS_SERVER");
        const char* printed = std::getenv("QAVELOR_TEST_PRINTED");
        const char* letter = std::getenv("QAVELOR_TEST_PRINTED_LETTER");
        if (server == nullptr || printed == nullptr || *server == '\0' || *printed == '\0') return std::nullopt;
        return PrintServer(server, printed, letter != nullptr ? letter : "");
    }

    const std::string& server() const { return server_; }
    const std::string& printed_file() const { return printed_; }
    // The file of the printer "letter" (Letter paper, printable from 54 points inside its
    // edges), which a program prints to when PRINTER names it; empty when it has none.
    const std::string& letter_printed_file() const { return letter_; }
    // The setting that points a program at this server.
    std::string setting() const { return "CUPS_SERVER=" + server_; }

    // The highest job number the server has given so far (0 for none, -1 when unreachable).
    int last_job() const {
        int last = 0;
        bool reached = for_jobs([&](const cups_job_t& job) { last = std::max(last, job.id); });
        return reached ? last : -1;
    }

    // The end states of the jobs after `since`, once every one of them has ended (completed,
    // cancelled, aborted or stopped), waiting up to `seconds`; a job still going reads as
    // its state then.
    std::vector<ipp_jstate_t> jobs_after(int since, double seconds = 20) const {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::vector<ipp_jstate_t> states;
        for (;;) {
            states.clear();
            for_jobs([&](const cups_job_t& job) {
                if (job.id > since) states.push_back(job.state);
            });
            bool ended = std::all_of(states.begin(), states.end(),
                                     [](ipp_jstate_t s) { return s >= IPP_JSTATE_STOPPED; });
            if (ended || std::chrono::steady_clock::now() > until) return states;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // Removes what the printer wrote before, so that a test sees only its own page.
    void forget_printed_file() const {
        std::remove(printed_.c_str());
        if (!letter_.empty()) std::remove(letter_.c_str());
    }

private:
    PrintServer(std::string server, std::string printed, std::string letter)
        : server_(std::move(server)), printed_(std::move(printed)), letter_(std::move(letter)) {}

    // Visits every job the server knows, ended or not; false when it cannot be reached.
    template <class Visit>
    bool for_jobs(Visit visit) const {
        http_t* http = httpConnect2(server_.c_str(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                                    5000, nullptr);
        if (http == nullptr) return false;
        cups_job_t* jobs = nullptr;
        int count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
        for (int i = 0; i < count; ++i) visit(jobs[i]);
        cupsFreeJobs(count, jobs);
        httpClose(http);
        return true;
    }

    std::string server_, printed_, letter_;
};

// Runs a command line to its end; its exit code.
inline int run_command(const std::vector<std::string>& arguments, const std::string& output) {
    Program program(arguments, "", output);
    return program.exit_code(60).value_or(-1);
}

// The number of pages of a PDF file (pdfinfo); -1 when it is no PDF.
inline int page_count(const std::string& pdf, const std::string& output) {
    if (run_command({"/usr/bin/pdfinfo", pdf}, output) != 0) return -1;
    std::string info = read_file(output + ".out");
    auto at = info.find("\nPages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 7);
}

// What pdfinfo tells of a PDF file: its pages, and its first page's size in points as it
// is drawn and the turn in degrees that it is shown with ("Page rot").
struct PageInfo {
    int pages = -1;
    double width = 0, height = 0;
    int rotation = 0;
};

inline PageInfo page_info(const std::string& pdf, const std::string& output) {
    PageInfo page;
    if (run_command({"/usr/bin/pdfinfo", pdf}, output) != 0) return page;
    std::string info = read_file(output + ".out");
    auto value_of = [&](const char* field) {
        auto at = info.find(std::string("\n") + field);
        return at == std::string::npos ? std::string() : info.substr(at + 1 + std::string(field).size());
    };
    std::sscanf(value_of("Pages:").c_str(), "%d", &page.pages);
    std::sscanf(value_of("Page size:").c_str(), "%lf x %lf", &page.width, &page.height);
    std::sscanf(value_of("Page rot:").c_str(), "%d", &page.rotation);
    return page;
}

// The first page of a PDF file rendered at `dpi` (pdftoppm), kept as `png`.
struct RenderedPage {
    int width = 0, height = 0;
    double pixels_per_point = 1;
    std::vector<kit::Rgb> pixels;

    kit::Rgb at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return kit::Rgb{};
        return pixels[std::size_t(y) * width + x];
    }
    // Whether a pixel within `radius` of the place (x, y), in points from the upper left
    // corner, shows `colour` (each channel within a rendering's smoothing of it).
    bool shows_near(double x, double y, kit::Rgb colour, int radius = 3) const {
        int cx = int(x * pixels_per_point), cy = int(y * pixels_per_point);
        for (int py = cy - radius; py <= cy + radius; ++py) {
            for (int px = cx - radius; px <= cx + radius; ++px) {
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                kit::Rgb c = at(px, py);
                if (std::abs(c.red - colour.red) <= 24 && std::abs(c.green - colour.green) <= 24 &&
                    std::abs(c.blue - colour.blue) <= 24) {
                    return true;
                }
            }
        }
        return false;
    }
    // The pixels that are not white in a rectangle, in points from the upper left corner.
    long ink_in(double left, double top, double right, double bottom) const {
        long count = 0;
        for (int y = int(top * pixels_per_point); y < int(bottom * pixels_per_point) && y < height; ++y) {
            for (int x = int(left * pixels_per_point); x < int(right * pixels_per_point) && x < width; ++x)
                count += !(at(x, y) == kit::Rgb{255, 255, 255});
        }
        return count;
    }
    // The page as it reads with the paper turned a quarter turn clockwise: a landscape page
    // that the printer turned counter-clockwise onto upright paper stands upright again.
    RenderedPage turned_clockwise() const {
        RenderedPage turned;
        turned.width = height;
        turned.height = width;
        turned.pixels_per_point = pixels_per_point;
        turned.pixels.reserve(pixels.size());
        for (int y = 0; y < turned.height; ++y) {
            for (int x = 0; x < turned.width; ++x) turned.pixels.push_back(at(y, height - 1 - x));
        }
        return turned;
    }
    // The pixels of `colour` (exactly) in a band of rows, in points from the top.
    long count_in_rows(double top, double bottom, kit::Rgb colour) const {
        long count = 0;
        for (int y = int(top * pixels_per_point); y < int(bottom * pixels_per_point) && y < height; ++y) {
            for (int x = 0; x < width; ++x) count += at(x, y) == colour;
        }
        return count;
    }
};

inline RenderedPage rendered_page(const std::string& pdf, int dpi, const std::string& png_base) {
    RenderedPage page;
    if (run_command({"/usr/bin/pdftoppm", "-r", std::to_string(dpi), "-png", "-singlefile", pdf, png_base},
                    png_base) != 0) {
        return page;
    }
    cairo_surface_t* image = cairo_image_surface_create_from_png((png_base + ".png").c_str());
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(image),
                                                          cairo_image_surface_get_height(image));
        cairo_t* cr = cairo_create(rgb);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(rgb);
        page.width = cairo_image_surface_get_width(rgb);
        page.height = cairo_image_surface_get_height(rgb);
        page.pixels_per_point = dpi / 72.0;
        const unsigned char* data = cairo_image_surface_get_data(rgb);
        int stride = cairo_image_surface_get_stride(rgb);
        for (int y = 0; y < page.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            for (int x = 0; x < page.width; ++x) {
                std::uint32_t v = row[x];
                page.pixels.push_back({std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
            }
        }
        cairo_surface_destroy(rgb);
    }
    cairo_surface_destroy(image);
    return page;
}

// Where data values lie on a printed page whose plot area spans 10 % to 90 % of the
// picture in both directions, in points from the upper left corner.
struct PagePlace {
    double page_width, page_height;
    double x_left, x_right, y_bottom, y_top;
    double margin = kit::page_margin;  // the same along every edge
    // The picture fills the page inside its margins.
    double x(double value) const {
        return margin + (page_width - 2 * margin) * (0.1 + 0.8 * (value - x_left) / (x_right - x_left));
    }
    double y(double value) const {
        return margin + (page_height - 2 * margin) * (0.1 + 0.8 * (y_top - value) / (y_top - y_bottom));
    }
};

}  // namespace kit_test
