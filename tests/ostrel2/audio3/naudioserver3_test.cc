/*
 * Tests the audio server base through a test server at /sys/servers/audio: per-category master
 * volumes with their change flags, mute and unmute, category names, the BeginScene/EndScene
 * bracket and its fatal checks, reset and update of playing sounds, and the singleton slot. The
 * last two tests need no server and check nSound3 attribute dirty flags and copying, and the
 * sharing of nSoundResource by file name. Each AudioServerTest gets a freshly opened server in
 * SetUp. The helpers read volumes through script command calls and read change flags through
 * direct calls.
 */
#include "audiotest.h"
#include "audio3/ndsoundserver3.h"
#include "audio3/nlistener3.h"
#include "audio3/nsoundresource.h"
#include "support/cmdcall.h"

#include <functional>
#include <vector>

using cmdcall::Call;

namespace
{
class AudioServerTest : public AudioTest
{
protected:
    // The server is opened here because every frame call checks this->isOpen, as the fatal list in
    // FrameCallsBelongBetweenBeginAndEndScene shows.
    void SetUp() override
    {
        AudioTest::SetUp();
        // The path is the singleton slot; a second server created elsewhere fails with "0 ==
        // Singleton" while this one lives.
        this->server = static_cast<nTestAudioServer*>(this->ks->New("ntestaudioserver", "/sys/servers/audio"));
        ASSERT_TRUE(this->server->Open());
    }

    /// a new sound instance in the resource server's pool
    nTestSound* NewSound()
    {
        // An unnamed instance in the SoundInstance pool; each test releases the sounds it creates.
        return static_cast<nTestSound*>(
            this->resourceServer->NewResource("ntestsound", "", nResource::SoundInstance));
    }

    // Volumes in the fixed order effect, music, speech, ambient, each followed by a space, so a
    // full-volume server reads "1 1 1 1 ".
    std::string Volumes()
    {
        std::string s;
        for (const char* name : {"effect", "music", "speech", "ambient"})
        {
            s += Call(this->server, "getmastervolume", {name}) + " ";
        }
        return s;
    }

    // One character per category index, "1" where the category is marked changed; after only
    // speech is set this reads "0010".
    std::string ChangedFlags()
    {
        std::string s;
        for (int i = 0; i < nAudioServer3::NumCategorys; i++)
        {
            s += this->server->IsMasterVolumeChanged(i) ? "1" : "0";
        }
        return s;
    }

    nTestAudioServer* server = nullptr;
};
}

TEST_F(AudioServerTest, MuteAndUnmuteRestoreTheVolumesAndMarkEveryCategory)
{
    // every category starts at full volume, marked for the device
    EXPECT_EQ("1 1 1 1 ", Volumes());
    EXPECT_EQ("1111", ChangedFlags());

    // Music and effect are set and then cleared, so only the later speech change remains marked.
    Call(server, "setmastervolume", {"music", "0.7"});
    Call(server, "setmastervolume", {"effect", "0.5"});
    server->ClearChangedFlags();
    Call(server, "setmastervolume", {"speech", "0.25"});
    EXPECT_EQ("0.5 0.7 0.25 1 ", Volumes());
    EXPECT_EQ("0010", ChangedFlags());

    server->ClearChangedFlags();
    // Mute zeroes every volume and marks all four categories, including those that did not change.
    server->Mute();
    EXPECT_TRUE(server->IsMuted());
    EXPECT_EQ("0 0 0 0 ", Volumes());
    EXPECT_EQ("1111", ChangedFlags());

    server->ClearChangedFlags();
    // Unmute brings back the values held before muting, not full volume, and again marks every
    // category.
    server->Unmute();
    EXPECT_FALSE(server->IsMuted());
    EXPECT_EQ("0.5 0.7 0.25 1 ", Volumes());
    EXPECT_EQ("1111", ChangedFlags());
    // The same value through the direct getter, as a float.
    EXPECT_FLOAT_EQ(0.7f, server->GetMasterVolume(nAudioServer3::Music));
}

TEST_F(AudioServerTest, CategoryNamesMatchExactly)
{
    const struct
    {
        const char* name;
        nAudioServer3::Category category;
    } known[] = {{"effect", nAudioServer3::Effect},
                 {"music", nAudioServer3::Music},
                 {"speech", nAudioServer3::Speech},
                 {"ambient", nAudioServer3::Ambient}};
    for (const auto& k : known)
    {
        // Names map both ways, one to one, for each of the four categories.
        EXPECT_EQ(k.category, nAudioServer3::StringToCategory(k.name)) << k.name;
        EXPECT_STREQ(k.name, nAudioServer3::CategoryToString(k.category));
    }
    // Matching is exact: a different case, a plural or an empty string is each fatal, through
    // either script command.
    for (const char* bad : {"Music", "effects", ""})
    {
        EXPECT_OSTREL_FATAL(Call(server, "setmastervolume", {bad, "0.5"}),
                            std::string("nAudioServer3: Invalid category string '") + bad + "'\\.")
            << bad;
    }
    EXPECT_OSTREL_FATAL(Call(server, "getmastervolume", {"Speech"}),
                        "nAudioServer3: Invalid category string 'Speech'\\.");
}

TEST_F(AudioServerTest, FrameCallsBelongBetweenBeginAndEndScene)
{
    nTestSound* sound = NewSound();
    nListener3 listener;
    EXPECT_DOUBLE_EQ(0.0, server->GetTime());
    // BeginScene stores the time that GetTime then reports.
    EXPECT_TRUE(server->BeginScene(2.5));
    EXPECT_TRUE(server->IsInBeginScene());
    EXPECT_DOUBLE_EQ(2.5, server->GetTime());
    server->UpdateListener(listener);
    server->StartSound(sound);
    server->UpdateSound(sound);
    server->StopSound(sound);
    // the base plays nothing
    EXPECT_EQ("", sound->calls);
    server->EndScene();
    EXPECT_FALSE(server->IsInBeginScene());

    // Each entry pairs the text of the failed check with a call that breaks it. Some entries first
    // make a valid call to reach the bad state, such as a first BeginScene or Mute. All entries
    // run in order on the same server and sound.
    const std::vector<std::pair<const char*, std::function<void()>>> outside = {
        {"this->inBeginScene", [&] { server->UpdateListener(listener); }},
        {"this->inBeginScene", [&] { server->StartSound(sound); }},
        {"this->inBeginScene", [&] { server->UpdateSound(sound); }},
        {"this->inBeginScene", [&] { server->StopSound(sound); }},
        {"this->inBeginScene", [&] { server->EndScene(); }},
        {"!this->inBeginScene", [&] { server->BeginScene(1.0); server->BeginScene(2.0); }},
        {"s\n", [&] { server->BeginScene(1.0); server->StartSound(nullptr); }},
        {"this->isOpen", [&] { server->Close(); server->BeginScene(1.0); }},
        {"!this->isOpen", [&] { server->Open(); }},
        {"!this->isMuted", [&] { server->Mute(); server->Mute(); }},
        {"this->isMuted", [&] { server->Unmute(); }},
        {"category >= 0 && category < NumCategorys", [&] { server->SetMasterVolume(4, 1.0f); }},
    };
    for (const auto& c : outside)
    {
        // The fatal message names the failed expression after "expression: ".
        EXPECT_OSTREL_FATAL(c.second(), std::string("expression: ") + c.first) << c.first;
    }
    sound->Release();
}

TEST_F(AudioServerTest, ResetStopsAndUpdateReachesOnlyPlayingSounds)
{
    nTestSound* looping = NewSound();
    looping->SetLooping(true);
    looping->playing = true;
    nTestSound* streaming = NewSound();
    streaming->SetStreaming(true);
    streaming->playing = true;
    nTestSound* finished = NewSound();

    // Only sounds whose playing flag is set get an update; finished is never touched.
    server->UpdateAllSounds();
    EXPECT_EQ("update ", looping->calls);
    EXPECT_EQ("update ", streaming->calls);
    EXPECT_EQ("", finished->calls);

    // The reset command stops each playing sound, and only those.
    Call(server, "reset");
    EXPECT_EQ("update stop ", looping->calls);
    EXPECT_EQ("update stop ", streaming->calls);
    EXPECT_EQ("", finished->calls);

    // nothing plays any more
    server->Reset();
    // The looping sound's log stays unchanged, so the first reset left it not playing: neither the
    // second Reset nor the update reached it.
    server->UpdateAllSounds();
    EXPECT_EQ("update stop ", looping->calls);
    for (nTestSound* s : {looping, streaming, finished})
    {
        s->Release();
    }
}

TEST_F(AudioServerTest, TheBaseMakesNoSoundsAndTheDeviceServerIsOne)
{
    // The base creates neither sounds nor sound resources and returns null for both.
    EXPECT_EQ(nullptr, server->NewSound());
    EXPECT_EQ(nullptr, server->NewSoundResource("sound:a.wav"));
    // The test server is closed and released to free the singleton slot for the device server.
    server->Close();
    server->Release();

    nDSoundServer3* ds = static_cast<nDSoundServer3*>(ks->New("ndsoundserver3", "/sys/servers/audio"));
    EXPECT_TRUE(ds->IsA("naudioserver3"));
    // The device server is reached through its own Instance and through the base's.
    EXPECT_EQ(ds, nDSoundServer3::Instance());
    EXPECT_EQ(ds, nAudioServer3::Instance());
    EXPECT_TRUE(ds->Open());
    EXPECT_TRUE(ds->BeginScene(0.5));
    ds->EndScene();
    // released while open: it closes itself
    ds->Release();
    EXPECT_FALSE(nAudioServer3::HasInstance());
    // A new test server takes the slot again, and the fixture's pointer now refers to it.
    server = static_cast<nTestAudioServer*>(ks->New("ntestaudioserver", "/sys/servers/audio"));
    // While one server lives, another at a different path hits the singleton check.
    EXPECT_OSTREL_FATAL(ks->New("ntestaudioserver", "/sys/servers/audio2"), "0 == Singleton");
}

TEST_F(AudioTest, SoundAttributesMarkWhatTheDeviceMustApply)
{
    nSound3* sound =
        static_cast<nSound3*>(resourceServer->NewResource("nsound3", "", nResource::SoundInstance));
    EXPECT_EQ(5, sound->GetNumTracks());
    EXPECT_FALSE(sound->GetAmbient() || sound->GetStreaming() || sound->GetLooping());
    EXPECT_EQ(0, sound->GetPriority());
    EXPECT_FLOAT_EQ(1.0f, sound->GetVolume());
    EXPECT_TRUE(sound->GetTransform() == matrix44());
    EXPECT_FLOAT_EQ(0.0f, sound->GetVelocity().Len());
    EXPECT_FLOAT_EQ(10.0f, sound->GetMinDist());
    EXPECT_FLOAT_EQ(100.0f, sound->GetMaxDist());
    EXPECT_EQ(0, sound->GetInsideConeAngle());
    EXPECT_EQ(360, sound->GetOutsideConeAngle());
    EXPECT_FLOAT_EQ(1.0f, sound->GetConeOutsideVolume());
    EXPECT_EQ(nAudioServer3::Effect, sound->GetCategory());
    // A new sound starts with both dirty flags set, so its first update applies everything.
    EXPECT_TRUE(sound->IsVolumeDirty());
    EXPECT_TRUE(sound->AreProps3DDirty());
    EXPECT_FALSE(sound->IsPlaying());

    matrix44 moved;
    moved.Translate(vector3(1.0f, 2.0f, 3.0f));
    struct Setter
    {
        const char* what;
        std::function<void(nSound3*)> set;
        bool volume;
        bool props3D;
    };
    // Each row lists a setter and which of the two flags it must set: volume marks volume only,
    // the 3D properties mark props3D only.
    const Setter setters[] = {
        {"volume", [](nSound3* s) { s->SetVolume(0.5f); }, true, false},
        {"transform", [&](nSound3* s) { s->SetTransform(moved); }, false, true},
        {"velocity", [](nSound3* s) { s->SetVelocity(vector3(0.0f, 0.0f, 5.0f)); }, false, true},
        {"min distance", [](nSound3* s) { s->SetMinDist(2.0f); }, false, true},
        {"max distance", [](nSound3* s) { s->SetMaxDist(50.0f); }, false, true},
        {"inside cone", [](nSound3* s) { s->SetInsideConeAngle(30); }, false, true},
        {"outside cone", [](nSound3* s) { s->SetOutsideConeAngle(90); }, false, true},
        {"cone volume", [](nSound3* s) { s->SetConeOutsideVolume(0.25f); }, false, true},
        {"tracks, flags, priority, category",
         [](nSound3* s) {
             // Tracks, flags, priority and category mark neither flag.
             s->SetNumTracks(2);
             s->SetAmbient(true);
             s->SetStreaming(true);
             s->SetLooping(true);
             s->SetPriority(3);
             s->SetCategory(nAudioServer3::Music);
         },
         false, false},
    };
    for (const Setter& s : setters)
    {
        // Both flags are cleared before each setter, so only that setter's marking is checked.
        sound->SetVolumeDirty(false);
        sound->SetProps3DDirty(false);
        s.set(sound);
        EXPECT_EQ(s.volume, sound->IsVolumeDirty()) << s.what;
        EXPECT_EQ(s.props3D, sound->AreProps3DDirty()) << s.what;
    }

    // a copy takes every attribute but the file name, and marks both
    sound->SetFilename("sound:engine.wav");
    nSound3* copy = static_cast<nSound3*>(resourceServer->NewResource("nsound3", "", nResource::SoundInstance));
    copy->SetFilename("sound:other.wav");
    copy->SetVolumeDirty(false);
    copy->SetProps3DDirty(false);
    // The copy keeps its own file name, takes every other attribute from the source and marks both
    // flags.
    copy->CopySoundAttrs(sound);
    EXPECT_STREQ("sound:other.wav", copy->GetFilename().Get());
    EXPECT_EQ(2, copy->GetNumTracks());
    EXPECT_TRUE(copy->GetAmbient() && copy->GetStreaming() && copy->GetLooping());
    EXPECT_EQ(3, copy->GetPriority());
    EXPECT_FLOAT_EQ(0.5f, copy->GetVolume());
    EXPECT_TRUE(copy->GetTransform() == moved);
    EXPECT_FLOAT_EQ(5.0f, copy->GetVelocity().z);
    EXPECT_FLOAT_EQ(2.0f, copy->GetMinDist());
    EXPECT_FLOAT_EQ(50.0f, copy->GetMaxDist());
    EXPECT_EQ(30, copy->GetInsideConeAngle());
    EXPECT_EQ(90, copy->GetOutsideConeAngle());
    EXPECT_FLOAT_EQ(0.25f, copy->GetConeOutsideVolume());
    EXPECT_EQ(nAudioServer3::Music, copy->GetCategory());
    EXPECT_TRUE(copy->IsVolumeDirty());
    EXPECT_TRUE(copy->AreProps3DDirty());

    // Categories run from 0 to NumCategorys - 1; 4 and -1 each fail the range check.
    EXPECT_OSTREL_FATAL(sound->SetCategory(4), "c >= 0 && c < nAudioServer3::NumCategorys");
    EXPECT_OSTREL_FATAL(sound->SetCategory(-1), "c >= 0 && c < nAudioServer3::NumCategorys");
    // Copying from null fails its check.
    EXPECT_OSTREL_FATAL(copy->CopySoundAttrs(nullptr), "expression: other\n");
    copy->Release();
    sound->Release();
}

TEST_F(AudioTest, SoundResourcesAreSharedByFileAndLoadEmpty)
{
    nSoundResource* a = static_cast<nSoundResource*>(
        resourceServer->NewResource("nsoundresource", "sound:music/track1.ogg", nResource::SoundResource));
    nSoundResource* b = static_cast<nSoundResource*>(
        resourceServer->NewResource("nsoundresource", "sound:music/track1.ogg", nResource::SoundResource));
    // A second request for the same file name returns the same object from the SoundResource pool.
    EXPECT_EQ(a, b);
    EXPECT_EQ(resourceServer->GetResourcePool(nResource::SoundResource), a->GetParent());
    EXPECT_EQ(5, a->GetNumTracks());
    EXPECT_FALSE(a->GetAmbient() || a->GetStreaming() || a->GetLooping());

    // Loading succeeds and reaches Valid although no file was written, so the base resource loads
    // empty.
    EXPECT_TRUE(a->Load());
    EXPECT_EQ(nResource::Valid, a->GetState());
    // Unloading by a mask of both pools leaves the resource not loaded.
    resourceServer->UnloadResources(nResource::SoundResource | nResource::SoundInstance);
    EXPECT_FALSE(a->IsLoaded());
    // Each NewResource call is matched by one Release, even though both calls returned one object.
    b->Release();
    a->Release();
}
