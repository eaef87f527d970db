#pragma once

#include <array>
#include <cstddef>

// The 18 clock divisions. A 16-step cycle lasts (60 / tempo) * 4 * bars / factor seconds.
// Dotted rows use 0.67 rather than 2/3, so they are slightly shorter than exact dotted values.
struct TzDivision
{
    const char* label;
    double bars;
    double factor;
};

inline constexpr int tzNumDivisions = 18;

inline constexpr std::array<TzDivision, tzNumDivisions> tzDivisionTable {{
    { "1/32T", 0.5, 1.5 },  { "1/64D", 0.25, 0.67 }, { "1/32", 0.5, 1.0 },
    { "1/16T", 1.0, 1.5 },  { "1/32D", 0.5, 0.67 },  { "1/16", 1.0, 1.0 },
    { "1/8T", 2.0, 1.5 },   { "1/16D", 1.0, 0.67 },  { "1/8", 2.0, 1.0 },
    { "1/4T", 4.0, 1.5 },   { "1/8D", 2.0, 0.67 },   { "1/4", 4.0, 1.0 },
    { "1/2T", 8.0, 1.5 },   { "1/4D", 4.0, 0.67 },   { "1/2", 8.0, 1.0 },
    { "1/1T", 16.0, 1.5 },  { "1/2D", 8.0, 0.67 },   { "1/1", 16.0, 1.0 },
}};

inline const TzDivision& tzDivisionAt (int row)
{
    return tzDivisionTable[(std::size_t) (row < 0 ? 0 : (row >= tzNumDivisions ? tzNumDivisions - 1 : row))];
}
