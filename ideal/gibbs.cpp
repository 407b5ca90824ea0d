// The ideal Si-Ge liquid: G(x) = (1 - x)·G°(Si) + x·G°(Ge) + R·T·[(1 - x)·ln(1 - x) + x·ln x]
// with G° = A + B·T - C·T·ln T for each pure liquid. The constants are single-precision
// values; every product and sum is a double-precision operation in the order written, and
// every logarithm is rounded to single precision before it is used, so that the stored
// single-precision results come out the same to the last bit on every run.
#include "ideal/gibbs.h"

#include <cmath>
#include <cstdint>

namespace ideal {

namespace {

// The coefficients of G° = A + B·T - C·T·ln T (J/mol and J/(mol·K)) of one pure liquid.
struct PureLiquid {
    float a, b, c;
};

constexpr PureLiquid silicon{40363.656f, 137.66833f, 27.196f};
constexpr PureLiquid germanium{27249.994f, 126.2876f, 27.6144f};
constexpr float gas_constant = 8.3136f;  // J/(mol·K), as the program has always used it
constexpr float composition_step = 0.01f;
constexpr float joules_to_kilojoules = 0.001f;
constexpr double kilojoules_to_joules = 1000.0;
constexpr double one = 1.0;

// The single-precision constants enter the arithmetic with these exact values.
static_assert(double(silicon.a) == 40363.65625 && double(silicon.b) == 137.6683349609375 &&
              double(silicon.c) == 27.1959991455078125);
static_assert(double(germanium.a) == 27249.994140625 && double(germanium.b) == 126.28759765625 &&
              double(germanium.c) == 27.6144008636474609375);
static_assert(double(gas_constant) == 8.31359958648681640625);
static_assert(double(composition_step) == 0.00999999977648258209228515625);
static_assert(double(joules_to_kilojoules) == 0.001000000047497451305389404296875);

// The natural logarithm, rounded to single precision before it is used.
double ln(double v) { return double(static_cast<float>(std::log(v))); }

// G° of a pure liquid at T, in J/mol; ln T is taken once by the caller.
float standard_energy(const PureLiquid& liquid, double t, double ln_t) {
    return static_cast<float>((double(liquid.a) + double(liquid.b) * t) - (double(liquid.c) * t) * ln_t);
}

float to_kilojoules(float joules) { return static_cast<float>(double(joules_to_kilojoules) * double(joules)); }

// The curve from pure Si to pure Ge. Each inner composition is the stored previous one plus
// the step; the energy uses the logarithms of the stored 1 - s and s but the unrounded s as
// the composition that multiplies them.
void compute_curve(double rt, GibbsEnergies& g) {
    g.xx[0] = 0.0f;
    g.xx[curve_points - 1] = 1.0f;
    g.gx[0] = g.gsi0;
    g.gx[curve_points - 1] = g.gge0;
    for (int i = 1; i < curve_points - 1; ++i) {
        const double s = double(composition_step) + double(g.xx[i - 1]);
        g.xx[i] = static_cast<float>(s);
        const float x2 = static_cast<float>(s);
        const float x1 = static_cast<float>(one - s);
        const double mixture = double(x1) * double(g.gsi0) + s * double(g.gge0);
        const double mixing = rt * (double(x1) * ln(x1) + s * ln(x2));
        g.gx[i] = static_cast<float>(mixture + mixing);
    }
}

// One term v·ln v of the mixing entropy. At a pure end v is exactly 0 and the product would
// be 0 times minus infinity; the term is its limit there, 0.
double mixing_term(double v) { return v == 0 ? 0.0 : v * ln(v); }

// A quantity made in kJ/mol and passed through J/mol: stored in J, then converted back.
float through_joules(double joules) { return to_kilojoules(static_cast<float>(joules)); }

// The values at X, from gsi0 and gge0 in kJ/mol.
void compute_values_at(double x, double rt, GibbsEnergies& g) {
    const double u = one - x;
    const double m = u * double(g.gsi0) + x * double(g.gge0);
    g.gsol = through_joules(kilojoules_to_joules * m + rt * (mixing_term(u) + mixing_term(x)));
    g.gsip = through_joules(kilojoules_to_joules * double(g.gsi0) + rt * ln(u));
    g.ggep = through_joules(kilojoules_to_joules * double(g.gge0) + rt * ln(x));
    g.greac = static_cast<float>(m);
    g.gmez = static_cast<float>(double(g.gsol) - m);  // from the unrounded mixture, not greac

    g.grline[0] = g.gsi0;
    g.grline[1] = g.greac;
    g.grline[2] = g.gge0;
    g.xline[0] = 0.0f;
    g.xline[1] = static_cast<float>(x);
    g.xline[2] = 1.0f;
    g.gtan[0] = g.gsip;
    g.gtan[1] = g.gsol;
    g.gtan[2] = g.ggep;
    g.yvert[1] = g.greac;
}

}  // namespace

std::int32_t integer_part(float temp) {
    constexpr double limit = 9223372036854775808.0;  // 2 to the 63
    const double t = std::trunc(double(temp));
    if (!(t >= -limit && t < limit)) return 0;  // also a NaN
    const auto whole = static_cast<std::int64_t>(t);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole)));
}

void compute_energies(float temp, float xge, GibbsEnergies& g) {
    const double t = double(temp);
    const double ln_t = ln(t);
    g.gsi0 = standard_energy(silicon, t, ln_t);
    g.gge0 = standard_energy(germanium, t, ln_t);

    const double rt = double(gas_constant) * t;
    compute_curve(rt, g);

    g.gsi0 = to_kilojoules(g.gsi0);
    g.gge0 = to_kilojoules(g.gge0);
    for (float& energy : g.gx) energy = to_kilojoules(energy);

    compute_values_at(double(xge), rt, g);
}

}  // namespace ideal
