//------------------------------------------------------------------------------
//  The effects that show something: a graphics effect's entity in the
//  level, a text effect over its projected position, and the camera shake
//  of the shake effects near a camera.
//------------------------------------------------------------------------------
#include "veldorin/vfx/vfxtest.h"

#include "attr/attributes.h"
#include "game/entity.h"
#include "graphics/cameraentity.h"
#include "graphics/server.h"
#include "support/ostrel2/ntestgfxserver.h"
#include "vfx/camerashake.h"
#include "vfx/texteffect.h"

using vfxtest::VfxTest;

TEST_F(VfxTest, AGraphicsEffectIsInTheLevelExactlyWhileItPlaysAndFollowsItsEntity)
{
    this->WriteTable({{"Name", "File", "Timeout", "Hotspot"}, {"fx/Flash", "fx/flash", "1", "0"}});
    this->OpenLayers();
    this->MakeLevel();
    Ptr<Game::Entity> ship = Game::Entity::Create();
    ship->SetMatrix44(Attr::Transform, At(vector3(10.0f, 0.0f, 0.0f)));
    Ptr<VFX::GraphicsEffect> effect = this->Vfx()->CreateEffect("fx/Flash", At(vector3(0.0f, 2.0f, 0.0f)));
    effect->SetEntity(ship);
    effect->SetStartDelay(0.5);
    this->Vfx()->AttachEffect(effect);
    EXPECT_EQ(nullptr, effect->GetGraphicsEntity());

    this->FrameAt(10.6);
    Ptr<Graphics::Entity> shown = effect->GetGraphicsEntity();
    ASSERT_TRUE(shown.isvalid());
    EXPECT_TRUE(shown->IsActive());
    EXPECT_NE(nullptr, shown->GetCell());
    EXPECT_STREQ("fx/flash", shown->GetResourceName().Get());
    EXPECT_EQ(At(vector3(10.0f, 2.0f, 0.0f)), shown->GetTransform());
    ship->SetMatrix44(Attr::Transform, At(vector3(-30.0f, 0.0f, 0.0f)));
    this->FrameAt(11.0);
    EXPECT_EQ(At(vector3(-30.0f, 2.0f, 0.0f)), shown->GetTransform());

    this->FrameAt(11.7);
    EXPECT_TRUE(effect->IsFinished());
    EXPECT_EQ(nullptr, effect->GetGraphicsEntity());
    EXPECT_FALSE(shown->IsActive());
    EXPECT_EQ(nullptr, shown->GetCell());
}

// a level change between the start and the end of an effect
TEST_F(VfxTest, AGraphicsEffectOutlivesTheLevelItWasShownIn)
{
    this->WriteTable({{"Name", "File", "Timeout", "Hotspot"}, {"fx/Flash", "fx/flash", "1", "0"}});
    this->OpenLayers();
    Ptr<VFX::GraphicsEffect> unshown = this->Vfx()->CreateEffect("fx/Flash", matrix44());
    this->Vfx()->AttachEffect(unshown);
    this->MakeLevel();
    Ptr<VFX::GraphicsEffect> shown = this->Vfx()->CreateEffect("fx/Flash", matrix44());
    this->Vfx()->AttachEffect(shown);
    ASSERT_NE(nullptr, shown->GetGraphicsEntity()->GetCell());
    Ptr<Graphics::Entity> entity = shown->GetGraphicsEntity();

    // made while no level was current: ends without a level to leave
    this->Vfx()->RemoveEffect(unshown);
    // the level goes; the effect ends without one
    Graphics::Server::Instance()->SetLevel(nullptr);
    this->level = nullptr;
    this->FrameAt(11.5);
    EXPECT_TRUE(shown->IsFinished());
    EXPECT_EQ(nullptr, shown->GetGraphicsEntity());
    EXPECT_EQ(nullptr, entity->GetCell());
    EXPECT_OSTREL_FATAL(VFX::GraphicsEffect::Create()->OnActivate(), "this->GetResourceName\\(\\).IsValid\\(\\)");
}

TEST_F(VfxTest, ATextEffectSitsCentredOnItsProjectedPosition)
{
    this->OpenLayers();
    this->MakeLevel(vector3(0.0f, 0.0f, 50.0f));
    Ptr<Game::Entity> ship = Game::Entity::Create();
    ship->SetMatrix44(Attr::Transform, At(vector3(0.0f, 0.0f, 0.0f)));
    Ptr<VFX::TextEffect> text = VFX::TextEffect::Create();
    text->SetText("Hi!");
    text->SetColor(vector4(1.0f, 0.5f, 0.0f, 1.0f));
    text->SetEntity(ship);
    text->SetDuration(1.0);
    this->Vfx()->AttachEffect(text);
    this->Gfx()->texts.clear();

    // straight ahead of the camera: the screen's centre
    this->FrameAt(10.1);
    ASSERT_EQ(1u, this->Gfx()->texts.size());
    const nTestGfxServer::TextCall& call = this->Gfx()->texts[0];
    EXPECT_EQ("Hi!", call.text);
    EXPECT_EQ(vector4(1.0f, 0.5f, 0.0f, 1.0f), call.color);
    EXPECT_EQ(uint(nFont2::Top | nFont2::Left), call.flags);
    EXPECT_FALSE(call.immediate);
    // the double measures 0.1 per character and 0.05 per line
    EXPECT_NEAR(0.35f, call.rect.v0.x, 1e-5f);
    EXPECT_NEAR(0.475f, call.rect.v0.y, 1e-5f);
    EXPECT_NEAR(0.65f, call.rect.v1.x, 1e-5f);
    EXPECT_NEAR(0.525f, call.rect.v1.y, 1e-5f);

    // the entity moves right and up: the text follows on the screen
    ship->SetMatrix44(Attr::Transform, At(vector3(5.0f, 5.0f, 0.0f)));
    this->FrameAt(10.2);
    ASSERT_EQ(2u, this->Gfx()->texts.size());
    const rectangle& moved = this->Gfx()->texts[1].rect;
    EXPECT_GT(moved.v0.x, 0.35f);
    EXPECT_LT(moved.v0.y, 0.475f);
    EXPECT_NEAR(0.3f, moved.v1.x - moved.v0.x, 1e-5f);
    EXPECT_NEAR(moved.v1.y - 0.525f, moved.v0.y - 0.475f, 1e-5f);

    // a finished text is drawn no more
    this->FrameAt(11.2);
    EXPECT_EQ(2u, this->Gfx()->texts.size());
}

TEST_F(VfxTest, ATextEffectNeedsItsFontAndACamera)
{
    this->OpenLayers();
    Ptr<VFX::TextEffect> noFont = VFX::TextEffect::Create();
    noFont->SetFontName("NoSuchFont");
    EXPECT_OSTREL_FATAL(this->Vfx()->AttachEffect(noFont), "this->refFont.isvalid\\(\\)");
    Ptr<VFX::TextEffect> noLevel = VFX::TextEffect::Create();
    this->Vfx()->AttachEffect(noLevel);
    EXPECT_OSTREL_FATAL(this->FrameAt(10.1), "cameraEntity");
}

TEST_F(VfxTest, TheCameraShakesWithTheIntensityAtItsPositionAndNewOffsetsOnlyEveryHundredthSecond)
{
    this->OpenLayers();
    VFX::CameraShake shake;
    shake.SetDisplaceIntensity(vector3(0.5f, 0.5f, 0.25f));
    shake.SetRotateIntensity(vector3(0.1f, 0.1f, 0.1f));
    matrix44 camera = At(vector3(0.0f, 0.0f, 4.0f));
    shake.SetTransform(camera);
    // no shake nearby: the camera stays
    shake.Update();
    EXPECT_EQ(camera, shake.GetShakeTransform());

    Ptr<VFX::ShakeEffect> source = this->Vfx()->CreateShakeEffect(matrix44(), 8.0f, 1.0f, 1.0f);
    this->Vfx()->AttachEffect(source);
    this->FrameAt(10.02);
    shake.Update();
    const vector3 displace = shake.GetDisplace();
    const vector3 rotate = shake.GetRotate();
    EXPECT_LE(std::fabs(displace.x), 0.5f);
    EXPECT_LE(std::fabs(displace.z), 0.25f);
    EXPECT_LE(std::fabs(rotate.y), 0.1f);
    EXPECT_NE(vector3(), displace);
    // the camera is at half the range: half of the current intensity
    const float s = 0.5f * source->GetCurrentIntensity();
    matrix44 expected;
    expected.RotateX(s * rotate.x);
    expected.RotateY(s * rotate.y);
    expected.RotateZ(s * rotate.z);
    expected.SetTranslation(displace * s);
    EXPECT_TRUE((expected * camera).IsEqual(shake.GetShakeTransform(), 1e-6f));

    // within 0.01 s the offsets stay, and still scale with the intensity
    this->FrameAt(10.029);
    shake.Update();
    EXPECT_EQ(displace, shake.GetDisplace());
    EXPECT_EQ(rotate, shake.GetRotate());
    const float s2 = 0.5f * source->GetCurrentIntensity();
    EXPECT_LT(s2, s);
    EXPECT_NEAR(4.0f + displace.z * s2, shake.GetShakeTransform().Translation().z, 1e-5f);
    this->FrameAt(10.031);
    shake.Update();
    EXPECT_NE(displace, shake.GetDisplace());
}
