// The value conversions of free-form lists: integers, single-precision reals by the
// c, k, q, P(q) steps, double-precision reals by nearest rounding, with their faults.
// Every case checks the value's bits, where the conversion stopped and its fault.
#include "records/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace records {
namespace {

constexpr NumberFault none = NumberFault::none;
constexpr NumberFault invalid = NumberFault::invalid_character;
constexpr NumberFault range = NumberFault::out_of_range;

constexpr std::size_t whole = std::string::npos;  // the conversion went to the value's end

template <typename T>
struct Case {
    std::string text;
    T value;
    NumberFault fault = none;
    std::size_t stop = whole;
};

// Checks value (as bits), stop and fault together, so a half-right conversion fails.
template <typename T, typename Convert>
void verify(const std::vector<Case<T>>& cases, Convert convert)
{
    for (const Case<T>& c : cases) {
        SCOPED_TRACE("value \"" + c.text + "\"");
        const Conversion<T> got = convert(c.text);
        EXPECT_EQ(got.fault, c.fault);
        if (c.fault == invalid) {
            EXPECT_EQ(got.stop, c.stop);
        }
        if (c.fault == none) {
            EXPECT_EQ(got.stop, c.text.size());
            if constexpr (std::is_same_v<T, float>)
                EXPECT_EQ(std::bit_cast<std::uint32_t>(got.value), std::bit_cast<std::uint32_t>(c.value)) << got.value;
            else if constexpr (std::is_same_v<T, double>)
                EXPECT_EQ(std::bit_cast<std::uint64_t>(got.value), std::bit_cast<std::uint64_t>(c.value)) << got.value;
            else
                EXPECT_EQ(got.value, c.value);
        }
    }
}

TEST(IntegerValue, SignsAndZerosLeadTheDigits)
{
    verify<std::int32_t>({
        {"1700", 1700},
        {"+5", 5},
        {"-7", -7},
        {"+-7", -7},
        {"0-7", -7},
        {"--7", -7},   // every minus sign makes the value negative, none cancels another
        {"-+0-07", -7},
        {"0", 0},
        {"000", 0},
        {"-0", 0},
        {"+", 0},
        {"-", 0},
        {"1000000000", 1000000000},
    }, integer_value);
}

TEST(IntegerValue, TenDigitsFitUpToTheLimitOfTheirSign)
{
    verify<std::int32_t>({
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"000002147483647", 2147483647},   // leading zeros are no digits of the number
        {"999999999", 999999999},
        {"2147483648", 0, range},
        {"-2147483649", 0, range},
        {"9999999999", 0, range},
        {"10000000000", 0, range},          // eleven digits
        {"-00012345678901", 0, range},
    }, integer_value);
}

TEST(IntegerValue, AnyOtherCharacterIsInvalidWhereItStands)
{
    verify<std::int32_t>({
        {"1.0", 0, invalid, 1},
        {"1E0", 0, invalid, 1},
        {"5-", 0, invalid, 1},         // no sign after a digit
        {"0x1F", 0, invalid, 1},       // no other radix
        {".5", 0, invalid, 0},
        {"-a", 0, invalid, 1},
        {"12;", 0, invalid, 2},
        {"1\x80", 0, invalid, 1},
        {"12345678901x", 0, invalid, 11},  // the form is checked before the range
    }, integer_value);
}

TEST(SingleValue, WrittenFormsOfTheSameNumber)
{
    verify<float>({
        {"1700", 1700.0f},
        {"1.7E3", 1700.0f},
        {"1.7e3", 1700.0f},
        {"1.7D3", 1700.0f},
        {"1.7d+3", 1700.0f},
        {"1.7Q3", 1700.0f},
        {"1.7q03", 1700.0f},
        {"17+2", 1700.0f},             // an exponent without a letter
        {"170000-2", 1700.0f},
        {"1700.", 1700.0f},
        {"+-0001700.000", -1700.0f},
        {".5", 0.5f},
        {"-.5", -0.5f},
        {"5E", 5.0f},
        {"5E+", 5.0f},
        {"5E00", 5.0f},
        {"1E00+2", 100.0f},           // zeros after the letter, then the exponent's sign
        {"1E0000000000000003", 1000.0f},
        {"1.5-3", 0.0015f},
        {"0.3", 0.3f},
        {"0.0003E4", 3.0f},
        {"0.30000000001", 0.3f},       // the eleventh significant digit is dropped
    }, single_value);
}

TEST(SingleValue, NoSignificantDigitIsPositiveZero)
{
    verify<float>({
        {"0", 0.0f},
        {"-0.0", 0.0f},
        {"-", 0.0f},
        {"+", 0.0f},
        {"0E99", 0.0f},
        {"-E-99", 0.0f},
        {"0.000", 0.0f},
    }, single_value);
}

TEST(SingleValue, InfinityAndNotANumber)
{
    const float inf = std::numeric_limits<float>::infinity();
    verify<float>({
        {"INF", inf},
        {"inf", inf},
        {"-Inf", -inf},
        {"+-0iNf", -inf},
        {"nan", std::bit_cast<float>(std::uint32_t{0x7FFFFFFF})},
        {"-NaN", std::bit_cast<float>(std::uint32_t{0xFFFFFFFF})},
    }, single_value);
}

// Where the product c times 10^(k - 14q) times P(q) is rounded twice in double precision,
// a value that is exactly halfway between two single-precision values can land on either
// side of the tie; the steps, not the nearest value, decide.
TEST(SingleValue, HalfwayValuesFollowTheConversionSteps)
{
    verify<float>({
        {"16471675.5", 16471675.0f},   // nearest with ties to even is 16471676
        {"13156011.5", 13156011.0f},   // nearest with ties to even is 13156012
        {"12667956.5", 12667957.0f},   // nearest with ties to even is 12667956
        {"16777217", 16777216.0f},     // exact in double: the tie goes to even
        {"16777217.001", 16777216.0f}, // the dropped eleventh digit leaves an exact tie
        {"16777217.01", 16777218.0f},  // just above the tie
    }, single_value);
}

TEST(SingleValue, RangeLimits)
{
    verify<float>({
        {"3.402823567E38", FLT_MAX},
        {"3.4028235677E38", FLT_MAX},        // the eleventh digit is dropped, not rounded
        {"-3.402823567E38", -FLT_MAX},
        {"1.40129846E-45", std::bit_cast<float>(std::uint32_t{1})},
        {"1.17549435E-38", FLT_MIN},
        {"3.402823568E38", 0, range},
        {"3.5E38", 0, range},
        {"-3.5E38", 0, range},
        {"9.999999999E38", 0, range},         // exponent 39 passes the first test only
        {"1E39", 0, range},
        {"1E40", 0, range},
        {"1.401298459E-45", 0, range},        // not above the lower limit
        {"1E-45", 0, range},
        {"1E-46", 0, range},
        {"1E-47", 0, range},
        {"1E4968", 0, range},
        {"1E4969", 0, range},
        {"1E4969X", 0, range},                // the exponent fails before the letter is met
        {"0E4969", 0, range},
        {"1E-9999", 0, range},
    }, single_value);
}

TEST(SingleValue, InvalidCharacters)
{
    verify<float>({
        {"1.0.0", 0, invalid, 3},
        {"1.7F3", 0, invalid, 3},
        {"1E+-3", 0, invalid, 3},
        {"1E4968X", 0, invalid, 6},
        {"5E3.", 0, invalid, 3},
        {"1-3-", 0, invalid, 3},
        {"12a", 0, invalid, 2},
        {"0x10", 0, invalid, 1},
        {"x", 0, invalid, 0},
        {"1;", 0, invalid, 1},
        {"\x80", 0, invalid, 0},
        {"1\x0C", 0, invalid, 1},        // a form feed is no separator
        {"INFINITY", 0, invalid, 3},
        {"NANO", 0, invalid, 3},
        {"IN", 0, invalid, 0},           // too short to be a special value
        {"-N", 0, invalid, 1},
        {"INX", 0, invalid, 2},
        {"NIN", 0, invalid, 1},
        {"1INF", 0, invalid, 1},
        {"E5X", 0, invalid, 2},
    }, single_value);
}

TEST(DoubleValue, NearestDoubleOfTheKeptDigits)
{
    verify<double>({
        {"1", 1.0},
        {"0.1", 0.1},
        {"1.7D3", 1700.0},
        {"-2.5d-1", -0.25},
        {"0.3", 0.3},
        {"1.5-3", 0.0015},
        {"3.14159265358979323846", 3.14159265358979323846},
        {"9007199254740993", 9007199254740992.0},       // a tie goes to even
        {"9007199254740993.0001", 9007199254740992.0},  // the eighteenth digit on is dropped
        {"9007199254740993.1", 9007199254740994.0},     // the seventeenth digit counts
        {"123456789012345678901", 1.2345678901234567e20},
        {"-0.0", 0.0},
        {"0D999", 0.0},
        {"INF", std::numeric_limits<double>::infinity()},
        {"-nan", std::bit_cast<double>(std::uint64_t{0xFFFFFFFFFFFFFFFF})},
        {"NAN", std::bit_cast<double>(std::uint64_t{0x7FFFFFFFFFFFFFFF})},
    }, double_value);
}

TEST(DoubleValue, RangeLimits)
{
    verify<double>({
        {"1.7976931348623157E308", DBL_MAX},
        {"-1.7976931348623157E308", -DBL_MAX},
        {"1.797693134862315807E308", DBL_MAX},   // rounds down to the largest value
        {"1.7976931348623159E308", 0, range},    // rounds to infinity
        {"1E308", 1e308},
        {"1E309", 0, range},
        {"1E400", 0, range},
        {"2.2250738585072014E-308", DBL_MIN},
        {"4.9406564584124654E-324", std::numeric_limits<double>::denorm_min()},
        {"3E-324", std::numeric_limits<double>::denorm_min()},
        {"2E-324", 0, range},                    // rounds to zero
        {"1E-324", 0, range},
        {"1E-330", 0, range},
        {"1D4969", 0, range},
    }, double_value);
}

TEST(DoubleValue, InvalidCharacters)
{
    verify<double>({
        {"1.0.0", 0, invalid, 3},
        {"1,0", 0, invalid, 1},
        {"INFINITY", 0, invalid, 3},
        {"2.5X", 0, invalid, 3},
    }, double_value);
}

TEST(LongValues, AreTakenByTheSameRules)
{
    const std::string zeros(100000, '0');
    const std::string ones(100000, '1');
    verify<std::int32_t>({
        {zeros + "5", 5},
        {"-" + zeros + "2147483648", std::numeric_limits<std::int32_t>::min()},
        {ones, 0, range},
        {ones + ".", 0, invalid, ones.size()},
    }, integer_value);
    verify<float>({
        {zeros + "3.5", 3.5f},
        {"1.5" + zeros + "E2", 150.0f},
        {"." + ones + "-", 0.1111111111f},
        {ones, 0, range},
        {"0." + zeros + "1", 0, range},
    }, single_value);
    verify<double>({
        {"1." + zeros + "D2", 100.0},
        {"-." + ones + "E1", -1.1111111111111111},
        {ones, 0, range},
    }, double_value);
}

}  // namespace
}  // namespace records
