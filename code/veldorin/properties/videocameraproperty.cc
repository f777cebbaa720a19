//------------------------------------------------------------------------------
//  properties/videocameraproperty.cc
//------------------------------------------------------------------------------
#include "properties/videocameraproperty.h"

VL_IMPLEMENT_FACTORY(Properties::VideoCameraProperty, Properties::CameraProperty)

namespace Properties
{
VideoCameraProperty::VideoCameraProperty()
{
}

VideoCameraProperty::~VideoCameraProperty()
{
}
}
