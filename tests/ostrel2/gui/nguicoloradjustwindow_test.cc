//------------------------------------------------------------------------------
//  The colour adjustment window: its fixed size in pixels and the colour
//  adjust widget's changes as the window's own events.
//------------------------------------------------------------------------------
#include "toolwindowtest.h"

#include "gui/nguicoloradjust.h"
#include "gui/nguicoloradjustwindow.h"
#include "gui/nguihorislidergroup.h"
#include "gui/nguislider2.h"

class GuiColorAdjustWindowTest : public GuiToolWindowTest
{
};

TEST_F(GuiColorAdjustWindowTest, AFixedSizeInPixelsOnEveryDisplay)
{
    // The window must measure 256 by 312 pixels on each display; at 640 by 480 that is 0.4 of the
    // width and 0.65 of the height.
    for (const vector2& display : {vector2(1280.0f, 1024.0f), vector2(640.0f, 480.0f)})
    {
        this->gui->SetDisplaySize(int(display.x), int(display.y));
        nGuiColorAdjustWindow* w = this->Open<nGuiColorAdjustWindow>("nguicoloradjustwindow");
        EXPECT_STREQ("Color Adjustment", w->GetTitle());
        EXPECT_FALSE(w->IsResizable());
        EXPECT_EQ(nullptr, w->Find("SizeButton"));
        EXPECT_NEAR(256.0f, w->GetRect().Width() * display.x, 1e-3f);
        EXPECT_NEAR(312.0f, w->GetRect().Height() * display.y, 1e-3f);
        // The 0.005 margin belongs to a 640 by 480 reference, so at 1280 by 1024 it becomes 0.0025
        // across and 0.00234375 down.
        const float sx = 640.0f / display.x;
        const float sy = 480.0f / display.y;
        const rectangle layout = w->GetFormLayout()->GetRect();
        EXPECT_TRUE(RectNear(rectangle(0.005f * sx, 0.005f * sy, layout.Width() - 0.005f * sx,
                                       layout.Height() - 0.005f * sy),
                             w->GetColorAdjust()->GetRect()));
        // Hiding drops the colour adjust widget.
        w->Hide();
        EXPECT_EQ(nullptr, w->GetColorAdjust());
    }
}

TEST_F(GuiColorAdjustWindowTest, TheWidgetsChangesAreTheWindows)
{
    nGuiColorAdjustWindow* w = this->Open<nGuiColorAdjustWindow>("nguicoloradjustwindow");
    w->SetColor(vector4(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_TRUE(w->GetColorAdjust()->GetColor().IsEqual(vector4(1.0f, 0.5f, 0.0f, 1.0f), 0.0f));
    this->Frame(this->t += 0.1);
    // Only events named after the window are recorded, so the widget's own events do not count.
    this->listener->only = w->GetName();
    this->listener->heard.clear();
    // Slider 3 is blue; moving it to 1 gives (1, 0.5, 1, 1) and reaches the listener as the
    // window's own SliderChanged.
    w->GetColorAdjust()->GetSlider(3)->GetSlider()->SetPosition(1.0f);
    this->Frame(this->t += 0.1);
    EXPECT_EQ("SliderChanged " + std::string(w->GetName()), this->listener->Heard());
    EXPECT_TRUE(w->GetColor().IsEqual(vector4(1.0f, 0.5f, 1.0f, 1.0f), 1e-6f));
}
