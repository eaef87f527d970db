#pragma once

#include <cmath>

// Every panel scales with the window: each position and size is a fixed fraction of the panel's
// own width or height. The fractions are applied as single-precision products and then either
// rounded to the nearest integer (ties to even) or truncated, so the same window size always
// gives the same pixels.
namespace tzlayout
{
    inline int rnd (float value) noexcept              { return (int) std::nearbyint (value); }
    inline int trunc (float value) noexcept            { return (int) value; }

    inline int rnd (float fraction, int size) noexcept   { return rnd (fraction * (float) size); }
    inline int trunc (float fraction, int size) noexcept { return trunc (fraction * (float) size); }

    inline int atLeast1 (int value) noexcept           { return value < 1 ? 1 : value; }
}
