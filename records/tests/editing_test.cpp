// The editing of single fields: Iw, Fw.d for single- and double-precision values, and Aw
// on output and input. Every table line gives the value, the field and the columns written,
// blanks included.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "records/editing.h"

namespace {

using records::editing::read_text;
using records::editing::write_fixed;
using records::editing::write_integer;
using records::editing::write_text;

// A field pre-filled with a mark, so that a column the editing leaves alone shows.
std::string integer_field(std::int32_t v, std::size_t w) {
    std::string field(w, '?');
    write_integer(v, field.data(), w);
    return field;
}

template <class Real>
std::string fixed_field(Real v, std::size_t w, std::size_t d) {
    std::string field(w, '?');
    write_fixed(v, field.data(), w, d);
    return field;
}

float float_from_bits(std::uint32_t bits) { return std::bit_cast<float>(bits); }
double double_from_bits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

struct IntegerCase {
    std::int32_t value;
    std::size_t w;
    const char* written;
};

TEST(IntegerField, RightJustifiedOrAsterisks) {
    const IntegerCase cases[] = {
        {1700, 4, "1700"},
        {950, 4, " 950"},
        {10000, 4, "****"},
        {0, 2, " 0"},
        {0, 1, "0"},
        {-5, 2, "-5"},
        {-5, 1, "*"},  // the sign needs a column too
        {-999, 4, "-999"},
        {-1000, 4, "****"},
        {std::numeric_limits<std::int32_t>::min(), 11, "-2147483648"},
        {std::numeric_limits<std::int32_t>::min(), 10, "**********"},
        {std::numeric_limits<std::int32_t>::max(), 12, "  2147483647"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(integer_field(c.value, c.w), c.written) << c.value << " in I" << c.w;
    }
}

struct FloatCase {
    float value;
    std::size_t w, d;
    const char* written;
};

TEST(FixedFieldSingle, RoundedRightJustified) {
    const FloatCase cases[] = {
        {1700.0f, 8, 2, " 1700.00"},
        {1700.0f, 8, 3, "1700.000"},
        {0.3f, 8, 4, "  0.3000"},
        {0.3f, 5, 3, "0.300"},
        {-80.8259583f, 9, 3, "  -80.826"},
        {0.5f, 5, 3, "0.500"},
        {-0.5f, 5, 3, "-.500"},  // no room for the 0 beside the sign
        {-0.5f, 6, 3, "-0.500"},
        {0.5f, 4, 3, ".500"},
        {-8.63342571f, 9, 3, "   -8.633"},
        {-89.4593811f, 10, 2, "    -89.46"},
        {-124.268044f, 10, 2, "   -124.27"},
        {900.7f, 8, 2, "  900.70"},
        {900.7f, 8, 3, " 900.700"},  // stored 900.7000122...
        {0.12345f, 8, 4, "  0.1235"},  // stored 0.123450003...
        {0.12345f, 5, 3, "0.123"},
        // 2.675 is stored 2.6749999523162841796875: below the halfway point.
        {2.675f, 5, 2, " 2.67"},
        {-18501.07f, 10, 2, " -18501.07"},
        {7.0f, 3, 0, " 7."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixed_field(c.value, c.w, c.d), c.written) << c.value << " in F" << c.w << "." << c.d;
    }
}

TEST(FixedFieldSingle, HalfwayRoundsAwayFromZero) {
    const FloatCase cases[] = {
        {0.125f, 4, 2, "0.13"},
        {-0.125f, 5, 2, "-0.13"},
        {0.375f, 5, 2, " 0.38"},
        {0.25f, 4, 1, " 0.3"},
        {2.5f, 3, 0, " 3."},
        {-2.5f, 3, 0, "-3."},
        {0.0625f, 5, 3, "0.063"},
        {1.03125f, 6, 4, "1.0313"},
        // Just below a halfway point: the exact binary value decides, not a shorter decimal.
        {float_from_bits(0x3dffffff), 4, 2, "0.12"},  // 0.124999992549...
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixed_field(c.value, c.w, c.d), c.written) << c.value << " in F" << c.w << "." << c.d;
    }
}

TEST(FixedFieldSingle, CarryIntoANewDigit) {
    const FloatCase cases[] = {
        {9.9996f, 6, 3, "10.000"},
        {0.96875f, 4, 1, " 1.0"},
        {-0.96875f, 4, 1, "-1.0"},
        {999.9999f, 8, 3, "1000.000"},
        {99.95f, 6, 1, "  99.9"},  // stored 99.9499969...: no carry
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixed_field(c.value, c.w, c.d), c.written) << c.value << " in F" << c.w << "." << c.d;
    }
}

TEST(FixedFieldSingle, ZeroAndRoundsToZeroHaveNoSign) {
    const FloatCase cases[] = {
        {0.0f, 8, 2, "    0.00"},
        {-0.0f, 8, 2, "    0.00"},
        {0.0f, 4, 3, ".000"},
        {-0.0f, 4, 3, ".000"},
        {0.0f, 5, 3, "0.000"},
        {-0.0004f, 6, 3, " 0.000"},
        {-0.0004f, 4, 3, ".000"},
        {-0.0006f, 6, 3, "-0.001"},
        {0.0004f, 6, 3, " 0.000"},
        {1e-30f, 5, 2, " 0.00"},
        {-1e-45f, 5, 2, " 0.00"},  // the smallest subnormal
        {-0.004f, 4, 2, "0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixed_field(c.value, c.w, c.d), c.written) << c.value << " in F" << c.w << "." << c.d;
    }
}

TEST(FixedFieldSingle, TooWideBecomesAsterisks) {
    const FloatCase cases[] = {
        {9.996f, 4, 2, "****"},  // 10.00 needs five columns
        {1e6f, 8, 2, "********"},
        {-1000.0f, 7, 2, "*******"},
        {1e4f, 8, 3, "********"},
        {100000.0f, 9, 3, "*********"},
        {0.0f, 3, 3, "***"},  // a zero still needs the point and three decimals
        {0.5f, 3, 3, "***"},
        {std::numeric_limits<float>::max(), 10, 2, "**********"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixed_field(c.value, c.w, c.d), c.written) << c.value << " in F" << c.w << "." << c.d;
    }
}

TEST(FixedFieldSingle, NotANumberAndInfinityLeftJustified) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const FloatCase cases[] = {
        {-inf, 9, 3, "-Inf     "},
        {inf, 9, 3, "Inf      "},
        {std::copysign(nan, -1.0f), 10, 2, "-NaN      "},
        {std::copysign(nan, 1.0f), 10, 2, "NaN       "},
        {inf, 3, 1, "Inf"},
        {-inf, 4, 1, "-Inf"},
        {-inf, 3, 1, "***"},
        {nan, 2, 1, "**"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixed_field(c.value, c.w, c.d), c.written) << c.value << " in F" << c.w << "." << c.d;
    }
}

TEST(FixedFieldSingle, NineSignificantDigitsThenZeros) {
    const FloatCase cases[] = {
        // 0.100000001490116119384765625: the tenth digit and after are written as 0.
        {0.1f, 15, 12, " 0.100000001000"},
        // 123456792 exactly: nine digits, the decimals are all 0.
        {123456789.0f, 13, 3, "123456792.000"},
        // 1234567936: the tenth digit 6 rounds the ninth up.
        {1234567890.0f, 13, 2, "1234567940.00"},
        // 0.123436294496059417...: rounded once at the ninth digit (4 below it), not first
        // at the eleventh decimal (which would give ...4950 and then ...295).
        {float_from_bits(0x3dfccc2b), 15, 11, "  0.12343629400"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixed_field(c.value, c.w, c.d), c.written) << c.value << " in F" << c.w << "." << c.d;
    }
}

struct DoubleCase {
    double value;
    std::size_t w, d;
    const char* written;
};

TEST(FixedFieldDouble, RoundedToSixteenSignificantDigits) {
    const DoubleCase cases[] = {
        {0.33333, 4, 2, "0.33"},
        {12.5, 4, 2, "****"},
        {0.75, 4, 2, "0.75"},
        {-1e-6, 4, 2, "0.00"},
        {0.125, 4, 2, "0.13"},
        {1.0 / 3.0, 22, 20, "0.33333333333333330000"},
        {0.1, 22, 20, "0.10000000000000000000"},
        // 0.1234567890123461492...: rounded once at the 16th digit.
        {double_from_bits(0x3fbf9add3746f681), 22, 18, "  0.123456789012346100"},
        {-0.0, 5, 2, " 0.00"},
        {std::numeric_limits<double>::denorm_min(), 6, 3, " 0.000"},
        {-std::numeric_limits<double>::infinity(), 10, 2, "-Inf      "},
        {1e300, 12, 2, "************"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixed_field(c.value, c.w, c.d), c.written) << c.value << " in F" << c.w << "." << c.d;
    }
}

TEST(FixedFieldDouble, WideFieldsShowTheWholeRoundedValue) {
    const DoubleCase cases[] = {
        {1e22, 26, 1, " 10000000000000000000000.0"},
        // 1e23 is stored 99999999999999991611392: digits after the 16th are written as 0.
        {1e23, 26, 1, " 99999999999999990000000.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixed_field(c.value, c.w, c.d), c.written) << c.value << " in F" << c.w << "." << c.d;
    }
}

struct TextOutCase {
    const char* item;
    std::size_t n, w;
    const char* written;
};

TEST(TextField, WrittenPaddedLeftOrCut) {
    const TextOutCase cases[] = {
        {"CO      ", 8, 7, "CO     "},  // an 8-byte cell through A7
        {"ABCDEF", 6, 6, "ABCDEF"},
        {"AB", 2, 5, "   AB"},
        {"ABCDEF", 6, 3, "ABC"},
        {"\xFE\xAD", 2, 2, "\xFE\xAD"},
        {"", 0, 2, "  "},
    };
    for (const auto& c : cases) {
        std::string field(c.w, '?');
        write_text(c.item, c.n, field.data(), c.w);
        EXPECT_EQ(field, c.written) << c.item << " in A" << c.w;
    }
}

struct TextInCase {
    std::string record;
    std::size_t start, w, n;
    std::string item;
};

TEST(TextField, ReadBlankPaddedOrLastColumns) {
    const std::string sixty_eight(68, 'T');
    const TextInCase cases[] = {
        {sixty_eight, 0, 70, 70, sixty_eight + "  "},
        {"CH3CH2OH", 0, 7, 8, "CH3CH2O "},  // A7 into an 8-byte cell
        {"C", 0, 2, 2, "C "},
        {"ABCDE", 0, 5, 2, "DE"},  // a wider field gives its last columns
        {"ABC", 0, 5, 2, "  "},    // ...which lie beyond the record's end
        {"ABCD", 0, 5, 2, "D "},
        {"ABCDEF", 2, 2, 4, "CD  "},
        {"ABCDEF", 4, 2, 2, "EF"},  // a field that ends in the record's last column
        {"ABCDEF", 5, 2, 2, "F "},  // ...and one that reaches past it
        {"AB", 5, 1, 1, " "},
        {"", 0, 3, 3, "   "},
        {"\x1A\xF8", 0, 2, 2, "\x1A\xF8"},
    };
    for (const auto& c : cases) {
        std::string item(c.n, '?');
        read_text(c.record, c.start, c.w, item.data(), c.n);
        EXPECT_EQ(item, c.item) << '"' << c.record << "\" from column " << c.start + 1 << " through A" << c.w;
    }
}

}  // namespace
