// The walk of a record layout: which records a write hands over and what a read takes,
// for the layouts of the programs and the walk's edge rules (the stop at the first field
// without an item, trailing skips, restarts at the final parenthesis), through a sink and a
// source held in memory; and the notation itself, accepted and refused.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "records/layout.h"

namespace {

using records::Item;
using records::Items;
using records::Layout;
using Records = std::vector<std::string>;

class RecordsInMemory : public records::RecordSink {
public:
    void end_record(std::string_view chars) override { records.emplace_back(chars); }
    Records records;
};

Records written(const Layout& layout, std::initializer_list<Item> items) {
    RecordsInMemory sink;
    records::write_through(layout, Items(items.begin(), items.size()), sink);
    return sink.records;
}

// An 8-byte name cell of the kind that vortan keeps: the name, then blanks.
struct Cell {
    explicit Cell(std::string_view name) { name.copy(bytes, 8); }
    char bytes[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    Item item() { return records::text(bytes, 8); }
};

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// ---- Writing ---------------------------------------------------------------------------------

TEST(LayoutWrite, RecordEndsGiveOneRecordMoreThanTheyAre) {
    const Layout result("(F8.2 / F8.4 / I2)");
    const float temp = 1700.0f, xge = 0.3f;
    const std::int32_t request = 0;
    EXPECT_EQ(written(result, {records::item(temp), records::item(xge), records::item(request)}),
              (Records{" 1700.00", "  0.3000", " 0"}));

    // Literals and record ends only: written whole, with an empty record first and last.
    const Layout banner("(/ / \"==\" / \"TITLE\" / \"==\" /)");
    EXPECT_EQ(written(banner, {}), (Records{"", "", "==", "TITLE", "==", ""}));
}

TEST(LayoutWrite, ItemsEndingInsideAGroupStopBeforeTheFieldWithoutAnItem) {
    // A reaction with one left term and two right terms: the walk stops at the sign of the
    // group's third pass; the skip before it adds nothing, so the record ends with the name.
    const Layout reaction("(\"=> \" A7 2X A1 1X F4.2 2X A7 2X A1 6(1X A1 1X F4.2 2X A7))");
    Cell co2("CO2"), ch4("CH4"), h2o("H2O"), co("CO");
    const double left = 0.33333, first = 0.66667, second = 1.33333;
    EXPECT_EQ(written(reaction, {co2.item(), records::text("+"), records::item(left), ch4.item(), records::text("="),
                                 records::text("+"), records::item(first), h2o.item(), records::text("+"),
                                 records::item(second), co.item()}),
              (Records{"=> CO2      + 0.33  CH4      = + 0.67  H2O     + 1.33  CO     "}));
    // No right term: the record ends with the equals sign.
    const Layout no_left("(\"=> \" A7 2X A1 6(1X A1 1X F4.2 2X A7))");
    Cell h2("H2");
    EXPECT_EQ(written(no_left, {h2.item(), records::text("=")}), (Records{"=> H2       ="}));
}

TEST(LayoutWrite, ItemsLeftAtTheFinalParenthesisRestartAtTheLayoutsStart) {
    const Layout header("(/ \"=>  \" 11X A2 5X A2 4X A2 4X A2 4X A2)");
    const char symbols[] = "C H O N S P ";
    const auto with = [&](std::size_t count) {
        RecordsInMemory sink;
        const Item item = records::texts(const_cast<char*>(symbols), 2, count);
        records::write_through(header, Items(&item, 1), sink);
        return sink.records;
    };
    const std::string five = "=>  " + blanks(11) + "C " + blanks(5) + "H " + blanks(4) + "O " + blanks(4) + "N " +
                             blanks(4) + "S ";
    ASSERT_EQ(five.size(), 42u);
    EXPECT_EQ(with(6), (Records{"", five, "", "=>  " + blanks(11) + "P "}));
    EXPECT_EQ(with(5), (Records{"", five}));
    EXPECT_EQ(with(3), (Records{"", "=>  " + blanks(11) + "C " + blanks(5) + "H " + blanks(4) + "O "}));
    EXPECT_EQ(with(0), (Records{"", "=>  "}));  // the skip before the first field adds nothing
}

TEST(LayoutWrite, ItemsLeftAtTheFinalParenthesisRestartAtTheLastTopLevelGroup) {
    const Layout species("(\"=> \" A7 2X 7(2X F4.1))");
    Cell name("CH4");
    const double values[8] = {1, 4, 0, 0, 0, 2, 3, 5};
    const auto with = [&](std::size_t count) {
        const Item items[] = {name.item(), records::run(const_cast<double*>(values), count)};
        RecordsInMemory sink;
        records::write_through(species, items, sink);
        return sink.records;
    };
    EXPECT_EQ(with(3), (Records{"=> CH4         1.0   4.0   0.0"}));
    EXPECT_EQ(with(0), (Records{"=> CH4    "}));
    // The eighth value is the first pass of the group in a new record.
    EXPECT_EQ(with(8), (Records{"=> CH4         1.0   4.0   0.0   0.0   0.0   2.0   3.0", "   5.0"}));

    // The restart takes the top-level group entered last, not the first one, nor a nested one,
    // with its full count; the literal before the field that has no item is still written.
    const Layout two_groups("(2(I1) \"|\" 2(I2) \"|\")");
    const Layout nested("(\"<\" 2(I1 2(\"-\" I1)) \">\")");
    const std::int32_t numbers[] = {1, 2, 3, 4, 5, 6, 7, 8};
    const auto numbers_through = [&](const Layout& layout, std::size_t count) {
        const Item item = records::run(const_cast<std::int32_t*>(numbers), count);
        RecordsInMemory sink;
        records::write_through(layout, Items(&item, 1), sink);
        return sink.records;
    };
    EXPECT_EQ(numbers_through(two_groups, 8), (Records{"12| 3 4|", " 5 6|", " 7 8|"}));
    EXPECT_EQ(numbers_through(nested, 8), (Records{"<1-2-34-5-6>", "7-8-"}));
}

TEST(LayoutWrite, SkipsAddBlanksOnlyBeforeSomethingWritten) {
    const std::int32_t one = 1, two = 2;
    const struct {
        const char* notation;
        std::vector<Item> items;
        Records records;
    } cases[] = {
        {"(\"AB\" 3X)", {}, {"AB"}},
        {"(\"AB\" 3X \"C\")", {}, {"AB   C"}},
        {"(I2 3X / I2)", {records::item(one), records::item(two)}, {" 1", " 2"}},
        {"(\"AB\" I2 3X I2)", {records::item(one)}, {"AB 1"}},
        {"(6X \"X\" 2X)", {}, {"      X"}},
        {"(6X / 2X \"Y\")", {}, {"", "  Y"}},
    };
    for (const auto& c : cases) {
        RecordsInMemory sink;
        records::write_through(Layout(c.notation), c.items, sink);
        EXPECT_EQ(sink.records, c.records) << c.notation;
    }
}

TEST(LayoutWrite, AWriteWithNoItemsStopsAtTheFirstField) {
    const struct {
        const char* notation;
        Records records;
    } cases[] = {
        {"(I4 \" K\")", {""}},  // the record is handed over also when empty
        {"(\"A\" I2 \"B\")", {"A"}},
        {"(\"A\" / / I2)", {"A", "", ""}},
        {"(\"A\" / /)", {"A", "", ""}},
        {"(2(\"x\" I1) \"y\")", {"x"}},
        {"(\"**\" 3(/) \"+\")", {"**", "", "", "+"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(written(Layout(c.notation), {}), c.records) << c.notation;
    }
}

TEST(LayoutWrite, ItemsEndingAtTheLastFieldGoOnToTheFinalParenthesis) {
    const std::int32_t six = 6, three = 3;
    EXPECT_EQ(written(Layout("(I2 / I2)"), {records::item(six), records::item(three)}), (Records{" 6", " 3"}));
    EXPECT_EQ(written(Layout("(/ \"=>\" 1X I5 \" ESPECIES \" I5 \" ELEMENTOS \" / 5X \"\\xAD\\xAD NO\" /)"),
                      {records::item(six), records::item(three)}),
              (Records{"", "=>     6 ESPECIES     3 ELEMENTOS ", "     \xAD\xAD NO", ""}));
}

TEST(LayoutWrite, TextFieldsTakeAnyItemAsItsBytes) {
    const std::int32_t number = 0x44434241;  // "ABCD" in storage order
    const char letters[] = "abcdef";
    const Item items[] = {records::item(number), records::texts(const_cast<char*>(letters), 2, 3),
                          records::text("xyz")};
    RecordsInMemory sink;
    records::write_through(Layout("(A \":\" 3A3 A1 A)"), items, sink);
    // A takes each item's own length; the last A gets no item and stops the walk.
    EXPECT_EQ(sink.records, (Records{"ABCD: ab cd efx"}));
}

TEST(LayoutWrite, EmptyRunsAreSkippedInTheItemList) {
    const std::int32_t nothing[1] = {9};
    const std::int32_t one = 1, two = 2;
    const Item items[] = {records::run(const_cast<std::int32_t*>(nothing), 0), records::item(one),
                          records::run(const_cast<std::int32_t*>(nothing), 0), records::item(two),
                          records::run(const_cast<std::int32_t*>(nothing), 0)};
    RecordsInMemory sink;
    records::write_through(Layout("(2I3)"), items, sink);
    EXPECT_EQ(sink.records, (Records{"  1  2"}));
}

TEST(LayoutWrite, RecordsOfManyOneByteCellsAreWrittenWhole) {
    // Longer than any other record written here, so that the record's storage must grow.
    constexpr std::size_t cells = 70000;
    std::string bytes(cells, ' ');
    for (std::size_t k = 0; k < cells; ++k) bytes[k] = static_cast<char>('a' + k % 26);
    std::vector<Item> separate;
    for (const char& cell : bytes) separate.push_back(records::text(&cell, 1));
    const Item one_run = records::texts(bytes.data(), 1, cells);
    const Layout layout("(3X " + std::to_string(cells) + "A1)");
    for (const Items items : {Items(separate), Items(&one_run, 1)}) {
        RecordsInMemory sink;
        records::write_through(layout, items, sink);
        EXPECT_EQ(sink.records, (Records{"   " + bytes})) << items.size() << " items";
    }
}

TEST(LayoutWrite, ATableOfTheBlockFrameWithItsBytes) {
    const Layout energies(
        "(/ 6X \"  FUNCIONES\" / 6X \"  TEMPERATURA (K) = \" F8.3 / / \"       \\xFE\\xFE\" / "
        "\"       \\xFE\\xFE LIQ. \\xFE \" F5.3 \"  \\xFE\" F9.3 \" \\xFE\" F9.3 \" \\xFE\" F10.2 \" \\xFE\" /)");
    const float temp = 1700.0f, xge = 0.3f, greac = -80.8259583f, gmez = -8.63342571f, gsol = -89.4593811f;
    const Records records = written(energies, {records::item(temp), records::item(xge), records::item(greac),
                                               records::item(gmez), records::item(gsol)});
    EXPECT_EQ(records, (Records{"", blanks(6) + "  FUNCIONES", blanks(6) + "  TEMPERATURA (K) = 1700.000", "",
                                "       \xFE\xFE",
                                "       \xFE\xFE LIQ. \xFE 0.300  \xFE  -80.826 \xFE   -8.633 \xFE    -89.46 \xFE",
                                ""}));
    EXPECT_EQ(records[5].size(), 59u);
}

// ---- Records of a fixed length -----------------------------------------------------------------

// A sink of records of length L that notes every call, and stops the write at an overflow
// as the real one does (here by throwing, so that the test goes on).
class FixedLengthLog : public records::RecordSink {
public:
    explicit FixedLengthLog(std::size_t length) : length_(length) {}
    std::size_t record_length() const override { return length_; }
    void begin_record() override { calls.push_back("begin"); }
    void end_record(std::string_view chars) override { calls.push_back("end [" + std::string(chars) + "]"); }
    [[noreturn]] void overflow(std::string_view chars, bool wider) override {
        calls.push_back(std::string(wider ? "133" : "132") + " [" + std::string(chars) + "]");
        throw Overflowed{};
    }
    struct Overflowed {};
    Records calls;

private:
    std::size_t length_;
};

TEST(LayoutFixedLength, RecordsBeginAndEndAndOverflowsStopTheWrite) {
    const std::int32_t values[] = {1, 2, 345};
    const struct {
        const char* notation;
        std::size_t length;
        std::size_t items;
        Records calls;
    } cases[] = {
        {"(I2 / I2)", 4, 2, {"begin", "end [ 1]", "begin", "end [ 2]"}},
        {"(I2 / I2)", 4, 1, {"begin", "end [ 1]", "begin", "end []"}},
        {"(I2)", 4, 2, {"begin", "end [ 1]", "begin", "end [ 2]"}},  // restart: a new record
        {"(I2 I2)", 4, 2, {"begin", "end [ 1 2]"}},                  // exactly L: no overflow
        {"(I5)", 4, 1, {"begin", "133 []"}},
        {"(\"A\" I5)", 4, 1, {"begin", "133 [A]"}},  // wider than the record wins
        {"(I2 I3)", 4, 2, {"begin", "132 [ 1]"}},    // a field is not split
        {"(\"ABCDEF\")", 4, 0, {"begin", "132 [ABCD]"}},  // a literal is placed up to the end
        {"(I2 1X \"ABC\")", 4, 1, {"begin", "132 [ 1 A]"}},
        {"(I2 5X)", 4, 1, {"begin", "end [ 1]"}},  // a trailing skip adds nothing
        {"(I2 2X)", 4, 1, {"begin", "end [ 1]"}},
        {"(I2 5X / I2)", 4, 2, {"begin", "end [ 1]", "begin", "end [ 2]"}},
        {"(I2 5X I2)", 4, 1, {"begin", "end [ 1]"}},  // the walk stops at the field
        {"(I2 5X \"A\")", 4, 1, {"begin", "132 [ 1  ]"}},  // blanks up to the end first
        {"(I2 3X 2X I2)", 4, 2, {"begin", "132 [ 1  ]"}},
        {"(I2 3X I5)", 4, 2, {"begin", "132 [ 1  ]"}},
        {"(A)", 3, 1, {"begin", "133 []"}},  // A takes the item's 4 bytes
    };
    for (const auto& c : cases) {
        FixedLengthLog sink(c.length);
        const Item item = records::run(const_cast<std::int32_t*>(values), c.items);
        try {
            records::write_through(Layout(c.notation), Items(&item, 1), sink);
        } catch (const FixedLengthLog::Overflowed&) {
        }
        EXPECT_EQ(sink.calls, c.calls) << c.notation << " with " << c.items << " items";
    }
}

TEST(LayoutFixedLength, RunsOfTextFieldsStopWhereTheRecordEnds) {
    const struct {
        const char* notation;
        std::size_t length;
        std::string cells;  // one item of one byte each
        Records calls;
    } cases[] = {
        {"(5A1)", 4, "abcde", {"begin", "132 [abcd]"}},
        {"(4A1)", 4, "abcde", {"begin", "end [abcd]", "begin", "end [e]"}},
        {"(2X 3A1)", 4, "abc", {"begin", "132 [  ab]"}},
        {"(1X 2A1 1X 2A1)", 4, "abcd", {"begin", "132 [ ab]"}},
        {"(1X 2A1 1X 2A1)", 4, "ab", {"begin", "end [ ab]"}},
        {"(A5)", 4, "a", {"begin", "133 []"}},
        {"(2X 2A2)", 6, "abc", {"begin", "end [   a b]", "begin", "end [   c]"}},
        {"(2X 2A1)", 4, "", {"begin", "end []"}},
    };
    for (const auto& c : cases) {
        FixedLengthLog sink(c.length);
        std::vector<Item> items;
        for (const char& cell : c.cells) items.push_back(records::text(&cell, 1));
        try {
            records::write_through(Layout(c.notation), items, sink);
        } catch (const FixedLengthLog::Overflowed&) {
        }
        EXPECT_EQ(sink.calls, c.calls) << c.notation << " with \"" << c.cells << '"';
    }
}

TEST(LayoutFixedLengthDeathTest, ASinkThatCannotReportAnOverflowEndsTheProcess) {
    class FixedWithoutReport final : public records::RecordSink {
    public:
        std::size_t record_length() const override { return 2; }
        void end_record(std::string_view) override {}
    } sink;
    const std::int32_t number = 1234;
    const Item item = records::item(number);
    EXPECT_DEATH(records::write_through(Layout("(I4)"), Items(&item, 1), sink), "record overflowed");
}

// ---- Reading ---------------------------------------------------------------------------------

// Records held in memory, handed out one by one; counts what a read took.
class RecordsToRead : public records::RecordInput {
public:
    explicit RecordsToRead(Records records) : records_(std::move(records)) {}
    std::string_view next_record() override {
        if (taken == records_.size()) throw std::out_of_range("no record left");
        return records_[taken++];
    }
    std::size_t taken = 0;

private:
    Records records_;
};

TEST(LayoutRead, FieldsTakeTheirColumnsAndRecordEndsTheNextRecord) {
    const std::string line_of_200 = std::string(100, 'a') + std::string(100, 'b');
    const struct {
        const char* notation;
        Records records;
        std::size_t item_length, items;
        std::string read;  // the items one after the other
        std::size_t taken;
    } cases[] = {
        {"(A6)", {"1700 K", "next"}, 6, 1, "1700 K", 1},
        {"(A70)", {std::string(68, 'T')}, 70, 1, std::string(68, 'T') + "  ", 1},
        {"(1A2)", {"C"}, 2, 1, "C ", 1},
        {"(A7)", {"CH3CH2OH"}, 8, 1, "CH3CH2O ", 1},  // an 8-byte cell
        {"(128A1)", {line_of_200}, 1, 128, line_of_200.substr(0, 128), 1},
        {"(128A1)", {"short"}, 1, 128, "short" + std::string(123, ' '), 1},
        {"(A2 / A2)", {"ab", "cd", "ef"}, 2, 2, "abcd", 2},
        {"(\"=> \" 2X A2)", {"12345678"}, 2, 1, "67", 1},  // literals and skips move on
        {"(A1)", {"x", "y", "z"}, 1, 3, "xyz", 3},            // a restart takes the next record
        {"(A1 / A1)", {"x", "y"}, 1, 0, "", 1},               // no items: one record taken
        {"(A1 /)", {"x", "y", "z"}, 1, 1, "x", 2},            // the record end still takes one
    };
    for (const auto& c : cases) {
        RecordsToRead source(c.records);
        std::string items(c.item_length * c.items, '?');
        const Item item = records::texts(items.data(), c.item_length, c.items);
        records::read_through(Layout(c.notation), Items(&item, 1), source);
        EXPECT_EQ(items, c.read) << c.notation;
        EXPECT_EQ(source.taken, c.taken) << c.notation;
    }
}

TEST(LayoutRead, EveryReadStartsAtTheNextRecord) {
    RecordsToRead source({"ABCDEFGH", "IJ"});
    char first[2], second[2];
    const Layout layout("(A2)");
    const Item one = records::text(first, 2), two = records::text(second, 2);
    records::read_through(layout, Items(&one, 1), source);
    records::read_through(layout, Items(&two, 1), source);
    EXPECT_EQ(std::string(first, 2), "AB");
    EXPECT_EQ(std::string(second, 2), "IJ");
}

TEST(LayoutRead, NumberFieldsAreRefused) {
    RecordsToRead source({"12"});
    std::int32_t number = 0;
    const Item item = records::item(number);
    EXPECT_THROW(records::read_through(Layout("(I2)"), Items(&item, 1), source), std::logic_error);
}

// ---- Misuse of a layout ------------------------------------------------------------------------

TEST(LayoutMisuse, ItemsThatNoFieldCanTakeAreRefused) {
    const std::int32_t number = 1;
    const float real = 1;
    const struct {
        const char* notation;
        Item item;
    } cases[] = {
        {"(\"no field\")", records::item(number)},  // it would write records without end
        {"(I2 2(\"x\"))", records::item(real)},     // the restart group has no field either
        {"(F4.1)", records::item(number)},
        {"(I4)", records::item(real)},
        {"(F4.1)", records::text("ab")},
    };
    for (const auto& c : cases) {
        RecordsInMemory sink;
        const Item items[] = {c.item, c.item};
        EXPECT_THROW(records::write_through(Layout(c.notation), items, sink), std::logic_error) << c.notation;
    }
}

// ---- The notation ------------------------------------------------------------------------------

TEST(LayoutNotation, OuterParenthesesBlanksAndBytesInLiterals) {
    const std::int32_t number = 1700;
    const struct {
        const char* notation;
        Records records;
    } cases[] = {
        {"I4 \" K\"", {"1700 K"}},
        {"( I4 \" K\" )", {"1700 K"}},
        {"(I4\" K\")", {"1700 K"}},
        {"(I4/\"x\")", {"1700", "x"}},
        {"(\"\\xFE\\xf8\\xAD\" I4)", {"\xFE\xF8\xAD" "1700"}},
        {"(\"a(b)c\" 1I4)", {"a(b)c1700"}},  // parentheses inside a literal are text
        {"(\"\" I4 \"  \")", {"1700  "}},    // the blanks of a literal are written
        {"(\"\xFE\" I4)", {"\xFE" "1700"}},  // a byte given as itself
    };
    for (const auto& c : cases) {
        EXPECT_EQ(written(Layout(c.notation), {records::item(number)}), c.records) << c.notation;
    }
}

TEST(LayoutNotation, FaultsAreRefusedWithTheirPlace) {
    const char* const faults[] = {
        "(I4",       "(I4))",     "(2(I4)",    "(I0)",      "(I)",        "(F4)",     "(F4.)",
        "(F.2)",     "(X)",       "(0X)",      "((I2))",    "(\"open)",  "(\"\\x4\")", "(\"\\n\")",
        "(E60)",     "(I4 ,I4)",  "(3)",       "(i4)",      "(99999999999I2)",
    };
    for (const char* notation : faults) {
        EXPECT_THROW(Layout{notation}, std::invalid_argument) << notation;
    }
    try {
        Layout("(I4 Q2)");
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& fault) {
        EXPECT_STREQ(fault.what(), "record layout \"(I4 Q2)\": an unknown element at character 5");
    }
}

TEST(LayoutNotation, GroupsNestTwentyNineDeep) {
    const auto nested = [](int depth) {
        return std::string("(") + [&] {
            std::string s;
            for (int i = 0; i < depth; ++i) s += "1(";
            s += "I1";
            for (int i = 0; i < depth; ++i) s += ")";
            return s;
        }() + ")";
    };
    const std::int32_t number = 7;
    EXPECT_EQ(written(Layout(nested(29)), {records::item(number)}), (Records{"7"}));
    EXPECT_THROW(Layout(nested(30)), std::invalid_argument);
}

}  // namespace
