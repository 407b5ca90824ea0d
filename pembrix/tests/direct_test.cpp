// Direct record files: where records land, what the record block does to the bytes around
// them, and how each failure ends the run with its report and the records written so far.
//
// Contents are checked against a plain model of the file (record n at (n - 1) x L, blank
// filled, zero bytes in gaps, nothing shortened), so that any effect of the block cache
// on the bytes shows as a difference.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "host/host.h"
#include "pembrix/direct.h"
#include "pembrix/tests/support.h"
#include "records/files.h"
#include "records/layout.h"

namespace {

using pembrix_test::blank_filled;
using pembrix_test::read_file;
using pembrix_test::report_pattern;
using pembrix_test::ScratchFolder;
using pembrix_test::write_file;

constexpr int unit = 36;
constexpr int open_statement = 5;
constexpr int write_statement = 13;
constexpr int close_statement = 18;
constexpr const char* routine = "direct_test";

class DirectFileTest : public ::testing::Test {
protected:
    void SetUp() override { records::start(routine, records::ReportTo::standard_error); }
    void TearDown() override { host::reset_syscalls(); }
};

// One record whose text is placed at column 1: the layout (A).
void put(std::int64_t n, const std::string& chars) {
    static const records::Layout whole_text("(A)");
    pembrix::write_direct(unit, n, whole_text, {records::text(chars)}, write_statement);
}

std::string text_of_record(std::int64_t n) { return "record " + std::to_string(n) + " of the file"; }

using Writes = std::vector<std::pair<std::int64_t, std::string>>;

Writes numbered(std::vector<std::int64_t> order) {
    Writes writes;
    for (std::int64_t n : order) writes.emplace_back(n, text_of_record(n));
    return writes;
}

std::vector<std::int64_t> from_to(std::int64_t first, std::int64_t last) {
    std::vector<std::int64_t> order;
    for (std::int64_t n = first; n <= last; ++n) order.push_back(n);
    return order;
}

Writes in_order(std::int64_t first, std::int64_t last) { return numbered(from_to(first, last)); }

// A file of `count` whole records of length L, each filled with a letter of its own.
std::string old_records(std::size_t count, std::size_t length) {
    std::string bytes;
    for (std::size_t k = 0; k < count; ++k) bytes.append(length, static_cast<char>('a' + k % 26));
    return bytes;
}

// What the file must hold: the old bytes with every written record laid over them.
std::string modelled_file(std::string bytes, std::size_t length, const Writes& writes) {
    for (const auto& [n, chars] : writes) {
        const std::size_t start = static_cast<std::size_t>(n - 1) * length;
        if (bytes.size() < start + length) bytes.resize(start + length, '\0');
        bytes.replace(start, length, blank_filled(chars, length));
    }
    return bytes;
}

// ---- Where the records land ------------------------------------------------------------

struct ContentCase {
    const char* name;
    std::int32_t length;
    bool file_exists;
    std::string old_bytes;
    Writes writes;
    // The file's last record is partial and lies in a block that goes back to the file,
    // so it is completed with zero bytes.
    bool partial_record_completed = false;
};
void PrintTo(const ContentCase& c, std::ostream* out) { *out << c.name; }

class DirectContents : public DirectFileTest, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(DirectContents, FileHoldsTheRecordsOverTheOldBytes) {
    const ContentCase& c = GetParam();
    ScratchFolder folder;
    const std::string path = folder / "BASE.DIR";
    if (c.file_exists) write_file(path, c.old_bytes);

    pembrix::open_direct(unit, path, c.length, open_statement);
    ASSERT_TRUE(std::filesystem::exists(path)) << "the open creates a missing file";
    for (const auto& [n, chars] : c.writes) put(n, chars);
    records::close(unit, close_statement);

    std::string before = c.old_bytes;
    if (c.partial_record_completed) {
        before.resize((before.size() + c.length - 1) / c.length * c.length, '\0');
    }
    const std::string expected = modelled_file(before, static_cast<std::size_t>(c.length), c.writes);
    const std::string actual = read_file(path);
    ASSERT_EQ(actual.size(), expected.size());
    EXPECT_TRUE(actual == expected) << "first difference at byte "
        << std::mismatch(actual.begin(), actual.end(), expected.begin()).first - actual.begin();
}

INSTANTIATE_TEST_SUITE_P(
    Placement, DirectContents,
    ::testing::Values(
        ContentCase{"NeverWrittenMissingFileIsLeftEmpty", 128, false, "", {}},
        ContentCase{"NeverWrittenFileIsLeftUntouched", 128, true, "12345 not whole records", {}},
        ContentCase{"InOrderOverSeveralBlocks", 128, false, "", in_order(1, 100)},
        ContentCase{"OutOfOrderWithGapsOfZeroBytes", 128, false, "",
                    numbered({5, 2, 70, 40, 3, 200, 1})},
        ContentCase{"BackwardsFromTheEnd", 128, false, "", numbered({90, 75, 60, 45, 30, 15, 1})},
        ContentCase{"SameRecordTwiceKeepsTheSecond", 128, false, "",
                    {{7, "first text"}, {90, "a record in another block"}, {7, "second text"}}},
        ContentCase{"RecordOfExactlyItsLength", 128, false, "",
                    {{1, std::string(128, 'x')}, {2, "short"}}},
        ContentCase{"LongerOldFileKeepsItsTailAndLength", 128, true, old_records(300, 128),
                    in_order(1, 50)},
        ContentCase{"ShorterOldFileGrows", 128, true, old_records(10, 128), in_order(1, 50)},
        ContentCase{"OneRecordInTheMiddleOfAnOldFile", 128, true, old_records(100, 128),
                    numbered({50})},
        ContentCase{"RecordsThatDoNotDivideTheBlock", 100, true, old_records(30, 100),
                    numbered({1, 2, 3, 61, 62, 20, 120, 41})},
        ContentCase{"RecordsLongerThanABlock", 5000, true, old_records(2, 5000),
                    {{3, "third"}, {1, "first"}, {5, std::string(5000, 'y')}}},
        ContentCase{"OneCharacterRecords", 1, false, "", {{5000, "z"}, {1, "a"}, {4097, "q"}}},
        // 1000 bytes: 7 records and 104 bytes of an eighth, all in the block of record 2.
        ContentCase{"PartialLastRecordInAWrittenBlock", 128, true, std::string(1000, 'x'),
                    numbered({2}), true},
        // The block of record 20 starts at record 5 and holds the partial eighth record.
        ContentCase{"PartialLastRecordBeforeAGap", 128, true, std::string(1000, 'x'),
                    numbered({20}), true},
        // 5000 bytes end in record 40, outside the block of records 1 to 32.
        ContentCase{"PartialLastRecordOutsideTheBlocks", 128, true, std::string(5000, 'x'),
                    numbered({1}), false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Records that one write makes through its layout -------------------------------------

struct LayoutCase {
    const char* name;
    const char* notation;
    std::vector<std::string> items;
    std::vector<std::string> records;  // the records from record 4 on, before blank filling
};
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class DirectLayouts : public DirectFileTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(DirectLayouts, RecordsFollowOneAnotherFromTheGivenNumber) {
    const LayoutCase& c = GetParam();
    constexpr std::size_t length = 16;
    ScratchFolder folder;
    const std::string path = folder / "BASE.DIR";
    write_file(path, old_records(10, length));

    std::vector<records::Item> items;
    for (const std::string& chars : c.items) items.push_back(records::text(chars));
    const records::Layout layout(c.notation);
    pembrix::open_direct(unit, path, length, open_statement);
    pembrix::write_direct(unit, 4, layout, records::Items(items), write_statement);
    records::close(unit, close_statement);

    Writes writes;
    for (std::size_t k = 0; k < c.records.size(); ++k) writes.emplace_back(4 + k, c.records[k]);
    EXPECT_EQ(read_file(path), modelled_file(old_records(10, length), length, writes));
}

INSTANTIATE_TEST_SUITE_P(
    Walk, DirectLayouts,
    ::testing::Values(
        LayoutCase{"ItemsLeftOverStartTheNextRecord", "(A3)", {"abc", "def", "ghi"},
                   {"abc", "def", "ghi"}},
        LayoutCase{"RecordEndGoesOnToTheNextRecord", "(\"No.\" 1X A2 / A4)", {"12", "wxyz"},
                   {"No. 12", "wxyz"}},
        LayoutCase{"LayoutFillingTheWholeRecord", "(16A1)",
                   {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p"},
                   {"abcdefghijklmnop"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The block goes to the file in one write -----------------------------------------------

struct HandedOver {
    std::uint64_t offset;
    std::size_t size;
    bool operator==(const HandedOver&) const = default;
};

std::vector<HandedOver> writes_seen;

long recording_pwrite(int fd, const void* data, std::size_t size, std::int64_t offset) {
    writes_seen.push_back({static_cast<std::uint64_t>(offset), size});
    return ::pwrite(fd, data, size, offset);
}

struct BlockCase {
    const char* name;
    std::int32_t length;
    std::vector<std::int64_t> order;
    std::vector<HandedOver> expected;
};
void PrintTo(const BlockCase& c, std::ostream* out) { *out << c.name; }

class DirectBlocks : public DirectFileTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(DirectBlocks, EachBlockReachesTheFileInOneWrite) {
    const BlockCase& c = GetParam();
    ScratchFolder folder;
    const std::string path = folder / "BASE.DIR";
    pembrix::open_direct(unit, path, c.length, open_statement);
    writes_seen.clear();
    host::syscalls().pwrite = recording_pwrite;
    for (const auto& [n, chars] : numbered(c.order)) put(n, chars);
    records::close(unit, close_statement);
    host::reset_syscalls();
    EXPECT_EQ(writes_seen, c.expected);
}

constexpr std::uint64_t r128(std::int64_t records) { return static_cast<std::uint64_t>(records) * 128; }

INSTANTIATE_TEST_SUITE_P(
    Cache, DirectBlocks,
    ::testing::Values(
        // 32 records a block: record 33 needs the block from record 18, 50 the one from 35...
        BlockCase{"InOrder", 128, from_to(1, 100),
                  {{r128(0), 4096}, {r128(17), 4096}, {r128(34), 4096}, {r128(51), 4096},
                   {r128(68), 4096}}},
        BlockCase{"BlockCentredOnTheRecord", 128, {40, 10},
                  {{r128(24), r128(16)}, {0, r128(32)}}},
        // 40 records of 100 bytes a block: record 41 needs the block from record 22.
        BlockCase{"RecordsThatDoNotDivideTheBlock", 100, {1, 2, 41, 50},
                  {{0, 200}, {2100, 2900}}},
        BlockCase{"OneRecordABlock", 5000, {2, 1, 1}, {{5000, 5000}, {0, 5000}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Failures: the report, the exit code and the records left in the file ----------------

std::string location(int statement) {
    return " Error occurs at or near line " + std::to_string(statement) + " of " + routine;
}

// The first form of error 22 as shown: the call name and the message in lower case.
std::string refused(const std::string& call, int error_number) {
    return records::shown("Windows API=" + call + ", errno=" + std::to_string(error_number) +
                          ", system message=\"" + host::system_message(error_number) +
                          "\", UNIT=36).");
}

const std::string record_number_zero =
    "Record number           0 of a direct access I/O statement is less than one or greater "
    "than the maximum record number (unit=36).";
const std::string record_number_over_limit =
    "Record number  2147483648 of a direct access I/O statement is less than one or greater "
    "than the maximum record number (unit=36).";
const std::string item_longer_than_record =
    "The length of an output list item must not exceed that of a logical record (unit=36).";
const std::string output_beyond_record =
    "The output data exceeds the length of a direct access logical record (unit=36).";

// Injected system calls: a write that the system takes only in part, refusals.
int pwrite_calls = 0;
bool second_write_refused = true;

// Later writes go through, so that a block written again after the report would show.
long half_then_second_write(int fd, const void* data, std::size_t size, std::int64_t offset) {
    ++pwrite_calls;
    if (pwrite_calls == 1) return ::pwrite(fd, data, size / 2, offset);
    if (pwrite_calls == 2 && second_write_refused) {
        errno = ENOSPC;
        return -1;
    }
    return ::pwrite(fd, data, size, offset);
}

long refused_read(int, void*, std::size_t, std::int64_t) {
    errno = EIO;
    return -1;
}

int refused_close(int fd) {
    ::close(fd);
    errno = EIO;
    return -1;
}

struct FailureCase {
    const char* name;
    std::int32_t length;
    std::string old_bytes;  // the file before the run (none when empty)
    bool read_only;
    void (*run)();          // runs in the dying child, after the open of `unit`
    int exit_code;
    std::vector<std::string> report;
    Writes kept;            // the records in the file after the report
    std::size_t kept_bytes = std::string::npos;  // only this much of `kept` reached the file
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

void records_1_to_40_then_0() {
    for (const auto& [n, chars] : in_order(1, 40)) put(n, chars);
    put(0, "never written");
}
void records_1_to_3_then_over_the_limit() {
    for (const auto& [n, chars] : in_order(1, 3)) put(n, chars);
    put(pembrix::record_limit + 1, "never written");
}
void field_wider_than_record() {
    put(1, "first");
    static const records::Layout layout("(\"AB\" A20)");
    pembrix::write_direct(unit, 2, layout, {records::text("twenty characters...")}, write_statement);
}
void field_past_the_record_end() {
    static const records::Layout layout("(A6 A6)");
    pembrix::write_direct(unit, 2, layout, {records::text("aaaaaa"), records::text("bbbbbb")},
                          write_statement);
}
void literal_past_the_record_end() {
    static const records::Layout layout("(A6 \"XYZWV\")");
    pembrix::write_direct(unit, 2, layout, {records::text("aaaaaa")}, write_statement);
}
void records_1_to_40_and_close() {
    for (const auto& [n, chars] : in_order(1, 40)) put(n, chars);
    records::close(unit, close_statement);
}
void records_1_to_3_and_close() {
    for (const auto& [n, chars] : in_order(1, 3)) put(n, chars);
    records::close(unit, close_statement);
}
void records_1_to_40_and_end() {
    for (const auto& [n, chars] : in_order(1, 40)) put(n, chars);
    records::end();
}
void one_record() { put(1, "one"); }
void written_half_then_refused() {
    host::syscalls().pwrite = half_then_second_write;
    records_1_to_3_and_close();
}
void written_half_then_taken() {
    second_write_refused = false;
    written_half_then_refused();
}
void read_back_refused() {
    host::syscalls().pread = refused_read;
    one_record();
}
void close_refused() {
    host::syscalls().close = refused_close;
    records_1_to_3_and_close();
}

class DirectFailures : public DirectFileTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DirectFailures, ReportEndsTheRunAndKeepsTheRecordsWrittenBefore) {
    const FailureCase& c = GetParam();
    ScratchFolder folder;
    const std::string path = folder / "BASE.DIR";
    if (!c.old_bytes.empty()) write_file(path, c.old_bytes);
    if (c.read_only) std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::group_read);
    EXPECT_EXIT(
        {
            pembrix::open_direct(unit, path, c.length, open_statement);
            c.run();
        },
        ::testing::ExitedWithCode(c.exit_code), report_pattern(c.report));

    const std::string expected =
        modelled_file(c.old_bytes, static_cast<std::size_t>(c.length), c.kept);
    EXPECT_EQ(read_file(path), expected.substr(0, c.kept_bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Report, DirectFailures,
    ::testing::Values(
        FailureCase{"RecordZero", 128, "", false, records_1_to_40_then_0, 8,
                    {record_number_zero, location(write_statement)}, in_order(1, 40)},
        FailureCase{"RecordAboveTheLimit", 128, "", false, records_1_to_3_then_over_the_limit, 8,
                    {record_number_over_limit, location(write_statement)}, in_order(1, 3)},
        // The record keeps what came before the field that does not fit.
        FailureCase{"FieldWiderThanTheRecord", 10, "", false, field_wider_than_record, 8,
                    {item_longer_than_record, location(write_statement)},
                    {{1, "first"}, {2, "AB"}}},
        FailureCase{"FieldPastTheRecordEnd", 10, "", false, field_past_the_record_end, 8,
                    {output_beyond_record, location(write_statement)}, {{2, "aaaaaa"}}},
        // A literal is placed up to the record's end first.
        FailureCase{"LiteralPastTheRecordEnd", 10, "", false, literal_past_the_record_end, 8,
                    {output_beyond_record, location(write_statement)}, {{2, "aaaaaaXYZW"}}},
        // Record 33 needs a new block: the first one goes back to the file and is refused.
        FailureCase{"ReadOnlyFileRefusedAtTheFirstBlock", 128, old_records(100, 128), true,
                    records_1_to_40_and_close, 12,
                    {refused("WriteFile", EACCES), location(write_statement)}, {}},
        FailureCase{"ReadOnlyFileRefusedAtTheClose", 128, old_records(100, 128), true,
                    records_1_to_3_and_close, 12,
                    {refused("WriteFile", EACCES), location(close_statement)}, {}},
        // The rest is handed over once more; the write fails whatever that gives.
        FailureCase{"PartOfTheBlockWrittenRestRefused", 128, "", false, written_half_then_refused,
                    12, {refused("WriteFile", ENOSPC), location(close_statement)},
                    in_order(1, 3), 192},
        FailureCase{"PartOfTheBlockWrittenRestTaken", 128, "", false, written_half_then_taken, 12,
                    {refused("WriteFile", ENOSPC), location(close_statement)}, in_order(1, 3)},
        FailureCase{"ReadBackRefused", 128, "", false, read_back_refused, 12,
                    {refused("ReadFile", EIO), location(write_statement)}, {}},
        FailureCase{"CloseRefused", 128, "", false, close_refused, 12,
                    {refused("CloseHandle", EIO), location(close_statement)}, in_order(1, 3)},
        // The end closes the file: the records held in memory reach it.
        FailureCase{"EndWithoutClose", 128, "", false, records_1_to_40_and_end, 0, {},
                    in_order(1, 40)}),
    [](const auto& info) { return std::string(info.param.name); });

// A name that the system cannot use as a plain file is refused at the first write.
struct NodeCase {
    const char* name;
    bool folder;
    std::string report_line;
};
void PrintTo(const NodeCase& c, std::ostream* out) { *out << c.name; }

class DirectNotAPlainFile : public DirectFileTest, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(DirectNotAPlainFile, FirstWriteIsRefused) {
    const NodeCase& c = GetParam();
    ScratchFolder folder;
    const std::string path = c.folder ? folder / "BASE.DIR" : std::string("/dev/null");
    if (c.folder) std::filesystem::create_directory(path);
    EXPECT_EXIT(
        {
            pembrix::open_direct(unit, path, 128, open_statement);
            one_record();
        },
        ::testing::ExitedWithCode(8), report_pattern({c.report_line, location(write_statement)}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DirectNotAPlainFile,
    ::testing::Values(
        NodeCase{"Folder", true,
                 "An I/O statement cannot be executed for a directory (unit=36)."},
        NodeCase{"Device", false,
                 "An I/O statement cannot be executed for a special file (unit=36)."}),
    [](const auto& info) { return std::string(info.param.name); });

// Another process creates BASE.DIR between the open's existence test and its creation: the
// stand-in for the system's open writes three old records into the file it is first asked
// for, then opens as asked. The run keeps them, as for any file that was there before it.
const std::string appearing_records = old_records(3, 128);
bool appeared = false;
int open_after_the_file_appears(const char* path, int flags, unsigned mode) {
    if (!appeared) {
        appeared = true;
        write_file(path, appearing_records);
    }
    return ::open(path, flags, mode);
}

TEST_F(DirectFileTest, FileAppearingBeforeTheCreationKeepsItsRecords) {
    ScratchFolder folder;
    const std::string path = folder / "BASE.DIR";
    EXPECT_EXIT(
        {
            host::syscalls().open = open_after_the_file_appears;
            pembrix::open_direct(unit, path, 128, open_statement);
            put(2, text_of_record(2));
            records::end();
        },
        ::testing::ExitedWithCode(0), ::testing::Eq(""));
    EXPECT_EQ(read_file(path), modelled_file(appearing_records, 128, {{2, text_of_record(2)}}));
}

// A layout that goes on past the last record number: the last record is in the file.
TEST_F(DirectFileTest, LayoutGoingOnPastTheLimitKeepsTheLastRecord) {
    ScratchFolder folder;
    const std::string path = folder / "BASE.DIR";
    EXPECT_EXIT(
        {
            static const records::Layout layout("(A1)");
            pembrix::open_direct(unit, path, 1, open_statement);
            pembrix::write_direct(unit, pembrix::record_limit, layout,
                                  {records::text("y"), records::text("z")}, write_statement);
        },
        ::testing::ExitedWithCode(8),
        report_pattern({record_number_over_limit, location(write_statement)}));
    // A sparse file: record 2147483647 is its last byte.
    ASSERT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(pembrix::record_limit));
    std::ifstream in(path, std::ios::binary);
    in.seekg(pembrix::record_limit - 2);
    char last[2] = {};
    in.read(last, 2);
    EXPECT_EQ(std::string(last, 2), std::string("\0y", 2));
}

}  // namespace
