// The energy report tables written to a text record file: the worked example at 1700 K and
// X = 0.3 byte for byte in both frame styles (records, lengths, CR LF, the bytes 0xFE and
// 0xF8, the block frame's aligned columns), and the value fields of runs whose numbers do not
// fit their fields, are not numbers at all, or belong to a pure liquid.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ideal/gibbs.h"
#include "ideal/report.h"
#include "ideal/tests/report_examples.h"
#include "records/files.h"

namespace {

namespace fs = std::filesystem;
using ideal::Frame;
using ideal_test::block_report;
using ideal_test::equals_sign_report;

// The energies of one report: T, X and the seven energies in kJ/mol.
struct Values {
    float temp, xge, greac, gmez, gsol, gsi0, gge0, gsip, ggep;
};

Values values_of(float temp, float xge) {
    ideal::GibbsEnergies g;
    ideal::compute_energies(temp, xge, g);
    return {temp, xge, g.greac, g.gmez, g.gsol, g.gsi0, g.gge0, g.gsip, g.ggep};
}

const Values worked_example = {1700.0f,      0.3f,         -80.8259583f, -8.63342571f, -89.4593811f,
                               -69.5004425f, -107.252151f, -74.5413818f, -124.268044f};

class ReportTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() { records::start("ideal", records::ReportTo::standard_error); }

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ideal-report.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Both tables as the run writes them to one report file, as the file's records.
    std::vector<std::string> report(Frame frame, const Values& v) {
        const std::string path = (folder_ / "IDEAL.rep").string();
        records::open(16, path, 14);
        ideal::write_energies_table(16, frame, v.temp, v.xge, v.greac, v.gmez, v.gsol, 129);
        ideal::write_partial_properties_table(16, frame, v.xge, v.gsi0, v.gge0, v.gsip, v.ggep, 139);
        records::close(16, 151);
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return ideal_test::records_of(bytes.str());
    }

    fs::path folder_;
};

TEST_F(ReportTables, WorkedExampleInBothFrames) {
    struct Case {
        Frame frame;
        const std::vector<std::string>* expected;
        std::array<std::size_t, 19> lengths;  // the record lengths, independently of the texts
    };
    const Case cases[] = {
        {Frame::equals_signs,
         &equals_sign_report,
         {0, 58, 37, 0, 60, 79, 96, 90, 60, 0, 33, 0, 66, 100, 109, 100, 66, 0, 0}},
        {Frame::blocks, &block_report, {0, 55, 34, 0, 59, 59, 59, 59, 59, 0, 30, 0, 66, 66, 66, 66, 66, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame == Frame::blocks ? "block frame" : "equals-sign frame");
        const std::vector<std::string> written = report(c.frame, worked_example);
        ASSERT_EQ(written.size(), 19u);
        for (std::size_t i = 0; i < written.size(); ++i) {
            EXPECT_EQ(written[i], (*c.expected)[i]) << "record " << i + 1;
            EXPECT_EQ(written[i].size(), c.lengths[i]) << "record " << i + 1;
        }
    }
}

// In the block frame the 0xFE bytes of heading, rule and value line stand in one column.
TEST_F(ReportTables, BlockFrameColumnsLineUp) {
    const std::vector<std::string> written = report(Frame::blocks, worked_example);
    ASSERT_EQ(written.size(), 19u);
    struct Table {
        std::size_t first_record;  // the heading, counted from 1; rule and value line follow
        std::vector<std::size_t> columns;
    };
    for (const Table& t : {Table{6, {8, 9, 16, 25, 36, 47, 59}}, Table{14, {2, 3, 10, 19, 30, 41, 53, 65, 66}}}) {
        for (std::size_t r = t.first_record; r < t.first_record + 3; ++r) {
            const std::string& record = written[r - 1];
            std::vector<std::size_t> found;
            for (std::size_t i = 0; i < record.size(); ++i) {
                if (record[i] == '\xFE') found.push_back(i + 1);
            }
            EXPECT_EQ(found, t.columns) << "record " << r;
        }
    }
}

// The columns of a field in a report's records: record and first and last column, from 1.
struct Field {
    std::size_t record, first, last;
};

// Where each item stands, in the order temp, X, greac, gmez, gsol (energies table) and
// X, gsi0, gge0, gsip, ggep (partial-properties table, records counted in the whole file).
const std::array<Field, 10> equals_sign_fields = {{{3, 30, 37},
                                                   {8, 28, 32},
                                                   {8, 40, 48},
                                                   {8, 56, 64},
                                                   {8, 73, 82},
                                                   {16, 24, 28},
                                                   {16, 37, 45},
                                                   {16, 53, 61},
                                                   {16, 69, 78},
                                                   {16, 85, 94}}};
const std::array<Field, 10> block_fields = {{{3, 27, 34},
                                             {8, 18, 22},
                                             {8, 26, 34},
                                             {8, 37, 45},
                                             {8, 48, 57},
                                             {16, 12, 16},
                                             {16, 20, 28},
                                             {16, 31, 39},
                                             {16, 42, 51},
                                             {16, 54, 63}}};

TEST_F(ReportTables, FieldsOfUnusualValues) {
    struct Case {
        const char* name;
        Values values;
        std::array<const char*, 10> fields;  // nullptr: not looked at
    };
    const Case cases[] = {
        {"too wide for their fields at 100000 K",
         values_of(100000.0f, 0.3f),
         {"********", "0.300", "*********", " -507.848", " -18501.07", "0.300", "*********", "*********", " -17799.88",
          " -20137.18"}},
        {"pure Si and minus infinity of Ge at X = 0",
         values_of(1700.0f, 0.0f),
         {"1700.000", "0.000", "  -69.500", "    0.000", "    -69.50", "0.000", "  -69.500", " -107.252", "    -69.50",
          "-Inf      "}},
        {"pure Ge and minus infinity of Si at X = 1",
         values_of(1700.0f, 1.0f),
         {nullptr, "1.000", " -107.252", "    0.000", "   -107.25", "1.000", nullptr, nullptr, "-Inf      ",
          "   -107.25"}},
        {"not a number beyond pure Ge",
         values_of(1700.0f, 1.3f),
         {nullptr, "1.300", nullptr, "-NaN     ", "-NaN      ", "1.300", nullptr, nullptr, "-NaN      ", nullptr}},
        {"X rounded to three decimals", values_of(1700.0f, 0.12345f),
         {nullptr, "0.123", nullptr, nullptr, nullptr, "0.123", nullptr, nullptr, nullptr, nullptr}},
        {"T below 1000 K", values_of(900.7f, 0.3f),
         {" 900.700", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    };
    for (const Case& c : cases) {
        for (Frame frame : {Frame::equals_signs, Frame::blocks}) {
            SCOPED_TRACE(testing::Message() << c.name
                                            << (frame == Frame::blocks ? ", block frame" : ", equals-sign frame"));
            const std::vector<std::string> written = report(frame, c.values);
            ASSERT_EQ(written.size(), 19u);
            const auto& fields = frame == Frame::blocks ? block_fields : equals_sign_fields;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (c.fields[i] == nullptr) continue;
                const Field& f = fields[i];
                EXPECT_EQ(written[f.record - 1].substr(f.first - 1, f.last - f.first + 1), c.fields[i])
                    << "item " << i + 1;
            }
            // The literals around the fields keep every record at its length.
            EXPECT_EQ(written[7].size(), frame == Frame::blocks ? 59u : 90u);
            EXPECT_EQ(written[15].size(), frame == Frame::blocks ? 66u : 100u);
        }
    }
}

}  // namespace
