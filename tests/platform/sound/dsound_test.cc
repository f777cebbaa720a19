/*
 * Tests the DirectSound-style buffers against the fixture's manual clock, which moves cursors and
 * mixes output only when a test advances it. The tests cover Lock and Unlock over the ring buffer,
 * duplicates that share memory, cursors moved by the clock, losing and restoring buffers, refused
 * formats and parameters, reference counting of the 3D controls, and the rule of a single open
 * device. Buffers come from the fixture's NewBuffer and NewMono and are kept in its buffers list.
 * A test that releases a buffer itself, or adds a duplicate, updates that list to match.
 */
#include "soundtest.h"

#include <string>

using namespace platform;
using namespace soundtest;

namespace
{
class BufferTest : public SoundDeviceTest
{
protected:
    // Uses EXPECT, so a failing GetStatus is recorded but the test goes on with the flags as read.
    uint32_t Status(DirectSoundBuffer* b)
    {
        uint32_t s = 0;
        EXPECT_EQ(DS_OK, b->GetStatus(&s));
        return s;
    }

    uint32_t PlayCursor(DirectSoundBuffer* b)
    {
        uint32_t play = 0;
        // A null write-cursor pointer is accepted when only the play cursor is wanted.
        EXPECT_EQ(DS_OK, b->GetCurrentPosition(&play, nullptr));
        return play;
    }
};
}

TEST_F(BufferTest, LockHandsOutTheRingInTwoRegionsAndUnlockWritesThem)
{
    const WAVEFORMATEX f = Format(1, 22050, 8);
    DirectSoundBuffer* b = NewBuffer(f, nullptr, 100, 0);
    // a new 8-bit buffer is silence
    EXPECT_EQ(std::vector<uint8_t>(100, 128), Contents(b));

    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    // 20 bytes from offset 90 in a 100-byte ring: the first region is bytes 90..99 (10 bytes) and
    // the second wraps to bytes 0..9 (10 bytes).
    ASSERT_EQ(DS_OK, b->Lock(90, 20, &p1, &n1, &p2, &n2, 0));
    EXPECT_EQ(10u, n1);
    EXPECT_EQ(10u, n2);
    memset(p1, 'a', n1);
    memset(p2, 'b', n2);
    // nothing reaches the buffer before Unlock
    EXPECT_EQ(DSERR_INVALIDCALL, b->Lock(0, 4, &p1, &n1, nullptr, nullptr, 0));
    // Unlock needs the pointers in the order Lock returned them, and counts no larger than those
    // handed out; swapped pointers or n1 + 1 are refused. Once a lock is unlocked, a second Unlock
    // is refused.
    EXPECT_EQ(DSERR_INVALIDPARAM, b->Unlock(p2, n1, p1, n2));
    EXPECT_EQ(DSERR_INVALIDPARAM, b->Unlock(p1, n1 + 1, p2, n2));
    ASSERT_EQ(DS_OK, b->Unlock(p1, n1, p2, n2));
    EXPECT_EQ(DSERR_INVALIDCALL, b->Unlock(p1, n1, p2, n2));
    std::vector<uint8_t> want(100, 128);
    // The wrapped second region starts at the head of the ring, so 'b' fills bytes 0..9 and 'a'
    // fills bytes 90..99.
    std::fill(want.begin(), want.begin() + 10, 'b');
    std::fill(want.begin() + 90, want.end(), 'a');
    EXPECT_EQ(want, Contents(b));

    // without a second pointer the lock ends at the end of the ring; only
    // the bytes said written are written
    ASSERT_EQ(DS_OK, b->Lock(95, 20, &p1, &n1, nullptr, nullptr, 0));
    // 95 + 20 would pass the end of the 100-byte ring, so the single region is cut to 5 bytes.
    EXPECT_EQ(5u, n1);
    memset(p1, 'c', n1);
    ASSERT_EQ(DS_OK, b->Unlock(p1, 2, nullptr, 0));
    // Only the 2 bytes reported to Unlock, 95 and 96, take 'c'; byte 97 keeps the 'a' from the
    // earlier lock.
    EXPECT_EQ('c', Contents(b)[96]);
    EXPECT_EQ('a', Contents(b)[97]);

    // DSBLOCK_ENTIREBUFFER ignores offset and size and hands out all 100 bytes; an Unlock
    // reporting 0 bytes writes nothing.
    ASSERT_EQ(DS_OK, b->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER));
    EXPECT_EQ(100u, n1);
    b->Unlock(p1, 0, nullptr, 0);

    const struct
    {
        uint32_t offset;
        uint32_t bytes;
    } bad[] = {{100, 1}, {0, 0}, {0, 101}};
    for (const auto& c : bad)
    {
        EXPECT_EQ(DSERR_INVALIDPARAM, b->Lock(c.offset, c.bytes, &p1, &n1, &p2, &n2, 0)) << c.offset << " " << c.bytes;
    }
}

TEST_F(BufferTest, DuplicatesShareMemoryButPlayOnTheirOwn)
{
    std::vector<int16_t> data(1000, 1000);
    DirectSoundBuffer* original = NewMono(data, DSBCAPS_CTRLVOLUME);
    ASSERT_EQ(DS_OK, original->SetVolume(-600));
    DirectSoundBuffer* dup = nullptr;
    ASSERT_EQ(DS_OK, ds->DuplicateSoundBuffer(original, &dup));
    buffers.push_back(dup);
    long volume = 0;
    EXPECT_EQ(DS_OK, dup->GetVolume(&volume));
    // The duplicate starts with the source's volume of -600.
    EXPECT_EQ(-600, volume);

    // a write through one shows in the other
    void* p1 = nullptr;
    uint32_t n1 = 0;
    ASSERT_EQ(DS_OK, original->Lock(0, 4, &p1, &n1, nullptr, nullptr, 0));
    memcpy(p1, "wxyz", 4);
    ASSERT_EQ(DS_OK, original->Unlock(p1, 4, nullptr, 0));
    EXPECT_EQ(0, memcmp("wxyz", Contents(dup).data(), 4));

    // each has its own cursor and state
    ASSERT_EQ(DS_OK, dup->Play(0, 0, DSBPLAY_LOOPING));
    clock.Advance(300);
    // 300 frames of 16-bit mono audio are 600 bytes; the original, which was never played, stays
    // at 0 with status 0.
    EXPECT_EQ(600u, PlayCursor(dup));
    EXPECT_EQ(0u, PlayCursor(original));
    EXPECT_EQ(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING | DSBSTATUS_LOCSOFTWARE, Status(dup));
    EXPECT_EQ(0u, Status(original));
    // Volume is set per buffer: changing the duplicate leaves the original at -600.
    ASSERT_EQ(DS_OK, dup->SetVolume(0));
    EXPECT_EQ(DS_OK, original->GetVolume(&volume));
    EXPECT_EQ(-600, volume);

    // the original may go first: the memory stays with the duplicate
    original->Release();
    // The original is first in the fixture's list; removing it there stops the fixture releasing
    // it a second time.
    buffers.erase(buffers.begin());
    EXPECT_EQ(0, memcmp("wxyz", Contents(dup).data(), 4));
    clock.Advance(10);
    // 10 more frames move the cursor 20 bytes, from 600 to 620; the duplicate keeps playing
    // without the original.
    EXPECT_EQ(620u, PlayCursor(dup));

    EXPECT_EQ(DSERR_INVALIDPARAM, ds->DuplicateSoundBuffer(nullptr, &dup));
}

TEST_F(BufferTest, CursorsMoveWithTheClockAndOneShotsStopAtTheEnd)
{
    // 1000 frames at 22050 Hz: 10 ms is 220 frames ahead for the write cursor
    DirectSoundBuffer* b = NewMono(std::vector<int16_t>(1000, 0), 0);
    uint32_t play = 1, write = 1;
    ASSERT_EQ(DS_OK, b->GetCurrentPosition(&play, &write));
    EXPECT_EQ(0u, play);
    EXPECT_EQ(0u, write);
    ASSERT_EQ(DS_OK, b->Play(0, 0, 0));
    clock.Advance(600);
    ASSERT_EQ(DS_OK, b->GetCurrentPosition(&play, &write));
    // 600 frames are 1200 bytes. The write cursor is 220 frames (440 bytes) ahead, at 1640.
    EXPECT_EQ(1200u, play);
    EXPECT_EQ(1640u, write);
    // After 900 frames the play cursor is at 1800 bytes; the write cursor at 1800 + 440 = 2240
    // wraps to 240 in the 2000-byte ring.
    clock.Advance(300);
    ASSERT_EQ(DS_OK, b->GetCurrentPosition(&play, &write));
    EXPECT_EQ(1800u, play);
    // ahead across the end of the ring
    EXPECT_EQ(240u, write);
    clock.Advance(100);
    // After 1000 frames the one-shot reaches the end: it stops, its status clears and the cursor
    // returns to 0.
    EXPECT_EQ(0u, Status(b));
    EXPECT_EQ(0u, PlayCursor(b));

    // looping wraps; the position can be set, in whole frames
    ASSERT_EQ(DS_OK, b->SetCurrentPosition(1501));
    // 1501 is rounded down to a frame boundary; frames here are 2 bytes.
    EXPECT_EQ(1500u, PlayCursor(b));
    ASSERT_EQ(DS_OK, b->Play(0, 0, DSBPLAY_LOOPING));
    clock.Advance(500);
    // From frame 750, 500 frames pass the end at frame 1000 and wrap to frame 250, which is 500
    // bytes.
    EXPECT_EQ(500u, PlayCursor(b));
    ASSERT_EQ(DS_OK, b->Stop());
    clock.Advance(100);
    EXPECT_EQ(500u, PlayCursor(b));
    // 2000 equals the buffer size, one past the last valid byte.
    EXPECT_EQ(DSERR_INVALIDPARAM, b->SetCurrentPosition(2000));

    // the clock does not go back
    const int64_t before = clock.GetFramesMixed();
    testing::internal::CaptureStderr();
    // A negative step returns false, logs to stderr and leaves the mixed-frame count unchanged,
    // whether given in frames or in seconds.
    EXPECT_FALSE(clock.Advance(-5));
    EXPECT_FALSE(clock.AdvanceSeconds(-0.5));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("the manual clock does not go back (-5 frames asked)")) << err;
    EXPECT_EQ(before, clock.GetFramesMixed());
    // Output mixed earlier waits until it is taken; Advance(0) succeeds and mixes nothing.
    EXPECT_TRUE(clock.TakeOutput().size() > 0);
    EXPECT_TRUE(clock.Advance(0));
    EXPECT_TRUE(clock.TakeOutput().empty());
}

TEST_F(BufferTest, LostBuffersRefuseWorkUntilRestoredAsSilence)
{
    DirectSoundBuffer* b = NewMono(std::vector<int16_t>(100, 5000), DSBCAPS_CTRLVOLUME);
    DirectSoundBuffer* dup = nullptr;
    ASSERT_EQ(DS_OK, ds->DuplicateSoundBuffer(b, &dup));
    buffers.push_back(dup);
    ASSERT_EQ(DS_OK, b->Play(0, 0, DSBPLAY_LOOPING));
    // Both buffers report only the lost flag afterwards; the looping play state is gone.
    clock.LoseBuffers();
    EXPECT_EQ(DSBSTATUS_BUFFERLOST, Status(b));
    EXPECT_EQ(DSBSTATUS_BUFFERLOST, Status(dup));
    void* p1 = nullptr;
    uint32_t n1 = 0;
    EXPECT_EQ(DSERR_BUFFERLOST, b->Lock(0, 4, &p1, &n1, nullptr, nullptr, 0));
    EXPECT_EQ(DSERR_BUFFERLOST, dup->Play(0, 0, 0));
    clock.Advance(50);
    // While the buffers are lost, 50 frames mix to silence.
    EXPECT_EQ(std::vector<int16_t>(100, 0), clock.TakeOutput());

    // While the clock refuses restores, Restore keeps reporting the buffer as lost.
    clock.SetRestoreRefused(true);
    EXPECT_EQ(DSERR_BUFFERLOST, b->Restore());
    clock.SetRestoreRefused(false);
    ASSERT_EQ(DS_OK, dup->Restore());
    // restoring one restores the memory both share; its bytes are gone
    EXPECT_EQ(0u, Status(b));
    // The 100 frames of 5000 were 200 bytes; after the restore all 200 bytes are zero.
    EXPECT_EQ(std::vector<uint8_t>(200, 0), Contents(b));
    EXPECT_EQ(DS_OK, b->Play(0, 0, 0));

    // a lock open while the memory goes writes nothing back
    ASSERT_EQ(DS_OK, b->Lock(0, 4, &p1, &n1, nullptr, nullptr, 0));
    memset(p1, 'x', 4);
    clock.LoseBuffers();
    // This Unlock still succeeds even though the memory went away during the lock; after the
    // restore, byte 0 is 0, not 'x'.
    EXPECT_EQ(DS_OK, b->Unlock(p1, 4, nullptr, 0));
    ASSERT_EQ(DS_OK, b->Restore());
    EXPECT_EQ(0, Contents(b)[0]);
}

TEST_F(BufferTest, TheDeviceRefusesWhatItCannotPlay)
{
    const WAVEFORMATEX mono16 = Format(1, 22050, 16);
    const WAVEFORMATEX stereo16 = Format(2, 22050, 16);
    WAVEFORMATEX adpcm = Format(1, 22050, 4);
    // Format tag 2 is a compressed format, and a 4-byte block alignment does not match 16-bit
    // mono, which needs 2.
    adpcm.wFormatTag = 2;
    WAVEFORMATEX badAlign = mono16;
    badAlign.nBlockAlign = 4;
    struct Case
    {
        const char* what;
        uint32_t flags;
        uint32_t bytes;
        const WAVEFORMATEX* format;
        HRESULT result;
    };
    const Case cases[] = {
        {"stereo in 3D", DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME, 1000, &stereo16, DSERR_INVALIDPARAM},
        {"3D with pan", DSBCAPS_CTRL3D | DSBCAPS_CTRLPAN, 1000, &mono16, DSERR_INVALIDPARAM},
        {"24-bit", 0, 1000, nullptr, DSERR_BADFORMAT},
        {"compressed", 0, 1000, &adpcm, DSERR_BADFORMAT},
        {"block alignment", 0, 1000, &badAlign, DSERR_BADFORMAT},
        {"too small", 0, 2, &mono16, DSERR_INVALIDPARAM},
        {"too large", 0, DSBSIZE_MAX + 1, &mono16, DSERR_INVALIDPARAM},
        {"3D, virtualising", DSBCAPS_CTRL3D, 1000, &mono16, DS_NO_VIRTUALIZATION},
    };
    const WAVEFORMATEX bits24 = Format(1, 22050, 24);
    for (const Case& c : cases)
    {
        // A null format in a case means the 24-bit format. Only the virtualising case asks for the
        // full HRTF algorithm.
        DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), c.flags, c.bytes, 0, c.format ? c.format : &bits24,
                             c.result == DS_NO_VIRTUALIZATION ? DS3DALG_HRTF_FULL : DS3DALG_DEFAULT};
        DirectSoundBuffer* b = nullptr;
        EXPECT_EQ(c.result, ds->CreateSoundBuffer(&desc, &b)) << c.what;
        // A buffer is handed out exactly when the result is a success code; DS_NO_VIRTUALIZATION
        // counts as success, so that case gets a buffer.
        EXPECT_EQ(SUCCEEDED(c.result), nullptr != b) << c.what;
        if (b)
        {
            b->Release();
        }
    }

    // controls the buffer was not made with, and values out of range
    DirectSoundBuffer* plain = NewMono(std::vector<int16_t>(10, 0), 0);
    // Setting a control the buffer was not created with gives DSERR_CONTROLUNAVAIL, and a buffer
    // without DSBCAPS_CTRL3D has no 3D interface.
    EXPECT_EQ(DSERR_CONTROLUNAVAIL, plain->SetVolume(-100));
    EXPECT_EQ(DSERR_CONTROLUNAVAIL, plain->SetPan(100));
    DirectSound3DBuffer* b3 = nullptr;
    EXPECT_EQ(DSERR_NOINTERFACE, plain->Get3DBuffer(&b3));
    DirectSoundBuffer* full = NewMono(std::vector<int16_t>(10, 0), DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN);
    // Volume must lie in -10000..0 and pan must not exceed 10000.
    EXPECT_EQ(DSERR_INVALIDPARAM, full->SetVolume(1));
    EXPECT_EQ(DSERR_INVALIDPARAM, full->SetVolume(-10001));
    EXPECT_EQ(DSERR_INVALIDPARAM, full->SetPan(10001));
    // priorities and voice termination need voices placed at play time
    EXPECT_EQ(DSERR_INVALIDPARAM, full->Play(0, 1, 0));
    EXPECT_EQ(DSERR_INVALIDPARAM, full->Play(0, 0, DSBPLAY_TERMINATEBY_DISTANCE));
    DirectSoundBuffer* deferred = NewMono(std::vector<int16_t>(10, 0), DSBCAPS_LOCDEFER);
    // A buffer created with DSBCAPS_LOCDEFER accepts a priority and termination flags at play
    // time.
    EXPECT_EQ(DS_OK, deferred->Play(0, 3, DSBPLAY_TERMINATEBY_DISTANCE | DSBPLAY_TERMINATEBY_PRIORITY));

    DirectSoundBuffer* b3d = NewMono(std::vector<int16_t>(10, 0), DSBCAPS_CTRL3D);
    ASSERT_EQ(DS_OK, b3d->Get3DBuffer(&b3));
    DS3DBUFFER p;
    p.dwSize = sizeof(p);
    ASSERT_EQ(DS_OK, b3->GetAllParameters(&p));
    EXPECT_EQ(360u, p.dwOutsideConeAngle);
    DS3DBUFFER wrong = p;
    wrong.dwInsideConeAngle = 200;
    wrong.dwOutsideConeAngle = 100;
    // Refused: an inside cone angle larger than the outside angle, a minimum distance of 0, a
    // positive outside-cone volume, and a wrong dwSize.
    EXPECT_EQ(DSERR_INVALIDPARAM, b3->SetAllParameters(&wrong, DS3D_IMMEDIATE));
    wrong = p;
    wrong.flMinDistance = 0.0f;
    EXPECT_EQ(DSERR_INVALIDPARAM, b3->SetAllParameters(&wrong, DS3D_IMMEDIATE));
    wrong = p;
    wrong.lConeOutsideVolume = 100;
    EXPECT_EQ(DSERR_INVALIDPARAM, b3->SetAllParameters(&wrong, DS3D_IMMEDIATE));
    wrong = p;
    wrong.dwSize = 4;
    EXPECT_EQ(DSERR_INVALIDPARAM, b3->SetAllParameters(&wrong, DS3D_IMMEDIATE));
    b3->Release();

    // a device without a cooperative level makes no buffers
    ds->Release();
    ds = nullptr;
    ASSERT_EQ(DS_OK, DirectSoundCreate8(nullptr, &ds));
    DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), 0, 100, 0, &mono16, DS3DALG_DEFAULT};
    DirectSoundBuffer* b = nullptr;
    // The new device has no cooperative level yet, so it refuses to make buffers; level 9 with a
    // null window is refused as well.
    EXPECT_EQ(DSERR_PRIOLEVELNEEDED, ds->CreateSoundBuffer(&desc, &b));
    EXPECT_EQ(DSERR_INVALIDPARAM, ds->SetCooperativeLevel(0, 9));
}

// a sound starts through its buffer's 3D controls: asking for them again
// makes nothing new, and each reference keeps the buffer alive
TEST_F(BufferTest, ABuffersThreeDControlsAreOneObjectThatHoldsTheBuffer)
{
    DirectSoundBuffer* b = NewMono(std::vector<int16_t>(10, 0), DSBCAPS_CTRL3D);
    DirectSound3DBuffer* first = nullptr;
    DirectSound3DBuffer* second = nullptr;
    ASSERT_EQ(DS_OK, b->Get3DBuffer(&first));
    ASSERT_EQ(DS_OK, b->Get3DBuffer(&second));
    EXPECT_EQ(first, second);
    // The buffer starts with one reference and each Get3DBuffer adds one, giving 3; AddRef makes 4
    // and Release brings it back to 3.
    EXPECT_EQ(4u, b->AddRef());
    EXPECT_EQ(3u, b->Release());
    // The 3D object's own count drops from 2 to 1, and the buffer reference that this Get3DBuffer
    // held is released with it, leaving the buffer at 2.
    EXPECT_EQ(1u, second->Release());
    // the test's own reference goes first: the controls still reach the buffer
    EXPECT_EQ(1u, b->Release());
    // The test released its own reference, so the buffer is removed from the fixture's list.
    this->buffers.pop_back();
    DS3DBUFFER p;
    p.dwSize = sizeof(p);
    EXPECT_EQ(DS_OK, first->GetAllParameters(&p));
    EXPECT_EQ(0u, first->Release());
}

TEST_F(BufferTest, OneDevicePlaysThroughAClockAndAFailingClockOpensNone)
{
    DirectSound* second = nullptr;
    // While the fixture's device is open, a second create fails with DSERR_NODRIVER and sets the
    // output to null; a named device or a null output pointer is refused.
    EXPECT_EQ(DSERR_NODRIVER, DirectSoundCreate8(nullptr, &second));
    EXPECT_EQ(nullptr, second);
    EXPECT_EQ(DSERR_INVALIDPARAM, DirectSoundCreate8("another", &second));
    EXPECT_EQ(DSERR_INVALIDPARAM, DirectSoundCreate8(nullptr, nullptr));

    // buffers may outlive their device; they play nothing then
    DirectSoundBuffer* b = NewMono(std::vector<int16_t>(100, 1000), 0);
    ds->Release();
    ds = nullptr;
    // Releasing the device closes the clock, so Advance fails, yet the orphaned buffer still
    // accepts Play.
    EXPECT_FALSE(clock.IsOpen());
    EXPECT_FALSE(clock.Advance(10));
    EXPECT_EQ(DS_OK, b->Play(0, 0, DSBPLAY_LOOPING));

    // While device failure is set, no device opens.
    clock.SetDeviceFailure(true);
    EXPECT_EQ(DSERR_NODRIVER, DirectSoundCreate8(nullptr, &second));
    clock.SetDeviceFailure(false);
    ASSERT_EQ(DS_OK, DirectSoundCreate8(nullptr, &ds));
    EXPECT_TRUE(clock.IsOpen());
    EXPECT_TRUE(clock.Advance(10));
    // the old buffer belongs to the old device
    EXPECT_EQ(std::vector<int16_t>(20, 0), clock.TakeOutput());
    // DSResultString returns the name of a result code.
    EXPECT_STREQ("DSERR_BUFFERLOST", DSResultString(DSERR_BUFFERLOST));
}
