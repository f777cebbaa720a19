//------------------------------------------------------------------------------
//  Message boxes: the buttons by type and icon, the size and place of the
//  box, and the one dialog event of a button release.
//------------------------------------------------------------------------------
#include "dialogtest.h"

#include "gui/nguibutton.h"
#include "gui/nguimessagebox.h"
#include "gui/nguitextbutton.h"

// Message boxes are made through the GUI server's NewWindow and checked through the children of
// their form layout.
class GuiMessageBoxTest : public GuiDialogTest
{
protected:
    nGuiMessageBox* Box(int type, const char* icon = "")
    {
        // Each call makes a new box with the same message. An empty icon name means the box has no
        // icon button.
        nGuiMessageBox* box = static_cast<nGuiMessageBox*>(this->gui->NewWindow("nguimessagebox", false));
        box->SetMessageText("Overwrite existing file?");
        box->SetType(type);
        box->SetIconBrush(icon);
        return box;
    }
    void Open(nGuiMessageBox* box)
    {
        // The children's rectangles are read after Show, once the box is open and in front.
        box->Show();
        this->UserRoot()->BringToFront(box);
    }
    /// the rectangle of a box child relative to the layout, or "none"
    std::string Place(nGuiMessageBox* box, const char* name)
    {
        // A missing child gives "none", so the cases below can expect that a button does not
        // exist.
        nGuiWidget* w = this->Child(box->GetFormLayout(), name);
        if (nullptr == w)
        {
            return "none";
        }
        const rectangle& r = w->GetRect();
        // Rect formats its numbers with the same Num, so the two strings match only when every
        // coordinate is equal as formatted.
        return Num(r.v0.x) + " " + Num(r.v0.y) + " " + Num(r.v1.x) + " " + Num(r.v1.y);
    }
    static std::string Rect(float x0, float y0, float x1, float y1)
    {
        return Num(x0) + " " + Num(y0) + " " + Num(x1) + " " + Num(y1);
    }
};

TEST_F(GuiMessageBoxTest, TheTypeAndTheIconPlaceTheButtons)
{
    // All expected geometry comes from the skin's brush sizes, so the test does not fix any
    // numbers of its own.
    const vector2 box = this->BrushSize("bgmessagebox");
    const vector2 button = this->BrushSize("button_n");
    const vector2 icon = this->BrushSize("icon");
    const float t = this->BrushSize("titlebar").y;
    // the layout: the box less the border (0.004, 0.003, 0.006, 0.005)
    // below the title bar
    const float lw = box.x - 0.010f;
    // The layout height is the box height less the title bar and the 0.003 + 0.005 border. The
    // buttons sit 0.005 above its bottom, which gives buttonTop.
    const float lh = box.y - t - 0.008f;
    const float buttonTop = lh - 0.005f - button.y;
    // Type 0 has no buttons and the label fills the layout less a 0.005 margin. Type 1 centres Ok,
    // from lw/2 - button.x/2 to lw/2 + button.x/2. Type 2 puts Ok at the left and Cancel at the
    // right, each 0.005 from the edge. An icon moves the label's and the button's left edge to
    // icon.x - 0.007.
    const struct
    {
        int type;
        const char* icon;
        std::string ok, cancel, label;
    } cases[] = {
        {0, "", "none", "none", Rect(0.0f, 0.0f, lw - 0.005f, lh - 0.005f)},
        {1, "", Rect(lw * 0.5f - button.x * 0.5f, buttonTop, lw * 0.5f + button.x * 0.5f, lh - 0.005f), "none",
         Rect(0.0f, 0.0f, lw - 0.005f, buttonTop - 0.005f)},
        {2, "", Rect(0.005f, buttonTop, 0.005f + button.x, lh - 0.005f),
         Rect(lw - 0.005f - button.x, buttonTop, lw - 0.005f, lh - 0.005f),
         Rect(0.0f, 0.0f, lw - 0.005f, buttonTop - 0.005f)},
        {1, "icon", Rect(icon.x - 0.007f + 0.005f, buttonTop, icon.x - 0.007f + 0.005f + button.x, lh - 0.005f),
         "none", Rect(icon.x - 0.007f, 0.0f, lw - 0.005f, buttonTop - 0.005f)},
        // no such type: a label at the top left and no button
        {7, "", "none", "none", "keep"},
    };
    for (const auto& c : cases)
    {
        nGuiMessageBox* b = this->Box(c.type, c.icon);
        this->Open(b);
        const std::string what = std::to_string(c.type) + " " + c.icon;
        EXPECT_EQ(c.ok, this->Place(b, "OkButton")) << what;
        EXPECT_EQ(c.cancel, this->Place(b, "CancelButton")) << what;
        // For the unknown type 7 the label's rectangle is not checked. Only the absence of buttons
        // is.
        if (c.label != "keep")
        {
            EXPECT_EQ(c.label, this->Place(b, "TextLabel")) << what;
        }
        // The icon button starts at (-0.007, -0.01) and has the icon brush's size. Without an icon
        // there is no such child.
        EXPECT_EQ(c.icon[0] ? Rect(-0.007f, -0.01f, icon.x - 0.007f, icon.y - 0.01f) : "none",
                  this->Place(b, "iconbutton"))
            << what;
        // centred, at the size of its brush, movable, without close and size buttons
        EXPECT_TRUE(RectNear(rectangle(0.5f - box.x * 0.5f, 0.5f - box.y * 0.5f, 0.5f + box.x * 0.5f,
                                       0.5f + box.y * 0.5f),
                             b->GetRect()))
            << what;
        EXPECT_STREQ("bgmessagebox", b->GetDefaultBrush());
        EXPECT_TRUE(b->IsMovable());
        EXPECT_EQ(nullptr, b->Find("CloseButton"));
        EXPECT_EQ(nullptr, b->Find("SizeButton"));
        // Each box is dismissed and a frame is run before the next case opens a new box.
        b->SetDismissed(true);
        this->Frame(20.0);
    }
}

TEST_F(GuiMessageBoxTest, AnOwnersBrushAndTheAutoSizeSetTheSize)
{
    nGuiMessageBox* b = this->Box(1);
    // A brush set before Open is kept, and it sets the box's size.
    b->SetDefaultBrush("window");
    this->Open(b);
    const vector2 window = this->BrushSize("window");
    EXPECT_NEAR(window.x, b->GetRect().Width(), 1e-6f);
    EXPECT_NEAR(window.y, b->GetRect().Height(), 1e-6f);
    EXPECT_STREQ("window", b->GetDefaultBrush());
    // The box is hidden so it can be opened again with the new settings.
    b->Hide();

    // 24 characters: 0.24 x 0.02, times 1.2 is wider than the brush only
    b->SetAutoSize(true);
    // Without a title bar the box has no TitleBar child. The height still comes from the brush,
    // and only the width grows to fit the text.
    b->SetTitleBar(false);
    this->Open(b);
    EXPECT_NEAR(0.288f, b->GetRect().Width(), 1e-6f);
    EXPECT_NEAR(window.y, b->GetRect().Height(), 1e-6f);
    EXPECT_EQ(nullptr, b->Find("TitleBar"));
}

TEST_F(GuiMessageBoxTest, ReleasingOkPostsDialogOkOnceAndClosesTheBox)
{
    nGuiTestListener* listener = this->Listen();
    // Ok and Cancel are tested alike, each on a new box of type 2, which has both buttons.
    for (const char* button : {"OkButton", "CancelButton"})
    {
        listener->heard.clear();
        nGuiMessageBox* b = this->Box(2);
        const std::string path = this->PathOf(b);
        this->Open(b);
        const rectangle r = this->Child(b->GetFormLayout(), button)->GetScreenSpaceRect();
        double t = 20.0;
        // The click lands 0.01 inside the button's top-left corner in screen space.
        this->Click(r.v0.x + 0.01f, r.v0.y + 0.01f, t);
        // again while it fades out
        this->Click(r.v0.x + 0.01f, r.v0.y + 0.01f, t);
        // The event name is derived from the button. For "OkButton", substr(6) of "DialogOk" is
        // "Ok", so the listener is asked for "DialogOk".
        const std::string event = (std::string(button) == "OkButton") ? "DialogOk" : "DialogCancel";
        EXPECT_EQ(event + " " + b->GetName(), Heard(listener, "Dialog" + event.substr(6)));
        // Only the released button's event may be heard, once, and never the other one.
        EXPECT_EQ("", Heard(listener, (event == "DialogOk") ? "DialogCancel" : "DialogOk"));
        EXPECT_TRUE(b->IsCloseRequested());
        // The reference is held so the label's deletion can be seen after the box closes.
        nRef<nGuiWidget> label(this->Child(b->GetFormLayout(), "TextLabel"));
        // Moving the clock on one second lets the fade-out finish. Two frames then take the box
        // out of the tree.
        this->SetClock(this->ks->GetTimeServer()->GetTime() + 1.0);
        this->Frame(t += 1.0);
        this->Frame(t += 1.0);
        EXPECT_FALSE(label.isvalid());
        EXPECT_EQ(nullptr, this->ks->Lookup(path.c_str()));
    }
}

TEST_F(GuiMessageBoxTest, TheMessageLabelShowsTheTextInTheSkinsFontAndColour)
{
    // The skin's window font and text colour are set before the box is made, so its label picks
    // them up.
    this->userSkin->SetWindowFont("GuiSmall");
    this->userSkin->SetTextColor(vector4(0.25f, 0.5f, 0.75f, 1.0f));
    nGuiMessageBox* b = this->Box(1);
    this->Open(b);
    nGuiTextLabel* label = this->Child<nGuiTextLabel>(b->GetFormLayout(), "TextLabel");
    EXPECT_STREQ("Overwrite existing file?", label->GetText());
    EXPECT_STREQ("GuiSmall", label->GetFont());
    EXPECT_TRUE(vector4(0.25f, 0.5f, 0.75f, 1.0f).IsEqual(label->GetColor(), 0.0f));
    EXPECT_FALSE(label->GetClipping());
    EXPECT_TRUE(label->GetVCenter());
    nGuiTextButton* ok = this->Child<nGuiTextButton>(b->GetFormLayout(), "OkButton");
    EXPECT_STREQ("Ok", ok->GetText());
    // The Ok button's colour is not the skin's text colour set above.
    EXPECT_TRUE(vector4(0.4f, 0.5f, 0.6f, 1.0f).IsEqual(ok->GetColor(), 0.0f));
}
