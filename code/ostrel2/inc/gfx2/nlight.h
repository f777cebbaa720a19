#ifndef N_LIGHT_H
#define N_LIGHT_H
//------------------------------------------------------------------------------
//  nLight: one light of the current scene as the gfx server keeps it. The
//  transform places it: row 2 is the light's z axis (its direction), row 3
//  its position.
//------------------------------------------------------------------------------
#include "mathlib/matrix.h"
#include "mathlib/vector.h"

class nLight
{
public:
    enum Type
    {
        Point = 0,
        Directional = 1,
        Spot = 2,
    };

    nLight();

    void SetTransform(const matrix44& m) { this->transform = m; }
    const matrix44& GetTransform() const { return this->transform; }
    void SetType(Type t) { this->type = t; }
    Type GetType() const { return this->type; }
    void SetRange(float r) { this->range = r; }
    float GetRange() const { return this->range; }
    void SetDiffuse(const vector4& c) { this->diffuse = c; }
    const vector4& GetDiffuse() const { return this->diffuse; }
    void SetSpecular(const vector4& c) { this->specular = c; }
    const vector4& GetSpecular() const { return this->specular; }
    void SetAmbient(const vector4& c) { this->ambient = c; }
    const vector4& GetAmbient() const { return this->ambient; }
    /// fed to the shader parameter "ShadowIndex"
    void SetShadowLightMask(const vector4& m) { this->shadowLightMask = m; }
    const vector4& GetShadowLightMask() const { return this->shadowLightMask; }
    void SetCastShadows(bool b) { this->castShadows = b; }
    bool GetCastShadows() const { return this->castShadows; }

    /// "Point", "Directional" or "Spot"; anything else is fatal
    static Type StringToType(const char* str);
    /// "Point", "Directional" or "Spot"; any other value is fatal
    static const char* TypeToString(Type t);

private:
    matrix44 transform;
    Type type;
    float range;
    vector4 diffuse;
    vector4 specular;
    vector4 ambient;
    vector4 shadowLightMask;
    bool castShadows;
};

#endif
