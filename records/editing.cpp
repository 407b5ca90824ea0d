// The editing of integer and fixed-point fields (that of text fields stands inline in the
// header). A fixed-point field starts from the exact decimal expansion of the binary value
// (std::to_chars, asked for as many decimals as the value has binary places, so nothing is
// rounded there), rounds it once at the coarser of its d-th decimal and its last
// significant digit, and then lays out sign, digits and point in the field. Start reading
// at `write_fixed`.
#include "records/editing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace records::editing {
namespace {

void fill(char* field, std::size_t w, char c) { std::memset(field, c, w); }

void asterisks(char* field, std::size_t w) { fill(field, w, '*'); }

// The largest number of binary places of a double (its smallest subnormal is 2^-1074),
// and the most integer digits one has (DBL_MAX has 309).
constexpr int max_binary_places = 1074;
constexpr int max_integer_digits = 309;

// The exact decimal expansion of a positive finite value: digit(k) is the digit at 10^k.
class ExactDecimal {
public:
    explicit ExactDecimal(double magnitude) {
        int exponent = 0;
        std::frexp(magnitude, &exponent);  // magnitude = f * 2^exponent, 0.5 <= f < 1
        // The value is a whole multiple of 2^(exponent - 53): that many decimals are exact.
        places_ = std::clamp(53 - exponent, 0, max_binary_places);
        const auto result = std::to_chars(text_.data(), text_.data() + text_.size(), magnitude,
                                          std::chars_format::fixed, places_);
        const std::size_t length = static_cast<std::size_t>(result.ptr - text_.data());
        integer_digits_ = places_ > 0 ? static_cast<int>(length) - places_ - 1 : static_cast<int>(length);
    }

    int digit(int power) const {
        if (power >= 0) {
            const int index = integer_digits_ - 1 - power;
            return index < 0 ? 0 : text_[static_cast<std::size_t>(index)] - '0';
        }
        if (-power > places_) return 0;
        return text_[static_cast<std::size_t>(integer_digits_ - power)] - '0';
    }

    // The power of ten of the highest digit that the expansion holds (0 below 1).
    int top() const { return integer_digits_ - 1; }

    // The power of ten of the first digit that is not 0.
    int leading() const {
        for (int power = top(); power >= -places_; --power) {
            if (digit(power) != 0) return power;
        }
        return -places_;  // not reached for a value above 0
    }

private:
    std::array<char, max_integer_digits + max_binary_places + 8> text_{};
    int places_ = 0;
    int integer_digits_ = 0;
};

// The magnitude rounded at 10^unit: the kept digits from 10^(top + 1) (room for a carry)
// down to 10^unit; every lower digit is 0.
class RoundedDecimal {
public:
    RoundedDecimal(const ExactDecimal& exact, int unit) : top_(exact.top() + 1), unit_(unit) {
        for (int power = top_; power >= unit_; --power) digits_[index(power)] = static_cast<char>(exact.digit(power));
        if (exact.digit(unit_ - 1) >= 5) carry_one_in();  // half away from zero
    }

    // A zero: every digit 0.
    RoundedDecimal() : top_(0), unit_(0) {}

    int digit(int power) const { return power < unit_ || power > top_ ? 0 : digits_[index(power)]; }

    // The number of digits before the point, without leading zeros (none below 1).
    std::size_t integer_digits() const {
        for (int power = top_; power >= std::max(unit_, 0); --power) {
            if (digits_[index(power)] != 0) return static_cast<std::size_t>(power) + 1;
        }
        return 0;
    }

    bool is_zero() const {
        for (int power = top_; power >= unit_; --power) {
            if (digits_[index(power)] != 0) return false;
        }
        return true;
    }

private:
    std::size_t index(int power) const { return static_cast<std::size_t>(top_ - power); }

    void carry_one_in() {
        for (int power = unit_; power <= top_; ++power) {
            char& d = digits_[index(power)];
            if (d < 9) {
                ++d;
                return;
            }
            d = 0;
        }
    }

    // From 10^309 down to at least 10^-(1074 + 17): rounding never keeps digits below the
    // last significant one.
    std::array<char, max_integer_digits + max_binary_places + 24> digits_{};
    int top_;
    int unit_;
};

// NaN and infinities: their text at the left of the field, a minus sign before it when the
// sign bit is set.
void write_not_finite(double value, char* field, std::size_t w) {
    const char* name = std::isnan(value) ? "NaN" : "Inf";
    const bool minus = std::signbit(value);
    const std::size_t length = 3 + (minus ? 1 : 0);
    if (length > w) return asterisks(field, w);
    fill(field, w, ' ');
    char* out = field;
    if (minus) *out++ = '-';
    std::memcpy(out, name, 3);
}

// The text of a rounded magnitude: integer digits, a point, d decimals; right-justified with
// its sign, a 0 before the point when below 1 and the field has room.
void lay_out_fixed(const RoundedDecimal& rounded, bool minus, char* field, std::size_t w, std::size_t d) {
    const std::size_t integer_digits = rounded.integer_digits();
    const std::size_t sign = minus ? 1 : 0;
    std::size_t length = sign + integer_digits + 1 + d;
    const bool zero_before_point = integer_digits == 0 && w > d + 1 + sign;
    if (zero_before_point) ++length;
    if (length > w) return asterisks(field, w);

    char* out = field + w;
    for (int power = -static_cast<int>(d); power <= -1; ++power) *--out = static_cast<char>('0' + rounded.digit(power));
    *--out = '.';
    for (int power = 0; power < static_cast<int>(integer_digits); ++power) *--out = static_cast<char>('0' + rounded.digit(power));
    if (zero_before_point) *--out = '0';
    if (minus) *--out = '-';
    fill(field, static_cast<std::size_t>(out - field), ' ');
}

}  // namespace

void write_integer(std::int32_t value, char* field, std::size_t w) {
    std::array<char, 12> digits{};
    const std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude).ptr;
    const std::size_t count = static_cast<std::size_t>(end - digits.data());
    const std::size_t length = count + (value < 0 ? 1 : 0);
    if (length > w) return asterisks(field, w);
    fill(field, w - length, ' ');
    char* out = field + (w - length);
    if (value < 0) *out++ = '-';
    std::memcpy(out, digits.data(), count);
}

void write_fixed(double value, int significant_digits, char* field, std::size_t w, std::size_t d) {
    if (!std::isfinite(value)) return write_not_finite(value, field, w);
    // Even a zero needs a point and d decimals.
    if (w < d + 1) return asterisks(field, w);
    const double magnitude = std::fabs(value);
    if (magnitude == 0) return lay_out_fixed(RoundedDecimal(), false, field, w, d);
    const ExactDecimal exact(magnitude);
    // A double holds no more than 17 significant digits that mean anything.
    significant_digits = std::clamp(significant_digits, 1, 17);
    const int unit = std::max(-static_cast<int>(d), exact.leading() - significant_digits + 1);
    const RoundedDecimal rounded(exact, unit);
    // A negative value that rounds to zero is written like a zero, without a sign.
    lay_out_fixed(rounded, value < 0 && !rounded.is_zero(), field, w, d);
}

}  // namespace records::editing
