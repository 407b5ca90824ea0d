// Free-form number lists: values separated by blanks, tabs or commas, with null values,
// repeat counts and the slash, read in order into integer and real items.
#pragma once

#include <initializer_list>

#include "records/layout.h"

namespace records {

// Reads one list from the file's next record on into the items (integer, real and
// double-precision items only), and leaves the file at the start of the record after the
// one on which the list ended. Every error ends the run through the failure report.
void read_list(int unit, Items items, int statement);
void read_list(int unit, std::initializer_list<Item> items, int statement);

}  // namespace records
