/*
 * Tests nOggTheoraPlayer, which decodes an Ogg Theora file into BGRA pixels of an nMemoryTexture.
 * Each test writes a generated video and makes a player with a texture through Make. It opens the
 * player and steps it with Decode by a time or with DecodeNextFrame. The texture's records of
 * locks, unlocks and pixels show what was written. TearDown closes and releases the player and
 * texture the fixture still holds, so a test that frees them itself must clear the pointers first.
 */
#include "videotest.h"
#include "video/noggtheoraplayer.h"

namespace
{
class PlayerTest : public VideoTest
{
protected:
    void TearDown() override
    {
        if (this->player)
        {
            if (this->player->IsOpen())
            {
                this->player->Close();
            }
            this->player->Release();
        }
        if (this->texture)
        {
            this->texture->Release();
        }
        VideoTest::TearDown();
    }

    /// a player of the file with a texture of the given size; not opened
    nOggTheoraPlayer* Make(const std::string& path, int texW, int texH)
    {
        // The player and texture are kept in the fixture so TearDown frees them. A test that makes
        // a second pair must release and clear the first pair before calling Make again.
        this->player = static_cast<nOggTheoraPlayer*>(this->ks->CreateInstance("noggtheoraplayer"));
        this->player->SetFilename(path.c_str());
        this->texture = this->NewTexture(texW, texH);
        this->player->SetTexture(this->texture);
        return this->player;
    }

    nOggTheoraPlayer* player = nullptr;
    nMemoryTexture* texture = nullptr;
};

// Settings for a test video of the given size and frame count. The other fields keep their
// defaults.
videoenc::Settings Video(int w, int h, int frames)
{
    videoenc::Settings s;
    s.width = w;
    s.height = h;
    s.frames = frames;
    return s;
}
}

TEST_F(PlayerTest, OpenReadsSizeAndRateAndDecodesAFrameEverySecondStepOfHalfAFrame)
{
    nOggTheoraPlayer* p = this->Make(this->WriteVideo("a.ogg", Video(64, 48, 10)), 64, 48);
    ASSERT_TRUE(p->Open());
    EXPECT_EQ(64, p->GetWidth());
    EXPECT_EQ(48, p->GetHeight());
    EXPECT_FLOAT_EQ(25.0f, p->GetFps());
    // Open reads the size and rate but decodes nothing yet: the index is -1 and the texture has no
    // lock.
    EXPECT_EQ(-1, p->GetFrameIndex());
    EXPECT_EQ(0, this->texture->NumLocks());

    // 25 frames a second, steps of 0.02 s: a frame at every second step,
    // each written once, with the lock that marks no dirty region
    std::string seen;
    // Frame n ends at (n + 1) / 25 s. Frame 0 is due at 0.04 s (step 2) and frame 7 at 0.32 s
    // (step 16), so steps 2 to 16 decode frames 0 to 7: eight frames and eight locks.
    for (int step = 1; step <= 16; step++)
    {
        p->Decode(0.02);
        seen += std::to_string(p->GetFrameIndex()) + " ";
    }
    EXPECT_EQ("-1 0 0 1 1 2 2 3 3 4 4 5 5 6 6 7 ", seen);
    EXPECT_EQ(8, this->texture->NumLocks());
    EXPECT_EQ("1:0 1:0 1:0 1:0 1:0 1:0 1:0 1:0 ", this->texture->locks);
    EXPECT_EQ("0 0 0 0 0 0 0 0 ", this->texture->unlocks);
    // The last frame written, frame 7, is in the texture.
    EXPECT_EQ(7, this->texture->FrameAt(10, 10));
    // the granule time of a frame is the time it ends
    EXPECT_NEAR(8.0 / 25.0, p->GetFrameTime(), 1e-9);
}

TEST_F(PlayerTest, ConvertedPixelsAreOpaqueBgraOfTheFrameColour)
{
    // a flat colour: red in video range (Y 81, Cb 90, Cr 240)
    videoenc::Settings s = Video(32, 32, 1);
    s.fill = [](int, videoenc::Planes& planes) {
        std::fill(planes.y.begin(), planes.y.end(), uint8_t(81));
        std::fill(planes.u.begin(), planes.u.end(), uint8_t(90));
        std::fill(planes.v.begin(), planes.v.end(), uint8_t(240));
    };
    nOggTheoraPlayer* p = this->Make(this->WriteVideo("red.ogg", s), 32, 32);
    ASSERT_TRUE(p->Open());
    p->DecodeNextFrame();
    const uint8_t* px = this->texture->Pixel(16, 16);
    // BGRA order: blue and green near 0 and red near 255 within rounding. Alpha is exactly 255.
    EXPECT_NEAR(0, px[0], 3);
    EXPECT_NEAR(0, px[1], 3);
    EXPECT_NEAR(255, px[2], 3);
    EXPECT_EQ(255, px[3]);
}

TEST_F(PlayerTest, ALargerVideoIsCroppedAndASmallerOneFillsTheTopLeftCorner)
{
    // a picture whose left and right halves differ, so a wrong row start
    // or pitch shows
    videoenc::Settings s = Video(64, 48, 1);
    s.fill = [](int, videoenc::Planes& planes) {
        for (int row = 0; row < planes.height; row++)
        {
            for (int col = 0; col < planes.width; col++)
            {
                // Luma is 60 left of column 32 and 200 from column 32 on.
                planes.y[size_t(row * planes.width + col)] = uint8_t(col < 32 ? 60 : 200);
            }
        }
    };
    const std::string path = this->WriteVideo("halves.ogg", s);

    // The texture is 40 x 20, so only the top-left 40 x 20 of the 64 x 48 video is copied. Column
    // 30 falls in the left half and column 39 in the right.
    nOggTheoraPlayer* p = this->Make(path, 40, 20);
    ASSERT_TRUE(p->Open());
    p->DecodeNextFrame();
    const nMemoryTexture* t = this->texture;
    EXPECT_NEAR(GreyOfLuma(60), t->Pixel(0, 0)[1], 3);
    EXPECT_NEAR(GreyOfLuma(60), t->Pixel(30, 19)[1], 3);
    EXPECT_NEAR(GreyOfLuma(200), t->Pixel(39, 19)[1], 3);
    // the row padding beyond the texture's width stays untouched
    for (int row = 0; row < 20; row++)
    {
        // Byte 40 * 4 of each row is the first byte past the texture's 40 pixels. It must keep the
        // 0x11 it held before decoding.
        EXPECT_EQ(0x11, t->pixels[size_t(row * t->pitch + 40 * 4)]) << row;
    }
    // The first pair is freed here and the pointers cleared, so that neither Make nor TearDown
    // touches them again.
    p->Close();
    p->Release();
    this->texture->Release();

    this->player = nullptr;
    this->texture = nullptr;
    // A 16 x 16 video in a 32 x 32 texture fills only rows and columns 0 to 15. Pixel 16 on either
    // axis keeps 0x11.
    p = this->Make(this->WriteVideo("small.ogg", Video(16, 16, 1)), 32, 32);
    ASSERT_TRUE(p->Open());
    p->DecodeNextFrame();
    EXPECT_EQ(0, this->texture->FrameAt(15, 15));
    EXPECT_EQ(255, this->texture->Pixel(15, 15)[3]);
    EXPECT_EQ(0x11, this->texture->Pixel(16, 0)[0]);
    EXPECT_EQ(0x11, this->texture->Pixel(0, 16)[0]);
}

TEST_F(PlayerTest, APictureSmallerThanItsCodedFrameIsReadFromItsOwnRows)
{
    // 40 x 24 is coded as 48 x 32; top and bottom rows differ
    videoenc::Settings s = Video(40, 24, 1);
    s.fill = [](int, videoenc::Planes& planes) {
        for (int row = 0; row < planes.height; row++)
        {
            // Rows 0 to 11 are 50 and rows 12 to 23 are 180. Rows 2 and 21, read below, lie well
            // inside each band.
            std::fill(planes.y.begin() + row * planes.width, planes.y.begin() + (row + 1) * planes.width,
                      uint8_t(row < 12 ? 50 : 180));
        }
    };
    nOggTheoraPlayer* p = this->Make(this->WriteVideo("odd.ogg", s), 40, 24);
    ASSERT_TRUE(p->Open());
    EXPECT_EQ(40, p->GetWidth());
    EXPECT_EQ(24, p->GetHeight());
    p->DecodeNextFrame();
    EXPECT_NEAR(GreyOfLuma(50), this->texture->Pixel(20, 2)[1], 3);
    EXPECT_NEAR(GreyOfLuma(180), this->texture->Pixel(20, 21)[1], 3);
}

TEST_F(PlayerTest, ANonLoopingVideoEndsAndFurtherDecodingDoesNothing)
{
    nOggTheoraPlayer* p = this->Make(this->WriteVideo("end.ogg", Video(32, 32, 5)), 32, 32);
    // Loop 0 makes the video end. One second is more than the 0.2 s the five frames last, so
    // decoding ends at frame 4 after writing only that frame, with one lock.
    p->SetLoop(0);
    ASSERT_TRUE(p->Open());
    p->Decode(1.0);
    EXPECT_FALSE(p->HasMoreFrames());
    EXPECT_EQ(4, p->GetFrameIndex());
    EXPECT_EQ(4, this->texture->FrameAt(0, 0));
    EXPECT_EQ(1, this->texture->NumLocks());
    // Steps past the end write nothing: the index and the lock count stay the same.
    for (int i = 0; i < 3; i++)
    {
        p->Decode(1.0);
    }
    EXPECT_EQ(4, p->GetFrameIndex());
    EXPECT_EQ(1, this->texture->NumLocks());
}

TEST_F(PlayerTest, ALoopingVideoStartsAgainAndWaitsForTheClockAfterTheWrap)
{
    nOggTheoraPlayer* p = this->Make(this->WriteVideo("loop.ogg", Video(32, 32, 5)), 32, 32);
    ASSERT_TRUE(p->Open());
    // 7 frames asked for: 5, then the wrap restarts the count and the clock
    p->Decode(7.0 / 25.0);
    // Frames 0 to 4 play, then the wrap, then two more. The index keeps counting to 6, the decoded
    // count starts again at 2, and the texture shows the file's frame 1.
    EXPECT_TRUE(p->HasMoreFrames());
    EXPECT_EQ(6, p->GetFrameIndex());
    EXPECT_EQ(2, p->GetDecodedFrames());
    EXPECT_EQ(1, this->texture->FrameAt(0, 0));
    // the clock restarted at the wrap: nothing until it passes 2 frames
    p->Decode(1.0 / 25.0);
    EXPECT_EQ(6, p->GetFrameIndex());
    // 1/25 + 2/25 = 3/25 s after the earlier step, frame 7 arrives, which is the file's frame 2.
    p->Decode(2.0 / 25.0);
    EXPECT_EQ(7, p->GetFrameIndex());
    EXPECT_EQ(2, this->texture->FrameAt(0, 0));
}

TEST_F(PlayerTest, ARewindStartsTheVideoAndItsFrameCountAgain)
{
    nOggTheoraPlayer* p = this->Make(this->WriteVideo("rw.ogg", Video(32, 32, 10)), 32, 32);
    ASSERT_TRUE(p->Open());
    // 6/25 s reaches the file's frame 5. After Rewind the decoded count is 0, and 1/25 s decodes
    // the file's frame 0 while the index goes on from 5 to 6.
    p->Decode(6.0 / 25.0);
    EXPECT_EQ(5, this->texture->FrameAt(0, 0));
    p->Rewind();
    EXPECT_EQ(0, p->GetDecodedFrames());
    p->Decode(1.0 / 25.0);
    EXPECT_EQ(1, p->GetDecodedFrames());
    EXPECT_EQ(0, this->texture->FrameAt(0, 0));
    EXPECT_EQ(6, p->GetFrameIndex());
}

TEST_F(PlayerTest, AStreamOfAnotherCodecBeforeTheVideoIsPassedOver)
{
    videoenc::Settings s = Video(32, 32, 3);
    // The generated file has a stream of another codec ahead of the video. Open must pass over it,
    // and 3/25 s still reaches frame 2.
    s.foreignStream = true;
    nOggTheoraPlayer* p = this->Make(this->WriteVideo("mixed.ogg", s), 32, 32);
    ASSERT_TRUE(p->Open());
    p->Decode(3.0 / 25.0);
    EXPECT_EQ(2, this->texture->FrameAt(0, 0));
}

TEST_F(PlayerTest, FilesItCannotPlayFailToOpenWithAMessage)
{
    const std::string video = videoenc::Encode(Video(32, 32, 3));
    ASSERT_FALSE(video.empty());
    // the first header page, and the first page cut in the middle
    const size_t firstPage = 27 + size_t(uint8_t(video[26])) + size_t(uint8_t(video[27]));
    std::string brokenHeader = video;
    // the comment header's packet type byte, on the second page
    brokenHeader[firstPage + 27 + size_t(uint8_t(brokenHeader[firstPage + 26])) + 1] ^= 0x55;
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // Each unusable file and the words it must log: no Theora stream at all, an end before the
    // headers are complete, or a header that fails to parse. The log must also name the file.
    const Case cases[] = {
        {"empty", "", "holds no Theora stream"},
        {"noise", std::string(10000, 'x'), "holds no Theora stream"},
        {"novideo", videoenc::EncodeWithoutVideo(), "holds no Theora stream"},
        {"cut", video.substr(0, firstPage + 10), "ends inside the Theora headers"},
        {"headeronly", video.substr(0, firstPage), "ends inside the Theora headers"},
        {"brokenheader", brokenHeader, "has a broken Theora header"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The log is cleared for each case, so its message is matched against this case only. The
        // pair is released and cleared at the end because Make replaces them in the next round.
        this->log->text.clear();
        nOggTheoraPlayer* p = this->Make(this->WriteBytes(std::string(c.name) + ".ogg", c.bytes), 8, 8);
        EXPECT_FALSE(p->Open());
        EXPECT_FALSE(p->IsOpen());
        EXPECT_NE(std::string::npos, this->log->text.find(c.message)) << this->log->text;
        EXPECT_NE(std::string::npos, this->log->text.find(std::string(c.name) + ".ogg")) << this->log->text;
        p->Release();
        this->texture->Release();
        this->player = nullptr;
        this->texture = nullptr;
    }

    this->log->text.clear();
    // A path that does not exist fails when the file is opened, with its own message.
    nOggTheoraPlayer* p = this->Make(this->dir + "/missing.ogg", 8, 8);
    EXPECT_FALSE(p->Open());
    EXPECT_NE(std::string::npos, this->log->text.find("could not open")) << this->log->text;
}

TEST_F(PlayerTest, AFileCutAfterItsHeadersPlaysWhatItHolds)
{
    // frames of noise, so that the frames and not the headers make most of
    // the file
    videoenc::Settings s = Video(32, 32, 30);
    s.fill = [](int frame, videoenc::Planes& planes) {
        for (size_t i = 0; i < planes.y.size(); i++)
        {
            planes.y[i] = uint8_t(16 + (i * 7919 + size_t(frame) * 104729) % 200);
        }
    };
    const std::string video = videoenc::Encode(s);
    // Two thirds of the bytes still let the player open. It plays some frames and then ends, so
    // the last index lies strictly between 0 and 29.
    nOggTheoraPlayer* p = this->Make(this->WriteBytes("cut.ogg", video.substr(0, video.size() * 2 / 3)), 32, 32);
    p->SetLoop(0);
    ASSERT_TRUE(p->Open());
    // Ten seconds is far beyond 30 frames at 25 fps, so decoding runs to the cut.
    p->Decode(10.0);
    EXPECT_FALSE(p->HasMoreFrames());
    EXPECT_GT(p->GetFrameIndex(), 0);
    EXPECT_LT(p->GetFrameIndex(), 29);
}

TEST_F(PlayerTest, OpeningWithoutAFileNameOrTwiceFailsItsAssertions)
{
    // Three misuses, each fatal: Open without a file name, a second Open on an open player, and
    // decoding without a texture.
    EXPECT_OSTREL_FATAL(
        {
            auto* p = static_cast<nOggTheoraPlayer*>(this->ks->CreateInstance("noggtheoraplayer"));
            p->Open();
        },
        "file name");
    const std::string path = this->WriteVideo("twice.ogg", Video(16, 16, 1));
    EXPECT_OSTREL_FATAL(
        {
            nOggTheoraPlayer* p = this->Make(path, 16, 16);
            p->Open();
            p->Open();
        },
        "isOpen");
    EXPECT_OSTREL_FATAL(
        {
            auto* p = static_cast<nOggTheoraPlayer*>(this->ks->CreateInstance("noggtheoraplayer"));
            p->SetFilename(path.c_str());
            p->Open();
            p->DecodeNextFrame();
        },
        "texturePtr");
}
