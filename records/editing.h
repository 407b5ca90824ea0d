// The editing of one field of a record layout: how an integer, a fixed-point number or a
// text becomes the w columns of its field when a record is written, and how a text item is
// taken out of its columns when one is read. Each call fills exactly the w columns (or the
// n bytes of the item) that it is given; none fails: a number too wide for its field
// becomes w asterisks. The text editing stands here, inline, since a record of one-byte
// cells passes through it once for every column.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

namespace detail {
// n bytes from `from` to `to`; a single byte, the common cell, without a call to the library.
inline void copy_bytes(char* to, const char* from, std::size_t n) {
    if (n == 1) {
        *to = *from;
    } else if (n > 0) {
        std::memcpy(to, from, n);
    }
}
inline void blanks(char* to, std::size_t n) {
    if (n > 0) std::memset(to, ' ', n);
}
}  // namespace detail

// Aw on output: the n bytes of the item, after w - n blanks, or its first w bytes.
inline void write_text(const char* item, std::size_t n, char* field, std::size_t w) {
    if (w >= n) {
        detail::blanks(field, w - n);
        detail::copy_bytes(field + (w - n), item, n);
    } else {
        detail::copy_bytes(field, item, w);
    }
}

// Aw on input: the w columns of the record from column `start` + 1 (blanks beyond its
// end) into the item of n bytes: its last n columns, or the w columns and n - w blanks.
inline void read_text(std::string_view record, std::size_t start, std::size_t w, char* item, std::size_t n) {
    if (w == n && start < record.size() && record.size() - start >= n) {
        // The common case: a field as wide as its item, wholly inside the record.
        return detail::copy_bytes(item, record.data() + start, n);
    }
    // The item's bytes come from columns [from, from + taken) of the field; the rest blanks.
    const std::size_t from = w >= n ? start + (w - n) : start;
    const std::size_t taken = std::min(w, n);
    const std::size_t present = from < record.size() ? std::min(taken, record.size() - from) : 0;
    if (present > 0) detail::copy_bytes(item, record.data() + from, present);
    detail::blanks(item + present, n - present);
}

}  // namespace records::editing
