// The Gibbs energies of the ideal Si-Ge liquid to the last bit: the known runs at 1700 K and
// 1723.9 K and at the pure liquids, the compositions of the curve, the integer part of T,
// and what the arithmetic gives (NaN, minus infinity) beyond the ends of the composition
// range and for T not above 0.
// Expected values are written to 9 significant digits, which fix the single-precision value.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "ideal/gibbs.h"
#include "records/files.h"

namespace {

using ideal::GibbsEnergies;

// The program computes under the file layer's floating-point environment.
class GibbsEnergiesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { records::start("ideal", records::ReportTo::standard_error); }

    static GibbsEnergies computed(float temp, float xge) {
        GibbsEnergies g;
        ideal::compute_energies(temp, xge, g);
        return g;
    }
};

// Compares bit patterns, so that -0 and 0, or two NaNs, are told apart.
#define EXPECT_SAME_FLOAT(actual, expected) \
    EXPECT_EQ(std::bit_cast<std::uint32_t>(float(actual)), std::bit_cast<std::uint32_t>(float(expected))) \
        << #actual << " is " << std::hexfloat << (actual) << ", expected " << (expected)

struct KnownRun {
    float temp, xge;
    float greac, gmez, gsol, gsi0, gge0, gsip, ggep;
    float gx2;  // the first inner point of the curve
};

const KnownRun known_runs[] = {
    {1700.0f, 0.3f, -80.8259583f, -8.63342571f, -89.4593811f, -69.5004425f, -107.252151f, -74.5413818f,
     -124.268044f, -70.6694336f},
    {1723.9f, 0.45f, -88.8482056f, -9.86227989f, -98.7104874f, -71.6995316f, -109.807701f, -80.2676239f,
     -121.251770f, -72.8832245f},
    // The pure liquids: the mixing term whose factor is 0 is its limit 0, the solution is the
    // pure liquid after its round trip through J, and the absent component's partial energy
    // is minus infinity.
    {1700.0f, 0.0f, -69.5004425f, -7.62939453e-06f, -69.5004501f, -69.5004425f, -107.252151f, -69.5004501f,
     -std::numeric_limits<float>::infinity(), -70.6694336f},
    {1700.0f, 1.0f, -107.252151f, 0.0f, -107.252151f, -69.5004425f, -107.252151f,
     -std::numeric_limits<float>::infinity(), -107.252151f, -70.6694336f},
};

TEST_F(GibbsEnergiesTest, KnownRunsToTheLastBit) {
    for (const KnownRun& run : known_runs) {
        SCOPED_TRACE(testing::Message() << "T = " << run.temp << ", X = " << run.xge);
        const GibbsEnergies g = computed(run.temp, run.xge);
        EXPECT_SAME_FLOAT(g.greac, run.greac);
        EXPECT_SAME_FLOAT(g.gmez, run.gmez);  // from the unrounded mixture, not gsol - greac
        EXPECT_SAME_FLOAT(g.gsol, run.gsol);
        EXPECT_SAME_FLOAT(g.gsi0, run.gsi0);  // times the stored 0.001, not divided by 1000
        EXPECT_SAME_FLOAT(g.gge0, run.gge0);
        EXPECT_SAME_FLOAT(g.gsip, run.gsip);
        EXPECT_SAME_FLOAT(g.ggep, run.ggep);
        EXPECT_SAME_FLOAT(g.gx[1], run.gx2);

        // The ends of the curve are the pure liquids to the bit.
        EXPECT_SAME_FLOAT(g.gx[0], g.gsi0);
        EXPECT_SAME_FLOAT(g.gx[100], g.gge0);

        // Chord, tangent and mark as the diagram draws them.
        const float grline[] = {run.gsi0, run.greac, run.gge0};
        const float xline[] = {0.0f, run.xge, 1.0f};
        const float gtan[] = {run.gsip, run.gsol, run.ggep};
        for (int i = 0; i < 3; ++i) {
            EXPECT_SAME_FLOAT(g.grline[i], grline[i]);
            EXPECT_SAME_FLOAT(g.xline[i], xline[i]);
            EXPECT_SAME_FLOAT(g.gtan[i], gtan[i]);
        }
        EXPECT_SAME_FLOAT(g.yvert[1], run.greac);
    }
}

// Points of the 1700 K curve where the unrounded composition, not the stored one, decides
// the last bit (gx(10): -77.1738968 and gx(99): -107.882721 with the stored composition).
TEST_F(GibbsEnergiesTest, CurvePointsTakeTheUnroundedComposition) {
    const GibbsEnergies g = computed(1700.0f, 0.3f);
    struct Point {
        int number;  // counted from 1, as the curve's points are numbered
        float gx;
    };
    for (const Point& p : {Point{10, -77.1739044f}, Point{99, -107.882729f}, Point{100, -107.666130f},
                           Point{101, -107.252151f}}) {
        SCOPED_TRACE(p.number);
        EXPECT_SAME_FLOAT(g.gx[p.number - 1], p.gx);
    }
}

// Each composition is the stored previous one plus the stored 0.01, so the error grows
// along the curve; the last one is set to 1.
TEST_F(GibbsEnergiesTest, CompositionsAreTheSameForEveryRun) {
    struct Composition {
        int number;
        float xx;
    };
    const Composition compositions[] = {{1, 0.0f},           {2, 0.00999999978f}, {3, 0.0199999996f},
                                        {26, 0.25000003f},   {51, 0.499999791f},  {76, 0.749999583f},
                                        {100, 0.989999354f}, {101, 1.0f}};
    for (float temp : {1700.0f, 1723.9f, 0.0f, -5.0f}) {
        const GibbsEnergies g = computed(temp, 0.3f);
        for (const Composition& c : compositions) {
            SCOPED_TRACE(testing::Message() << "T = " << temp << ", point " << c.number);
            EXPECT_SAME_FLOAT(g.xx[c.number - 1], c.xx);
        }
    }
}

TEST_F(GibbsEnergiesTest, TheCurveDoesNotDependOnTheComposition) {
    const GibbsEnergies a = computed(1723.9f, 0.45f);
    const GibbsEnergies b = computed(1723.9f, 0.8f);
    EXPECT_SAME_FLOAT(a.gsi0, b.gsi0);
    EXPECT_SAME_FLOAT(a.gge0, b.gge0);
    for (int i = 0; i < ideal::curve_points; ++i) {
        SCOPED_TRACE(i);
        EXPECT_SAME_FLOAT(a.xx[i], b.xx[i]);
        EXPECT_SAME_FLOAT(a.gx[i], b.gx[i]);
    }
    EXPECT_NE(a.gsol, b.gsol);
}

TEST_F(GibbsEnergiesTest, TheMarkIsLeftToTheDrawing) {
    GibbsEnergies g;
    g.yvert[0] = -123.5f;
    ideal::compute_energies(1700.0f, 0.3f, g);
    EXPECT_EQ(g.yvert[0], -123.5f);
}

TEST_F(GibbsEnergiesTest, IntegerPartIsTruncatedTowardZeroInSixtyFourBits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        float temp;
        std::int32_t itemp;
    };
    const Case cases[] = {
        {1700.0f, 1700},
        {1723.9f, 1723},
        {1700.99f, 1700},  // nothing is rounded up
        {900.7f, 900},
        {-3.7f, -3},
        {-0.5f, 0},
        {0.0f, 0},
        {3.0e9f, -1294967296},            // 3000000000 read as a signed 32-bit number
        {5.0e9f, 705032704},              // the low 32 bits of 5000000000
        {-1101659111424.0f, -2147483648},  // -(2^40 + 2^31): only bit 31 is left
        {9.3e18f, 0},                      // beyond the 64-bit range
        {-9.3e18f, 0},
        {infinity, 0},
        {-infinity, 0},
        {nan, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ideal::integer_part(c.temp), c.itemp) << "T = " << c.temp;
    }
}

// What a quantity is where the model leaves its range.
enum class Kind { finite, nan, minus_infinity };

Kind kind_of(float v) {
    if (std::isnan(v)) return Kind::nan;
    if (v == -std::numeric_limits<float>::infinity()) return Kind::minus_infinity;
    return std::isfinite(v) ? Kind::finite : Kind::nan;  // plus infinity: never expected
}

struct Outcome {
    const char* name;
    float temp, xge;
    Kind greac, gmez, gsol, gsi0, gge0, gsip, ggep, curve;
};

constexpr Kind F = Kind::finite, N = Kind::nan, I = Kind::minus_infinity;

const Outcome outcomes[] = {
    // name                  T        X      greac gmez gsol gsi0 gge0 gsip ggep curve
    {"X = 0", 1700.0f, 0.0f, F, F, F, F, F, F, I, F},
    {"X = 1", 1700.0f, 1.0f, F, F, F, F, F, I, F, F},
    {"X < 0", 1700.0f, -0.2f, F, N, N, F, F, F, N, F},
    {"X > 1", 1700.0f, 1.3f, F, N, N, F, F, N, F, F},
    {"T = 0", 0.0f, 0.3f, N, N, N, N, N, N, N, N},
    {"T < 0", -250.0f, 0.3f, N, N, N, N, N, N, N, N},
    {"T beyond single precision", 1.0e37f, 0.3f, I, N, I, I, I, I, I, I},
};

TEST_F(GibbsEnergiesTest, OutsideTheModelTheArithmeticDecides) {
    for (const Outcome& o : outcomes) {
        SCOPED_TRACE(o.name);
        const GibbsEnergies g = computed(o.temp, o.xge);
        EXPECT_EQ(kind_of(g.greac), o.greac);
        EXPECT_EQ(kind_of(g.gmez), o.gmez);
        EXPECT_EQ(kind_of(g.gsol), o.gsol);
        EXPECT_EQ(kind_of(g.gsi0), o.gsi0);
        EXPECT_EQ(kind_of(g.gge0), o.gge0);
        EXPECT_EQ(kind_of(g.gsip), o.gsip);
        EXPECT_EQ(kind_of(g.ggep), o.ggep);
        for (int i = 0; i < ideal::curve_points; ++i) {
            ASSERT_EQ(kind_of(g.gx[i]), o.curve) << "point " << i + 1;
        }
        // Every NaN of the run is the default quiet NaN, with its sign bit set.
        for (float v : {g.greac, g.gmez, g.gsol, g.gsi0, g.gge0, g.gsip, g.ggep, g.gx[0], g.gx[50]}) {
            if (std::isnan(v)) {
                EXPECT_TRUE(std::signbit(v));
            }
        }
    }
}

TEST_F(GibbsEnergiesTest, PureEndsOfTheCompositionRange) {
    const GibbsEnergies at_si = computed(1700.0f, 0.0f);
    EXPECT_SAME_FLOAT(at_si.greac, at_si.gsi0);
    EXPECT_SAME_FLOAT(at_si.gsip, -69.5004501f);  // gsi0 -69.5004425 after its round trip through J
    EXPECT_SAME_FLOAT(at_si.gsi0, -69.5004425f);

    const GibbsEnergies at_ge = computed(1700.0f, 1.0f);
    EXPECT_SAME_FLOAT(at_ge.greac, at_ge.gge0);
    EXPECT_NEAR(at_ge.ggep, at_ge.gge0, 1e-4f);  // the round trip through J moves the last bits
    EXPECT_SAME_FLOAT(at_ge.xline[1], 1.0f);
}

}  // namespace
