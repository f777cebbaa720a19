//------------------------------------------------------------------------------
//  attr/propertyattributes.cc
//------------------------------------------------------------------------------
#include "attr/propertyattributes.h"

namespace Attr
{
// Properties::VideoCameraProperty
VL_DEFINE_ATTRIBUTE(Vector3, VideoCameraCenterOfInterest, 3)
VL_DEFINE_ATTRIBUTE(Vector3, VideoCameraDefaultUpVec, 3)

// Properties::CameraProperty
VL_DEFINE_ATTRIBUTE(Bool, CameraFocus, 7)
VL_DEFINE_ATTRIBUTE(Float, FieldOfView, 3)

// Properties::ChaseCameraProperty
VL_DEFINE_ATTRIBUTE(Float, CameraDistance, 3)
VL_DEFINE_ATTRIBUTE(Float, CameraMinDistance, 3)
VL_DEFINE_ATTRIBUTE(Float, CameraMaxDistance, 3)
VL_DEFINE_ATTRIBUTE(Float, CameraDistanceStep, 3)
VL_DEFINE_ATTRIBUTE(Vector3, CameraOffset, 3)
VL_DEFINE_ATTRIBUTE(Float, CameraLowStop, 3)
VL_DEFINE_ATTRIBUTE(Float, CameraHighStop, 3)
VL_DEFINE_ATTRIBUTE(Float, CameraAngularVelocity, 3)
VL_DEFINE_ATTRIBUTE(Float, CameraLinearGain, 3)
VL_DEFINE_ATTRIBUTE(Float, CameraAngularGain, 3)
VL_DEFINE_ATTRIBUTE(Float, CameraDefaultTheta, 3)

// Properties::InputProperty
VL_DEFINE_ATTRIBUTE(Bool, InputFocus, 7)

// Properties::LightProperty
VL_DEFINE_ATTRIBUTE(String, LightType, 3)
VL_DEFINE_ATTRIBUTE(Vector4, LightColor, 3)
VL_DEFINE_ATTRIBUTE(Vector3, LightPos, 3)
VL_DEFINE_ATTRIBUTE(Float, LightRange, 3)
VL_DEFINE_ATTRIBUTE(Vector4, LightRot, 3)
VL_DEFINE_ATTRIBUTE(Vector4, LightAmbient, 3)
VL_DEFINE_ATTRIBUTE(Bool, LightCastShadows, 3)

// Properties::VideoCameraProperty2
VL_DEFINE_ATTRIBUTE(Float, FilmAspectRatio, 3)
VL_DEFINE_ATTRIBUTE(Float, NearClipPlane, 3)
VL_DEFINE_ATTRIBUTE(Float, FarClipPlane, 3)
VL_DEFINE_ATTRIBUTE(Matrix44, ProjectionMatrix, 3)

// Properties::PathAnimProperty
VL_DEFINE_ATTRIBUTE(String, AnimPath, 3)
VL_DEFINE_ATTRIBUTE(Bool, AnimRelative, 3)
VL_DEFINE_ATTRIBUTE(Bool, AnimLoop, 3)
VL_DEFINE_ATTRIBUTE(Bool, AnimPlaying, 3)

// Properties::PostEffectProperty
VL_DEFINE_ATTRIBUTE(Float, Saturation, 3)
VL_DEFINE_ATTRIBUTE(Vector4, Luminance, 3)
VL_DEFINE_ATTRIBUTE(Vector4, Balance, 3)
VL_DEFINE_ATTRIBUTE(Float, BrightPassThreshold, 3)
VL_DEFINE_ATTRIBUTE(Float, BrightPassOffset, 3)
VL_DEFINE_ATTRIBUTE(Float, BloomScale, 3)
VL_DEFINE_ATTRIBUTE(Vector4, FogColor, 3)
VL_DEFINE_ATTRIBUTE(Float, FogNearDist, 3)
VL_DEFINE_ATTRIBUTE(Float, FogFarDist, 3)
VL_DEFINE_ATTRIBUTE(Float, FocusDist, 3)
VL_DEFINE_ATTRIBUTE(Float, FocusLength, 3)
VL_DEFINE_ATTRIBUTE(Float, NoiseIntensity, 3)
VL_DEFINE_ATTRIBUTE(Float, NoiseScale, 3)
VL_DEFINE_ATTRIBUTE(Float, NoiseFrequency, 3)

// Properties::MouseGripperProperty
VL_DEFINE_ATTRIBUTE(Float, MaxDistance, 3)
VL_DEFINE_ATTRIBUTE(Bool, Enabled, 3)
}
