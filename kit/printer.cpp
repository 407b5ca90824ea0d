// The printed copy's page and its print job. Each ended copy goes to a worker thread that
// owns it: the thread connects to the print server that CUPS's own settings name
// (CUPS_SERVER, client.conf, else the local one), takes the default printer (the user's
// choice in PRINTER or LPDEST, else the server's) and its default paper, draws the page
// as a cairo PDF document in memory and sends it as a job of that printer.
//
// Every wait on the server is bounded (`server_wait_ms`), and so is all the work of one
// copy (`copy_time_limit`): as the limit comes near, each wait shrinks to what is left of
// it. A server that accepts the connection and never answers thus costs the worker a few
// seconds, no server at all well under one, and the screen nothing.
#include "kit/printer.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <cairo-pdf.h>
#include <cups/cups.h>

namespace kit {

namespace {

using Clock = std::chrono::steady_clock;

// How long any one wait on the print server may last: connecting, and each answer.
constexpr int server_wait_ms = 2000;
// How long one copy may take from its start on the worker to its end, all waits included.
constexpr std::chrono::milliseconds copy_time_limit{10000};
// The shortest wait once the limit has passed: the request then fails at once.
constexpr int last_wait_ms = 10;

// The end of one copy's time on the worker.
class Deadline {
public:
    Deadline() : end_(Clock::now() + copy_time_limit) {}
    bool passed() const { return Clock::now() >= end_; }
    // The longest that the next wait may last.
    int next_wait_ms() const {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - Clock::now()).count();
        return int(std::clamp<long long>(left, last_wait_ms, server_wait_ms));
    }
    // Bounds the connection's next waits.
    void bound(http_t* http) const { httpSetTimeout(http, next_wait_ms() / 1000.0, give_up, nullptr); }

private:
    // A wait on the server that has run out ends the request: give up at once.
    static int give_up(http_t*, void*) { return 0; }
    Clock::time_point end_;
};

// Lengths that CUPS gives in hundredths of a millimetre, in points.
double points(int hundredths_of_mm) { return hundredths_of_mm * 72.0 / 2540.0; }

// The name of the default printer's default paper: the user's own choice of it, else the
// printer's ("media-default"); empty when neither is told.
std::string default_paper_name(http_t* http, cups_dest_t* printer, cups_dinfo_t* info) {
    if (const char* chosen = cupsGetOption("media", printer->num_options, printer->options)) return chosen;
    ipp_attribute_t* server_default = cupsFindDestDefault(http, printer, info, "media");
    const char* name = server_default != nullptr ? ippGetString(server_default, 0, nullptr) : nullptr;
    return name != nullptr ? name : "";
}

// The default printer's default paper, with its unprintable margins; A4 without margins
// when the server does not tell it. The paper is looked up by its name: libcups's own
// `cupsGetDestMediaDefault` gives Letter for a printer whose default is A4.
Paper default_paper(http_t* http, cups_dest_t* printer) {
    Paper paper;
    cups_dinfo_t* info = cupsCopyDestInfo(http, printer);
    if (info == nullptr) return paper;
    std::string name = default_paper_name(http, printer, info);
    cups_size_t size{};
    if (!name.empty() && cupsGetDestMediaByName(http, printer, info, name.c_str(), CUPS_MEDIA_FLAGS_DEFAULT, &size) &&
        size.width > 0 && size.length > 0) {
        paper = Paper{points(size.width),  points(size.length), points(size.left),
                      points(size.bottom), points(size.right),  points(size.top)};
    }
    cupsFreeDestInfo(info);
    return paper;
}

cairo_status_t append_to_document(void* document, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(document)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The printer's own job options, and for a landscape page the request to turn it onto
// the paper a quarter turn counter-clockwise (left to the filter, it might turn it the
// other way).
struct JobOptions {
    JobOptions(const cups_dest_t& printer, bool landscape) {
        for (int i = 0; i < printer.num_options; ++i) {
            count = cupsAddOption(printer.options[i].name, printer.options[i].value, count, &options);
        }
        if (landscape) count = cupsAddOption("orientation-requested", "4", count, &options);
    }
    ~JobOptions() { cupsFreeOptions(count, options); }
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;

    int count = 0;
    cups_option_t* options = nullptr;
};

// The default printer's job: create it, send the document as its one file, finish it.
bool print_job(http_t* http, const cups_dest_t& printer, const std::string& pdf, const PrintedCopy& copy,
               const Deadline& deadline) {
    JobOptions job_options(printer, copy.landscape);
    const char* title = copy.title.c_str();
    deadline.bound(http);
    int job = cupsCreateJob(http, printer.name, title, job_options.count, job_options.options);
    if (job <= 0) return false;
    deadline.bound(http);
    bool sent = cupsStartDocument(http, printer.name, job, title, CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE &&
                cupsWriteRequestData(http, pdf.data(), pdf.size()) == HTTP_STATUS_CONTINUE;
    deadline.bound(http);
    bool finished = cupsFinishDocument(http, printer.name) == IPP_STATUS_OK;
    if (sent && finished) return true;
    deadline.bound(http);
    cupsCancelJob2(http, printer.name, job, 0);
    return false;
}

// All the work of one copy, on its worker thread.
void print_copy(const PrintedCopy& copy) {
    Deadline deadline;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                deadline.next_wait_ms(), nullptr);
    if (http == nullptr) return;
    deadline.bound(http);
    cups_dest_t* printers = nullptr;
    int count = cupsGetDests2(http, &printers);
    cups_dest_t* printer = cupsGetDest(nullptr, nullptr, count, printers);
    if (printer != nullptr && !deadline.passed()) {
        deadline.bound(http);
        std::string pdf = printed_page(copy, lay_out_page(default_paper(http, printer), copy.landscape));
        if (!pdf.empty() && !deadline.passed()) print_job(http, *printer, pdf, copy, deadline);
    }
    cupsFreeDests(count, printers);
    httpClose(http);
}

// The workers of the copies on their way. Whatever way the process ends after `main`,
// the copies still on their way are finished first (each is bounded in time).
class Workers {
public:
    Workers() = default;
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    ~Workers() { wait(); }

    // A copy whose worker cannot be started is not printed, like one the server refuses.
    void start(PrintedCopy copy) {
        std::lock_guard lock(mutex_);
        try {
            threads_.emplace_back([copy = std::move(copy)] { print_copy(copy); });
        } catch (const std::system_error&) {
        }
    }
    void wait() {
        std::vector<std::thread> running;
        {
            std::lock_guard lock(mutex_);
            running.swap(threads_);
        }
        for (std::thread& thread : running) thread.join();
    }

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};
Workers workers;

}  // namespace

PageLayout lay_out_page(const Paper& paper, bool landscape) {
    // The unprintable margins along the page's left, top, right and bottom edges.
    double left = paper.left, top = paper.top, right = paper.right, bottom = paper.bottom;
    double width = paper.width, height = paper.height;
    if (landscape) {
        left = paper.bottom, top = paper.left, right = paper.top, bottom = paper.right;
        std::swap(width, height);
    }
    left = std::max(left, page_margin);
    top = std::max(top, page_margin);
    right = std::max(right, page_margin);
    bottom = std::max(bottom, page_margin);
    return PageLayout{width, height, left, top, width - left - right, height - top - bottom};
}

std::string printed_page(const PrintedCopy& copy, const PageLayout& layout) {
    std::string document;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(append_to_document, &document, layout.width, layout.height);
    cairo_t* cr = cairo_create(surface);
    bool made = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    if (made) {
        cairo_translate(cr, layout.left, layout.top);
        for (const PageElement& draw : copy.elements) draw(cr, layout.picture_width, layout.picture_height);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    made = made && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return made ? document : std::string();
}

void send_printed_copy(PrintedCopy copy) { workers.start(std::move(copy)); }

void wait_for_printed_copies() { workers.wait(); }

}  // namespace kit
