//------------------------------------------------------------------------------
//  VFX::Bank and VFX::EffectHandler: the effect table's templates, the
//  effects made from them, effects played by message, and the tables the
//  game cannot play from.
//------------------------------------------------------------------------------
#include "veldorin/vfx/vfxtest.h"

#include "message/server.h"
#include "msg/playshakeeffect.h"
#include "msg/playvisualeffect.h"

using vfxtest::VfxTest;

namespace
{
// The usual column titles. Other tests reorder or drop columns, which shows that cells are found
// by title, not by position.
const std::vector<std::string> Titles = {"Name", "File", "Timeout", "Hotspot"};
}

TEST_F(VfxTest, EveryRowWithAFileIsATemplateAndEffectsAreItsCopies)
{
    // Three rows: one with a hotspot, one without a file, and one with an empty hotspot cell.
    this->WriteTable({Titles,
                      {"fx/Flash", "fx/flash", "0.25", "0.1"},
                      {"fx/Nothing", "", "1", ""},
                      {"fx/Long", "fx/flash", "10", ""}});
    this->OpenLayers();
    VFX::Bank* bank = this->Vfx()->GetEffectBank();
    ASSERT_NE(nullptr, bank);
    EXPECT_STREQ("data:tables/effects.xml", bank->GetFilename().Get());
    // Only the two rows with a file count, so "fx/Nothing" is skipped.
    ASSERT_EQ(2, bank->GetNumEffects());
    // a row without file adds nothing and says nothing
    EXPECT_EQ(nullptr, this->Vfx()->FindEffect("fx/Nothing"));
    EXPECT_EQ(std::string::npos, this->TakeLog().find("fx/Nothing"));

    VFX::GraphicsEffect* flash = this->Vfx()->FindEffect("fx/Flash");
    ASSERT_NE(nullptr, flash);
    EXPECT_STREQ("fx/flash", flash->GetResourceName().Get());
    // The cells are read as float, so 0.1 is compared in its float-rounded form widened to double.
    EXPECT_DOUBLE_EQ(double(0.25f), flash->GetDuration());
    EXPECT_DOUBLE_EQ(double(0.1f), flash->GetHotspot());
    // An empty hotspot cell reads as 0.
    EXPECT_DOUBLE_EQ(0.0, this->Vfx()->FindEffect("fx/Long")->GetHotspot());
    // Lookup is by the Name column, never by the File value.
    EXPECT_EQ(nullptr, this->Vfx()->FindEffect("fx/flash"));

    // CreateEffect returns a new object, not the template. It copies the template's name,
    // resource, duration and hotspot, takes the given transform, and starts in none of the
    // waiting, playing or finished states until it is attached.
    Ptr<VFX::GraphicsEffect> effect = this->Vfx()->CreateEffect("fx/Flash", At(vector3(1.0f, 2.0f, 3.0f)));
    ASSERT_TRUE(effect.isvalid());
    EXPECT_NE(flash, effect.get());
    EXPECT_STREQ("fx/Flash", effect->GetName().Get());
    EXPECT_STREQ("fx/flash", effect->GetResourceName().Get());
    EXPECT_EQ(flash->GetDuration(), effect->GetDuration());
    EXPECT_EQ(flash->GetHotspot(), effect->GetHotspot());
    EXPECT_EQ(At(vector3(1.0f, 2.0f, 3.0f)), effect->GetTransform());
    EXPECT_FALSE(effect->IsWaiting() || effect->IsPlaying() || effect->IsFinished());
    // An unknown name yields null, but an empty name is fatal.
    EXPECT_EQ(nullptr, this->Vfx()->CreateEffect("fx/Unknown", matrix44()));
    EXPECT_OSTREL_FATAL(this->Vfx()->FindEffect(""), "name.IsValid\\(\\)");
}

TEST_F(VfxTest, ATableWithoutTheHotspotColumnGivesHotspotsOfZero)
{
    // Columns in another order and no Hotspot column still load, with hotspot 0 and duration 2.
    this->WriteTable({{"Timeout", "Name", "File"}, {"2", "fx/Flash", "fx/flash"}});
    this->OpenLayers();
    ASSERT_NE(nullptr, this->Vfx()->FindEffect("fx/Flash"));
    EXPECT_DOUBLE_EQ(0.0, this->Vfx()->FindEffect("fx/Flash")->GetHotspot());
    EXPECT_DOUBLE_EQ(2.0, this->Vfx()->FindEffect("fx/Flash")->GetDuration());
}

TEST_F(VfxTest, WithoutATableTheLayerWarnsAndNamedEffectsAreNone)
{
    this->OpenLayers();
    EXPECT_NE(std::string::npos, this->TakeLog().find("Warning: data:tables/effects.xml doesn't exist!\n"));
    EXPECT_EQ(nullptr, this->Vfx()->GetEffectBank());
    EXPECT_EQ(nullptr, this->Vfx()->FindEffect("fx/Flash"));
    // Without a bank, a message naming an effect creates nothing, even after a frame has passed.
    Ptr<Message::PlayVisualEffect> play = Message::PlayVisualEffect::Create();
    play->name = "fx/Flash";
    play->BroadcastAsync();
    this->FrameAt(10.1);
    EXPECT_EQ(0, this->Vfx()->GetNumEffects());
}

TEST_F(VfxTest, EffectMessagesQueuedDuringTheFrameBecomeEffectsAtItsPendingMessages)
{
    this->WriteTable({Titles, {"fx/Flash", "fx/flash", "1", "0"}});
    this->OpenLayers();
    this->MakeLevel();
    Ptr<Message::PlayVisualEffect> play = Message::PlayVisualEffect::Create();
    play->name = "fx/Flash";
    play->transform = At(vector3(5.0f, 0.0f, 0.0f));
    play->BroadcastAsync();
    Ptr<Message::PlayVisualEffect> unknown = Message::PlayVisualEffect::Create();
    unknown->name = "fx/Unknown";
    unknown->BroadcastAsync();
    Ptr<Message::PlayShakeEffect> shake = Message::PlayShakeEffect::Create();
    shake->transform = At(vector3(0.0f, 3.0f, 0.0f));
    shake->range = 20.0f;
    shake->duration = 2.0f;
    shake->intensity = 0.5f;
    shake->BroadcastAsync();
    // Async broadcasts are only queued: no effect exists yet, and all three messages wait,
    // including the unknown one.
    EXPECT_EQ(0, this->Vfx()->GetNumEffects());
    EXPECT_EQ(3, this->Vfx()->GetEffectHandler()->GetNumPendingMessages());

    // Handling turns the messages into effects in the order they were sent. The unknown name is
    // dropped, leaving the flash at index 0 and the shake at index 1. The flash is already
    // playing.
    this->Vfx()->HandlePendingMessages();
    ASSERT_EQ(2, this->Vfx()->GetNumEffects());
    VFX::Effect* flash = this->Vfx()->GetEffectAt(0);
    ASSERT_TRUE(flash->IsA(&VFX::GraphicsEffect::RTTI));
    EXPECT_TRUE(flash->IsPlaying());
    EXPECT_STREQ("fx/Flash", flash->GetName().Get());
    EXPECT_EQ(At(vector3(5.0f, 0.0f, 0.0f)), flash->GetTransform());
    ASSERT_TRUE(this->Vfx()->GetEffectAt(1)->IsA(&VFX::ShakeEffect::RTTI));
    VFX::ShakeEffect* shakeEffect = static_cast<VFX::ShakeEffect*>(this->Vfx()->GetEffectAt(1));
    EXPECT_EQ(At(vector3(0.0f, 3.0f, 0.0f)), shakeEffect->GetTransform());
    EXPECT_FLOAT_EQ(20.0f, shakeEffect->GetRange());
    EXPECT_DOUBLE_EQ(2.0, shakeEffect->GetDuration());
    // No time has passed since the shake started, so its intensity is still the full 0.5 from the
    // message.
    EXPECT_FLOAT_EQ(0.5f, shakeEffect->GetCurrentIntensity());

    // closed, the server hears no broadcast
    this->Vfx()->Close();
    play->BroadcastAsync();
    EXPECT_EQ(0, this->Vfx()->GetEffectHandler()->GetNumPendingMessages());
    EXPECT_EQ(nullptr, this->Vfx()->GetEffectBank());
    // Reopened so the server is left open as it was found.
    this->Vfx()->Open();
}

// the bank's fatal texts, each in a process of its own
TEST_F(VfxTest, ATableTheGameCannotPlayFromEndsTheProgramNamingTheFault)
{
    const struct
    {
        const char* what;
        std::string xml;
        const char* fatal;
    } cases[] = {
        {"no timeout column", workbook::Workbook({{"effects", {{"Name", "File"}, {"fx/A", "fx/flash"}}}}),
         "nXmlTable::Cell: invalid column title 'Timeout'!"},
        {"no file column", workbook::Workbook({{"effects", {{"Name", "Timeout"}, {"fx/A", "1"}}}}),
         "nXmlTable::Cell: invalid column title 'File'!"},
        {"duration of 0", workbook::Workbook({{"effects", {Titles, {"fx/A", "fx/flash", "0", "0"}}}}),
         "duration > 0.0"},
        {"negative duration, no file", workbook::Workbook({{"effects", {Titles, {"fx/A", "", "-1", "0"}}}}),
         "duration > 0.0"},
        {"duplicate name",
         workbook::Workbook({{"effects", {Titles, {"fx/A", "fx/flash", "1", "0"}, {"fx/A", "fx/flash", "1", "0"}}}}),
         "!this->FindEffect\\(effectName\\)"},
        {"empty name", workbook::Workbook({{"effects", {{"File", "Timeout", "Name"}, {"fx/flash", "1", ""}}}}),
         "effectName.IsValid\\(\\)"},
        {"no worksheet", "<Workbook/>", "VFX::Bank::Open\\(\\): failed to load 'data:tables/effects.xml'"},
    };
    for (const auto& c : cases)
    {
        // Every case overwrites the same table file before the layers are opened.
        testenv::WriteFile(this->dataDir + "/tables/effects.xml", c.xml);
        EXPECT_OSTREL_FATAL(this->OpenLayers(), c.fatal) << c.what;
    }
    // An empty filename is rejected when it is set, not when the bank opens.
    EXPECT_OSTREL_FATAL(VFX::Bank::Create()->SetFilename(""), "VFX::Bank::SetFilename\\(\\): got no filename!");
}
