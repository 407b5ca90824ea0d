// The editing of one field of a record layout: how an integer, a fixed-point number or a
// text becomes the w columns of its field when a record is written, and how a text item is
// taken out of its columns when one is read. Each call fills exactly the w columns (or the
// n bytes of the item) that it is given; none fails: a number too wide for its field
// becomes w asterisks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace records::editing {

// The significant digits that a fixed-point field shows of a single- and of a
// double-precision value; columns beyond them hold 0.
inline constexpr int single_significant_digits = 9;
inline constexpr int double_significant_digits = 16;

// Iw: the value right-justified in the w columns of `field`.
void write_integer(std::int32_t value, char* field, std::size_t w);

// Fw.d: the value rounded once from its exact binary value, half away from zero, at the
// coarser of the d-th decimal and the last of `significant_digits` significant digits.
void write_fixed(double value, int significant_digits, char* field, std::size_t w, std::size_t d);
inline void write_fixed(float value, char* field, std::size_t w, std::size_t d) {
    write_fixed(static_cast<double>(value), single_significant_digits, field, w, d);
}
inline void write_fixed(double value, char* field, std::size_t w, std::size_t d) {
    write_fixed(value, double_significant_digits, field, w, d);
}

// Aw on output: the n bytes of the item, after w - n blanks, or its first w bytes.
void write_text(const char* item, std::size_t n, char* field, std::size_t w);

// Aw on input: the w columns of the record from column `start` + 1 (blanks beyond its
// end) into the item of n bytes: its last n columns, or the w columns and n - w blanks.
void read_text(std::string_view record, std::size_t start, std::size_t w, char* item, std::size_t n);

}  // namespace records::editing
