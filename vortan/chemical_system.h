// A chemical system as vortan holds it: the element symbols, the species names and the
// formula vector of every species, in fixed storage for the whole run.
//
// The coefficient matrix has five element rows whatever the number of symbols says: every
// species brings five numbers, and all five take part in the rank. Names are 8-byte
// cells (seven characters and a blank) that are copied and reordered whole.
#pragma once

#include <array>
#include <cstdint>

namespace vortan {

inline constexpr int species_capacity = 25;
inline constexpr int symbol_capacity = 8;
// Element rows that take part in the rank; rows beyond them are always 0.
inline constexpr int element_rows = 5;
inline constexpr int matrix_rows = 10;

// One species name: the 7 characters read from its record, then one blank.
using NameCell = std::array<char, 8>;
using Names = std::array<NameCell, species_capacity>;
// One element symbol: the first two characters of its record.
using Symbol = std::array<char, 2>;

// Element rows by species columns, both numbered from 1. The rows of one column lie
// together, so a species' formula vector is one run of doubles.
class Matrix {
public:
    double& at(int row, int column) { return cells_[column - 1][row - 1]; }
    const double& at(int row, int column) const { return cells_[column - 1][row - 1]; }
    double* column(int column) { return cells_[column - 1].data(); }
    const double* column(int column) const { return cells_[column - 1].data(); }

private:
    std::array<std::array<double, matrix_rows>, species_capacity> cells_{};
};

// What the input files give: counts, symbols, names and formula vectors as read.
struct ChemicalSystem {
    std::int32_t nesp = 0;  // number of species
    std::int32_t nele = 0;  // number of element symbols (only what is read and shown)
    std::array<Symbol, symbol_capacity> ele{};
    Names esp{};
    Matrix vecfor;  // atoms of element (row) in species (column), never reordered
};

}  // namespace vortan
