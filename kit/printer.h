// The printed copy's page and its way to the printer. While a copy is in progress the kit
// records the page's drawing elements; once the copy ends, a worker thread of its own asks
// the print server for the default printer and its default paper, lays a page of that
// paper out in the orientation of the picture (landscape for a picture wider than tall),
// draws the recorded elements onto it inside the paper's printable margins and sends it
// as a one-page PDF print job. The screen never waits for the printer: only the end of the
// process does (`wait_for_printed_copies`), and every wait on the server is bounded.
// A printer that cannot be reached, or none chosen as the default, or a refused job
// leaves the copy unprinted without a word.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <cairo.h>

namespace kit {

// The paper when the server does not tell its own: A4, in points.
constexpr double a4_width = 595.276;
constexpr double a4_height = 841.89;
// The picture stays at least this far inside every edge of the page (half an inch), and
// farther where the paper's printable area says so.
constexpr double page_margin = 36;

// One drawing element of the page: paints itself onto a picture of the given size.
using PageElement = std::function<void(cairo_t* cr, double width, double height)>;

// A copy ready to print: its elements in drawing order, the shape of the picture it was
// drawn from, and the job's title.
struct PrintedCopy {
    std::vector<PageElement> elements;
    bool landscape = false;
    std::string title;
};

// A sheet of paper in points as the printer holds it (upright), with the margins it
// cannot print in.
struct Paper {
    double width = a4_width, height = a4_height;
    double left = 0, bottom = 0, right = 0, top = 0;
};

// Where the picture goes: the page in the orientation of the picture, and the picture's
// box on it, in points from the page's upper left corner.
struct PageLayout {
    double width, height;
    double left, top, picture_width, picture_height;
};

// The page for a picture of this shape on this paper. A landscape page is the paper
// turned a quarter turn counter-clockwise, so the paper's left margin lies at its top.
PageLayout lay_out_page(const Paper& paper, bool landscape);
// The page as a PDF document of one page with the copy's elements drawn onto it (empty
// when it could not be made).
std::string printed_page(const PrintedCopy& copy, const PageLayout& layout);

// Sends the copy to the default printer on a worker thread of its own; returns at once.
void send_printed_copy(PrintedCopy copy);
// Waits until every copy on its way has reached the printer or been given up; each one
// is bounded in time.
void wait_for_printed_copies();

}  // namespace kit
