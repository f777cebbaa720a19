//------------------------------------------------------------------------------
//  The framework's message classes: defaults, ids, records and creation.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include "msg/msgclasses.h"
#include "foundation/factory.h"
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "message/port.h"
#include "message/server.h"
#include "msg/animplay.h"
#include "msg/animrewind.h"
#include "msg/animstop.h"
#include "msg/cameradistance.h"
#include "msg/cameraorbit.h"
#include "msg/camerareset.h"
#include "msg/gfxaddskin.h"
#include "msg/gfxremattachment.h"
#include "msg/gfxremskin.h"
#include "msg/gfxsetanimation.h"
#include "msg/gfxsetcharacterset.h"
#include "msg/gfxsetvisible.h"
#include "msg/movedirection.h"
#include "msg/movefollow.h"
#include "msg/movegoto.h"
#include "msg/moverotate.h"
#include "msg/movesetvelocity.h"
#include "msg/movestop.h"
#include "msg/moveturn.h"
#include "msg/playshakeeffect.h"
#include "msg/playsound.h"
#include "msg/playvisualeffect.h"
#include "msg/settransform.h"
#include "msg/updatetransform.h"

using Foundation::Factory;

namespace
{
// Every element is compared both with a default-constructed matrix44 and with literal 1 and 0, so
// this also checks that default construction yields the identity.
bool IsIdentity(const matrix44& m)
{
    const matrix44 ident;
    for (int r = 0; r < 4; r++)
    {
        for (int c = 0; c < 4; c++)
        {
            if (m.m[r][c] != ident.m[r][c] || m.m[r][c] != (r == c ? 1.0f : 0.0f))
            {
                return false;
            }
        }
    }
    return true;
}

bool IsVector(const vector3& v, float x, float y, float z)
{
    // Exact comparison suffices, since the defaults are checked against literal values.
    return v.x == x && v.y == y && v.z == z;
}

// One row per framework message class: the expected class name, its RTTI, its parent's RTTI, its
// message id, and whether the factory must be able to create it.
struct ClassRow
{
    const char* name;
    const Foundation::Rtti* rtti;
    const Foundation::Rtti* parent;
    const Message::MsgId* id;
    // False for classes the factory must not offer; their rows are checked to be absent.
    bool creatable;
};

// Stringizes the class token into "Message::<cls>" and takes the addresses of the class's RTTI,
// its parent's RTTI and its static Id.
#define CLASS_ROW(cls, parent, creatable) \
    { "Message::" #cls, &Message::cls::RTTI, &Message::parent::RTTI, &Message::cls::Id, creatable }

// SetTransform is the only row whose parent is not Msg, and the last two rows are not creatable.
const ClassRow classTable[] = {
    CLASS_ROW(AnimPlay, Msg, true),
    CLASS_ROW(AnimRewind, Msg, true),
    CLASS_ROW(AnimStop, Msg, true),
    CLASS_ROW(CameraDistance, Msg, true),
    CLASS_ROW(CameraOrbit, Msg, true),
    CLASS_ROW(CameraReset, Msg, true),
    CLASS_ROW(GfxRemAttachment, Msg, true),
    CLASS_ROW(GfxSetAnimation, Msg, true),
    CLASS_ROW(GfxSetCharacterSet, Msg, true),
    CLASS_ROW(GfxSetVisible, Msg, true),
    CLASS_ROW(MoveDirection, Msg, true),
    CLASS_ROW(MoveFollow, Msg, true),
    CLASS_ROW(MoveGoto, Msg, true),
    CLASS_ROW(MoveRotate, Msg, true),
    CLASS_ROW(MoveSetVelocity, Msg, true),
    CLASS_ROW(MoveStop, Msg, true),
    CLASS_ROW(MoveTurn, Msg, true),
    CLASS_ROW(PlayShakeEffect, Msg, true),
    CLASS_ROW(PlaySound, Msg, true),
    CLASS_ROW(PlayVisualEffect, Msg, true),
    CLASS_ROW(UpdateTransform, Msg, true),
    CLASS_ROW(SetTransform, UpdateTransform, true),
    CLASS_ROW(GfxAddSkin, Msg, false),
    CLASS_ROW(GfxRemSkin, Msg, false),
};
#undef CLASS_ROW

/// accepts only UpdateTransform and remembers the last transform it saw
class TransformPort : public Message::Port
{
    VL_DECLARE_CLASS(TransformPort)
public:
    virtual ~TransformPort() {}
    // CheckId matches exactly, so a SetTransform is rejected even though it derives from
    // UpdateTransform.
    bool Accepts(Message::Msg* msg) override { return msg->CheckId(Message::UpdateTransform::Id); }
    void HandleMessage(Message::Msg* msg) override
    {
        // The cast is sound because Accepts lets through only the UpdateTransform id.
        this->seen = static_cast<Message::UpdateTransform*>(msg)->transform;
        this->numHandled++;
    }
    matrix44 seen;
    int numHandled = 0;
};
}

VL_IMPLEMENT_CLASS(TransformPort, Message::Port)

TEST(FrameworkMessages, RecordsIdsAndFactoryEntriesFollowTheClassTable)
{
    // Fills the factory with the framework message classes before their entries are checked.
    MsgClasses(Foundation::Factory::Instance());
    for (const ClassRow& row : classTable)
    {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(row.name, row.rtti->GetName().Get());
        EXPECT_EQ(row.parent, row.rtti->GetParent());
        // Has must agree with creatable both ways, so the non-creatable classes are verified
        // absent.
        EXPECT_EQ(row.creatable, Factory::Instance()->Has(row.name));
        if (row.creatable)
        {
            Ptr<Foundation::RefCounted> obj = Factory::Instance()->Create(row.name);
            EXPECT_TRUE(obj->IsInstanceOf(row.rtti));
            // The cast relies on the IsInstanceOf check above, since every row's class derives
            // from Msg.
            Message::Msg* msg = static_cast<Message::Msg*>(obj.get());
            EXPECT_EQ(row.id, msg->GetId());
            // every class has its own id
            for (const ClassRow& other : classTable)
            {
                // A created message must match its own id and no other row's, including its
                // parent's, so SetTransform and UpdateTransform stay distinct. Ids of
                // non-creatable rows are compared too.
                EXPECT_EQ(&other == &row, msg->CheckId(*other.id)) << other.name;
            }
        }
    }
}

// Each default-constructed message is checked field by field against the values Create is expected
// to fill in.
TEST(FrameworkMessages, CreateFillsTheDefaults)
{
    Ptr<Message::MoveDirection> moveDirection = Message::MoveDirection::Create();
    EXPECT_TRUE(IsVector(moveDirection->direction, 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(moveDirection->faceDirection);
    EXPECT_FALSE(moveDirection->cameraRelative);

    EXPECT_EQ(1.0f, Ptr<Message::MoveSetVelocity>(Message::MoveSetVelocity::Create())->relVelocity);
    EXPECT_TRUE(IsVector(Ptr<Message::MoveRotate>(Message::MoveRotate::Create())->angles, 0.0f, 0.0f, 0.0f));

    Ptr<Message::MoveTurn> moveTurn = Message::MoveTurn::Create();
    EXPECT_TRUE(IsVector(moveTurn->direction, 1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(moveTurn->cameraRelative);

    Ptr<Message::MoveGoto> moveGoto = Message::MoveGoto::Create();
    EXPECT_TRUE(IsVector(moveGoto->position, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(0.5f, moveGoto->distance);

    Ptr<Message::MoveFollow> moveFollow = Message::MoveFollow::Create();
    EXPECT_EQ(0, moveFollow->targetEntityId);
    EXPECT_EQ(1.0f, moveFollow->distance);

    EXPECT_TRUE(IsIdentity(Ptr<Message::UpdateTransform>(Message::UpdateTransform::Create())->transform));
    EXPECT_TRUE(IsIdentity(Ptr<Message::SetTransform>(Message::SetTransform::Create())->transform));
    EXPECT_EQ(0.0f, Ptr<Message::CameraDistance>(Message::CameraDistance::Create())->relativeDistanceChange);

    Ptr<Message::CameraOrbit> orbit = Message::CameraOrbit::Create();
    EXPECT_EQ(0.0f, orbit->horizontalRotation);
    EXPECT_EQ(0.0f, orbit->verticalRotation);

    EXPECT_FALSE(Ptr<Message::GfxSetVisible>(Message::GfxSetVisible::Create())->visible);

    Ptr<Message::PlaySound> sound = Message::PlaySound::Create();
    EXPECT_TRUE(sound->name.IsEmpty());
    EXPECT_TRUE(IsVector(sound->position, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(IsVector(sound->velocity, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(1.0f, sound->volume);

    Ptr<Message::PlayVisualEffect> effect = Message::PlayVisualEffect::Create();
    EXPECT_TRUE(effect->name.IsEmpty());
    EXPECT_TRUE(IsIdentity(effect->transform));

    Ptr<Message::PlayShakeEffect> shake = Message::PlayShakeEffect::Create();
    EXPECT_TRUE(IsIdentity(shake->transform));
    EXPECT_EQ(1.0f, shake->range);
    EXPECT_EQ(1.0f, shake->duration);
    EXPECT_EQ(1.0f, shake->intensity);

    Ptr<Message::GfxSetAnimation> anim = Message::GfxSetAnimation::Create();
    EXPECT_EQ(0.2, anim->fadeIn);
    EXPECT_TRUE(anim->baseAnimation.IsEmpty());
    EXPECT_TRUE(anim->overlayAnimation.IsEmpty());
    EXPECT_EQ(0.0, anim->baseAnimTimeOffset);
    EXPECT_EQ(0.0, anim->overlayAnimDuration);
    EXPECT_FALSE(anim->stopOverlayAnimation);

    EXPECT_TRUE(Ptr<Message::GfxSetCharacterSet>(Message::GfxSetCharacterSet::Create())->characterSetName.IsEmpty());

    EXPECT_TRUE(Ptr<Message::GfxRemAttachment>(Message::GfxRemAttachment::Create())->jointName.IsEmpty());
}

TEST(FrameworkMessages, SetTransformIsNotAnUpdateTransformToReceivers)
{
    // This test has no fixture, so it creates the server itself; the Ptr holds it until the test
    // ends.
    Ptr<Message::Server> server = Message::Server::Create();
    Ptr<TransformPort> port = TransformPort::Create();

    Ptr<Message::SetTransform> set = Message::SetTransform::Create();
    set->transform.m[3][0] = 5.0f;
    // IsA follows RTTI inheritance, but delivery goes by id, so neither the synchronous nor the
    // asynchronous send reaches the port: nothing is handled and nothing is queued.
    EXPECT_TRUE(set->IsA(&Message::UpdateTransform::RTTI));
    set->SendSync(port);
    set->SendAsync(port);
    EXPECT_EQ(0, port->numHandled);
    EXPECT_EQ(0, port->GetNumPendingMessages());

    Ptr<Message::UpdateTransform> update = Message::UpdateTransform::Create();
    // The value in element [3][1] shows that the transform the port stored came from this message.
    update->transform.m[3][1] = 7.0f;
    update->SendSync(port);
    EXPECT_EQ(1, port->numHandled);
    EXPECT_EQ(7.0f, port->seen.m[3][1]);
}
