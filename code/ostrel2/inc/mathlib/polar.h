#ifndef N_POLAR_H
#define N_POLAR_H
//------------------------------------------------------------------------------
//  polar2: a direction as two angles in radians. theta is the angle from +y
//  (0 straight up, pi/2 on the horizon); rho turns about y from 0 at +z
//  through pi/2 at +x, pi at -z and 3pi/2 at -x.
//------------------------------------------------------------------------------
#include "mathlib/vector2.h"
#include "mathlib/vector3.h"

class polar2
{
public:
    polar2() : theta(0.0f), rho(0.0f) {}
    polar2(float t, float r) : theta(t), rho(r) {}
    explicit polar2(const vector3& v) { Set(v); }

    /// the angles of the direction v (of any length)
    void Set(const vector3& v)
    {
        vector3 n(v);
        n.Norm();
        // clamped: a normalised component can round past 1
        theta = ClampedAcos(n.y);
        vector2 h(n.x, n.z);
        h.Norm();
        if (h.x >= 0.0f)
        {
            rho = h.y >= 0.0f ? ClampedAsin(h.x) : ClampedAsin(-h.y) + N_HALF_PI;
        }
        else
        {
            rho = h.y < 0.0f ? ClampedAsin(-h.x) + N_PI : ClampedAsin(h.y) + 4.712389f;
        }
    }
    /// the unit direction these angles describe
    vector3 GetCartesian() const
    {
        float st = std::sin(theta);
        return vector3(st * std::sin(rho), std::cos(theta), st * std::cos(rho));
    }

    bool IsEqual(const polar2& p, float tol) const
    {
        return std::fabs(p.theta - theta) <= tol && std::fabs(p.rho - rho) <= tol;
    }

    float theta;
    float rho;
};

#endif
