// The printed copy's page and its way to the printer: a page of a printed size (A4,
// upright) that takes the kit's drawing as a second canvas while a copy is in progress,
// and, once the copy ends, goes to the default printer as a one-page PDF print job.
// A printer that cannot be reached, or none chosen as the default, leaves the copy
// unprinted without a word: the drawing on the screen never depends on it.
#pragma once

#include <string>
#include <string_view>

#include "kit/canvas.h"

namespace kit {

// A printed page, in points: A4 upright.
constexpr double page_width = 595.276;
constexpr double page_height = 841.89;
// The picture stays this far inside every edge of the page (half an inch), so that no
// printer's unprintable border cuts into it.
constexpr double page_margin = 36;

// Starts a new blank page; the canvas's context is null when no page could be made.
Canvas start_printed_page();
// Ends the page and returns it as a PDF document of one page (empty when it failed).
std::string finish_printed_page(Canvas& page);
// Sends a PDF document to the print server's default printer as a job of this title,
// within a bounded time; false when nothing was sent.
bool send_to_default_printer(const std::string& pdf, std::string_view title);

}  // namespace kit
