//------------------------------------------------------------------------------
//  PropertiesClasses
//------------------------------------------------------------------------------
#include "properties/propertiesclasses.h"
#include "foundation/factory.h"
#include "properties/abstractgraphicsproperty.h"
#include "properties/abstractphysicsproperty.h"
#include "properties/actoranimationproperty.h"
#include "properties/actorgraphicsproperty.h"
#include "properties/actorphysicsproperty.h"
#include "properties/cameraproperty.h"
#include "properties/chasecameraproperty.h"
#include "properties/environmentcollideproperty.h"
#include "properties/environmentgraphicsproperty.h"
#include "properties/graphicsproperty.h"
#include "properties/inputproperty.h"
#include "properties/lightproperty.h"
#include "properties/mousegripperproperty.h"
#include "properties/pathanimproperty.h"
#include "properties/physicsproperty.h"
#include "properties/pointnclickinputproperty.h"
#include "properties/posteffectproperty.h"
#include "properties/simplecameraproperty.h"
#include "properties/timeproperty.h"
#include "properties/transformableproperty.h"
#include "properties/videocameraproperty.h"
#include "properties/videocameraproperty2.h"

// The factory pointer is dereferenced at once, so it must not be null.
void PropertiesClasses(Foundation::Factory* factory)
{
    // When AddModule answers false for "properties", the function returns before any class is
    // registered. The header expects a single registration per process.
    if (!factory->AddModule("properties"))
    {
        return;
    }
    // Each line calls the RegisterWithFactory that the class's VL_DECLARE_FACTORY declares. The
    // matching VL_IMPLEMENT_FACTORY in its .cc names the parent class.
    Properties::AbstractGraphicsProperty::RegisterWithFactory(factory);
    Properties::ActorAnimationProperty::RegisterWithFactory(factory);
    Properties::ActorGraphicsProperty::RegisterWithFactory(factory);
    Properties::ActorPhysicsProperty::RegisterWithFactory(factory);
    // Abstract bases such as the abstract physics and graphics properties are registered alongside
    // the concrete ones.
    Properties::AbstractPhysicsProperty::RegisterWithFactory(factory);
    Properties::CameraProperty::RegisterWithFactory(factory);
    Properties::ChaseCameraProperty::RegisterWithFactory(factory);
    Properties::EnvironmentCollideProperty::RegisterWithFactory(factory);
    Properties::EnvironmentGraphicsProperty::RegisterWithFactory(factory);
    Properties::GraphicsProperty::RegisterWithFactory(factory);
    Properties::InputProperty::RegisterWithFactory(factory);
    Properties::LightProperty::RegisterWithFactory(factory);
    Properties::MouseGripperProperty::RegisterWithFactory(factory);
    // The path animation, physics, point-and-click input and post-effect properties are registered
    // here. A class left out of this list cannot be created through the factory even if its .cc
    // defines the factory entry.
    Properties::PathAnimProperty::RegisterWithFactory(factory);
    Properties::PhysicsProperty::RegisterWithFactory(factory);
    Properties::PointNClickInputProperty::RegisterWithFactory(factory);
    Properties::PostEffectProperty::RegisterWithFactory(factory);
    Properties::SimpleCameraProperty::RegisterWithFactory(factory);
    Properties::TimeProperty::RegisterWithFactory(factory);
    Properties::TransformableProperty::RegisterWithFactory(factory);
    Properties::VideoCameraProperty::RegisterWithFactory(factory);
    // To make a new property class creatable, include its header above and add a line to this
    // list.
    Properties::VideoCameraProperty2::RegisterWithFactory(factory);
}
