// One independent reaction for each species outside the basis, read from the normalised
// matrix: the species of the line plus the left terms equals the right terms. A basis
// coefficient below the sign threshold becomes a left term (by its magnitude), one above
// it a right term; one exactly at the threshold gives no term.
#pragma once

#include <array>

#include "vortan/chemical_system.h"

namespace vortan {

// The single-precision value nearest to -1.0E-5, widened to double precision: the one
// constant of both side tests.
inline constexpr double sign_threshold = static_cast<double>(-1.0e-5f);

struct Term {
    double coefficient = 0.0;
    NameCell name{};
};

// A reaction has at most one term per basis species, so at most five terms in all.
struct Reaction {
    int left_count = 0;
    int right_count = 0;
    std::array<Term, element_rows> left{};   // coefficients stored as positive magnitudes
    std::array<Term, element_rows> right{};
};

// The reaction of the species at position `o` (after the basis), over basis rows 1 to
// `rank` of the normalised matrix.
Reaction reaction_of(int o, int rank, const Matrix& matcoe, const Names& esp);

}  // namespace vortan
