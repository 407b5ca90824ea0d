// Fw.d against an independent computation: many random single- and double-precision values,
// in the field widths that the programs use and two wide ones where the limit of 9 (16)
// significant digits decides, compared with the C library's exact decimal conversion.
// printf rounds exact halfway cases to even, so for those the expected text is built from
// printf's exact digits cut at the rounding place, plus one in the last kept digit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "records/editing.h"

namespace {

constexpr int exact_places = 200;  // enough for every value drawn below

// The exact decimal expansion of a positive value, as printf gives it.
std::string exact_digits(double magnitude) {
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", exact_places, magnitude);
    return text;
}

// Adds one unit in the last digit of a decimal text of digits and one point.
std::string plus_one_in_last_digit(std::string text) {
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] == '.') continue;
        if (text[i] != '9') {
            ++text[i];
            return text;
        }
        text[i] = '0';
    }
    return "1" + text;
}

// The magnitude rounded half away from zero at `places` decimals (places >= 0).
std::string rounded_at(double magnitude, int places) {
    const std::string exact = exact_digits(magnitude);
    const std::size_t point = exact.find('.');
    const std::string after = exact.substr(point + 1 + static_cast<std::size_t>(places));
    const bool halfway = after[0] == '5' && after.find_first_not_of('0', 1) == std::string::npos;
    if (!halfway) {
        char text[512];
        std::snprintf(text, sizeof text, "%.*f", places, magnitude);
        return text;
    }
    const std::string cut = exact.substr(0, point + (places > 0 ? 1 + static_cast<std::size_t>(places) : 0));
    return plus_one_in_last_digit(cut);
}

// The power of ten of the first digit that is not 0.
int leading_power(double magnitude) {
    const std::string exact = exact_digits(magnitude);
    const std::size_t point = exact.find('.');
    const std::size_t first = exact.find_first_of("123456789");
    return first < point ? static_cast<int>(point - first) - 1 : -static_cast<int>(first - point);
}

// The expected field: rounded once at the coarser of the d-th decimal and the last
// significant digit, later decimals 0, then sign, optional 0, right-justified or asterisks.
// Gives "" for a value that this oracle cannot judge (rounding left of the point).
std::string expected_field(double value, int significant, int w, int d) {
    const double magnitude = std::fabs(value);
    std::string digits;
    if (magnitude == 0) {
        digits = "0." + std::string(static_cast<std::size_t>(d), '0');
    } else {
        const int places = std::min(d, significant - 1 - leading_power(magnitude));
        if (places < 0) return "";
        digits = rounded_at(magnitude, places);
        if (places == 0) digits += ".";
        digits += std::string(static_cast<std::size_t>(d - places), '0');
    }
    const bool zero = digits.find_first_of("123456789") == std::string::npos;
    const std::string sign = value < 0 && !zero ? "-" : "";
    if (digits.rfind("0.", 0) == 0 && !(w > d + 1 + static_cast<int>(sign.size()))) digits.erase(0, 1);
    const std::string text = sign + digits;
    if (static_cast<int>(text.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

struct Format {
    int w, d;
};

template <class Real>
std::string field_of(Real value, const Format& f) {
    std::string field(static_cast<std::size_t>(f.w), '?');
    records::editing::write_fixed(value, field.data(), static_cast<std::size_t>(f.w), static_cast<std::size_t>(f.d));
    return field;
}

// Values from 10^-(d+2) up to a little beyond what the field holds, both signs, and exact
// halfway cases odd / 2^(d+1) (which round at the d-th decimal).
template <class Real>
void compare_many(const Format& f, int significant) {
    std::mt19937_64 random(static_cast<std::uint64_t>(f.w * 100 + f.d + significant));
    std::uniform_real_distribution<double> power(-(f.d + 2), f.w - f.d - 1 + 0.3);
    std::bernoulli_distribution negative(0.5);
    const double halfway_limit = std::pow(10.0, std::min(f.w - f.d, 7)) * std::pow(2.0, f.d + 1);
    std::uniform_int_distribution<std::int64_t> halfway_numerator(0, static_cast<std::int64_t>(halfway_limit / 2));
    int failures = 0, compared = 0;
    for (int i = 0; i < 40000 && failures < 10; ++i) {
        Real value;
        if (i % 8 == 7) {
            const std::int64_t odd = 2 * halfway_numerator(random) + 1;
            value = static_cast<Real>(std::ldexp(static_cast<double>(odd), -(f.d + 1)));
            if (static_cast<double>(value) != std::ldexp(static_cast<double>(odd), -(f.d + 1))) continue;
        } else {
            value = static_cast<Real>(std::pow(10.0, power(random)));
        }
        if (negative(random)) value = -value;
        const std::string expected = expected_field(static_cast<double>(value), significant, f.w, f.d);
        if (expected.empty()) continue;
        ++compared;
        const std::string written = field_of(value, f);
        if (written != expected) {
            ++failures;
            ADD_FAILURE() << "F" << f.w << "." << f.d << " of " << exact_digits(static_cast<double>(value)).substr(0, 60)
                          << ": wrote \"" << written << "\", expected \"" << expected << "\"";
        }
    }
    EXPECT_GT(compared, 30000) << "F" << f.w << "." << f.d;
}

const Format system_formats[] = {{4, 1}, {4, 2}, {5, 3}, {6, 4}, {8, 2}, {8, 3}, {8, 4}, {9, 3}, {10, 2}};

TEST(FixedFieldDifferential, SingleValuesInTheSystemsFields) {
    for (const Format& f : system_formats) compare_many<float>(f, 9);
}

TEST(FixedFieldDifferential, DoubleValuesInTheSystemsFields) {
    for (const Format& f : system_formats) compare_many<double>(f, 16);
}

TEST(FixedFieldDifferential, WideFieldsWhereTheSignificantDigitsDecide) {
    compare_many<float>({16, 8}, 9);
    compare_many<float>({14, 12}, 9);
    compare_many<double>({24, 18}, 16);
    compare_many<double>({22, 20}, 16);
}

}  // namespace
