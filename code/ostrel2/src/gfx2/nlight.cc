//------------------------------------------------------------------------------
//  nLight
//------------------------------------------------------------------------------
#include "gfx2/nlight.h"
#include "kernel/ntypes.h"

#include <cstring>

// Light settings, defaulting to a white point light of range 1 with black ambient and no shadow
// casting. They come with case-sensitive conversions between the three light types and their
// names, where an unknown name or value is a fatal error.
nLight::nLight() :
    type(Point),
    range(1.0f),
    diffuse(1.0f, 1.0f, 1.0f, 1.0f),
    specular(1.0f, 1.0f, 1.0f, 1.0f),
    ambient(0.0f, 0.0f, 0.0f, 0.0f),
    shadowLightMask(0.0f, 0.0f, 0.0f, 0.0f),
    castShadows(false)
{
}

nLight::Type nLight::StringToType(const char* str)
{
    n_assert(str);
    if (0 == strcmp(str, "Point"))
    {
        return Point;
    }
    if (0 == strcmp(str, "Directional"))
    {
        return Directional;
    }
    if (0 == strcmp(str, "Spot"))
    {
        return Spot;
    }
    n_fatal_error("nLight::StringToType(): invalid light type string '%s'!", str);
}

const char* nLight::TypeToString(Type t)
{
    switch (t)
    {
    case Point:
        return "Point";
    case Directional:
        return "Directional";
    case Spot:
        return "Spot";
    }
    // Reached only for a value outside the three listed types.
    n_fatal_error("nLight::TypeToString(): invalid light type value '%d'!", int(t));
}
