// Gibbs energies of the ideal Si-Ge liquid: from the temperature T and the mole fraction X
// of Ge, the standard energies of pure liquid Si and Ge, the solution's energy at 101
// compositions (the curve of the diagram), and at X the mechanical-mixture, solution,
// mixing and partial molar energies with the chord, tangent and mark that the diagram draws.
// Every quantity is held in single precision; each expression is evaluated in double
// precision in its written order and rounded to single only where it is stored.
#pragma once

#include <cstdint>

namespace ideal {

inline constexpr int curve_points = 101;

// The energies of one run, in kJ/mol once computed. Arrays are counted from 0 here: xx[0]
// is the first composition of the curve (pure Si), xx[100] the last (pure Ge).
struct GibbsEnergies {
    float gsi0 = 0;  // pure liquid Si at T
    float gge0 = 0;  // pure liquid Ge at T
    float xx[curve_points] = {};  // compositions of the curve, mole fraction of Ge
    float gx[curve_points] = {};  // the ideal solution at each composition
    float greac = 0;  // mechanical mixture of the pure liquids at X
    float gsol = 0;   // ideal solution at X
    float gmez = 0;   // mixing at X
    float gsip = 0;   // partial molar energy of Si at X
    float ggep = 0;   // partial molar energy of Ge at X
    float grline[3] = {};  // the chord between the pure liquids: (gsi0, greac, gge0)
    float xline[3] = {};   // the compositions of chord and tangent: (0, X, 1)
    float gtan[3] = {};    // the tangent to the curve at X: (gsip, gsol, ggep)
    float yvert[2] = {};   // the vertical mark at X: [0] set by each drawing, [1] = greac
};

// T truncated toward zero (the temperature of the graph title): the low 32 bits of the
// 64-bit truncation; 0 for a T that is not a number or whose truncation overflows 64 bits.
std::int32_t integer_part(float temp);

// Computes every energy at T (`temp`, K) and X (`xge`). Nothing is checked: a T not above
// 0, or an X beyond 0 and 1, gives the NaN and minus infinity of the arithmetic. At X of
// exactly 0 or 1 the solution is the pure liquid, and the absent component's partial
// energy is minus infinity.
// yvert[0] is left as it was.
void compute_energies(float temp, float xge, GibbsEnergies& energies);

}  // namespace ideal
