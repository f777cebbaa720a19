//------------------------------------------------------------------------------
//  Audio::Server: opening and closing the engine's audio server, one-shot
//  sound effects by name and by message, and the listener it hands on.
//------------------------------------------------------------------------------
#include "veldorin/audio/audiolayertest.h"

#include "audio3/csoundmanager.h"
#include "audio3/ndsoundserver3.h"
#include "file/nfileserver2.h"
#include "message/server.h"
#include "msg/playsound.h"

using audiolayertest::AudioLayerTest;

namespace
{
// Before each test, writes four wave files and a table of two rows: "Three", whose three file
// cells name a, b and c, and "Half", with one recording at volume 50. It then opens the layers and
// keeps the "Three" resource and Half's single sound, so tests can read play state without going
// through the server.
class SoundEffects : public AudioLayerTest
{
protected:
    void SetUp() override
    {
        AudioLayerTest::SetUp();
        for (const char* file : {"a.wav", "b.wav", "c.wav", "half.wav"})
        {
            this->WriteWave(file);
        }
        // Cells 2 and 3 are the second and third file columns, which gives "Three" the three
        // recordings the first test asserts.
        std::vector<std::string> three = Row("Three", "a.wav");
        three[2] = "b.wav";
        three[3] = "c.wav";
        this->WriteTable({three, Row("Half", "half.wav", "50")});
        this->OpenLayers();
        // Both lookups rely on the table above having loaded; FindResource returns null for a name
        // the bank lacks.
        this->three = this->Audio()->GetWaveBank()->FindResource("Three");
        this->half = this->Audio()->GetWaveBank()->FindResource("Half")->GetSoundAt(0);
    }

    // Counts the playing sounds among all four recordings, Three's and Half's, so the result runs
    // from 0 to 4.
    int NumPlaying() const
    {
        int n = 0;
        for (int i = 0; i < this->three->GetNumSounds(); i++)
        {
            n += this->three->GetSoundAt(i)->IsPlaying() ? 1 : 0;
        }
        return n + (this->half->IsPlaying() ? 1 : 0);
    }

    Audio::WaveResource* three = nullptr;
    nSound3* half = nullptr;
};
}

// Open points the "audio:" assign at the project's export/audio folder, opens the engine's audio
// server and selects the default listener. Close undoes each of these and gives back one message
// port slot.
TEST_F(AudioLayerTest, OpenSetsTheAudioAssignAndOpensTheEngineServerCloseUndoesIt)
{
    this->WriteWave("a.wav");
    this->WriteTable({Row("A", "a.wav")});
    this->OpenLayers();
    Audio::Server* audio = this->Audio();
    // A mangled path shows where the assign leads, e.g. "audio:x.wav" becomes
    // "<project>/export/audio/x.wav".
    EXPECT_STREQ((this->project + "/export/audio/x.wav").c_str(),
                 nFileServer2::Instance()->ManglePath("audio:x.wav").Get());
    EXPECT_TRUE(nAudioServer3::Instance()->IsOpen());
    EXPECT_EQ(audio->GetDefaultListener(), audio->GetListener());
    EXPECT_OSTREL_FATAL(audio->Open(), "!this->isOpen");
    EXPECT_OSTREL_FATAL(audio->OpenWaveBank("data:tables/sound.xml"), "!this->waveBank.isvalid\\(\\)");
    // The slot count is taken while the server is open, so the check after Close shows that
    // exactly one port slot is released.
    const int numPorts = Message::Server::Instance()->GetNumPortSlots();

    audio->Close();
    EXPECT_FALSE(nAudioServer3::Instance()->IsOpen());
    EXPECT_EQ(nullptr, audio->GetWaveBank());
    EXPECT_EQ(nullptr, audio->GetListener());
    EXPECT_EQ(numPorts - 1, Message::Server::Instance()->GetNumPortSlots());
    // With isOpen now false, a second Close trips its own check.
    EXPECT_OSTREL_FATAL(audio->Close(), "this->isOpen");
    // the application closes it
    EXPECT_TRUE(audio->Open());
}

// A missing sound.xml is only a warning: the bank stays null, and neither playing nor creating a
// sound by name fails.
TEST_F(AudioLayerTest, WithoutATableTheLayerWarnsAndPlaysNothing)
{
    this->OpenLayers();
    EXPECT_NE(std::string::npos, this->world.Engine().Log().text.find("Warning: tables:sound.xml doesn't exist!\n"));
    EXPECT_EQ(nullptr, this->Audio()->GetWaveBank());
    // The lambda runs inside a frame of 0.01 seconds; PlaySoundEffect must return quietly with no
    // bank.
    this->Frame(0.01, [this] { this->Audio()->PlaySoundEffect("A", vector3(), vector3(), 1.0f); });
    EXPECT_EQ(nullptr, this->Audio()->CreateSound("A"));
}

// Thirty plays of a three-recording resource leave all three recordings playing, so repeated plays
// spread over every recording instead of restarting one.
TEST_F(SoundEffects, RepeatedPlaysUseEveryRecording)
{
    ASSERT_EQ(3, this->three->GetNumSounds());
    EXPECT_EQ(0, this->NumPlaying());
    this->Frame(0.01, [this] {
        for (int i = 0; i < 30; i++)
        {
            this->Audio()->PlaySoundEffect("Three", vector3(), vector3(), 1.0f);
        }
    });
    // Three of the four is exactly Three's recordings; Half was never played.
    EXPECT_EQ(3, this->NumPlaying());
}

// The resource volume scales the play volume: Half's cell of 50 reads as 0.5, and 0.5 × 0.8 gives
// 0.4.
TEST_F(SoundEffects, APlayPlacesTheSoundAndScalesTheResourceVolume)
{
    this->Frame(0.01, [this] {
        this->Audio()->PlaySoundEffect("Half", vector3(1.0f, 2.0f, 3.0f), vector3(0.0f, 0.0f, -4.0f), 0.8f);
    });
    EXPECT_TRUE(this->half->IsPlaying());
    EXPECT_FLOAT_EQ(0.4f, this->half->GetVolume());
    matrix44 at;
    at.SetTranslation(vector3(1.0f, 2.0f, 3.0f));
    // The position becomes the translation of the sound's transform, while the velocity is handed
    // on unchanged.
    EXPECT_EQ(at, this->half->GetTransform());
    EXPECT_EQ(vector3(0.0f, 0.0f, -4.0f), this->half->GetVelocity());
    // the device mixes it into the output (at -36 dB for 0.4)
    this->TakePeak();
    this->Frame(0.05);
    // A peak above 100 shows that the sound really reached the output device.
    EXPECT_LT(100, this->TakePeak());
}

TEST_F(SoundEffects, ANameTheBankLacksPlaysNothingAndSaysNothing)
{
    // The log text is copied first, so the check at the end can show that an unknown name adds
    // nothing to it.
    const std::string log = this->world.Engine().Log().text;
    this->Frame(0.01, [this] { this->Audio()->PlaySoundEffect("Nope", vector3(), vector3(), 1.0f); });
    this->Frame(0.05);
    EXPECT_EQ(0, this->NumPlaying());
    EXPECT_EQ(0, this->TakePeak());
    EXPECT_EQ(log, this->world.Engine().Log().text);
    // An empty name is not treated like an unknown one; it fails the server's own check.
    EXPECT_OSTREL_FATAL(this->Audio()->PlaySoundEffect("", vector3(), vector3(), 1.0f), "fxName.IsValid\\(\\)");
}

// BroadcastAsync leaves the message pending in the sound-fx handler until the frame ends, while
// BroadcastSync plays it during the call. The volumes are 0.5 × 0.5 = 0.25 and then 1.0 × 0.5 =
// 0.5.
TEST_F(SoundEffects, AQueuedPlaySoundMessagePlaysAtTheEndOfTheFrameASynchronousOneAtOnce)
{
    Ptr<Message::PlaySound> msg = Message::PlaySound::Create();
    msg->name = "Half";
    msg->volume = 0.5f;
    this->Frame(0.01, [&] {
        msg->BroadcastAsync();
        EXPECT_FALSE(this->half->IsPlaying());
        EXPECT_EQ(1, this->Audio()->GetSoundFxHandler()->GetNumPendingMessages());
    });
    EXPECT_TRUE(this->half->IsPlaying());
    EXPECT_FLOAT_EQ(0.25f, this->half->GetVolume());
    EXPECT_EQ(0, this->Audio()->GetSoundFxHandler()->GetNumPendingMessages());

    // Stopping first means the synchronous play below is seen as a new start.
    this->half->Stop();
    msg->volume = 1.0f;
    this->Frame(0.01, [&] {
        msg->BroadcastSync();
        EXPECT_TRUE(this->half->IsPlaying());
    });
    EXPECT_FLOAT_EQ(0.5f, this->half->GetVolume());

    // a name the bank lacks is consumed without effect
    this->half->Stop();
    msg->name = "Nope";
    this->Frame(0.01, [&] { msg->BroadcastAsync(); });
    // The handler empties its queue even when the name matches nothing.
    EXPECT_EQ(0, this->Audio()->GetSoundFxHandler()->GetNumPendingMessages());
    EXPECT_EQ(0, this->NumPlaying());
}

// Whatever listener is set on the server is copied to the DirectSound 3D listener by the next
// frame: position, front vector, velocity and Doppler factor.
TEST_F(SoundEffects, TheCurrentListenerReachesTheDeviceEveryFrame)
{
    platform::DirectSound3DListener* device = nullptr;
    nDSoundServer3* engine = static_cast<nDSoundServer3*>(nAudioServer3::Instance());
    // Get3DListenerInterface hands out an interface reference that the test releases at the end.
    ASSERT_TRUE(platform::SUCCEEDED(engine->GetSoundManager()->Get3DListenerInterface(&device)));
    Ptr<Audio::Listener> camera = Audio::Listener::Create();
    matrix44 m;
    // The rotation turns the front vector away from +Z, so the compared x component of the Z axis
    // is not trivially zero.
    m.RotateY(0.5f);
    m.SetTranslation(vector3(4.0f, 5.0f, 6.0f));
    camera->SetTransform(m);
    camera->SetVelocity(vector3(1.0f, 0.0f, 0.0f));
    camera->SetDopplerFactor(2.0f);
    this->Audio()->SetListener(camera);
    this->Frame(0.01);
    platform::DS3DLISTENER params;
    params.dwSize = sizeof(params);
    ASSERT_TRUE(platform::SUCCEEDED(device->GetAllParameters(&params)));
    EXPECT_FLOAT_EQ(4.0f, params.vPosition.x);
    EXPECT_FLOAT_EQ(6.0f, params.vPosition.z);
    EXPECT_FLOAT_EQ(m.ZAxis().x, params.vOrientFront.x);
    EXPECT_FLOAT_EQ(1.0f, params.vVelocity.x);
    EXPECT_FLOAT_EQ(2.0f, params.flDopplerFactor);
    // The camera never sets a rolloff, so 1.0 is the value that reaches the device without one.
    EXPECT_FLOAT_EQ(1.0f, params.flRolloffFactor);
    device->Release();
}
