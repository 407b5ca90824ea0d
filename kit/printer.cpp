// The printed copy's page and its print job. The page is a cairo PDF document made in
// memory; ending it hands the document to the print server that CUPS's own settings name
// (CUPS_SERVER, client.conf, else the local one) as a job for its default printer.
//
// Every wait on the server is bounded (`server_timeout_ms`): a server that accepts the
// connection and never answers costs a few seconds, no server at all well under one.
#include "kit/printer.h"

#include <cerrno>
#include <sys/socket.h>

#include <cairo-pdf.h>
#include <cups/cups.h>

namespace kit {

namespace {

// How long any one wait on the print server may last: connecting, and each answer.
constexpr int server_timeout_ms = 2000;

cairo_status_t append_to_document(void* document, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(document)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The one page in progress and the document it is written into.
struct PageInProgress {
    cairo_surface_t* surface = nullptr;
    std::string document;
};
PageInProgress page_in_progress;

// A wait on the server that has run out ends the request: give up at once.
int give_up(http_t*, void*) { return 0; }

// The default printer's job: create it, send the document as its one file, finish it.
bool print_job(http_t* http, const cups_dest_t& printer, const std::string& pdf, const std::string& title) {
    int job = cupsCreateJob(http, printer.name, title.c_str(), printer.num_options, printer.options);
    if (job <= 0) return false;
    bool sent = cupsStartDocument(http, printer.name, job, title.c_str(), CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE &&
                cupsWriteRequestData(http, pdf.data(), pdf.size()) == HTTP_STATUS_CONTINUE;
    bool finished = cupsFinishDocument(http, printer.name) == IPP_STATUS_OK;
    if (sent && finished) return true;
    cupsCancelJob2(http, printer.name, job, 0);
    return false;
}

}  // namespace

Canvas start_printed_page() {
    PageInProgress& page = page_in_progress;
    if (page.surface != nullptr) cairo_surface_destroy(page.surface);
    page.document.clear();
    page.surface = cairo_pdf_surface_create_for_stream(append_to_document, &page.document, page_width, page_height);
    cairo_t* cr = cairo_create(page.surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        cairo_surface_destroy(page.surface);
        page.surface = nullptr;
        return Canvas{};
    }
    cairo_translate(cr, page_margin, page_margin);
    return Canvas{cr, page_width - 2 * page_margin, page_height - 2 * page_margin, false};
}

std::string finish_printed_page(Canvas& canvas) {
    PageInProgress& page = page_in_progress;
    if (canvas.cr == nullptr || page.surface == nullptr) return {};
    cairo_destroy(canvas.cr);
    canvas = Canvas{};
    cairo_surface_finish(page.surface);
    bool made = cairo_surface_status(page.surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(page.surface);
    page.surface = nullptr;
    std::string document = made ? std::move(page.document) : std::string();
    page.document.clear();
    return document;
}

bool send_to_default_printer(const std::string& pdf, std::string_view title) {
    if (pdf.empty()) return false;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                server_timeout_ms, nullptr);
    if (http == nullptr) return false;
    httpSetTimeout(http, server_timeout_ms / 1000.0, give_up, nullptr);
    cups_dest_t* printers = nullptr;
    int count = cupsGetDests2(http, &printers);
    const cups_dest_t* printer = cupsGetDest(nullptr, nullptr, count, printers);
    bool printed = printer != nullptr && print_job(http, *printer, pdf, std::string(title));
    cupsFreeDests(count, printers);
    httpClose(http);
    return printed;
}

}  // namespace kit
