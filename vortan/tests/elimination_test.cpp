// The rank of the coefficient matrix and the form in which the elimination leaves it:
// the two worked systems (C-H-O in two species orders), the rank in its edge cases
// (exact zero tests, the tolerance, values that are not numbers) and the normalised
// coefficients of the species outside the basis.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "vortan/elimination.h"

namespace vortan {
namespace {

struct Species {
    std::string name;
    std::array<double, element_rows> vector;
};

struct Eliminated {
    int rank = 0;
    Matrix matcoe;
    Names esp{};
    std::vector<std::string> order;  // names by position after the elimination
};

NameCell cell(const std::string& name) {
    NameCell c;
    c.fill(' ');
    std::memcpy(c.data(), name.data(), std::min(name.size(), c.size()));
    return c;
}

std::string name_of(const NameCell& c) {
    std::string s(c.data(), c.size());
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// Copies the vectors, eliminates and, when asked and species lie outside the basis,
// normalises.
Eliminated eliminate_system(const std::vector<Species>& system, bool normalised) {
    Eliminated out;
    Matrix vecfor;
    const int nesp = static_cast<int>(system.size());
    for (int i = 1; i <= nesp; ++i) {
        out.esp[i - 1] = cell(system[i - 1].name);
        for (int k = 1; k <= element_rows; ++k) vecfor.at(k, i) = system[i - 1].vector[k - 1];
    }
    copy_formula_vectors(nesp, vecfor, out.matcoe);
    out.rank = eliminate(nesp, out.matcoe, out.esp);
    if (normalised && out.rank < nesp) normalise(nesp, out.rank, out.matcoe);
    for (int i = 0; i < nesp; ++i) out.order.push_back(name_of(out.esp[i]));
    return out;
}

const std::vector<Species> carbon_hydrogen_oxygen = {
    {"CH4", {1, 4, 0, 0, 0}}, {"H2O", {0, 2, 1, 0, 0}}, {"CO", {1, 0, 1, 0, 0}},
    {"CO2", {1, 0, 2, 0, 0}}, {"H2", {0, 2, 0, 0, 0}},  {"O2", {0, 0, 2, 0, 0}},
};

// Checks rows 1 to 5 of every column; rows 6 to 10 must stay 0.
void expect_matrix(const Matrix& matcoe, const std::vector<std::vector<double>>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const int row = static_cast<int>(r) + 1, column = static_cast<int>(c) + 1;
            EXPECT_DOUBLE_EQ(matcoe.at(row, column), rows[r][c]) << "row " << row << ", column " << column;
        }
    }
    for (int row = element_rows + 1; row <= matrix_rows; ++row) {
        for (int column = 1; column <= species_capacity; ++column) {
            EXPECT_EQ(matcoe.at(row, column), 0.0) << "row " << row << ", column " << column;
        }
    }
}

TEST(EliminationWorkedSystems, CarbonHydrogenOxygenStopsAtTheFourthStep) {
    const Eliminated e = eliminate_system(carbon_hydrogen_oxygen, false);
    EXPECT_EQ(e.rank, 3);
    EXPECT_EQ(e.order, (std::vector<std::string>{"CH4", "H2O", "CO", "CO2", "H2", "O2"}));
    // Pivot columns keep their entries outside the pivot row (4 in row H of CH4).
    expect_matrix(e.matcoe, {
                                {1, 0, 1, -1.0 / 3, 1.0 / 3, -2.0 / 3},
                                {4, 2, -4, 4.0 / 3, 2.0 / 3, 8.0 / 3},
                                {0, 1, 3, 4, -1, 2},
                                {0, 0, 0, 0, 0, 0},
                                {0, 0, 0, 0, 0, 0},
                            });
}

TEST(EliminationWorkedSystems, CarbonHydrogenOxygenNormalisedOnTheDiagonal) {
    const Eliminated e = eliminate_system(carbon_hydrogen_oxygen, true);
    expect_matrix(e.matcoe, {
                                {1, 0, 1, -1.0 / 3, 1.0 / 3, -2.0 / 3},
                                {4, 2, -4, 2.0 / 3, 1.0 / 3, 4.0 / 3},
                                {0, 1, 3, 4.0 / 3, -1.0 / 3, 2.0 / 3},
                                {0, 0, 0, 0, 0, 0},
                                {0, 0, 0, 0, 0, 0},
                            });
}

// O2 first: its pivot lies in row O and is brought up by a row addition; O3 offers no
// pivot twice and is exchanged out of the way both times.
TEST(EliminationWorkedSystems, ExchangesAndARowAddition) {
    const Eliminated e = eliminate_system({{"O2", {0, 0, 2, 0, 0}},
                                           {"O3", {0, 0, 3, 0, 0}},
                                           {"CO", {1, 0, 1, 0, 0}},
                                           {"CH4", {1, 4, 0, 0, 0}},
                                           {"H2O", {0, 2, 1, 0, 0}},
                                           {"CO2", {1, 0, 2, 0, 0}}},
                                          true);
    EXPECT_EQ(e.rank, 3);
    EXPECT_EQ(e.order, (std::vector<std::string>{"O2", "CO", "CH4", "O3", "H2O", "CO2"}));
    const std::vector<std::vector<double>> coefficients = {
        {1.5, 0.75, 0.5},  // on O2
        {0, -0.5, 1},      // on CO
        {0, 0.5, 0},       // on CH4
    };
    for (int g = 1; g <= 3; ++g) {
        for (int s = 4; s <= 6; ++s) {
            EXPECT_DOUBLE_EQ(e.matcoe.at(g, s), coefficients[g - 1][s - 4]) << "basis " << g << ", species " << s;
        }
    }
    // The row addition made row 1 of O2 equal to the entry found in row 3.
    EXPECT_EQ(e.matcoe.at(1, 1), 2.0);
}

// The basis reproduces every non-basis vector with the normalised coefficients.
TEST(EliminationWorkedSystems, NonBasisVectorsAreCombinationsOfTheBasis) {
    const Eliminated e = eliminate_system(carbon_hydrogen_oxygen, true);
    auto vector_of = [](const std::string& name) {
        for (const Species& s : carbon_hydrogen_oxygen)
            if (s.name == name) return s.vector;
        return std::array<double, element_rows>{};
    };
    for (int s = e.rank + 1; s <= 6; ++s) {
        for (int k = 0; k < element_rows; ++k) {
            double sum = 0;
            for (int g = 1; g <= e.rank; ++g) sum += e.matcoe.at(g, s) * vector_of(e.order[g - 1])[k];
            EXPECT_NEAR(sum, vector_of(e.order[s - 1])[k], 1e-14) << e.order[s - 1] << ", element " << k + 1;
        }
    }
}

const double nan = std::numeric_limits<double>::quiet_NaN();

struct RankCase {
    const char* what;
    std::vector<Species> system;
    int rank;
    std::vector<std::string> order;
};

const RankCase rank_cases[] = {
    {"no species at all", {}, 0, {}},
    {"every value zero", {{"A", {0, 0, 0, 0, 0}}, {"B", {0, 0, 0, 0, 0}}}, 0, {"A", "B"}},
    {"three independent species run out of columns",
     {{"CH4", {1, 4, 0, 0, 0}}, {"H2O", {0, 2, 1, 0, 0}}, {"CO", {1, 0, 1, 0, 0}}},
     3,
     {"CH4", "H2O", "CO"}},
    {"full rank with a sixth species",
     {{"CH4", {1, 4, 0, 0, 0}},
      {"H2O", {0, 2, 1, 0, 0}},
      {"NH3", {0, 3, 0, 1, 0}},
      {"H2S", {0, 2, 0, 0, 1}},
      {"CO2", {1, 0, 2, 0, 0}},
      {"SO2", {0, 0, 2, 0, 1}}},
     5,
     {"CH4", "H2O", "NH3", "H2S", "CO2", "SO2"}},
    {"a whole multiple gives way to a later species",
     {{"CH4", {1, 4, 0, 0, 0}}, {"C2H8", {2, 8, 0, 0, 0}}, {"H2O", {0, 2, 1, 0, 0}}},
     2,
     {"CH4", "H2O", "C2H8"}},
    // 0.3 - 3 * 0.1 is not 0 in double precision: the residue is taken as a pivot.
    {"decimal fractions leave a pivot residue", {{"A", {0.1, 0.3, 0, 0, 0}}, {"B", {0.3, 0.9, 0, 0, 0}}}, 2, {"A", "B"}},
    {"whole numbers leave an exact zero", {{"A", {1, 3, 0, 0, 0}}, {"B", {3, 9, 0, 0, 0}}}, 1, {"A", "B"}},
    {"an element row beyond the symbols counts", {{"A", {1, 0, 0, 0, 0}}, {"B", {1, 0, 0, 0, 7}}}, 2, {"A", "B"}},
    // Row 2 is reduced by the first pivot, so its tiny entry is cleared before the update.
    {"a tiny entry in a reduced row is cleared", {{"A", {1, 1, 0, 0, 0}}, {"B", {0, 5e-7, 0, 0, 0}}}, 1, {"A", "B"}},
    // Row 2 has 0 in the pivot column: it is not reduced, and the tiny entry stays a pivot.
    {"a tiny entry in a skipped row stays", {{"A", {1, 0, 0, 0, 0}}, {"B", {0, 5e-7, 0, 0, 0}}}, 2, {"A", "B"}},
    {"an entry just at the tolerance is kept",
     {{"A", {1, 1, 0, 0, 0}}, {"B", {0, elimination_tolerance, 0, 0, 0}}},
     2,
     {"A", "B"}},
    {"a value that is not a number offers no pivot", {{"A", {nan, 0, 0, 0, 0}}, {"B", {0, 0, 1, 0, 0}}}, 1, {"B", "A"}},
};

void PrintTo(const RankCase& c, std::ostream* os) { *os << c.what; }

class Rank : public ::testing::TestWithParam<RankCase> {};

TEST_P(Rank, PivotsAndSpeciesOrder) {
    const RankCase& c = GetParam();
    const Eliminated e = eliminate_system(c.system, false);
    EXPECT_EQ(e.rank, c.rank);
    EXPECT_EQ(e.order, c.order);
}

INSTANTIATE_TEST_SUITE_P(Elimination, Rank, ::testing::ValuesIn(rank_cases),
                         [](const ::testing::TestParamInfo<RankCase>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(EliminationValues, PivotResidueOfDecimalFractionsIsOneRoundingStep) {
    const Eliminated e = eliminate_system({{"A", {0.1, 0.3, 0, 0, 0}}, {"B", {0.3, 0.9, 0, 0, 0}}}, false);
    EXPECT_EQ(e.matcoe.at(2, 2), 2.220446049250313E-16);
}

TEST(EliminationValues, WholeMultipleHasItsFactorOnTheBasis) {
    const Eliminated e =
        eliminate_system({{"CH4", {1, 4, 0, 0, 0}}, {"C2H8", {2, 8, 0, 0, 0}}, {"H2O", {0, 2, 1, 0, 0}}}, true);
    EXPECT_EQ(e.matcoe.at(1, 3), 2.0);
    EXPECT_EQ(e.matcoe.at(2, 3), 0.0);
}

// A reduced row's entry that is not a number is cleared before its update, so it does
// not spread into the rest of the row.
TEST(EliminationValues, ValueThatIsNotANumberIsClearedInAReducedRow) {
    const Eliminated e = eliminate_system({{"A", {1, 1, 0, 0, 0}}, {"B", {0, nan, 0, 0, 0}}}, false);
    EXPECT_EQ(e.matcoe.at(2, 2), 0.0);
}

}  // namespace
}  // namespace vortan
