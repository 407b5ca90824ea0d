// The scan of one free-form number list over a run of records: separators, null values,
// repeat counts and the slash, each value converted for the kind of its item.
//
// The records come from a `RecordSource` (a text record file in a program, a list of
// texts in a test); the first value the scan cannot take ends it with a `ListFault`,
// which the file layer's read turns into the failure report.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "records/layout.h"

namespace records {

// Where a list's records come from, one after the other.
class RecordSource {
public:
    virtual ~RecordSource() = default;
    // The next record's characters, valid until the next call; nothing when none is left.
    virtual std::optional<std::string_view> next_record() = 0;
};

// The first value of a list that could not be taken.
struct ListFault {
    int error = 0;            // the catalogue number: 21, 171, 173, 176, 182, 184 or 185
    std::string text;         // the whole value (171, 176), the failing character (173)
    std::size_t position = 0; // characters before the failing character in its record (173)
    std::string record;       // the record being read when the fault was met
};

// Reads one list into the items, from the source's next record on. Items are filled in
// order; those that get a null value, and all after a slash, keep their contents. Returns
// the fault that ended the scan, if one did.
std::optional<ListFault> scan_list(RecordSource& source, Items items);

}  // namespace records
