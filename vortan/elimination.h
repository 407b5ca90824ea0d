// The rank of the element/species coefficient matrix: a Gauss-Jordan elimination over at
// most five pivot steps that moves species forward (names with their columns), adds a
// lower row into the pivot row when the pivot lies below it, and clears the pivot column
// of every other row over the columns beyond it. The species left in the first `rank`
// positions are the basis; the normalisation then turns every later column into the
// coefficients of its species on the basis species.
#pragma once

#include "vortan/chemical_system.h"

namespace vortan {

// The single-precision value nearest to 1.0E-6, widened to double precision: an entry
// smaller than this in magnitude is cleared before a row reduction updates it.
inline constexpr double elimination_tolerance = static_cast<double>(1.0e-6f);

// The working matrix: rows 1 to 5 of columns 1 to `nesp` copied from the formula vectors.
void copy_formula_vectors(int nesp, const Matrix& vecfor, Matrix& matcoe);

// Eliminates in place, reordering `esp` with the columns; returns the number of pivots
// found, 5 when every pivot step found one.
int eliminate(int nesp, Matrix& matcoe, Names& esp);

// Divides each non-basis column (rank + 1 to `nesp`) by the diagonal of the basis rows.
void normalise(int nesp, int rank, Matrix& matcoe);

}  // namespace vortan
