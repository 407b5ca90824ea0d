// Writes and reads through record layouts on text record files: the records that reach the
// file with their line ends, the temperature text that ideal writes and reads back, and the
// end of the file met in the middle of a read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "records/files.h"
#include "records/layout.h"

namespace {

namespace fs = std::filesystem;

std::string content_of(const std::string& path) {
    // The file is read in binary, so the "\r\n" line ends are compared byte for byte.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class LayoutOnTextFile : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/layout-test.XXXXXX";
        folder_ = mkdtemp(pattern);
        unsetenv("DISPLAY");
        previous_ = fs::current_path();
        fs::current_path(folder_);
        records::start("ideal", records::ReportTo::standard_error);
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }
    // This joins the folder and the name for the checks. Because the working directory is that
    // folder, it names the same file that records::open reached by its bare name.
    std::string path(const std::string& name) const { return folder_ + "/" + name; }

    std::string folder_;
    fs::path previous_;
};

TEST_F(LayoutOnTextFile, RecordsOfOneWriteFollowEachOtherWithTheirLineEnds) {
    const float temp = 1700.0f, xge = 0.3f;
    const std::int32_t request = 0;
    records::open(57, "T.DAT", 160);
    // Each slash starts a new record, and each record reaches the file followed by "\r\n". The
    // second write then adds an empty record, "end", and another empty record.
    records::write(57, records::Layout("(F8.2 / F8.4 / I2)"),
                   {records::item(temp), records::item(xge), records::item(request)}, 161);
    records::write(57, records::Layout("(/ \"end\" /)"), {}, 162);
    records::close(57, 163);
    EXPECT_EQ(content_of(path("T.DAT")), " 1700.00\r\n  0.3000\r\n 0\r\n\r\nend\r\n\r\n");
}

TEST_F(LayoutOnTextFile, TemperatureTextWrittenAndReadBack) {
    const std::int32_t itemp = 900;
    char tempstr[6];
    records::open(25, "TEMP.DUM", 24);
    // The layout has no outer parentheses. I4 of 900 gives " 900", and the literal adds " K", six
    // characters in all, which exactly fills the A6 read below.
    records::write(25, records::Layout("I4 \" K\""), {records::item(itemp)}, 26);
    records::close(25, 28);
    records::open(26, "TEMP.DUM", 29);
    records::read(26, records::Layout("A6"), {records::text(tempstr, 6)}, 30);
    // Closing with Disposition::remove deletes the file, which the last check confirms.
    records::close(26, 32, records::Disposition::remove);
    EXPECT_EQ(std::string(tempstr, 6), " 900 K");
    EXPECT_FALSE(fs::exists(path("TEMP.DUM")));
}

TEST_F(LayoutOnTextFile, ARecordEndPastTheLastRecordIsTheEndOfTheFile) {
    // The file holds a single record. The first A2 takes "C" padded with a blank, and the slash
    // then needs a second record, so the read ends the process with code 12 at statement 53.
    std::ofstream(path("T1.DAT"), std::ios::binary) << "C\r\n";
    EXPECT_EXIT(
        {
            char symbols[4];
            records::open(55, "T1.DAT", 38);
            records::read(55, records::Layout("(A2 / A2)"), {records::texts(symbols, 2, 2)}, 53);
        },
        ::testing::ExitedWithCode(12),
        ::testing::Eq("Run-time error\nAn endfile record was detected in a READ statement (unit=55).\n"
                      " Error occurs at or near line 53 of ideal\n"));
}

}  // namespace
