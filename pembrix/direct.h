// Direct record files: records of one fixed length L, reached by their number, as the
// converter writes BASE.DIR. Record n lies at byte (n - 1) x L; a written record is what
// its layout places, blank-filled to L, with no line end. A missing file is created empty
// at the open; an existing one is never emptied or shortened. Start with `open_direct` and
// `write_direct`; the file layer's `records::close` and its end close the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "records/layout.h"

namespace pembrix {

// The largest record number that a write may name.
inline constexpr std::int64_t record_limit = 2147483647;

// Records reach the disk in blocks of this many bytes: 4096 / L records, at least one.
inline constexpr std::size_t block_bytes = 4096;

// Connects `unit` to the named file with records of `record_length` (> 0) characters. A
// missing file is created empty now (error 22, second form, when refused); the system
// opens the file at the first write.
void open_direct(int unit, std::string_view name, std::int32_t record_length, int statement);

// Writes the items through the layout as record `record_number`; each record end that
// the layout goes on from starts the next record number. Every record is blank-filled to
// its length. A record number below 1 or above `record_limit` is error 82, a field wider
// than the record 133, anything that runs past the record's end 132.
void write_direct(int unit, std::int64_t record_number, const records::Layout& layout,
                  records::Items items, int statement);
void write_direct(int unit, std::int64_t record_number, const records::Layout& layout,
                  std::initializer_list<records::Item> items, int statement);

}  // namespace pembrix
