//------------------------------------------------------------------------------
//  Audio::Entity: sounds owned by game code, started, stopped and updated
//  by the audio server's frame, and the track change a stage's music makes.
//------------------------------------------------------------------------------
#include "veldorin/audio/audiolayertest.h"

using audiolayertest::AudioLayerTest;

namespace
{
class AudioEntities : public AudioLayerTest
{
protected:
    void SetUp() override
    {
        AudioLayerTest::SetUp();
        this->WriteWave("hum.wav", 1.0);
        this->WriteWave("blip.wav", 0.05);
        std::vector<std::string> hum = Row("Hum", "hum.wav", "50");
        hum[8] = "true";   // looping
        hum[11] = "2";     // tracks: two entities play at once
        this->WriteTable({hum, Row("Blip", "blip.wav")});
        this->OpenLayers();
    }

    Ptr<Audio::Entity> Attach(const char* resource)
    {
        Ptr<Audio::Entity> entity = Audio::Entity::Create();
        entity->SetResourceName(resource);
        this->Audio()->AttachEntity(entity);
        return entity;
    }
};
}

TEST_F(AudioEntities, AnEntityPlaysItsOwnCopyOfTheFirstRecording)
{
    Ptr<Audio::Entity> a = this->Attach("Hum");
    Ptr<Audio::Entity> b = this->Attach("Hum");
    nSound3* bankSound = this->Audio()->GetWaveBank()->FindResource("Hum")->GetSoundAt(0);
    ASSERT_NE(nullptr, a->GetSound());
    ASSERT_NE(nullptr, b->GetSound());
    EXPECT_NE(a->GetSound(), b->GetSound());
    EXPECT_NE(bankSound, a->GetSound());
    EXPECT_STREQ("sound:hum.wav", a->GetSound()->GetFilename().Get());
    EXPECT_TRUE(a->GetSound()->GetLooping());
    EXPECT_EQ(nResource::Valid, a->GetSound()->GetState());
    EXPECT_FLOAT_EQ(0.5f, a->GetVolume());
    EXPECT_EQ(2, this->Audio()->GetNumEntities());

    // two entities of one resource play independently
    this->Frame(0.01, [&] {
        a->Start();
        b->Start();
    });
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_FALSE(bankSound->IsPlaying());
    this->Frame(0.01, [&] { a->Stop(); });
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());

    // the server's frame hands the entity's volume to a playing sound
    b->SetVolume(0.25f);
    this->Frame(0.01);
    EXPECT_FLOAT_EQ(0.25f, b->GetSound()->GetVolume());

    this->Audio()->RemoveEntity(a);
    EXPECT_FALSE(a->IsActive());
    EXPECT_EQ(nullptr, a->GetSound());
    EXPECT_EQ(1, this->Audio()->GetNumEntities());
    // a removed entity, like one never attached, is refused as inactive
    // before the server looks for it
    EXPECT_OSTREL_FATAL(this->Audio()->RemoveEntity(a), "expression: this->active\n");
    EXPECT_OSTREL_FATAL(this->Audio()->RemoveEntity(Audio::Entity::Create()), "expression: this->active\n");
    EXPECT_OSTREL_FATAL(this->Audio()->AttachEntity(b), "!this->active");
}

TEST_F(AudioEntities, AStartAndStopInOneFrameIsUpdatedOnceThenLeftAlone)
{
    Ptr<Audio::Entity> e = this->Attach("Hum");
    this->Frame(0.01, [&] {
        e->Start();
        e->Stop();
        e->SetVolume(0.3f);
    });
    EXPECT_FALSE(e->IsPlaying());
    EXPECT_FLOAT_EQ(0.3f, e->GetSound()->GetVolume());
    EXPECT_FALSE(e->IsStarted());
    e->SetVolume(0.6f);
    this->Frame(0.01);
    EXPECT_FLOAT_EQ(0.3f, e->GetSound()->GetVolume());
}

// a name the bank lacks, and no bank at all: the entity stays silent
TEST_F(AudioEntities, AnEntityWithoutResourceIsSilent)
{
    Ptr<Audio::Entity> e = this->Attach("Nope");
    EXPECT_TRUE(e->IsActive());
    EXPECT_EQ(nullptr, e->GetSound());
    EXPECT_EQ(0.0f, e->GetVolume());
    this->TakePeak();
    this->Frame(0.01, [&] { e->Start(); });
    this->Frame(0.05, [&] { e->Stop(); });
    EXPECT_FALSE(e->IsPlaying());
    EXPECT_EQ(0, this->TakePeak());
    this->Audio()->RemoveEntity(e);

    this->Audio()->CloseWaveBank();
    Ptr<Audio::Entity> bankless = this->Attach("Hum");
    EXPECT_EQ(nullptr, bankless->GetSound());
    this->Frame(0.01, [&] { bankless->Start(); });
    EXPECT_FALSE(bankless->IsPlaying());
}

// a level load starts its music between frames: it plays from the next one
TEST_F(AudioEntities, AStartBetweenFramesPlaysWithTheNextFrame)
{
    Ptr<Audio::Entity> music = this->Attach("Hum");
    music->Start();
    EXPECT_FALSE(music->IsPlaying());
    this->Frame(0.01);
    EXPECT_TRUE(music->IsPlaying());
    this->TakePeak();
    this->Frame(0.05);
    EXPECT_LT(0, this->TakePeak());
}

// the next level's music: the last track is taken off whenever it is
// attached, also when it has finished, and the player is attached anew
TEST_F(AudioEntities, AFinishedTrackIsDetachedAndTheNextOneAttached)
{
    Ptr<Audio::Entity> music = this->Attach("Blip");
    this->Frame(0.01, [&] { music->Start(); });
    EXPECT_TRUE(music->IsPlaying());
    this->Frame(0.2);
    this->Frame(0.01);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(music->IsActive());

    // between frames, as a level load does
    if (music->IsActive())
    {
        music->Stop();
        this->Audio()->RemoveEntity(music);
    }
    music->SetResourceName("Hum");
    this->Audio()->AttachEntity(music);
    music->Start();
    this->Frame(0.01);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_STREQ("sound:hum.wav", music->GetSound()->GetFilename().Get());

    // a playing track stops at once between frames
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(AudioEntities, CloseDeactivatesTheEntitiesLastFirstAndStopsThem)
{
    Ptr<Audio::Entity> a = this->Attach("Hum");
    Ptr<Audio::Entity> b = this->Attach("Blip");
    this->Frame(0.01, [&] {
        a->Start();
        b->Start();
    });
    nSound3* sound = a->GetSound();
    sound->AddRef();
    this->Audio()->Close();
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(1, sound->GetRefCount());
    EXPECT_EQ(0, this->Audio()->GetNumEntities());
    sound->Release();
    this->Audio()->Open();
}

TEST_F(AudioEntities, ADestroyedActiveEntityDeactivatesItself)
{
    Ptr<Audio::Entity> e = Audio::Entity::Create();
    e->SetResourceName("Hum");
    e->OnActivate();
    nSound3* sound = e->GetSound();
    sound->AddRef();
    e = nullptr;
    EXPECT_EQ(1, sound->GetRefCount());
    sound->Release();
    EXPECT_OSTREL_FATAL(Audio::Entity::Create()->OnActivate(), "!this->resourceName.IsEmpty\\(\\)");
}
