// The elimination and normalisation of the coefficient matrix, in double precision with
// every operation in the written order. Tests against zero are exact, and a value that is
// not a number counts as zero: it offers no pivot, its row is not reduced, and the
// tolerance test clears it.
#include "vortan/elimination.h"

#include <cmath>
#include <optional>
#include <utility>

namespace vortan {

static_assert(elimination_tolerance == 9.999999974752427078783512115478515625E-7);

namespace {

bool counts_as_zero(double value) { return value == 0.0 || std::isnan(value); }

bool below_tolerance(double value) {
    return std::isnan(value) || std::fabs(value) < elimination_tolerance;
}

struct Pivot {
    int species;  // column in which the pivot was found
    int row;      // uppermost non-zero row of that column from the step's row on
};

// The first species from position `step` on with a non-zero entry in rows `step` to 5,
// and within it the uppermost such row.
std::optional<Pivot> find_pivot(int step, int nesp, const Matrix& matcoe) {
    for (int j = step; j <= nesp; ++j) {
        for (int k = step; k <= element_rows; ++k) {
            if (!counts_as_zero(matcoe.at(k, j))) return Pivot{j, k};
        }
    }
    return std::nullopt;
}

void exchange_species(int i, int j, Matrix& matcoe, Names& esp) {
    std::swap(esp[i - 1], esp[j - 1]);
    for (int k = 1; k <= element_rows; ++k) std::swap(matcoe.at(k, i), matcoe.at(k, j));
}

// Brings a pivot found below the diagonal up: row k is added into row i, never exchanged.
void add_row_into_pivot_row(int k, int i, int nesp, Matrix& matcoe) {
    for (int m = i; m <= nesp; ++m) matcoe.at(i, m) = matcoe.at(k, m) + matcoe.at(i, m);
}

// Subtracts multiples of pivot row i from every other element row over the columns after
// the pivot column; column i itself keeps its values.
void reduce_other_rows(int i, int nesp, Matrix& matcoe) {
    for (int l = 1; l <= element_rows; ++l) {
        if (l == i || counts_as_zero(matcoe.at(l, i))) continue;
        const double f = matcoe.at(l, i) / matcoe.at(i, i);
        for (int m = i + 1; m <= nesp; ++m) {
            if (below_tolerance(matcoe.at(l, m))) matcoe.at(l, m) = 0.0;
            matcoe.at(l, m) = matcoe.at(l, m) - f * matcoe.at(i, m);
        }
    }
}

}  // namespace

void copy_formula_vectors(int nesp, const Matrix& vecfor, Matrix& matcoe) {
    for (int i = 1; i <= nesp; ++i) {
        for (int k = 1; k <= element_rows; ++k) matcoe.at(k, i) = vecfor.at(k, i);
    }
}

int eliminate(int nesp, Matrix& matcoe, Names& esp) {
    for (int i = 1; i <= element_rows; ++i) {
        const std::optional<Pivot> pivot = find_pivot(i, nesp, matcoe);
        if (!pivot) return i - 1;
        if (pivot->species != i) exchange_species(i, pivot->species, matcoe, esp);
        if (pivot->row != i) add_row_into_pivot_row(pivot->row, i, nesp, matcoe);
        if (i < nesp) reduce_other_rows(i, nesp, matcoe);
    }
    return element_rows;
}

void normalise(int nesp, int rank, Matrix& matcoe) {
    for (int g = 1; g <= rank; ++g) {
        for (int s = rank + 1; s <= nesp; ++s) matcoe.at(g, s) = matcoe.at(g, s) / matcoe.at(g, g);
    }
}

}  // namespace vortan
