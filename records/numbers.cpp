// Conversion of the values of a free-form number list: integers by their signs-and-zeros
// lead and digits, reals through the reading states lead, whole digits, fraction, after a
// letter, exponent digits and special values (INF, NAN).
//
// A real is first read into its kept significant digits and decimal exponent
// (`Decimal`); the single- and double-precision conversions then take it from there.
#include "records/numbers.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace records {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }
bool is_lead_character(char c) { return is_sign(c) || c == '0'; }
bool is_exponent_letter(char c)
{
    switch (c) {
    case 'E': case 'e': case 'D': case 'd': case 'Q': case 'q': return true;
    default: return false;
    }
}
bool is_special_letter(char c) { return c == 'I' || c == 'i' || c == 'N' || c == 'n'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// ---- Integers ------------------------------------------------------------------------------

// The ten-digit limits of a 32-bit integer, compared digit by digit.
constexpr std::string_view largest_positive_digits = "2147483647";
constexpr std::string_view largest_negative_digits = "2147483648";

}  // namespace

Conversion<std::int32_t> integer_value(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    for (; i < text.size() && is_lead_character(text[i]); ++i)
        negative = negative || text[i] == '-';
    const std::size_t first = i;
    while (i < text.size() && is_digit(text[i]))
        ++i;
    if (i < text.size())
        return {0, i, NumberFault::invalid_character};

    const std::string_view digits = text.substr(first);
    const std::string_view limit = negative ? largest_negative_digits : largest_positive_digits;
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))
        return {0, text.size(), NumberFault::out_of_range};

    std::int64_t magnitude = 0;
    for (char digit : digits)
        magnitude = magnitude * 10 + (digit - '0');
    return {static_cast<std::int32_t>(negative ? -magnitude : magnitude), text.size(), NumberFault::none};
}

namespace {

// ---- Reals: the reading states -----------------------------------------------------------

// An exponent read beyond this is out of range for every kind of real.
constexpr std::int64_t largest_exponent = 4968;
constexpr int most_digits_kept = 17;

enum class RealKind : std::uint8_t { zero, finite, infinity, not_a_number };

// A real as read: 0.d1...dn times 10 to the power `exponent`, without trailing zeros.
struct Decimal {
    RealKind kind = RealKind::zero;
    bool negative = false;
    std::array<char, most_digits_kept> digits{};
    int count = 0;
    std::int64_t exponent = 0;
    std::size_t stop = 0;
    NumberFault fault = NumberFault::none;
};

class DecimalReader {
public:
    DecimalReader(std::string_view text, int kept) : text_(text), kept_(kept) {}

    Decimal read()
    {
        State state = State::lead;
        while (state != State::finished && state != State::failed)
            state = step(state);
        if (state == State::failed)
            return decimal_;
        while (decimal_.count > 0 && decimal_.digits[decimal_.count - 1] == '0')
            --decimal_.count;
        if (decimal_.kind == RealKind::zero && decimal_.count > 0)
            decimal_.kind = RealKind::finite;
        decimal_.exponent = point_ + (exponent_negative_ ? -exponent_ : exponent_);
        decimal_.stop = text_.size();
        return decimal_;
    }

private:
    enum class State : std::uint8_t { lead, whole, fraction, after_letter, exponent, special, finished, failed };

    State step(State state)
    {
        switch (state) {
        case State::lead: return lead();
        case State::whole: return whole();
        case State::fraction: return fraction();
        case State::after_letter: return after_letter();
        case State::exponent: return exponent_digits();
        case State::special: return special();
        default: return state;
        }
    }

    bool at_end() const { return i_ == text_.size(); }
    char current() const { return text_[i_]; }

    State fail(NumberFault fault)
    {
        decimal_.fault = fault;
        decimal_.stop = i_;
        return State::failed;
    }

    // A sign that starts the exponent without a letter (15+1), or after one (1E-3).
    State exponent_sign()
    {
        exponent_negative_ = current() == '-';
        ++i_;
        return State::exponent;
    }

    void significant(char digit)
    {
        seen_significant_ = true;
        if (decimal_.count < kept_)
            decimal_.digits[decimal_.count++] = digit;
    }

    State lead()
    {
        for (; !at_end() && is_lead_character(current()); ++i_)
            decimal_.negative = decimal_.negative || current() == '-';
        if (at_end())
            return State::finished;
        const char c = current();
        if (c == '.') {
            ++i_;
            return State::fraction;
        }
        if (is_digit(c))
            return State::whole;
        if (is_exponent_letter(c)) {
            ++i_;
            return State::after_letter;
        }
        if (is_special_letter(c))
            return State::special;
        return fail(NumberFault::invalid_character);
    }

    // Every whole digit counts for the size of the number, kept or dropped.
    State whole()
    {
        for (; !at_end() && is_digit(current()); ++i_) {
            significant(current());
            ++point_;
        }
        if (at_end())
            return State::finished;
        const char c = current();
        if (c == '.') {
            ++i_;
            return State::fraction;
        }
        if (is_exponent_letter(c)) {
            ++i_;
            return State::after_letter;
        }
        if (is_sign(c))
            return exponent_sign();
        return fail(NumberFault::invalid_character);
    }

    // Zeros before the value's first significant digit only move the point.
    State fraction()
    {
        for (; !at_end() && is_digit(current()); ++i_) {
            if (current() == '0' && !seen_significant_)
                --point_;
            else
                significant(current());
        }
        if (at_end())
            return State::finished;
        const char c = current();
        if (is_exponent_letter(c)) {
            ++i_;
            return State::after_letter;
        }
        if (is_sign(c))
            return exponent_sign();
        return fail(NumberFault::invalid_character);
    }

    State after_letter()
    {
        while (!at_end() && current() == '0')
            ++i_;
        if (at_end())
            return State::finished;
        const char c = current();
        if (is_sign(c))
            return exponent_sign();
        if (is_digit(c))
            return State::exponent;
        return fail(NumberFault::invalid_character);
    }

    State exponent_digits()
    {
        for (; !at_end() && is_digit(current()); ++i_) {
            exponent_ = exponent_ * 10 + (current() - '0');
            if (exponent_ > largest_exponent)
                return fail(NumberFault::out_of_range);
        }
        if (at_end())
            return State::finished;
        return fail(NumberFault::invalid_character);
    }

    // INF or NAN in any case, from the letter to the end of the value.
    State special()
    {
        const std::string_view word = upper(current()) == 'I' ? "INF" : "NAN";
        if (text_.size() - i_ < word.size())
            return fail(NumberFault::invalid_character);
        for (char expected : word) {
            if (upper(current()) != expected)
                return fail(NumberFault::invalid_character);
            ++i_;
        }
        if (!at_end())
            return fail(NumberFault::invalid_character);
        decimal_.kind = word == "INF" ? RealKind::infinity : RealKind::not_a_number;
        return State::finished;
    }

    std::string_view text_;
    int kept_;
    std::size_t i_ = 0;
    Decimal decimal_;
    bool seen_significant_ = false;
    std::int64_t point_ = 0;  // the place of the point, relative to the first significant digit
    std::int64_t exponent_ = 0;
    bool exponent_negative_ = false;
};

// ---- Single precision --------------------------------------------------------------------

constexpr int single_digits_kept = 10;
constexpr std::int64_t single_lowest_exponent = -45;
constexpr std::int64_t single_highest_exponent = 39;
// Halfway between the largest single-precision value and 2 to the power 128.
constexpr double single_upper_limit = 3.4028235677973366e+38;
// The lower limit of the single-precision range: a value not above it is out of range
// (it lies just below 2 to the power -149, the smallest positive single-precision value).
constexpr double single_lower_limit = 1.4012984591045735e-45;

// 10 to the power 0 to 13, each exact in double precision.
constexpr std::array<double, 14> exact_powers_of_ten = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13,
};
// P(q): the double nearest to 10 to the power 14q - 56, for q = 0 to 6.
constexpr std::array<double, 7> scale_by_fourteens = {1e-56, 1e-42, 1e-28, 1e-14, 1e0, 1e14, 1e28};

std::uint64_t whole_number(const Decimal& decimal)
{
    std::uint64_t c = 0;
    for (int j = 0; j < decimal.count; ++j)
        c = c * 10 + static_cast<std::uint64_t>(decimal.digits[j] - '0');
    return c;
}

template <typename Float, typename Bits>
Float quiet_all_ones(bool negative)
{
    constexpr Bits all_but_sign = std::numeric_limits<Bits>::max() >> 1;
    const Bits sign = negative ? static_cast<Bits>(all_but_sign + 1) : Bits{0};
    return std::bit_cast<Float>(static_cast<Bits>(all_but_sign | sign));
}

template <typename Float>
Float infinity(bool negative)
{
    const Float inf = std::numeric_limits<Float>::infinity();
    return negative ? -inf : inf;
}

// The outcome of a value that needs no conversion of digits: a fault met while reading it,
// a zero, an infinity or a NaN. Nothing for a finite value with significant digits.
template <typename Float, typename Bits>
std::optional<Conversion<Float>> without_digits(const Decimal& decimal, std::string_view text)
{
    if (decimal.fault != NumberFault::none)
        return Conversion<Float>{Float{0}, decimal.stop, decimal.fault};
    switch (decimal.kind) {
    case RealKind::zero: return Conversion<Float>{Float{0}, text.size(), NumberFault::none};
    case RealKind::infinity: return Conversion<Float>{infinity<Float>(decimal.negative), text.size(), NumberFault::none};
    case RealKind::not_a_number:
        return Conversion<Float>{quiet_all_ones<Float, Bits>(decimal.negative), text.size(), NumberFault::none};
    case RealKind::finite: break;
    }
    return std::nullopt;
}

// ---- Double precision --------------------------------------------------------------------

constexpr int double_digits_kept = 17;
constexpr std::int64_t double_lowest_exponent = -323;
constexpr std::int64_t double_highest_exponent = 309;

}  // namespace

Conversion<float> single_value(std::string_view text)
{
    const Decimal decimal = DecimalReader(text, single_digits_kept).read();
    if (auto done = without_digits<float, std::uint32_t>(decimal, text))
        return *done;

    const Conversion<float> out_of_range{0.0f, text.size(), NumberFault::out_of_range};
    const std::int64_t e = decimal.exponent;
    if (e < single_lowest_exponent || e > single_highest_exponent)
        return out_of_range;
    const std::uint64_t c = whole_number(decimal);
    const std::int64_t k = e - decimal.count + 56;
    const std::int64_t q = k / 14;
    double v = static_cast<double>(c) * exact_powers_of_ten[static_cast<std::size_t>(k - 14 * q)];
    v = v * scale_by_fourteens[static_cast<std::size_t>(q)];
    if (v > single_upper_limit || v <= single_lower_limit)
        return out_of_range;
    return {static_cast<float>(decimal.negative ? -v : v), text.size(), NumberFault::none};
}

Conversion<double> double_value(std::string_view text)
{
    const Decimal decimal = DecimalReader(text, double_digits_kept).read();
    if (auto done = without_digits<double, std::uint64_t>(decimal, text))
        return *done;

    const Conversion<double> out_of_range{0.0, text.size(), NumberFault::out_of_range};
    const std::int64_t e = decimal.exponent;
    if (e < double_lowest_exponent || e > double_highest_exponent)
        return out_of_range;

    // The kept digits as a whole number and its power of ten: d1...dn e(e - n).
    std::string scientific(decimal.digits.data(), static_cast<std::size_t>(decimal.count));
    scientific += 'e';
    scientific += std::to_string(e - decimal.count);
    double v = 0.0;
    const auto [end, error] =
        std::from_chars(scientific.data(), scientific.data() + scientific.size(), v, std::chars_format::scientific);
    // Too small to be represented (rounds to zero) or too large (rounds to infinity).
    if (error != std::errc{} || end != scientific.data() + scientific.size() || v == 0.0 || std::isinf(v))
        return out_of_range;
    return {decimal.negative ? -v : v, text.size(), NumberFault::none};
}

}  // namespace records
