#ifndef ATTR_PROPERTYATTRIBUTES_H
#define ATTR_PROPERTYATTRIBUTES_H
//------------------------------------------------------------------------------
//  Attribute ids owned by the standard properties and the time sources.
//  Each group moves into the file of the class named above it once that
//  class exists; until then they live here so that the world database's
//  columns resolve.
//------------------------------------------------------------------------------
#include "attr/_attridtyped.h"

namespace Attr
{
// Properties::VideoCameraProperty
VL_DECLARE_ATTRIBUTE(Vector3, VideoCameraCenterOfInterest)
VL_DECLARE_ATTRIBUTE(Vector3, VideoCameraDefaultUpVec)

// Properties::CameraProperty
VL_DECLARE_ATTRIBUTE(Bool, CameraFocus)
VL_DECLARE_ATTRIBUTE(Float, FieldOfView)

// Properties::ChaseCameraProperty
VL_DECLARE_ATTRIBUTE(Float, CameraDistance)
VL_DECLARE_ATTRIBUTE(Float, CameraMinDistance)
VL_DECLARE_ATTRIBUTE(Float, CameraMaxDistance)
VL_DECLARE_ATTRIBUTE(Float, CameraDistanceStep)
VL_DECLARE_ATTRIBUTE(Vector3, CameraOffset)
VL_DECLARE_ATTRIBUTE(Float, CameraLowStop)
VL_DECLARE_ATTRIBUTE(Float, CameraHighStop)
VL_DECLARE_ATTRIBUTE(Float, CameraAngularVelocity)
VL_DECLARE_ATTRIBUTE(Float, CameraLinearGain)
VL_DECLARE_ATTRIBUTE(Float, CameraAngularGain)
VL_DECLARE_ATTRIBUTE(Float, CameraDefaultTheta)

// Properties::InputProperty
VL_DECLARE_ATTRIBUTE(Bool, InputFocus)

// Properties::LightProperty
VL_DECLARE_ATTRIBUTE(String, LightType)
VL_DECLARE_ATTRIBUTE(Vector4, LightColor)
VL_DECLARE_ATTRIBUTE(Vector3, LightPos)
VL_DECLARE_ATTRIBUTE(Float, LightRange)
VL_DECLARE_ATTRIBUTE(Vector4, LightRot)
VL_DECLARE_ATTRIBUTE(Vector4, LightAmbient)
VL_DECLARE_ATTRIBUTE(Bool, LightCastShadows)

// Properties::VideoCameraProperty2
VL_DECLARE_ATTRIBUTE(Float, FilmAspectRatio)
VL_DECLARE_ATTRIBUTE(Float, NearClipPlane)
VL_DECLARE_ATTRIBUTE(Float, FarClipPlane)
VL_DECLARE_ATTRIBUTE(Matrix44, ProjectionMatrix)

// Properties::PathAnimProperty
VL_DECLARE_ATTRIBUTE(String, AnimPath)
VL_DECLARE_ATTRIBUTE(Bool, AnimRelative)
VL_DECLARE_ATTRIBUTE(Bool, AnimLoop)
VL_DECLARE_ATTRIBUTE(Bool, AnimPlaying)

// Properties::PostEffectProperty
VL_DECLARE_ATTRIBUTE(Float, Saturation)
VL_DECLARE_ATTRIBUTE(Vector4, Luminance)
VL_DECLARE_ATTRIBUTE(Vector4, Balance)
VL_DECLARE_ATTRIBUTE(Float, BrightPassThreshold)
VL_DECLARE_ATTRIBUTE(Float, BrightPassOffset)
VL_DECLARE_ATTRIBUTE(Float, BloomScale)
VL_DECLARE_ATTRIBUTE(Vector4, FogColor)
VL_DECLARE_ATTRIBUTE(Float, FogNearDist)
VL_DECLARE_ATTRIBUTE(Float, FogFarDist)
VL_DECLARE_ATTRIBUTE(Float, FocusDist)
VL_DECLARE_ATTRIBUTE(Float, FocusLength)
VL_DECLARE_ATTRIBUTE(Float, NoiseIntensity)
VL_DECLARE_ATTRIBUTE(Float, NoiseScale)
VL_DECLARE_ATTRIBUTE(Float, NoiseFrequency)

// Properties::MouseGripperProperty
VL_DECLARE_ATTRIBUTE(Float, MaxDistance)
VL_DECLARE_ATTRIBUTE(Bool, Enabled)
}
#endif
