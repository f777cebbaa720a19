#ifndef PROPERTIES_VIDEOCAMERAPROPERTY_H
#define PROPERTIES_VIDEOCAMERAPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::VideoCameraProperty
//
//  Placeholder until the standard properties are built: a camera property
//  the default camera focus prefers; it has no orbit control yet.
//------------------------------------------------------------------------------
#include "properties/cameraproperty.h"

namespace Properties
{
class VideoCameraProperty : public CameraProperty
{
    VL_DECLARE_FACTORY(VideoCameraProperty)
public:
    VideoCameraProperty();
    virtual ~VideoCameraProperty();
};
}
#endif
