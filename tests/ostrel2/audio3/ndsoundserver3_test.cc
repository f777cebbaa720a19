/*
 * Tests the DirectSound server by the attenuations, 3D parameters and output levels it leaves on
 * buffers and the test clock. Volumes are attenuations in hundredths of a decibel, with -10000 for
 * silence. Category master volumes reach playing sounds only at EndScene, while UpdateSound
 * applies a sound's own volume at once. Listener and sound positions change the measured output
 * level. Other cases cover closing and releasing the server, running without a device, the fatal
 * messages for bad files, and restoring lost buffers. ToneData builds the input that LeftRms
 * measures.
 */
#include "audio3/nlistener3.h"
#include "dsoundtest.h"
#include "platform/sound/dsound.h"

#include <cmath>

using namespace wavebytes;

namespace
{
/// a second of a mono 1 kHz tone at the given peak (of full scale)
std::string ToneData(double peak)
{
    std::string data;
    for (int i = 0; i < 22050; i++)
    {
        // Sample i of a 1000 Hz sine at 22050 samples per second, scaled to the peak and rounded
        // to the nearest integer.
        const int16_t v = int16_t(std::lrint(32767.0 * peak * std::sin(2.0 * M_PI * 1000.0 * i / 22050.0)));
        // The signed sample goes in as its unsigned 16-bit bit pattern, two bytes per sample.
        data += U16(uint16_t(v));
    }
    return data;
}

double LeftRms(const std::vector<int16_t>& out)
{
    double sum = 0.0;
    // Stepping by 2 reads every other value, the left channel of interleaved stereo output.
    for (size_t i = 0; i < out.size(); i += 2)
    {
        sum += (out[i] / 32768.0) * (out[i] / 32768.0);
    }
    // The sum is divided by the number of left samples. Empty output gives 0 instead of a division
    // by zero. A sine of peak p gives p/√2.
    return out.empty() ? 0.0 : std::sqrt(sum / double(out.size() / 2));
}
}

TEST_F(DSoundTest, MasterAndSoundVolumesGiveTheirAttenuation)
{
    Write("a.wav", PcmMono16(Pattern(2000)));
    struct Case
    {
        float master;
        float volume;
        long attenuation;
    };
    // The expected values fit -6000·(1 − master·volume) for a product above 0. For example,
    // 0.5·0.5 = 0.25 gives -4500 and 0.001 gives -5994. A product of exactly 0 gives -10000.
    const Case cases[] = {
        {1.0f, 1.0f, 0},
        {0.5f, 1.0f, -3000},
        {1.0f, 0.5f, -3000},
        {0.5f, 0.5f, -4500},
        {1.0f, 0.001f, -5994},
        {0.0f, 1.0f, -10000},
        {1.0f, 0.0f, -10000},
        // held to 0..1: a master of 2 is full level, below 0 silence
        {2.0f, 1.0f, 0},
        {-1.0f, 1.0f, -10000},
        {1.0f, 1.5f, 0},
        {NAN, 1.0f, -10000},
    };
    nDSound3* sound = NewSound("home:a.wav", [](nDSound3* s) {
        s->SetAmbient(true);
        s->SetCategory(nAudioServer3::Music);
        s->SetLooping(true);
    });
    for (const Case& c : cases)
    {
        server->SetMasterVolume(nAudioServer3::Music, c.master);
        sound->SetVolume(c.volume);
        // The sound loops, so each case restarts a playing sound and the new volumes reach the
        // buffer.
        Frame(10, [&] { server->StartSound(sound); });
        ASSERT_TRUE(sound->IsPlaying());
        EXPECT_NEAR(c.attenuation, VolumeOf(BufferOf(sound)), 1) << c.master << " x " << c.volume;
        // Whatever master was set, the stored value reads back within 0..1.
        EXPECT_GE(server->GetMasterVolume(nAudioServer3::Music), 0.0f);
        EXPECT_LE(server->GetMasterVolume(nAudioServer3::Music), 1.0f);
    }
    // Even the smallest volume that is not 0 stays near -6000; only exactly 0 reaches -10000.
    EXPECT_NEAR(-6000, nDSound3::VolumeToAttenuation(1e-7f), 1);

    // the 3D block: position, velocity, cone (outside volume by the same
    // formula), distances; another file, as the first decided on 2D
    Write("b.wav", PcmMono16(Pattern(2000)));
    nDSound3* moving = NewSound("home:b.wav", [](nDSound3* s) {
        matrix44 m;
        m.Translate(vector3(1.0f, 2.0f, 3.0f));
        s->SetTransform(m);
        s->SetVelocity(vector3(0.0f, 0.0f, 4.0f));
        s->SetMinDist(5.0f);
        s->SetMaxDist(50.0f);
        s->SetInsideConeAngle(30);
        s->SetOutsideConeAngle(90);
        s->SetConeOutsideVolume(0.5f);
    });
    Frame(10, [&] { server->StartSound(moving); });
    ASSERT_TRUE(moving->IsPlaying());
    platform::DirectSound3DBuffer* b3 = nullptr;
    // The 3D interface is released once its parameters have been read.
    ASSERT_EQ(platform::DS_OK, BufferOf(moving)->Get3DBuffer(&b3));
    platform::DS3DBUFFER p;
    // The size field is set before GetAllParameters, as DS3DBUFFER requires.
    p.dwSize = sizeof(p);
    ASSERT_EQ(platform::DS_OK, b3->GetAllParameters(&p));
    b3->Release();
    EXPECT_FLOAT_EQ(3.0f, p.vPosition.z);
    EXPECT_FLOAT_EQ(4.0f, p.vVelocity.z);
    EXPECT_FLOAT_EQ(1.0f, p.vConeOrientation.z);
    EXPECT_EQ(30u, p.dwInsideConeAngle);
    EXPECT_EQ(90u, p.dwOutsideConeAngle);
    // A cone outside volume of 0.5 maps like a sound volume of 0.5, to -3000.
    EXPECT_NEAR(-3000, p.lConeOutsideVolume, 1);
    EXPECT_FLOAT_EQ(5.0f, p.flMinDistance);
    EXPECT_FLOAT_EQ(50.0f, p.flMaxDistance);
    // Starting the sound pushed its 3D properties, so none is left dirty.
    EXPECT_FALSE(moving->AreProps3DDirty());
}

TEST_F(DSoundTest, AChangedCategoryVolumeReachesItsPlayingSoundsAtSceneEnd)
{
    Write("effect.wav", PcmMono16(Pattern(4000)));
    Write("music.wav", PcmMono16(Pattern(6000)));
    std::vector<nDSound3*> effects;
    for (int i = 0; i < 3; i++)
    {
        effects.push_back(NewSound("home:effect.wav", [](nDSound3* s) { s->SetLooping(true); }));
    }
    nDSound3* music = NewSound("home:music.wav", [](nDSound3* s) {
        s->SetAmbient(true);
        s->SetLooping(true);
        s->SetCategory(nAudioServer3::Music);
    });
    // an effect of the same category that does not play is left alone
    nDSound3* finished = NewSound("home:effect.wav", [](nDSound3* s) { s->SetNumTracks(5); });
    Frame(10, [&] {
        for (nDSound3* e : effects)
        {
            server->StartSound(e);
        }
        server->StartSound(music);
    });
    for (nDSound3* e : effects)
    {
        ASSERT_TRUE(e->IsPlaying());
        EXPECT_EQ(0, VolumeOf(BufferOf(e)));
    }
    // marks the music buffer: an update would set it back to 0
    ASSERT_EQ(platform::DS_OK, BufferOf(music)->SetVolume(-1234));
    EXPECT_FALSE(finished->IsPlaying());

    server->SetMasterVolume(nAudioServer3::Effect, 0.5f);
    // time is the fixture's scene time.
    ASSERT_TRUE(server->BeginScene(time));
    for (nDSound3* e : effects)
    {
        // The effect master changed before BeginScene, yet the buffers still hold 0 inside the
        // scene.
        EXPECT_EQ(0, VolumeOf(BufferOf(e))) << "not before the scene ends";
    }
    server->EndScene();
    for (nDSound3* e : effects)
    {
        // The effect master of 0.5 gives -3000.
        EXPECT_NEAR(-3000, VolumeOf(BufferOf(e)), 1);
    }
    // The music's mark survives, so sounds of other categories get no update.
    EXPECT_EQ(-1234, VolumeOf(BufferOf(music)));
    // EndScene clears the change flag after applying it.
    EXPECT_FALSE(server->IsMasterVolumeChanged(nAudioServer3::Effect));

    // mute and unmute go the same way, to every category
    server->Mute();
    Frame(10);
    EXPECT_EQ(-10000, VolumeOf(BufferOf(effects[0])));
    EXPECT_EQ(-10000, VolumeOf(BufferOf(music)));
    server->Unmute();
    Frame(10);
    // Unmute sets every category's volume again, so the music's mark is replaced by its own 0.
    EXPECT_NEAR(-3000, VolumeOf(BufferOf(effects[2])), 1);
    EXPECT_EQ(0, VolumeOf(BufferOf(music)));

    // UpdateSound applies the sound's own volume at once
    music->SetVolume(0.5f);
    Frame(10, [&] { server->UpdateSound(music); });
    EXPECT_NEAR(-3000, VolumeOf(BufferOf(music)), 1);
    Frame(10, [&] { server->StopSound(music); });
    EXPECT_FALSE(music->IsPlaying());
    // A stopped sound gives up its buffer and reads -1.
    EXPECT_EQ(-1, music->GetBufferIndex());
}

TEST_F(DSoundTest, TheListenerAndTheSoundPositionSetTheLevel)
{
    Write("tone.wav", PcmMono16(ToneData(0.5)));
    nDSound3* sound = NewSound("home:tone.wav", [](nDSound3* s) {
        matrix44 m;
        // The sound sits 20 along z, twice its minimum distance of 10.
        m.Translate(vector3(0.0f, 0.0f, 20.0f));
        s->SetTransform(m);
        s->SetMinDist(10.0f);
        s->SetMaxDist(100.0f);
        s->SetLooping(true);
    });
    Frame(10, [&] { server->StartSound(sound); });
    // Output taken so far is thrown away, so the measurement covers only the next 2205 frames, a
    // tenth of a second at 22050.
    clock.TakeOutput();
    Frame(2205);
    const double far = LeftRms(clock.TakeOutput());

    // the listener walks up to the minimum distance: twice as loud
    nListener3 listener;
    matrix44 m;
    m.Translate(vector3(0.0f, 0.0f, 10.0f));
    listener.SetTransform(m);
    Frame(10, [&] { server->UpdateListener(listener); });
    clock.TakeOutput();
    Frame(2205);
    const double near = LeftRms(clock.TakeOutput());
    // A tone of peak 0.5 has an RMS of 0.5/√2 ≈ 0.354. At twice the minimum distance it is
    // expected at half that, about 0.177.
    EXPECT_NEAR(0.5 / std::sqrt(2.0) / 2.0, far, 0.01 * far);
    // At distance 10, the minimum, the level is expected to double.
    EXPECT_NEAR(2.0 * far, near, 0.02 * near);

    // a new position applies at the next start only
    m.Translate(vector3(0.0f, 0.0f, 990.0f));
    sound->SetTransform(m);
    Frame(10);
    clock.TakeOutput();
    Frame(2205);
    // The moved transform has not reached the buffer while the sound keeps playing, so the level
    // stays at near.
    EXPECT_NEAR(near, LeftRms(clock.TakeOutput()), 0.01 * near);
    // beyond the maximum distance: muted
    Frame(10, [&] {
        server->StopSound(sound);
        server->StartSound(sound);
    });
    clock.TakeOutput();
    Frame(2205);
    // Past the maximum distance of 100 the output is exactly 0.
    EXPECT_EQ(0.0, LeftRms(clock.TakeOutput()));
}

TEST_F(DSoundTest, CloseUnloadsEverySoundAndTheServerNamesResourcesByFile)
{
    Write("a.wav", PcmMono16(Pattern(300)));
    nDSound3* one = NewSound("home:a.wav");
    nDSound3* two = NewSound("home:a.wav");
    EXPECT_EQ(one->GetSoundResource(), two->GetSoundResource());
    // Instances sharing a resource still get names of their own.
    EXPECT_STRNE(one->GetName(), two->GetName());
    EXPECT_EQ(resourceServer->GetResourcePool(nResource::SoundInstance), one->GetParent());
    nDSoundResource* rsrc = one->GetSoundResource();
    EXPECT_EQ(resourceServer->GetResourcePool(nResource::SoundResource), rsrc->GetParent());
    // Asking the server for the file's resource returns the existing one, and the test releases
    // that extra handle at once.
    EXPECT_EQ(rsrc, server->NewSoundResource("home:a.wav"));
    rsrc->Release();
    // The byte size is the 300 data bytes of the file.
    EXPECT_EQ(300, rsrc->GetByteSize());
    EXPECT_TRUE(server->GetSoundManager()->GetDirectSound());

    Frame(10, [&] { server->StartSound(one); });
    EXPECT_TRUE(one->IsPlaying());
    // Close unloads every instance, stops playback and closes the clock.
    server->Close();
    EXPECT_FALSE(one->IsLoaded());
    EXPECT_FALSE(two->IsLoaded());
    EXPECT_FALSE(one->IsPlaying());
    EXPECT_FALSE(clock.IsOpen());
    // After Close the sound manager is refused by the isOpen assertion.
    EXPECT_OSTREL_FATAL(server->GetSoundManager(), "this->isOpen");

    // open again, and released while open: it closes itself
    EXPECT_TRUE(server->Open());
    EXPECT_TRUE(one->Load());
    // Releasing a server that is still open closes it. The pointer is cleared so the fixture does
    // not release it again.
    server->Release();
    server = nullptr;
    EXPECT_FALSE(one->IsLoaded());
    EXPECT_FALSE(clock.IsOpen());
}

TEST_F(DSoundTest, WithoutADeviceTheServerIsOpenButSilent)
{
    server->Release();
    // The clock fails device creation for the server made next.
    clock.SetDeviceFailure(true);
    server = static_cast<nDSoundServer3*>(ks->New("ndsoundserver3", "/sys/servers/audio"));
    testing::internal::CaptureStdout();
    // Open returns false, yet the server counts as open and silent.
    EXPECT_FALSE(server->Open());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("nDSoundServer3: no sound device (DSERR_NODRIVER), the game plays without sound"))
        << log;
    EXPECT_TRUE(server->IsOpen());
    EXPECT_TRUE(server->IsSilent());

    // the frame calls do nothing, not even the frame bracket
    nSound3* sound = server->NewSound();
    nListener3 listener;
    // BeginScene succeeds but enters no scene, and the calls up to EndScene are expected to do
    // nothing.
    EXPECT_TRUE(server->BeginScene(1.0));
    EXPECT_FALSE(server->IsInBeginScene());
    server->UpdateListener(listener);
    server->StartSound(sound);
    server->UpdateSound(sound);
    server->StopSound(sound);
    server->EndScene();
    EXPECT_TRUE(server->BeginScene(2.0));
    EXPECT_FALSE(sound->IsPlaying());

    // loading a sound on it ends the program with the resource's message
    Write("a.wav", PcmMono16(Pattern(300)));
    sound->SetFilename("home:a.wav");
    // The message names the static or the streaming path, whichever Load took.
    EXPECT_OSTREL_FATAL(sound->Load(), "nDSoundServer::LoadResource\\(\\): Creating static sound 'home:a.wav' failed!");
    sound->SetStreaming(true);
    EXPECT_OSTREL_FATAL(sound->Load(),
                        "nDSoundServer::LoadResource\\(\\): Creating streaming sound 'home:a.wav' failed!");
    sound->Release();
    server->Close();
    EXPECT_FALSE(server->IsOpen());
}

TEST_F(DSoundTest, BadSoundFilesEndTheProgramWithTheirMessages)
{
    const std::string stereo = Riff(Chunk("fmt ", Format(1, 2, 22050, 16)) + Chunk("data", Pattern(400)));
    Write("stereo.wav", stereo);
    Write("music.mp3", "ID3");
    Write("MUSIC.WAV", PcmMono16(Pattern(200)));
    // Format tag 3 is IEEE float, which the device refuses with DSERR_BADFORMAT.
    Write("float.wav", Riff(Chunk("fmt ", Format(3, 1, 22050, 32)) + Chunk("data", Pattern(400))));

    nSound3* sound = server->NewSound();
    sound->SetFilename("home:music.mp3");
    EXPECT_OSTREL_FATAL(sound->Load(), "Audio file format not supported: home:music.mp3");
    sound->SetFilename("home:nothing.wav");
    EXPECT_OSTREL_FATAL(sound->Load(), "nWavFile::Open\\(\\): failed to open file 'home:nothing.wav'!");

    // a stereo sound cannot be placed in 3D: the device refuses the buffer
    sound->SetFilename("home:stereo.wav");
    // A static sound is made as a 3D buffer unless ambient, and a stereo format is refused with
    // DSERR_INVALIDPARAM.
    EXPECT_OSTREL_FATAL(sound->Load(),
                        "CSoundManager::Create\\(\\): CreateSoundBuffer for 'home:stereo.wav' failed! Make sure you "
                        "do not try to play a stereo sound as 3D sound! \\(DSERR_INVALIDPARAM\\)\n"
                        "nDSoundServer::LoadResource\\(\\): Creating static sound 'home:stereo.wav' failed!");
    sound->SetStreaming(true);
    // The streaming path makes the same buffer and fails the same way.
    EXPECT_OSTREL_FATAL(sound->Load(), "CreateSoundBuffer for 'home:stereo.wav' failed!.*\nCreateSoundBuffer");
    sound->SetStreaming(false);
    sound->SetFilename("home:float.wav");
    EXPECT_OSTREL_FATAL(sound->Load(), "DSERR_BADFORMAT.*\nnDSoundServer::LoadResource\\(\\): Creating static sound");
    sound->Release();

    // as an ambient sound it plays; extensions match in any letter case
    nDSound3* ambient = NewSound("home:stereo.wav", [](nDSound3* s) { s->SetAmbient(true); });
    // The upper-case extension is accepted like a lower-case one.
    nDSound3* upper = NewSound("home:MUSIC.WAV");
    Frame(10, [&] {
        server->StartSound(ambient);
        server->StartSound(upper);
    });
    EXPECT_TRUE(ambient->IsPlaying());
    EXPECT_TRUE(upper->IsPlaying());
}

TEST_F(DSoundTest, LostBuffersAreRestoredAndRefilledAtTheNextStart)
{
    Write("a.wav", PcmMono16(Pattern(1000)));
    nDSound3* sound = NewSound("home:a.wav", [](nDSound3* s) { s->SetLooping(true); });
    Frame(10, [&] { server->StartSound(sound); });
    ASSERT_TRUE(sound->IsPlaying());
    // Losing the buffers stops the sound at once.
    clock.LoseBuffers();
    EXPECT_FALSE(sound->IsPlaying());
    // an update of a sound that no longer plays does nothing
    Frame(10, [&] { server->UpdateSound(sound); });

    // the device does not give the memory back yet: the start fails, loudly
    clock.SetRestoreRefused(true);
    testing::internal::CaptureStdout();
    Frame(10, [&] { server->StartSound(sound); });
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("a lost sound buffer could not be restored (DSERR_BUFFERLOST)")) << log;
    EXPECT_NE(std::string::npos, log.find("nDSoundServer3: failed to start 3D sound 'home:a.wav'")) << log;
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(-1, sound->GetBufferIndex());

    clock.SetRestoreRefused(false);
    Frame(10, [&] { server->StartSound(sound); });
    EXPECT_TRUE(sound->IsPlaying());
    const std::string contents = ContentsOf(BufferOf(sound));
    // After the restore the buffer holds the file's data again.
    EXPECT_EQ(Pattern(1000), contents);
}
