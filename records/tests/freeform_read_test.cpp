// The free-form read of text record files: where each read leaves the file, and the
// failure report of values it cannot take, checked as whole processes (exit code and every
// report line on standard error).
#include "records/freeform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "records/files.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ExitedWithCode;

// Binary mode keeps the "\r\n" line ends exactly as given. The temporary stream closes at the end
// of the statement, so the file is complete before any read opens it.
void write_file(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// What standard error shows of a failure report: the title, then each line.
std::string report(const std::vector<std::string>& lines)
{
    // The match against standard error is exact, so the title and every line, the last one
    // included, end with "\n".
    std::string text = "Run-time error\n";
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class FreeFormRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable array rather
        // than a string literal.
        char pattern[] = "/tmp/freeform-test.XXXXXX";
        folder_ = mkdtemp(pattern);
        unsetenv("DISPLAY");
        // Switching into the new folder makes bare names such as "T1.DAT" refer to files inside
        // it. TearDown switches back before it removes the folder.
        previous_ = fs::current_path();
        fs::current_path(folder_);
        // "ideal" is the name that every location line ends with. Reports go to standard error,
        // which is where EXPECT_EXIT looks for them.
        records::start("ideal", records::ReportTo::standard_error);
    }
    void TearDown() override
    {
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }

    std::string folder_;
    fs::path previous_;
};

TEST_F(FreeFormRead, EachReadLeavesTheFileAtTheNextRecord)
{
    // First read: 3 from "3 C". Second read: the blank and tab-only records are passed over. 2
    // comes from "2,", the lone "," then gives a null value, 7 comes from "7 / 8", and the slash
    // ends the list before 8.
    write_file("T1.DAT", "3 C\r\nH\r\n\r\n \t\r\n2,\r\n,\r\n7 / 8\r\nlast\r\n");
    records::open(65, "T1.DAT", 45);
    std::int32_t nele = 0;
    // The read leaves the file at the record after the one that held the last value it needed, so
    // the "C" is never scanned.
    records::read_list(65, {records::item(nele)}, 46);
    EXPECT_EQ(nele, 3);
    EXPECT_EQ(records::read_record(65, 47), "H");

    std::int32_t pair[2] = {-1, -1};
    double third = -1;
    records::read_list(65, {records::run(pair, 2), records::item(third)}, 48);
    EXPECT_EQ(pair[0], 2);
    EXPECT_EQ(pair[1], -1);   // null value: a comma after the comma on the record before
    EXPECT_EQ(third, 7.0);
    EXPECT_EQ(records::read_record(65, 49), "last");
    records::close(65, 50);
}

TEST_F(FreeFormRead, FormulaVectorsOneListPerSpecies)
{
    // One list per row. Row 0 takes "1 4" and "0 0 0". Row 1 takes "1 4" and then stops at the
    // slash, leaving its last three elements at 0. Row 2 takes the first five values of "2 1 0 0 0
    // 9", and the 9 is ignored.
    write_file("T3.DAT", "1 4\r\n0 0 0\r\n1 4 /\r\n2 1 0 0 0 9\r\n");
    records::open(75, "T3.DAT", 69);
    double vecfor[3][5] = {};
    for (auto& column : vecfor)
        records::read_list(75, {records::run(column, 5)}, 70);
    records::close(75, 71);
    const double expected[3][5] = {{1, 4, 0, 0, 0}, {1, 4, 0, 0, 0}, {2, 1, 0, 0, 0}};
    for (int s = 0; s < 3; ++s)
        for (int e = 0; e < 5; ++e)
            EXPECT_EQ(vecfor[s][e], expected[s][e]) << "species " << s << " element " << e;
}

struct ReportCase {
    std::string content;   // of T.DAT
    int exit_code;
    std::vector<std::string> lines;  // before the location line
};

// `ideal`'s read of T.DAT: file 55, statement 18, into T, X and the print request.
void expect_report(const ReportCase& c)
{
    SCOPED_TRACE("T.DAT holding \"" + c.content + "\"");
    write_file("T.DAT", c.content);
    std::vector<std::string> lines = c.lines;
    // Every report ends with this location line. Statement 18 is the label passed to read_list
    // below.
    lines.push_back(" Error occurs at or near line 18 of ideal");
    // The block runs in a child process, which the read has to end. The third item is a 32-bit
    // integer, so a value such as "1.0" fails on that item.
    EXPECT_EXIT(
        {
            float temp = 0;
            float xge = 0;
            std::int32_t ihcopy = 0;
            records::open(55, "T.DAT", 17);
            records::read_list(55, {records::item(temp), records::item(xge), records::item(ihcopy)}, 18);
        },
        ExitedWithCode(c.exit_code), ::testing::Eq(report(lines)));
}

TEST_F(FreeFormRead, InvalidCharacterShowsItsPlaceInTheRecord)
{
    // Positions count from 0 within the record that holds the fault. For "1700 0.3 1.0", the '.'
    // is at index 10, so the marker line is 10 blanks and then "?". In the last case, "1700" fills
    // T, the repeat gives 1.5 to X, and the '.' at index 5 of the second record fails for the
    // integer.
    const ReportCase cases[] = {
        {"1700 0.3 1.0\r\n", 4,
         {"Invalid decimal character . was detected (unit=55).",
          "(the relative position causing an error in a record = 10)",
          "1700 0.3 1.0",
          "          ?"}},
        {"1700 0.3 1e0\r\n", 4,
         {"Invalid decimal character e was detected (unit=55).",
          "(the relative position causing an error in a record = 10)",
          "1700 0.3 1e0",
          "          ?"}},
        {"Abc 0.3 1\r\n", 4,   // the character and the record keep their case
         {"Invalid decimal character A was detected (unit=55).",
          "(the relative position causing an error in a record = 0)",
          "Abc 0.3 1",
          "?"}},
        {"1700\r\n  3*1.5\r\n", 4,
         {"Invalid decimal character . was detected (unit=55).",
          "(the relative position causing an error in a record = 5)",
          "  3*1.5",
          "     ?"}},
    };
    for (const ReportCase& c : cases)
        expect_report(c);
}

TEST_F(FreeFormRead, ValuesThatAreNoNumbers)
{
    // The first three reports repeat the whole record with no marker line. A character constant
    // gives exit code 4 and shows no record.
    const ReportCase cases[] = {
        {"********\r\n", 8,
         {"The invalid REPEAT count was detected in LIST-DIRECTED or NAMELIST input data (unit=55).",
          "********"}},
        {"1700 0*5 Xy\r\n", 8,
         {"The invalid REPEAT count was detected in LIST-DIRECTED or NAMELIST input data (unit=55).",
          "1700 0*5 Xy"}},
        {"(1700,0) 0.3 1\r\n", 8,
         {"An invalid complex constant was detected in LIST-DIRECTED or NAMELIST input data (unit=55).",
          "(1700,0) 0.3 1"}},
        {"'1700' 0.3 1\r\n", 4,
         {"A LIST-DIRECTED input data item for a non-character list item is a character constant (unit=55)."}},
    };
    for (const ReportCase& c : cases)
        expect_report(c);
}

TEST_F(FreeFormRead, NumbersOutOfRangeShowTheWholeValue)
{
    // The value, 5000 characters long, is quoted whole. The report writes an exponent letter in
    // lower case.
    const std::string long_value(5000, '7');
    const ReportCase cases[] = {
        {"1700 0.3 2147483648\r\n", 8,
         {"Integer*1, integer*2 or integer*4 number (2147483648)is out of range (unit=55)."}},
        {"1700 0.3 3000000000*1\r\n", 8,
         {"Integer*1, integer*2 or integer*4 number (3000000000)is out of range (unit=55)."}},
        {"3.5E38 0.3 1\r\n", 8, {"Real number (3.5e38)is out of range (unit=55)."}},
        {long_value + "\r\n", 8, {"Real number (" + long_value + ")is out of range (unit=55)."}},
    };
    for (const ReportCase& c : cases)
        expect_report(c);
}

TEST_F(FreeFormRead, ListLongerThanTheFile)
{
    const std::string end_of_file = "An endfile record was detected in a READ statement (unit=55).";
    // The three cases are: an empty file; a file that ends after two of the three values; and a
    // last record with no line end, where the open comma waits for a value that never comes.
    const ReportCase cases[] = {
        {"", 12, {end_of_file}},
        {"1700 0.3\r\n", 12, {end_of_file}},
        {"1700,\r\n\r\n0.3,", 12, {end_of_file}},
    };
    for (const ReportCase& c : cases)
        expect_report(c);
}

}  // namespace
