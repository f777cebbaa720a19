//------------------------------------------------------------------------------
//  The texture browser over a pool of five textures: its layout, Prev and
//  Next, typed numbers, the title, the info field and the choice that
//  outlives hiding.
//------------------------------------------------------------------------------
#include "toolwindowtest.h"

#include "gfx2/ngfxserver2.h"
#include "gfx2/ntexture2.h"
#include "gui/nguibutton.h"
#include "gui/nguitexbrowserwindow.h"
#include "gui/nguitextentry.h"
#include "gui/nguitextureview.h"
#include "resource/nresourceserver.h"

// Fixture that fills the texture pool to exactly five: plain textures up to three, then the skin's
// loaded texture and a render target; the helpers type into the index entry and read the title and
// entry together.
class GuiTexBrowserWindowTest : public GuiToolWindowTest
{
protected:
    void SetUp() override
    {
        GuiToolWindowTest::SetUp();
        nGfxServer2* gfx = nGfxServer2::Instance();
        nRoot* pool = nResourceServer::Instance()->GetResourcePool(nResource::Texture);
        // Starts at the pool's current count, so plain textures, named plain and their number,
        // only fill it up to three.
        for (int i = CountChildren(pool); i < 3; i++)
        {
            this->textures.push_back(gfx->NewTexture(("plain" + std::to_string(i)).c_str()));
        }
        // the skin's texture, which the brushes share once they draw
        nTexture2* loaded = gfx->NewTexture("tex:gui_256x256.png");
        loaded->SetFilename("tex:gui_256x256.png");
        ASSERT_TRUE(loaded->Load());
        this->textures.push_back(loaded);
        // The fifth texture, a 64 x 32 colour render target.
        this->textures.push_back(gfx->NewRenderTarget("target", 64, 32, nTexture2::A8R8G8B8,
                                                      nTexture2::RenderTargetColor));
        // Five, so every title reads "/ 5".
        ASSERT_EQ(5, CountChildren(pool));
    }
    void TearDown() override
    {
        // Releases each texture the fixture made before the base fixture tears the GUI down.
        for (nTexture2* tex : this->textures)
        {
            tex->Release();
        }
        GuiToolWindowTest::TearDown();
    }
    static int CountChildren(nRoot* obj)
    {
        int n = 0;
        for (nRoot* c = obj->GetHead(); c; c = c->GetSucc())
        {
            n++;
        }
        return n;
    }
    // Puts the text in the index entry; the Return key-up and a frame then make the window act on
    // it.
    void Enter(nGuiTexBrowserWindow* w, const char* text)
    {
        w->GetIndexEntry()->SetText(text);
        this->Link(nInputEvent::KeyUp, nInputEvent::Keyboard, N_KEY_RETURN);
        this->Frame(this->t += 0.1);
    }
    // The title with the entry's text in brackets, e.g. "Texture Browser (3 / 5) [3]".
    std::string State(nGuiTexBrowserWindow* w) const
    {
        return std::string(w->GetTitle()) + " [" + w->GetIndexEntry()->GetText() + "]";
    }

    std::vector<nTexture2*> textures;
};

TEST_F(GuiTexBrowserWindowTest, ArrowsEntryInfoAndTextureView)
{
    nGuiTexBrowserWindow* w = this->Open<nGuiTexBrowserWindow>("nguitexbrowserwindow");
    EXPECT_EQ("Prev Next textureindexentry InfoField TexView", Children(w));
    EXPECT_TRUE(RectNear(rectangle(0.0f, 0.0f, 0.4f, 0.6f), w->GetRect()));
    // Prev sits in the corner and Next beside it, each the size of the left-arrow brush.
    const vector2 arrow = this->gui->ComputeScreenSpaceBrushSize("arrowleft_n");
    EXPECT_TRUE(RectNear(rectangle(0.0f, 0.0f, arrow.x, arrow.y), w->GetPrevButton()->GetRect()));
    EXPECT_TRUE(RectNear(rectangle(arrow.x, 0.0f, 2.0f * arrow.x, arrow.y), w->GetNextButton()->GetRect()));
    // five digits wide in the fixture's fonts (0.01 per character, 0.02 high)
    EXPECT_TRUE(RectNear(rectangle(2.0f * arrow.x + 0.01f, 0.0f, 2.0f * arrow.x + 0.06f, 0.02f),
                         w->GetIndexEntry()->GetRect()));
    // The info field ends a quarter of the way down the form; the texture view starts 0.005 below
    // it.
    const float h = w->GetFormLayout()->GetRect().Height();
    EXPECT_NEAR(0.25f * h, w->GetInfoField()->GetRect().v1.y, 1e-6f);
    EXPECT_NEAR(0.25f * h + 0.005f, w->GetTexView()->GetRect().v0.y, 1e-6f);
    // The view draws over a "pink" brush and shows the window's current texture.
    EXPECT_STREQ("pink", w->GetTexView()->GetDefaultBrush());
    EXPECT_EQ(w->GetTexture(), w->GetTexView()->GetTexture());
}

TEST_F(GuiTexBrowserWindowTest, NextAndPrevStayInsideThePool)
{
    nGuiTexBrowserWindow* w = this->Open<nGuiTexBrowserWindow>("nguitexbrowserwindow");
    EXPECT_EQ("Texture Browser (1 / 5) [1]", this->State(w));
    // Prev on the first texture stays there.
    this->ClickOn(w->GetPrevButton(), this->t += 1.0);
    EXPECT_EQ("Texture Browser (1 / 5) [1]", this->State(w)) << "Prev at 1";
    // Five clicks from 1 would reach 6; n_min holds the expected number at 5, so the last click
    // stays on the last texture.
    for (int i = 2; i <= 6; i++)
    {
        this->ClickOn(w->GetNextButton(), this->t += 1.0);
        const int expected = n_min(i, 5);
        EXPECT_EQ("Texture Browser (" + std::to_string(expected) + " / 5) [" + std::to_string(expected) + "]",
                  this->State(w));
    }
    EXPECT_EQ(this->textures.back(), w->GetTexture());
    EXPECT_EQ(this->textures.back(), w->GetTexView()->GetTexture());
    this->ClickOn(w->GetPrevButton(), this->t += 1.0);
    EXPECT_EQ("Texture Browser (4 / 5) [4]", this->State(w));
}

TEST_F(GuiTexBrowserWindowTest, TypedNumbersAreHeldToThePool)
{
    nGuiTexBrowserWindow* w = this->Open<nGuiTexBrowserWindow>("nguitexbrowserwindow");
    // 99 is held to 5; " +2x" reads as 2 despite the space, sign and letters; 0, -4 and abc show
    // index 0 but leave texture 2 chosen.
    const struct
    {
        const char* typed;
        const char* state;
        int texture;
    } cases[] = {
        {"3", "Texture Browser (3 / 5) [3]", 3},  {"99", "Texture Browser (5 / 5) [5]", 5},
        {" +2x", "Texture Browser (2 / 5) [2]", 2}, {"0", "Texture Browser (0 / 5) [0]", 2},
        {"-4", "Texture Browser (0 / 5) [0]", 2}, {"abc", "Texture Browser (0 / 5) [0]", 2},
    };
    for (const auto& c : cases)
    {
        this->Enter(w, c.typed);
        EXPECT_EQ(c.state, this->State(w)) << c.typed;
        EXPECT_EQ(this->textures[c.texture - 1], w->GetTexture()) << c.typed;
    }
    // Next goes on from the texture still shown
    this->ClickOn(w->GetNextButton(), this->t += 1.0);
    // Next goes on from texture 2, the one still shown, to 3, although the entry read 0.
    EXPECT_EQ("Texture Browser (3 / 5) [3]", this->State(w));
}

TEST_F(GuiTexBrowserWindowTest, TheInfoFieldListsTheTexturesProperties)
{
    // Gives the third texture usage flags, so its Flags line lists names instead of none.
    this->textures[2]->SetUsage(nTexture2::DynamicTexture | 0x02);
    nGuiTexBrowserWindow* w = this->Open<nGuiTexBrowserWindow>("nguitexbrowserwindow");
    // An unloaded texture shows its name, no flags, an error type and format, and zero size.
    const std::vector<std::string> plain = {
        "Name:\t\tplain0", "Flags:\t\tnone", "Type:\t\tNoType (Error!)", "Format:\t\tNoFormat (Error!)",
        "Dimension:\t0 x 0, 0 mip levels", "Memory Size:\t0.0 kByte",
    };
    EXPECT_EQ(plain, Lines(w->GetInfoField()));
    this->Enter(w, "3");
    EXPECT_EQ("Flags:\t\tDynamic FromCompoundFile ", Lines(w->GetInfoField())[1]);

    this->Enter(w, "4");
    nTexture2* loaded = this->textures[3];
    char size[64];
    // kBytes here are bytes times 0.001, to one decimal.
    snprintf(size, sizeof(size), "Memory Size:\t%.1f kByte", loaded->GetByteSize() * 0.001);
    // A loaded texture shows its filename in place of its name.
    const std::vector<std::string> file = {
        "Filename:\ttex:gui_256x256.png",
        "Flags:\t\tnone",
        "Type:\t\t2D",
        "Format:\t\tA8R8G8B8 (32-bit, 8 bit alpha)",
        "Dimension:\t256 x 256, " + std::to_string(loaded->GetNumMipLevels()) + " mip levels",
        size,
    };
    EXPECT_EQ(file, Lines(w->GetInfoField()));
    this->Enter(w, "5");
    // The render target lists its flag, its 64 x 32 size and a single mip level.
    EXPECT_EQ("Flags:\t\tRenderTarget ", Lines(w->GetInfoField())[1]);
    EXPECT_EQ("Dimension:\t64 x 32, 1 mip levels", Lines(w->GetInfoField())[4]);
}

TEST_F(GuiTexBrowserWindowTest, EveryShowMovesOnToTheNextTexture)
{
    nGuiTexBrowserWindow* w = this->Open<nGuiTexBrowserWindow>("nguitexbrowserwindow");
    // Each hide and show moves one texture on: from 4 to 5, then past the last.
    this->Enter(w, "4");
    w->Hide();
    w->Show();
    EXPECT_EQ("Texture Browser (5 / 5) [5]", this->State(w));
    w->Hide();
    w->Show();
    // past the last: nothing chosen yet
    EXPECT_EQ("Texture Browser", std::string(w->GetTitle()));
    EXPECT_STREQ("0", w->GetIndexEntry()->GetText());
    EXPECT_EQ(nullptr, w->GetTexView()->GetTexture());
    EXPECT_EQ(0, w->GetInfoField()->GetNumLines());
    this->ClickOn(w->GetPrevButton(), this->t += 1.0);
    EXPECT_EQ("Texture Browser (4 / 5) [4]", this->State(w));

    // a texture that left the pool keeps the index where it was
    this->Enter(w, "2");
    // Texture 2 is released and dropped from the fixture's list while chosen; the window then has
    // no texture, counts four and keeps index 2.
    this->textures[1]->Release();
    this->textures.erase(this->textures.begin() + 1);
    EXPECT_EQ(nullptr, w->GetTexture());
    EXPECT_EQ(4, w->CountTextures());
    EXPECT_EQ(2, w->GetTextureIndex());
}
