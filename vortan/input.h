// Reading a chemical system: the element symbols from T1.DAT, the species names from
// T2.DAT and the formula vectors from T3.DAT, the last two in step, species by species.
// Counts are free-form lists; symbols and names are fixed columns of their records.
#pragma once

#include "vortan/chemical_system.h"

namespace vortan {

// The failure for a count beyond its fixed storage (severity e): its text insert names
// the count and the capacity, and the report names the file.
inline constexpr int count_beyond_capacity = 901;

// Opens the report, then T1.DAT, T2.DAT and T3.DAT, before anything is read.
void open_report_and_inputs();

// Reads the counts, symbols, names and vectors, closing each input file after its
// reads. A count beyond its capacity ends the run before anything of its list is read.
void read_chemical_system(ChemicalSystem& system);

}  // namespace vortan
