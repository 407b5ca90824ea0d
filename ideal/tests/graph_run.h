// The quantities that the diagram draws, worked out for one temperature and composition
// the way a run of ideal works them out: the curve of the ideal Si-Ge liquid, the chord
// between the pure liquids, the tangent at X, the vertical mark and the title line. Every
// quantity is single precision, every expression double precision rounded where stored.
// The diagram tests and the window test program draw from it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace ideal_test {

struct DiagramRun {
    char titulo[70];
    float xx[101], gx[101];
    float grline[3], xline[3], gtan[3], yvert[2];
    float gsi0, gge0, greac, gsol, gsip, ggep;
};

// 62 characters: a blank, the words, a blank after the final A.
constexpr char title_literal[] = " DIAGRAMA ENERGIA LIBRE-COMPOSICION DEL SISTEMA IDEAL Si-Ge A ";
static_assert(sizeof title_literal - 1 == 62);

inline float stored(double v) { return static_cast<float>(v); }
// Logarithms enter the arithmetic rounded to single precision.
inline double ln(double v) { return static_cast<float>(std::log(v)); }
// A mixing term v·ln v, 0 at a pure end where v is exactly 0.
inline double mixing_term(double v) { return v == 0 ? 0.0 : v * ln(v); }

inline DiagramRun diagram_run(float temp, float xge) {
    const double a_si = 40363.656f, b_si = 137.66833f, c_si = 27.196f;
    const double a_ge = 27249.994f, b_ge = 126.2876f, c_ge = 27.6144f;
    const double r = 8.3136f, step = 0.01f, j_to_kj = 0.001f, kj_to_j = 1000, one = 1;
    const double t = temp, x = xge;
    DiagramRun run{};

    const double ln_t = ln(t);
    float gsi0 = stored((a_si + b_si * t) - (c_si * t) * ln_t);
    float gge0 = stored((a_ge + b_ge * t) - (c_ge * t) * ln_t);
    const double rt = r * t;
    run.xx[0] = 0;
    run.xx[100] = 1;
    run.gx[0] = gsi0;
    run.gx[100] = gge0;
    for (int i = 1; i < 100; ++i) {
        const double s = step + run.xx[i - 1];
        run.xx[i] = stored(s);
        const float x2 = stored(s), x1 = stored(one - s);
        run.gx[i] = stored((x1 * double(gsi0) + s * gge0) + rt * (x1 * ln(x1) + s * ln(x2)));
    }
    gsi0 = stored(j_to_kj * gsi0);
    gge0 = stored(j_to_kj * gge0);
    for (float& g : run.gx) g = stored(j_to_kj * g);

    const double u = one - x;
    const double m = u * gsi0 + x * gge0;
    run.gsol = stored(j_to_kj * stored(kj_to_j * m + rt * (mixing_term(u) + mixing_term(x))));
    run.gsip = stored(j_to_kj * stored(kj_to_j * gsi0 + rt * ln(u)));
    run.ggep = stored(j_to_kj * stored(kj_to_j * gge0 + rt * ln(x)));
    run.greac = stored(m);
    run.gsi0 = gsi0;
    run.gge0 = gge0;
    const float chord[3] = {gsi0, run.greac, gge0}, at[3] = {0, xge, 1};
    const float tangent[3] = {run.gsip, run.gsol, run.ggep};
    std::memcpy(run.grline, chord, sizeof chord);
    std::memcpy(run.xline, at, sizeof at);
    std::memcpy(run.gtan, tangent, sizeof tangent);
    run.yvert[0] = 0;
    run.yvert[1] = run.greac;

    // The title record holds 68 characters and reads back padded with blanks to 70.
    char temperature[16];
    std::snprintf(temperature, sizeof temperature, "%4d K", int(std::int32_t(temp)));
    std::string title = std::string(title_literal) + temperature;
    title.resize(sizeof run.titulo, ' ');
    std::memcpy(run.titulo, title.data(), sizeof run.titulo);
    return run;
}

}  // namespace ideal_test
