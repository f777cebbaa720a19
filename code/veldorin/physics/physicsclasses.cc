//------------------------------------------------------------------------------
//  PhysicsClasses
//------------------------------------------------------------------------------
#include "physics/physicsclasses.h"
#include "foundation/factory.h"
#include "physics/amotor.h"
#include "physics/areaimpulse.h"
#include "physics/balljoint.h"
#include "physics/boxshape.h"
#include "physics/capsuleshape.h"
#include "physics/charentity.h"
#include "physics/composite.h"
#include "physics/entity.h"
#include "physics/hinge2joint.h"
#include "physics/hingejoint.h"
#include "physics/level.h"
#include "physics/meshshape.h"
#include "physics/ragdoll.h"
#include "physics/ray.h"
#include "physics/rigidbody.h"
#include "physics/server.h"
#include "physics/sliderjoint.h"
#include "physics/sphereshape.h"
#include "physics/universaljoint.h"

// Registers each creatable class of the physics layer, shapes, bodies, joints, entities, the level
// and the server, with the given factory under the module name "physics". Registration runs only
// when AddModule reports success for that name; otherwise the function returns without registering
// anything. The order of the calls follows the listing here and has no dependency between entries
// visible in this code.
void PhysicsClasses(Foundation::Factory* factory)
{
    if (!factory->AddModule("physics"))
    {
        return;
    }
    Physics::Server::RegisterWithFactory(factory);
    Physics::Level::RegisterWithFactory(factory);
    Physics::Entity::RegisterWithFactory(factory);
    Physics::CharEntity::RegisterWithFactory(factory);
    Physics::Composite::RegisterWithFactory(factory);
    Physics::RigidBody::RegisterWithFactory(factory);
    Physics::BoxShape::RegisterWithFactory(factory);
    Physics::SphereShape::RegisterWithFactory(factory);
    Physics::CapsuleShape::RegisterWithFactory(factory);
    Physics::MeshShape::RegisterWithFactory(factory);
    Physics::Ray::RegisterWithFactory(factory);
    Physics::Ragdoll::RegisterWithFactory(factory);
    Physics::AreaImpulse::RegisterWithFactory(factory);
    Physics::BallJoint::RegisterWithFactory(factory);
    Physics::HingeJoint::RegisterWithFactory(factory);
    Physics::UniversalJoint::RegisterWithFactory(factory);
    Physics::SliderJoint::RegisterWithFactory(factory);
    Physics::Hinge2Joint::RegisterWithFactory(factory);
    Physics::AMotor::RegisterWithFactory(factory);
}
