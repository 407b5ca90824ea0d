// Building a reaction from one non-basis column of the normalised matrix. Both side tests
// are strict against the same threshold; a value that is not a number counts as below it.
#include "vortan/reactions.h"

#include <cmath>

namespace vortan {

static_assert(sign_threshold == -0.00000999999974737875163555145263671875);

namespace {

bool on_left_side(double v) { return std::isnan(v) || v < sign_threshold; }
bool on_right_side(double v) { return v > sign_threshold; }

}  // namespace

Reaction reaction_of(int o, int rank, const Matrix& matcoe, const Names& esp) {
    Reaction reaction;
    for (int l = 1; l <= rank; ++l) {
        const double v = matcoe.at(l, o);
        if (on_left_side(v)) {
            reaction.left[reaction.left_count++] = Term{-v, esp[l - 1]};
        } else if (on_right_side(v)) {
            reaction.right[reaction.right_count++] = Term{v, esp[l - 1]};
        }
    }
    return reaction;
}

}  // namespace vortan
