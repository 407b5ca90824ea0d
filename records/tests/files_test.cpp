// The file layer: text records in and out, the close that shortens written files, and the
// failure report, checked as whole processes (exit code, report lines, files left behind).
#include "records/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ::testing::ExitedWithCode;

// Reads in binary mode, so every CR and LF byte the layer wrote is compared exactly as it lies on
// disk.
std::string content_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Binary mode keeps "\r\n" untranslated. The temporary stream is flushed and closed at the end of
// the statement, so the file is complete before the layer opens it.
void write_file(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Numbers the records from 1 and ends each with CR LF. For example, records_text(2, "x ") gives "x
// 1\r\nx 2\r\n", the form the layer itself writes.
std::string records_text(int count, const char* prefix) {
    std::string text;
    for (int k = 1; k <= count; ++k) text += prefix + std::to_string(k) + "\r\n";
    return text;
}

// What standard error shows of a failure report: the title, then each line.
std::string report(std::initializer_list<std::string> lines) {
    // Each expected report is compared whole with standard error, so the title and every line need
    // their own newline.
    std::string text = "Run-time error\n";
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Each test runs in a fresh temporary folder that is made the working folder, so relative names
// like "new.dat" land there and nothing is left behind.
class FileLayer : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the Xs in place, which is why the pattern is a writable array and not a
        // string literal.
        char pattern[] = "/tmp/files-test.XXXXXX";
        folder_ = mkdtemp(pattern);
        // Together with QAVELOR_DRIVE_C, this folder tree is where the tests below expect names
        // beginning "C:\QAVELOR\IDEAL\" to land.
        fs::create_directories(folder_ + "/c/QAVELOR/IDEAL");
        setenv("QAVELOR_DRIVE_C", (folder_ + "/c").c_str(), 1);
        unsetenv("DISPLAY");
        // The previous working folder is kept so that TearDown can step out of the temporary
        // folder before removing it.
        previous_ = fs::current_path();
        fs::current_path(folder_);
        // The program name "ideal" is what each report ends with ("of ideal"), and the reports go
        // to standard error, where EXPECT_EXIT reads them.
        records::start("ideal", records::ReportTo::standard_error);
    }
    void TearDown() override {
        // Puts back the system calls that some tests replace, so a later test gets the real ones.
        host::reset_syscalls();
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }
    std::string path(const std::string& name) const { return folder_ + "/" + name; }

    std::string folder_;
    fs::path previous_;
};

// ---- Records in and out --------------------------------------------------------------------

TEST_F(FileLayer, OpenCreatesAMissingFileAndLeavesAnExistingOneUntouched) {
    // The last argument is the statement line that a failure report would name, as the report
    // tests below show.
    records::open(10, "new.dat", 1);
    EXPECT_TRUE(fs::exists(path("new.dat")));
    EXPECT_EQ(fs::file_size(path("new.dat")), 0u);
    records::close(10, 2);

    write_file(path("old.dat"), "old content\r\nwithout final line end");
    // Opening and closing without a transfer must leave the content byte for byte, including the
    // last line without its line end.
    records::open(11, "old.dat  ", 3);  // trailing blanks are not part of the name
    records::close(11, 4);
    EXPECT_EQ(content_of(path("old.dat")), "old content\r\nwithout final line end");
    EXPECT_FALSE(fs::exists(path("old.dat  ")));
}

TEST_F(FileLayer, WrittenFileEndsAfterItsLastRecordAndReadFileKeepsItsLength) {
    // Thirty old records are overwritten by 19 shorter ones. The close must cut the file after
    // record 19, so no tail of the old records survives.
    write_file(path("w.dat"), records_text(30, "old record "));
    records::open(12, "w.dat", 1);
    for (int k = 1; k <= 19; ++k) records::write_record(12, "new " + std::to_string(k), 2);
    records::close(12, 3);
    EXPECT_EQ(content_of(path("w.dat")), records_text(19, "new "));

    // Only one record is read, so the close must not shorten a file that was never written.
    write_file(path("r.dat"), records_text(30, "old record "));
    records::open(13, "r.dat", 4);
    EXPECT_EQ(records::read_record(13, 5), "old record 1");
    records::close(13, 6);
    EXPECT_EQ(content_of(path("r.dat")), records_text(30, "old record "));
}

TEST_F(FileLayer, EmptyRecordIsCrLfAlone) {
    // A drive-style name with backslashes is expected under folder_/c, because SetUp points
    // QAVELOR_DRIVE_C there.
    records::open(14, "C:\\QAVELOR\\IDEAL\\E.DAT", 1);
    records::write_record(14, "", 2);
    records::write_record(14, "x", 2);
    records::close(14, 3);
    EXPECT_EQ(content_of(folder_ + "/c/QAVELOR/IDEAL/E.DAT"), "\r\nx\r\n");
}

struct ReadCase {
    const char* what;
    std::string content;
    std::vector<std::string> records;
};

TEST_F(FileLayer, RecordsAreCutAtTheirLineEnds) {
    // 200000 bytes is far more than one read of the input, so a record must be joined across
    // refills.
    const std::string long_line(200000, 'L');  // spans several refills of the input
    const ReadCase cases[] = {
        {"last line without LF is a record", "ABC\r\nD", {"ABC", "D"}},
        {"LF alone ends a line", "one\ntwo\n", {"one", "two"}},
        {"a CR ends the record, the rest of the line is lost", "AB\rC\nnext\r\n", {"AB", "next"}},
        {"0x1A is an ordinary character", std::string("a\x1A" "b\r\nc\r\n"), {std::string("a\x1A" "b"), "c"}},
        {"empty lines are records", "\r\n\n\r\nz", {"", "", "", "z"}},
        {"bytes 0x80 and up pass unchanged", "\xFE\xF8\xAD\t\r\n", {"\xFE\xF8\xAD\t"}},
        {"a long record reads whole", long_line + "\r\nafter\r\n", {long_line, "after"}},
    };
    // Each case gets its own unit number, counting up from 20.
    int unit = 20;
    for (const ReadCase& c : cases) {
        write_file(path("in.dat"), c.content);
        records::open(unit, "in.dat", 1);
        for (const std::string& expected : c.records) EXPECT_EQ(records::read_record(unit, 2), expected) << c.what;
        records::close(unit, 3);
        ++unit;
    }
}

TEST_F(FileLayer, WritesBeyondOneBufferReachTheFileInOrder) {
    std::string expected;
    records::open(30, "big.dat", 1);
    // Twenty thousand records take well over 300000 bytes, so the output goes through many flushes
    // whose order must hold.
    for (int k = 0; k < 20000; ++k) {
        std::string record = "record number " + std::to_string(k);
        records::write_record(30, record, 2);
        expected += record + "\r\n";
    }
    records::close(30, 3);
    EXPECT_EQ(content_of(path("big.dat")), expected);
}

TEST_F(FileLayer, CloseWithRemoveAfterOpeningAMissingFileLeavesNoFile) {
    records::open(31, "scratch.dum", 1);
    records::write_record(31, "dropped", 2);
    // The file did not exist before the open. Closing with the remove disposition must delete what
    // the open created, and the written record too.
    records::close(31, 3, records::Disposition::remove);
    EXPECT_FALSE(fs::exists(path("scratch.dum")));
}

// Another process creates the file between the open's existence test and its creation: the
// stand-in for the system's open writes the file it is first asked for, then opens as asked.
const std::string appearing_bytes = "written by another process\r\nsecond line\r\n";
// Flags that the file has already been planted, so only the first open call writes it and every
// later call passes straight through.
bool appeared = false;
int open_after_the_file_appears(const char* path, int flags, unsigned mode) {
    if (!appeared) {
        appeared = true;
        write_file(path, appearing_bytes);
    }
    return ::open(path, flags, mode);
}

TEST_F(FileLayer, FileAppearingBeforeTheCreationIsNotEmptied) {
    // EXPECT_EXIT runs the block in a child process, so the replaced open call touches only the
    // child. The two reads show that both planted lines are still there after the open.
    EXPECT_EXIT(
        {
            host::syscalls().open = open_after_the_file_appears;
            records::open(60, "appeared.dat", 1);
            records::read_record(60, 2);
            records::read_record(60, 2);
            records::end(3);
        },
        ExitedWithCode(0), ::testing::Eq(""));
    // Checked after the child has ended, so this is the file as the whole run left it.
    EXPECT_EQ(content_of(path("appeared.dat")), appearing_bytes);
}

// ---- The failure report ------------------------------------------------------------------

TEST_F(FileLayer, EndOfInputFile) {
    write_file(path("T.DAT"), "1700 0.3\r\n");
    EXPECT_EXIT(
        {
            records::open(55, "T.DAT", 17);
            records::read_record(55, 18);
            records::read_record(55, 18);
        },
        ExitedWithCode(12),
        ::testing::Eq(report({"An endfile record was detected in a READ statement (unit=55).",
                              " Error occurs at or near line 18 of ideal"})));
}

TEST_F(FileLayer, ReadOnlyFileFailsWhenItsRecordsAreHandedOverAtTheClose) {
    write_file(path("ro.dat"), "kept\r\n");
    chmod(path("ro.dat").c_str(), 0444);
    EXPECT_EXIT(
        {
            records::open(2, "ro.dat", 1);
            records::write_record(2, "new", 2);
            records::close(2, 3);
        },
        ExitedWithCode(12),
        ::testing::Eq(report({"Windows api=writefile, errno=13, system message=\"permission denied\", unit= 2).",
                              " Error occurs at or near line 3 of ideal"})));
    EXPECT_EQ(content_of(path("ro.dat")), "kept\r\n");
}

// Closing with the remove disposition on a read-only file must end the run, and the file must
// survive with its content.
TEST_F(FileLayer, DeletingAReadOnlyFileIsRefused) {
    write_file(path("ro.dat"), "kept\r\n");
    chmod(path("ro.dat").c_str(), 0444);
    EXPECT_EXIT(
        {
            records::open(7, "ro.dat", 1);
            records::close(7, 4, records::Disposition::remove);
        },
        ExitedWithCode(12),
        ::testing::Eq(report({"Windows api=deletefile, errno=13, system message=\"permission denied\", unit= 7).",
                              " Error occurs at or near line 4 of ideal"})));
    EXPECT_EQ(content_of(path("ro.dat")), "kept\r\n");
}

TEST_F(FileLayer, MissingFolderFailsAtTheOpen) {
    // The folder NOWHERE does not exist under the drive folder, so the failure (errno 2) comes at
    // the open itself.
    EXPECT_EXIT(records::open(15, "C:\\QAVELOR\\NOWHERE\\IDEAL.out", 13), ExitedWithCode(12),
                ::testing::Eq(report({"An I/O error was detected (system call=open, errno=2, system "
                                      "message=\"no such file or directory\", unit=15).",
                                      " Error occurs at or near line 13 of ideal"})));
}

TEST_F(FileLayer, FileThatMustExistIsRefusedAndNotCreated) {
    // open_existing must refuse a missing file rather than create an empty one.
    EXPECT_EXIT(records::open_existing(15, "BASE.DAT", 4), ExitedWithCode(12),
                ::testing::Eq(report({"An I/O error was detected (system call=open, errno=2, system "
                                      "message=\"no such file or directory\", unit=15).",
                                      " Error occurs at or near line 4 of ideal"})));
    EXPECT_FALSE(fs::exists(path("BASE.DAT")));
}

// A folder name passes the open. The failure comes at the first write, with exit code 8 and not
// the 12 of the other I/O failures.
TEST_F(FileLayer, FolderAsFileNameFailsAtTheFirstTransfer) {
    fs::create_directory(path("folder"));
    EXPECT_EXIT(
        {
            records::open(3, "folder", 1);
            records::write_record(3, "x", 5);
        },
        ExitedWithCode(8),
        ::testing::Eq(report({"An I/O statement cannot be executed for a directory (unit= 3).",
                              " Error occurs at or near line 5 of ideal"})));
}

// Writes to /dev/full fail with errno 28, reported at end(99) when the buffer is handed over. Even
// so, other.dat must still be cut after its two new records.
TEST_F(FileLayer, FullDeviceFailsAndTheOtherWrittenFileStillEndsAfterItsLastRecord) {
    write_file(path("other.dat"), records_text(10, "old, longer record "));
    EXPECT_EXIT(
        {
            records::open(9, "/dev/full", 1);
            records::open(20, "other.dat", 2);
            records::write_record(20, "first", 3);
            records::write_record(9, "lost", 4);
            records::write_record(20, "second", 5);
            records::end(99);
        },
        ExitedWithCode(12),
        ::testing::Eq(report({"Windows api=writefile, errno=28, system message=\"no space left on device\", unit= 9).",
                              " Error occurs at or near line 99 of ideal"})));
    EXPECT_EQ(content_of(path("other.dat")), "first\r\nsecond\r\n");
}

TEST_F(FileLayer, RefusedWriteIsReportedByTheWriteThatFillsTheBuffer) {
    EXPECT_EXIT(
        {
            host::syscalls().pwrite = [](int, const void*, std::size_t, std::int64_t) -> long {
                errno = EIO;
                return -1;
            };
            records::open(40, "io.dat", 1);
            for (int k = 0; k < 100000; ++k) records::write_record(40, "some record text", 7);
        },
        ExitedWithCode(12),
        ::testing::Eq(report({"Windows api=writefile, errno=5, system message=\"input/output error\", unit=40).",
                              " Error occurs at or near line 7 of ideal"})));
}

// end() without a line must close every open file quietly with exit code 0. The close shortens the
// five old records to the single new one.
TEST_F(FileLayer, NormalEndClosesEveryFileWithExitCodeZero) {
    write_file(path("long.dat"), records_text(5, "old long record "));
    EXPECT_EXIT(
        {
            records::open(4, "long.dat", 1);
            records::write_record(4, "only", 2);
            records::end();
        },
        ExitedWithCode(0), ::testing::Eq(""));
    EXPECT_EQ(content_of(path("long.dat")), "only\r\n");
}

// ---- Message lines -----------------------------------------------------------------------

TEST(FailureReport, MessageLinesAreComposedAndConvertedForShowing) {
    // Each case pairs a failure, whose fields run message number, unit, inserted text and record
    // number, with the line as shown. The unit takes two columns ("unit= 2") and the record number
    // takes 11.
    struct Case {
        records::Failure failure;
        const char* shown;
    };
    const Case cases[] = {
        {{21, 2, "", 0, {}}, "An endfile record was detected in a READ statement (unit= 2)."},
        {{21, 0, "", 0, {}}, "An endfile record was detected in a READ statement (unit= 0)."},
        {{82, 36, "", 0, {}},
         "Record number           0 of a direct access I/O statement is less than one or greater than the "
         "maximum record number (unit=36)."},
        {{82, 36, "", -2147483648LL, {}},
         "Record number -2147483648 of a direct access I/O statement is less than one or greater than the "
         "maximum record number (unit=36)."},
        {{171, 55, "2147483648", 0, {}}, "Integer*1, integer*2 or integer*4 number (2147483648)is out of range (unit=55)."},
        {{173, 55, ".", 0, {}}, "Invalid decimal character . was detected (unit=55)."},
        {{185, 75, "", 0, {}},
         "The invalid REPEAT count was detected in LIST-DIRECTED or NAMELIST input data (unit=75)."},
        {{71, 36, "", 0, {}}, "An I/O statement cannot be executed for a special file (unit=36)."},
    };
    // message_line composes the line, and shown converts it; only the converted text is compared.
    for (const Case& c : cases) EXPECT_EQ(records::shown(records::message_line(c.failure)), c.shown);
}

// Letters A to Z are lowered except between 0xFF marks, which are themselves dropped. A byte such
// as 0xC9 is not A to Z and passes unchanged.
TEST(FailureReport, ShowingLowersOnlyAToZOutsideMarks) {
    EXPECT_EQ(records::shown("(THE RELATIVE POSITION = 10)", false), "(the relative position = 10)");
    EXPECT_EQ(records::shown("\xFFKEEP\xFF ABC \xC9"), "KEEP abc \xC9");
    EXPECT_EQ(records::shown("1ST"), "1st");  // only a letter is made upper case
}

}  // namespace
