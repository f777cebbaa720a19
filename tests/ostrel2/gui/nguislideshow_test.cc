//------------------------------------------------------------------------------
//  The slide show's fades through its pictures, looping and not, its
//  slides and script commands, and shows it refuses; the texture view.
//------------------------------------------------------------------------------
#include "guitooltest.h"

#include "gfx2/ngfxserver2.h"
#include "gfx2/ntexture2.h"
#include "gui/nguiresource.h"
#include "gui/nguislide.h"
#include "gui/nguislideshow.h"
#include "gui/nguitextureview.h"

// Fixture for the slide show tests: SetUp adds three pictures, and the helpers build a show,
// advance time in tenth-second steps and count the steps until the current slide's picture
// changes.
class GuiSlideShowTest : public GuiToolTest
{
protected:
    void SetUp() override
    {
        GuiToolTest::SetUp();
        // The pictures the shows refer to by name, all of the same size.
        this->Brush("p0", 64.0f, 32.0f);
        this->Brush("p1", 64.0f, 32.0f);
        this->Brush("p2", 64.0f, 32.0f);
    }

    // Shows last, after the pictures, loop mode and interval are in place; with an empty list,
    // this Show is what logs the refusal checked in the last show test.
    nGuiSlideShow* NewShow(std::initializer_list<const char*> pictures, bool loop)
    {
        nGuiSlideShow* show = this->Make<nGuiSlideShow>("nguislideshow", "show", rectangle(0.2f, 0.2f, 0.4f, 0.3f));
        for (const char* p : pictures)
        {
            show->AddPicture(p);
        }
        show->SetLoop(loop);
        // Two seconds is twenty Steps of 0.1, the wait the first test expects between fades.
        show->SetInterval(2.0);
        show->Show();
        return show;
    }

    /// one GUI frame, the clock a tenth of a second on
    void Step()
    {
        // The engine clock and the GUI frame time both move by 0.1, so the show advances the same
        // whichever of them it reads; the clock starts at 10.0.
        this->SetClock(this->clock += 0.1);
        this->Frame(this->t += 0.1);
    }
    /// frames until the current slide shows a new picture; their number
    int FramesUntilSwap(nGuiSlideShow* show)
    {
        const std::string before = this->Picture(show, 0);
        // Counts from one because the Step just taken counts; after 999 Steps without a change it
        // gives -1, so a show that never swaps fails the caller's checks instead of looping
        // forever.
        for (int frames = 1; frames < 1000; frames++)
        {
            this->Step();
            if (this->Picture(show, 0) != before)
            {
                return frames;
            }
        }
        return -1;
    }
    std::string Picture(nGuiSlideShow* show, int slide) const
    {
        const char* brush = show->GetSlide(slide)->GetDefaultBrush();
        // A slide without a brush reads as "none", so the empty current slide can still be
        // compared as a string.
        return brush ? brush : "none";
    }

    // Engine time handed to SetClock; the GUI's frame time t comes from the base fixture.
    double clock = 10.0;
};

TEST_F(GuiSlideShowTest, FadesThroughThePicturesAndLoops)
{
    nGuiSlideShow* show = this->NewShow({"p0", "p1"}, true);
    // the slides are the show's siblings, at its rectangle and the picture's size
    nGuiSlide* current = show->GetSlide(0);
    ASSERT_NE(nullptr, current);
    EXPECT_EQ(this->Child<nGuiSlide>("currentslide"), current);
    EXPECT_EQ(this->Child<nGuiSlide>("nextslide"), show->GetSlide(1));
    EXPECT_TRUE(RectNear(show->GetRect(), current->GetRect()));
    EXPECT_TRUE(show->GetMinSize().IsEqual(this->gui->ComputeScreenSpaceBrushSize("p0"), 1e-6f));

    // the first picture fades in at once, one hundredth per frame
    this->Step();
    // After one Step the current slide is still empty and the next slide holds p0 at alpha 0.01.
    EXPECT_EQ("none", this->Picture(show, 0));
    EXPECT_EQ("p0", this->Picture(show, 1));
    EXPECT_NEAR(0.01f, show->GetNextColor().w, 1e-6f);
    const int fade = this->FramesUntilSwap(show);
    // One Step was already taken, so the fade lasts fade + 1 Steps; at 0.01 per Step that is about
    // 100, within one Step for float rounding.
    EXPECT_NEAR(100, fade + 1, 1);
    EXPECT_EQ("p0", this->Picture(show, 0));
    EXPECT_EQ("p1", this->Picture(show, 1));
    EXPECT_FLOAT_EQ(1.0f, show->GetCurrentColor().w);
    EXPECT_FLOAT_EQ(0.0f, show->GetNextColor().w);

    // the interval passes before the next fade; then p1, then p0 again
    const int wait = this->FramesUntilSwap(show);
    // Twenty Steps for the 2 s interval, then 100 Steps of fade, 120 in all, within two Steps.
    EXPECT_NEAR(20 + 100, wait, 2);
    EXPECT_EQ("p1", this->Picture(show, 0));
    EXPECT_EQ("p0", this->Picture(show, 1));
    // With looping on, the swap after p1 makes p0 the current picture again.
    this->FramesUntilSwap(show);
    EXPECT_EQ("p0", this->Picture(show, 0));

    // drawing gives the brushes their fades
    for (int i = 0; i < 30; i++)
    {
        this->Step();
    }
    // Thirty Steps are about ten Steps into the next fade after the 20-Step wait, so p1 is faintly
    // in and p0 nearly full; Render puts the two alphas on the brushes.
    this->Render();
    const float p0 = this->userSkin->FindBrush("p0")->GetColor().w;
    const float p1 = this->userSkin->FindBrush("p1")->GetColor().w;
    EXPECT_FLOAT_EQ(show->GetCurrentColor().w, p0);
    EXPECT_FLOAT_EQ(show->GetNextColor().w, p1);
    // Current and next alpha add up to one during the crossfade.
    EXPECT_NEAR(1.0f, p0 + p1, 1e-5f);
    EXPECT_LT(0.0f, p1);
    EXPECT_LT(p1, 0.5f);

    // Hiding destroys the slides, so neither the show nor its parent still holds them.
    show->Hide();
    EXPECT_EQ(nullptr, show->GetSlide(0));
    EXPECT_EQ(nullptr, this->Child<nGuiSlide>("nextslide"));
}

TEST_F(GuiSlideShowTest, WithoutLoopingItStaysOnTheLastPicture)
{
    nGuiSlideShow* show = this->NewShow({"p0", "p1"}, false);
    this->FramesUntilSwap(show);
    this->FramesUntilSwap(show);
    // no swap any more: the next slide holds the last picture in full
    for (int i = 0; i < 400; i++)
    {
        this->Step();
    }
    // Without looping, both indices rest on 1, the last picture, with p1 in full in the next slide
    // and the current slide faded out.
    EXPECT_EQ("p0", this->Picture(show, 0));
    EXPECT_EQ("p1", this->Picture(show, 1));
    EXPECT_FLOAT_EQ(1.0f, show->GetNextColor().w);
    EXPECT_FLOAT_EQ(0.0f, show->GetCurrentColor().w);
    EXPECT_EQ(1, show->GetCurrentIndex());
    EXPECT_EQ(1, show->GetNextIndex());
}

TEST_F(GuiSlideShowTest, ScriptCommandsAndARestart)
{
    nGuiSlideShow* show = this->NewShow({"p0"}, true);
    const std::string s = this->Path("show");
    // One Tcl script of three lines, each a command on the show's path: a 0.5 s interval, loop
    // off, a second picture.
    this->Tcl(s + ".setinterval 0.5\n" + s + ".setloopmode false\n" + s + ".addpicture p1");
    EXPECT_DOUBLE_EQ(0.5, show->GetInterval());
    EXPECT_FALSE(show->GetLoop());
    EXPECT_EQ(2, show->GetNumPictures());
    // Waits for p0 to swap in; the 200 Steps after it cover the 5-Step interval and the 100-Step
    // fade of p1 with room to spare.
    this->FramesUntilSwap(show);
    for (int i = 0; i < 200; i++)
    {
        this->Step();
    }
    EXPECT_EQ("p1", this->Picture(show, 1));
    EXPECT_FLOAT_EQ(1.0f, show->GetNextColor().w);

    // Clearing and adding a picture restarts the show like a fresh one: no current index, next
    // index 0.
    this->Tcl(s + ".removeallpictures\n" + s + ".addpicture p2");
    EXPECT_EQ(-1, show->GetCurrentIndex());
    EXPECT_EQ(0, show->GetNextIndex());
    // One Step later p2 starts fading into the next slide while the current slide is empty, as at
    // the start of the first test.
    this->Step();
    EXPECT_EQ("none", this->Picture(show, 0));
    EXPECT_EQ("p2", this->Picture(show, 1));
}

TEST_F(GuiSlideShowTest, NoPicturesAndNegativeIntervalsAreRefused)
{
    // With no pictures Show logs the refusal and makes no slides; the Step, Render and Hide below
    // still run on the empty show.
    nGuiSlideShow* show = this->NewShow({}, true);
    EXPECT_NE(std::string::npos, this->log->text.find("nGuiSlideShow show: no pictures to show"));
    EXPECT_EQ(nullptr, show->GetSlide(0));
    this->Step();
    this->Render();
    show->Hide();

    // The refused interval leaves the 2 s set by NewShow, and the log names both values.
    show->SetInterval(-1.0);
    EXPECT_DOUBLE_EQ(2.0, show->GetInterval());
    EXPECT_NE(std::string::npos, this->log->text.find("an interval of -1 s is refused, it stays 2 s"));
}

//------------------------------------------------------------------------------
//  The texture view
//------------------------------------------------------------------------------

TEST_F(GuiSlideShowTest, ATextureViewDrawsItsTextureUntintedOverItsBrush)
{
    // Both window colours get alpha 0.5, so the brush's tinted draw and the texture's full-white
    // draw differ in their MatDiffuse lines.
    this->userSkin->SetActiveWindowColor(vector4(1.0f, 1.0f, 1.0f, 0.5f));
    this->userSkin->SetInactiveWindowColor(vector4(1.0f, 1.0f, 1.0f, 0.5f));
    nGuiTextureView* view =
        this->Make<nGuiTextureView>("nguitextureview", "view", rectangle(0.25f, 0.25f, 0.5f, 0.5f));
    view->SetDefaultBrush("white");
    this->Render();
    // Without a texture only the brush is drawn, in the window's colour.
    EXPECT_EQ((std::vector<std::string>{"MatDiffuse 1 1 1 0.5"}), GuiLogLines("MatDiffuse"));

    // Made and loaded by filename; the load must succeed for the view to draw it.
    nTexture2* tex = nGfxServer2::Instance()->NewTexture(nString("tex:other_128x64.png"));
    tex->SetFilename(nString("tex:other_128x64.png"));
    ASSERT_TRUE(tex->Load());
    view->SetTexture(tex);
    EXPECT_EQ(tex, view->GetTexture());
    this->Render();
    // With a texture, the brush still takes the window colour and the texture follows at 1 1 1 1,
    // untinted.
    EXPECT_EQ((std::vector<std::string>{"MatDiffuse 1 1 1 0.5", "MatDiffuse 1 1 1 1"}), GuiLogLines("MatDiffuse"));
    EXPECT_EQ("DiffMap0 tex:other_128x64.png", GuiLogLines("DiffMap0").back());
    // The last draw is the texture's quad: it covers the view's rectangle and the whole texture,
    // UV 0 to 1.
    const std::vector<float> quad = this->Draws().back();
    EXPECT_TRUE(RectNear(rectangle(0.25f, 0.25f, 0.5f, 0.5f), DrawnRect(quad, 0)));
    EXPECT_TRUE(RectNear(rectangle(0.0f, 0.0f, 1.0f, 1.0f), DrawnUv(quad, 0)));
    // the window's colour is back for what follows
    EXPECT_TRUE(this->gui->GetGlobalColor().IsEqual(vector4(1.0f, 1.0f, 1.0f, 1.0f), 1e-6f));
    // The view lets go of the texture before the test releases it.
    view->SetTexture(nullptr);
    tex->Release();
}
