// Reading a drawn diagram back: where a composition and an energy fall on a picture of a
// given size, and what colours the pixels around a place hold. The plot area spans 10 % to
// 90 % of the width and of the height; compositions run 0 to 1 left to right, energies
// from the plotted lower end to the upper end bottom to top.
#pragma once

#include <cmath>

#include "kit/kit.h"

namespace ideal_test {

constexpr kit::Rgb white{255, 255, 255}, black{0, 0, 0}, blue{0, 0, 255};
constexpr kit::Rgb dark_red{131, 0, 0}, dark_cyan{0, 131, 131}, dark_blue{0, 0, 131};

struct PlotPlace {
    int width, height;
    float energy_bottom, energy_top;
    int column(double composition) const {
        return int(std::floor(0.1 * width + composition * 0.8 * width));
    }
    int row(double energy) const {
        double fraction = (energy - energy_bottom) / (double(energy_top) - energy_bottom);
        return int(std::floor(0.9 * height - fraction * 0.8 * height));
    }
    int left() const { return column(0); }
    int right() const { return column(1); }
    int top() const { return row(energy_top); }
    int bottom() const { return row(energy_bottom); }
};

// Whether a pixel of this colour lies in the column within `reach` rows of `row`. A
// sloping line is smooth: the pixel on its middle may take a trace of the white beside it.
inline bool colour_near(const kit::OffscreenPicture& p, int column, int row, kit::Rgb colour,
                        int reach = 2) {
    constexpr int trace = 12;
    for (int y = row - reach; y <= row + reach; ++y) {
        kit::Rgb c = p.pixel(column, y);
        if (std::abs(c.red - colour.red) <= trace && std::abs(c.green - colour.green) <= trace &&
            std::abs(c.blue - colour.blue) <= trace) {
            return true;
        }
    }
    return false;
}

// A pixel that is `colour` laid over white with some coverage (the edges of smooth text).
inline bool blend_of(kit::Rgb pixel, kit::Rgb colour) {
    auto share = [](int value, int full) { return full == 255 ? 0.0 : (255.0 - value) / (255.0 - full); };
    double red = share(pixel.red, colour.red), green = share(pixel.green, colour.green);
    double blue_share = share(pixel.blue, colour.blue);
    double shares[3] = {red, green, blue_share};
    const int full[3] = {colour.red, colour.green, colour.blue};
    const int value[3] = {pixel.red, pixel.green, pixel.blue};
    double coverage = -1;
    for (int i = 0; i < 3; ++i) {
        if (full[i] == 255) {
            if (value[i] != 255) return false;
            continue;
        }
        if (coverage < 0) coverage = shares[i];
        if (std::abs(shares[i] - coverage) > 0.02) return false;
    }
    return true;
}

struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    long pixels = 0, of_colour = 0, exactly = 0;
};
// The box around every pixel that is not white in a region, how many of them are blends of
// `colour` with white, and how many are exactly `colour`.
inline InkBox ink_in(const kit::OffscreenPicture& p, int x0, int y0, int x1, int y1, kit::Rgb colour) {
    InkBox ink;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            kit::Rgb c = p.pixel(x, y);
            if (c == white) continue;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            ++ink.pixels;
            ink.of_colour += blend_of(c, colour);
            ink.exactly += c == colour;
        }
    }
    return ink;
}

}  // namespace ideal_test
