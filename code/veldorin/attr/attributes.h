/*
 * Declares, inside namespace Attr, one constant for each framework attribute id. Each
 * VL_DECLARE_ATTRIBUTE line expands to an extern const pointer whose pointee type carries the
 * value type, for example FloatAttrIdTyped or StringAttrIdTyped. The records behind these pointers
 * are created and registered by VL_DEFINE_ATTRIBUTE in the defining .cc. AttributeID::FindByName
 * reaches those records through the per-type registries.
 */
#ifndef ATTR_ATTRIBUTES_H
#define ATTR_ATTRIBUTES_H
//------------------------------------------------------------------------------
//  The framework's attribute ids. Each name is also the column name in the
//  world database; the records are registered before main, in this order.
//------------------------------------------------------------------------------
#include "attr/_attridtyped.h"

namespace Attr
{
// Because the constant's type is FloatAttrIdTyped, passing TestFloatAttr selects a float-typed
// overload. The free operator== lets it be compared with an AttributeID. Two ids are equal only
// when they point to the same record; names are never compared here.
VL_DECLARE_ATTRIBUTE(Float, TestFloatAttr)
VL_DECLARE_ATTRIBUTE(Int, TestIntAttr)
VL_DECLARE_ATTRIBUTE(String, TestStringAttr)
VL_DECLARE_ATTRIBUTE(Vector3, TestVector3Attr)
VL_DECLARE_ATTRIBUTE(Vector4, TestVector4Attr)
VL_DECLARE_ATTRIBUTE(Bool, TestBoolAttr)
VL_DECLARE_ATTRIBUTE(String, _Dummy)
VL_DECLARE_ATTRIBUTE(String, _Type)
VL_DECLARE_ATTRIBUTE(String, _Category)
VL_DECLARE_ATTRIBUTE(String, _Level)
VL_DECLARE_ATTRIBUTE(String, _Layers)
VL_DECLARE_ATTRIBUTE(String, _ID)
VL_DECLARE_ATTRIBUTE(Bool, StartLevel)
VL_DECLARE_ATTRIBUTE(Bool, RandomEncounterLevel)
VL_DECLARE_ATTRIBUTE(String, GUID)
VL_DECLARE_ATTRIBUTE(Vector3, Center)
VL_DECLARE_ATTRIBUTE(Vector3, Extents)
VL_DECLARE_ATTRIBUTE(String, CurrentLevel)
VL_DECLARE_ATTRIBUTE(String, Id)
VL_DECLARE_ATTRIBUTE(String, Name)
VL_DECLARE_ATTRIBUTE(String, Placeholder)
VL_DECLARE_ATTRIBUTE(Bool, Rot180)
VL_DECLARE_ATTRIBUTE(Matrix44, Transform)
VL_DECLARE_ATTRIBUTE(Int, AnimIndex)
VL_DECLARE_ATTRIBUTE(String, Physics)
VL_DECLARE_ATTRIBUTE(String, Audio)
VL_DECLARE_ATTRIBUTE(Bool, Collide)
VL_DECLARE_ATTRIBUTE(Bool, AllowScale)
VL_DECLARE_ATTRIBUTE(String, PhysicMaterial)
VL_DECLARE_ATTRIBUTE(Float, AudioInnerRadius)
VL_DECLARE_ATTRIBUTE(Float, AudioOuterRadius)
VL_DECLARE_ATTRIBUTE(Bool, AudioFadein)
VL_DECLARE_ATTRIBUTE(Int, TargetEntityId)
VL_DECLARE_ATTRIBUTE(Float, Time)
VL_DECLARE_ATTRIBUTE(String, File)
VL_DECLARE_ATTRIBUTE(String, EntityGroup)
VL_DECLARE_ATTRIBUTE(Vector3, VelocityVector)
VL_DECLARE_ATTRIBUTE(Float, RelVelocity)
VL_DECLARE_ATTRIBUTE(Float, MaxVelocity)
VL_DECLARE_ATTRIBUTE(Bool, Following)
VL_DECLARE_ATTRIBUTE(Bool, Moving)
VL_DECLARE_ATTRIBUTE(String, Graphics)
VL_DECLARE_ATTRIBUTE(String, AnimSet)
VL_DECLARE_ATTRIBUTE(String, CharacterSet)
VL_DECLARE_ATTRIBUTE(String, SoundSet)
}
#endif
