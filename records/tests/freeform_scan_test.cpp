// The free-form list scan over records held in memory: separators, null values and the
// open comma, repeats, the slash, lists over several records, where the read leaves the
// records, and the faults that end a scan.
#include "records/list_scan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace records {
namespace {

// Hands out its records in order and counts how many were taken.
class MemoryRecords final : public RecordSource {
public:
    explicit MemoryRecords(std::vector<std::string> records) : records_(std::move(records)) {}
    std::optional<std::string_view> next_record() override
    {
        if (taken_ == records_.size())
            return std::nullopt;
        return records_[taken_++];
    }
    std::size_t taken() const { return taken_; }

private:
    std::vector<std::string> records_;
    std::size_t taken_ = 0;
};

// The three items of the temperature file: T, X and the print request. Their values
// before the read are marks that no list of the cases gives, so a null value shows.
constexpr float temp_before = -11.0f;
constexpr float xge_before = -22.0f;
constexpr std::int32_t ihcopy_before = -33;
constexpr float kept = temp_before;  // marks "the item kept its value" in the tables

struct ThreeValues {
    float temp = temp_before;
    float xge = xge_before;
    std::int32_t ihcopy = ihcopy_before;
};

struct ListCase {
    std::vector<std::string> records;
    float temp;
    float xge;
    std::int32_t ihcopy;  // ihcopy_before when it keeps its value
    std::size_t taken;    // records the read took
};

void verify(const std::vector<ListCase>& cases)
{
    for (const ListCase& c : cases) {
        SCOPED_TRACE("records \"" + testing::PrintToString(c.records) + "\"");
        MemoryRecords source(c.records);
        ThreeValues v;
        const std::optional<ListFault> fault =
            scan_list(source, std::initializer_list<Item>{item(v.temp), item(v.xge), item(v.ihcopy)});
        ASSERT_FALSE(fault) << "error " << fault->error;
        EXPECT_EQ(v.temp, c.temp == kept ? temp_before : c.temp);
        EXPECT_EQ(v.xge, c.xge == kept ? xge_before : c.xge);
        EXPECT_EQ(v.ihcopy, c.ihcopy);
        EXPECT_EQ(source.taken(), c.taken);
    }
}

TEST(FreeFormList, SeparatorsAndRecords)
{
    verify({
        {{"1700,0.3,1"}, 1700, 0.3f, 1, 1},
        {{"1700 0.3 1"}, 1700, 0.3f, 1, 1},
        {{"\t 1700\t\t0.3 \t1\t"}, 1700, 0.3f, 1, 1},
        {{"1700 , 0.3 , 1"}, 1700, 0.3f, 1, 1},
        {{"1700", "0.3", "1"}, 1700, 0.3f, 1, 3},
        {{"", " \t ", "1700 0.3 1"}, 1700, 0.3f, 1, 3},
        {{"1700.00", "0.3000", "0"}, 1700, 0.3f, 0, 3},
        {{"1,5,7"}, 1, 5, 7, 1},
        {{"1.7E3 .3E0 +1"}, 1700, 0.3f, 1, 1},
    });
}

TEST(FreeFormList, WhatFollowsTheLastValueNeededIsNeverLookedAt)
{
    verify({
        {{"1700 0.3 1 any text 'quoted' (1,2) ** /"}, 1700, 0.3f, 1, 1},
        {{"1700 0.3 1,,,"}, 1700, 0.3f, 1, 1},
        {{"1700 0.3 1", "not read"}, 1700, 0.3f, 1, 1},
        {{"1700 0.3 1/x"}, 1700, 0.3f, 1, 1},
    });
}

TEST(FreeFormList, NullValuesAndTheOpenComma)
{
    verify({
        {{",0.3,1"}, kept, 0.3f, 1, 1},            // a comma at the start of the list
        {{",,1"}, kept, kept, 1, 1},
        {{"1700,,1"}, 1700, kept, 1, 1},
        {{"1700 , , 1"}, 1700, kept, 1, 1},
        {{"1700,", ",1"}, 1700, kept, 1, 2},       // the record end keeps the comma open
        {{"1700,", "0.3 1"}, 1700, 0.3f, 1, 2},    // ... and does not make a null value
        {{"1700", ",0.3 1"}, 1700, 0.3f, 1, 2},
        {{",", "", ",", "1"}, kept, kept, 1, 4},
    });
}

TEST(FreeFormList, SlashEndsTheList)
{
    verify({
        {{"1700 0.3 /"}, 1700, 0.3f, ihcopy_before, 1},
        {{"1700 0.3/"}, 1700, 0.3f, ihcopy_before, 1},
        {{"1700/0.3 1"}, 1700, kept, ihcopy_before, 1},
        {{"/1700 0.3 1"}, kept, kept, ihcopy_before, 1},
        {{"1700,/"}, 1700, kept, ihcopy_before, 1},
        {{"1700", "/", "5 5"}, 1700, kept, ihcopy_before, 2},
    });
}

TEST(FreeFormList, RepeatCounts)
{
    verify({
        {{"3*0"}, 0, 0, 0, 1},
        {{"2*1 5"}, 1, 1, 5, 1},
        {{"1*1700 0.3 1"}, 1700, 0.3f, 1, 1},
        {{"2* 5"}, kept, kept, 5, 1},            // null repeat: the blank is passed
        {{"2*,5"}, kept, kept, 5, 1},            // null repeat: the comma stays a separator
        {{"1*,,1"}, kept, kept, 1, 1},           // ... and a second comma is a null value
        {{"2*", "5"}, kept, kept, 5, 2},         // null repeat at the end of the record
        {{"2*1.5", "7"}, 1.5f, 1.5f, 7, 2},
        {{"1700 5*1"}, 1700, 1, 1, 1},           // a count still pending at the end is dropped
        {{"9*"}, kept, kept, ihcopy_before, 1},
        {{"2*/ 3"}, kept, kept, ihcopy_before, 1},
        {{"0.5 1*7E0 2"}, 0.5f, 7, 2, 1},
        {{"000002*-1 4"}, -1, -1, 4, 1},
    });
}

// A run of double-precision elements read once per species, as the formula vectors are.
TEST(FreeFormList, RunsAndSuccessiveReads)
{
    MemoryRecords source({"1 4", "0 0 0", "1 4 /", "1 2 3 4 5 6", "7,,9 2*-1.5 extra", "6*2", "5 5 5 5 5"});
    std::vector<std::vector<double>> vectors;
    for (int species = 0; species < 6; ++species) {
        std::vector<double> column(5, 0.0);
        ASSERT_FALSE(scan_list(source, std::initializer_list<Item>{run(column.data(), column.size())}));
        vectors.push_back(column);
    }
    EXPECT_EQ(source.taken(), 7u);
    const std::vector<std::vector<double>> expected = {
        {1, 4, 0, 0, 0},
        {1, 4, 0, 0, 0},
        {1, 2, 3, 4, 5},   // the sixth value is ignored
        {7, 0, 9, -1.5, -1.5},
        {2, 2, 2, 2, 2},   // the sixth repeat is dropped with the end of the read
        {5, 5, 5, 5, 5},
    };
    EXPECT_EQ(vectors, expected);
}

TEST(FreeFormList, ItemsOfMixedKindsAndSizes)
{
    MemoryRecords source({"3 C", "2*2.5 -7 1D300 1E-45"});
    std::int32_t count = 0;
    ASSERT_FALSE(scan_list(source, std::initializer_list<Item>{item(count)}));
    EXPECT_EQ(count, 3);   // the C is never looked at
    EXPECT_EQ(source.taken(), 1u);

    double d[2] = {};
    std::int32_t i = 0;
    double big = 0;
    double small = 0;
    ASSERT_FALSE(scan_list(source, std::initializer_list<Item>{run(d, 2), item(i), item(big), item(small)}));
    EXPECT_EQ(d[0], 2.5);
    EXPECT_EQ(d[1], 2.5);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(big, 1e300);
    EXPECT_EQ(small, 1e-45);   // in range for a double
}

struct FaultCase {
    std::vector<std::string> records;
    int error;
    std::string text;       // the text insert of the report
    std::size_t position;   // for 173
};

void verify_faults(const std::vector<FaultCase>& cases)
{
    for (const FaultCase& c : cases) {
        SCOPED_TRACE("records \"" + testing::PrintToString(c.records) + "\"");
        MemoryRecords source(c.records);
        ThreeValues v;
        const std::optional<ListFault> fault =
            scan_list(source, std::initializer_list<Item>{item(v.temp), item(v.xge), item(v.ihcopy)});
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->error, c.error);
        EXPECT_EQ(fault->text, c.text);
        if (c.error == 173) {
            EXPECT_EQ(fault->position, c.position);
        }
        if (c.error != 21) {
            ASSERT_EQ(source.taken(), c.records.size());
            EXPECT_EQ(fault->record, c.records.back());
        }
    }
}

TEST(FreeFormList, ValuesThatCannotBeTaken)
{
    verify_faults({
        {{"1700 0.3 1.0"}, 173, ".", 10},
        {{"1700 0.3 1E0"}, 173, "E", 10},
        {{"  x 0.3 1"}, 173, "x", 2},
        {{" INFINITY"}, 173, "I", 4},
        {{"1700", "0.3 +1-"}, 173, "-", 6},
        {{"3*1.5"}, 173, ".", 3},                  // when the repeated value reaches ihcopy
        {{"1.5*2"}, 173, ".", 1},                  // a count is an integer
        {{"2*3*4"}, 173, "*", 3},
        {{"1700 0.3 2147483648"}, 171, "2147483648", 0},
        {{"2147483648*5"}, 171, "2147483648", 0},
        {{"3.5E38"}, 176, "3.5E38", 0},
        {{"1 1E-46"}, 176, "1E-46", 0},
        {{"1 1e4969"}, 176, "1e4969", 0},
        {{"'1700' 0.3 1"}, 182, "", 0},
        {{"1 \"0.3\""}, 182, "", 0},
        {{"2*'a'"}, 182, "", 0},
        {{"(1,2)"}, 184, "", 0},
        {{"1", "2*(1,2)"}, 184, "", 0},
        {{"********"}, 185, "", 0},           // what an overfull temperature field holds
        {{"2**5"}, 185, "", 0},
        {{"0*5"}, 185, "", 0},
        {{"-1*5"}, 185, "", 0},
        {{}, 21, "", 0},
        {{"1700 0.3"}, 21, "", 0},
        {{"1700,", " "}, 21, "", 0},
    });
}

TEST(FreeFormList, ItemsFilledBeforeAFaultKeepTheirValues)
{
    MemoryRecords source({"3*1.5"});
    ThreeValues v;
    ASSERT_TRUE(scan_list(source, std::initializer_list<Item>{item(v.temp), item(v.xge), item(v.ihcopy)}));
    EXPECT_EQ(v.temp, 1.5f);
    EXPECT_EQ(v.xge, 1.5f);
    EXPECT_EQ(v.ihcopy, ihcopy_before);
}

TEST(FreeFormList, TakesNumberItemsOnly)
{
    MemoryRecords source({"1"});
    char name[4] = {};
    EXPECT_THROW(scan_list(source, std::initializer_list<Item>{text(name, sizeof name)}), std::invalid_argument);
    EXPECT_EQ(source.taken(), 0u);
}

}  // namespace
}  // namespace records
