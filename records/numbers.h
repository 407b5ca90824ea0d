// Conversion of one value of a free-form number list into a 32-bit integer, a
// single-precision real or a double-precision real.
//
// Each conversion looks at the whole value text and returns the number, the place where
// it stopped and what went wrong, so the list reader decides how a fault is reported.
// Nothing here reads a file or ends the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace records {

enum class NumberFault : std::uint8_t {
    none,
    invalid_character,  // `stop` is the index of the first character the form does not allow
    out_of_range,       // the number does not fit its item (or a real's exponent is too large)
};

template <typename T>
struct Conversion {
    T value{};                      // the number; 0 when the conversion failed
    std::size_t stop = 0;           // index of the failing character, or the text's size
    NumberFault fault = NumberFault::none;
};

// Signs and zeros in any mix, then digits only; -2147483648 to 2147483647.
Conversion<std::int32_t> integer_value(std::string_view text);
// Sign, digits, point and exponent (letter E, D or Q, or a bare sign), INF or NAN.
Conversion<float> single_value(std::string_view text);
Conversion<double> double_value(std::string_view text);

}  // namespace records
