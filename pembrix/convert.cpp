// The database converter: copies BASE.DAT, one database record per line, into BASE.DIR,
// a direct record file of 128-character records in which record n is line n.
//
// One main routine, built twice. `pembrix` works in the current folder, converts 24454
// records and shows a failure in the report box; `pembrix-console` (PEMBRIX_CONSOLE_BUILD)
// works under C:\QAVELOR\BASEDAT\, converts 43082 records with a 64-bit record counter,
// hands the record over as 128 separate cells and reports a failure on standard error.
#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "pembrix/direct.h"
#include "records/files.h"
#include "records/layout.h"

#ifndef PEMBRIX_CONSOLE_BUILD
#include "kit/kit.h"
#endif

namespace {

#ifdef PEMBRIX_CONSOLE_BUILD
constexpr bool console_build = true;
#else
constexpr bool console_build = false;
#endif

// The points in which the two builds differ.
struct BuildPoints {
    std::string_view routine;      // the name that a failure report's location line shows
    std::string_view base_dat;
    std::string_view base_dir;
    std::int32_t records;
    records::ReportTo report_to;
    bool base_dat_must_exist;      // the open of BASE.DAT with the status code 4
    bool record_as_separate_cells; // 128 items of one cell instead of one item of 128
};

constexpr BuildPoints window_build{"pembrix", "BASE.DAT", "BASE.DIR", 24454, records::ReportTo::box,
                                   false, false};
constexpr BuildPoints console{"pembrix-console", "C:\\QAVELOR\\BASEDAT\\BASE.DAT", "C:\\QAVELOR\\BASEDAT\\BASE.DIR",
                              43082, records::ReportTo::standard_error, true, true};
constexpr BuildPoints build = console_build ? console : window_build;

using RecordCounter = std::conditional_t<console_build, std::int64_t, std::int32_t>;

constexpr int base_dat_unit = 15;
constexpr int base_dir_unit = 36;
constexpr std::int32_t lrec = 128;

// Statement numbers that the failure report shows.
constexpr int open_base_dat = 4;
constexpr int open_base_dir = 5;
constexpr int read_line = 9;
constexpr int write_record = 13;
constexpr int close_base_dat = 17;
constexpr int close_base_dir = 18;

// The record buffer and the record number of the pass.
char rec[lrec];
RecordCounter irec;

// How `rec` is handed to a read or a write in this build.
std::array<records::Item, lrec> rec_as_cells() {
    std::array<records::Item, lrec> cells{};
    for (std::size_t k = 0; k < cells.size(); ++k) cells[k] = records::text(&rec[k], 1);
    return cells;
}
const std::array<records::Item, lrec> rec_cells = rec_as_cells();
const records::Item rec_whole = records::texts(rec, 1, lrec);
const records::Items rec_items = build.record_as_separate_cells
                                     ? records::Items(rec_cells)
                                     : records::Items(&rec_whole, 1);

}  // namespace

int main() {
    static const records::Layout record_layout("(128A1)");

#ifndef PEMBRIX_CONSOLE_BUILD
    kit::install_x11_report_box();  // the window build's failure report is a message box
#endif
    records::start(build.routine, build.report_to);
    if (build.base_dat_must_exist) {
        records::open_existing(base_dat_unit, build.base_dat, open_base_dat);
    } else {
        records::open(base_dat_unit, build.base_dat, open_base_dat);
    }
    pembrix::open_direct(base_dir_unit, build.base_dir, lrec, open_base_dir);
    irec = 1;
    for (std::int32_t pass = 1; pass <= build.records; ++pass) {
        records::read(base_dat_unit, record_layout, rec_items, read_line);
        pembrix::write_direct(base_dir_unit, irec, record_layout, rec_items, write_record);
        ++irec;
    }
    records::close(base_dat_unit, close_base_dat);
    records::close(base_dir_unit, close_base_dir);
    records::end();
}
