#ifndef N_MATH_H
#define N_MATH_H
//------------------------------------------------------------------------------
//  Math constants and small free functions shared by the value types.
//
//  The random numbers come from the engine's own 15-bit generator rather
//  than the C library's: the range formulas divide by 32767 and rely on
//  both ends being reachable, and the C library's range differs between
//  platforms. One sequence serves the whole process.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"

#include <cmath>

const float N_PI = 3.1415927f;
const float N_TWO_PI = 6.2831855f;
const float N_HALF_PI = 1.5707964f;
/// lengths at or below this count as zero when normalising
const float N_NORM_TINY = 1e-7f;
/// largest value n_rand() returns
const int N_RAND_MAX = 32767;

/// degrees to radians, two single-precision multiplications in this order
inline float n_deg2rad(float d) { return d * 3.1415927f * 0.0055555557f; }
/// radians to degrees, two single-precision multiplications in this order
inline float n_rad2deg(float r) { return r * 180.0f * 0.31830987f; }

template <class T> inline T n_clamp(T x, T lo, T hi) { return x < lo ? lo : (x > hi ? hi : x); }
inline float n_lerp(float a, float b, float t) { return a + (b - a) * t; }
inline bool n_fequal(float a, float b, float tol) { return std::fabs(a - b) <= tol; }
/// square root that treats a negative argument (rounding noise) as 0
inline float n_sqrt(float x) { return x > 0.0f ? std::sqrt(x) : 0.0f; }

/// x clamped to [0, 1]
inline float Saturate(float x) { return n_clamp(x, 0.0f, 1.0f); }
/// acos with its argument clamped to [-1, 1], so rounding never yields NaN
inline float ClampedAcos(float x) { return std::acos(n_clamp(x, -1.0f, 1.0f)); }
/// asin with its argument clamped to [-1, 1]
inline float ClampedAsin(float x) { return std::asin(n_clamp(x, -1.0f, 1.0f)); }

/// seeds the engine's generator (the sequence starts from seed 1 otherwise)
void n_srand(uint seed);
/// next value of the engine's generator, 0 to N_RAND_MAX inclusive
int n_rand();

/// min + n_rand() * (1 / 32767) * (max - min): both min and max can occur
inline float RandRange(float min, float max)
{
    return min + float(n_rand()) * (1.0f / 32767.0f) * (max - min);
}
/// the same as RandRange, under the name the rest of the engine uses
inline float n_rand(float min, float max) { return RandRange(min, max); }

#endif
