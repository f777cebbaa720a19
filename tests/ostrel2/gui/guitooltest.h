#ifndef TESTS_OSTREL2_GUI_GUITOOLTEST_H
#define TESTS_OSTREL2_GUI_GUITOOLTEST_H
//------------------------------------------------------------------------------
//  The fixture of the composite tool widgets: the GUI fixture plus the
//  brushes sliders and buttons are built of, the texture "white" of colour
//  labels, a shown window to put widgets in and a listener that hears
//  every event. The user skin's texture prefix is "tex:".
//
//  Brushes: arrows and knobs 16 x 16 pixels, "button_n/_p/_h" 128 x 32,
//  "list_background", "list_selection" and "colorhex".
//------------------------------------------------------------------------------
#include "guitest.h"

#include <algorithm>
#include <string>

class GuiToolTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // colour labels load the skin's "white"
        this->userSkin->SetTexturePrefix("tex:");
        this->WriteTexture("white", 4, 4);
        const char* bases[] = {"arrowleft", "arrowright", "arrowup", "arrowdown", "sliderknobhori", "sliderknobvert"};
        for (const char* base : bases)
        {
            for (const char* state : {"_n", "_p", "_h"})
            {
                this->Brush((std::string(base) + state).c_str(), 16.0f, 16.0f);
            }
        }
        for (const char* name : {"sliderhori_bg", "slidervert_bg", "list_background", "list_selection", "colorhex"})
        {
            this->Brush(name, 16.0f, 16.0f);
        }
        for (const char* name : {"button_n", "button_p", "button_h"})
        {
            this->Brush(name, 128.0f, 32.0f);
        }
        this->userSkin->SetLabelFont("GuiSmall");
        this->userSkin->SetButtonFont("GuiDefault");
        this->userSkin->SetLabelTextColor(vector4(0.1f, 0.2f, 0.3f, 1.0f));
        this->userSkin->SetButtonTextColor(vector4(0.4f, 0.5f, 0.6f, 1.0f));
        this->window = this->gui->NewWindow("nguiwindow", true);
        this->listener = this->New<nGuiTestListener>("nguitestlistener", "/res/gui/listener",
                                                     rectangle(0.0f, 0.0f, 0.0f, 0.0f));
        this->gui->RegisterEventListener(this->listener);
    }

    void Brush(const char* name, float w, float h)
    {
        this->userSkin->AddBrush(name, "gui_256x256.png", vector2(0.0f, 0.0f), vector2(w, h),
                                 vector4(1.0f, 1.0f, 1.0f, 1.0f));
    }

    /// the window's child of that name, or a deeper path below the window
    std::string Path(const std::string& name) const
    {
        return std::string(this->window->GetFullName().Get()) + "/" + name;
    }
    template <class T> T* Child(const std::string& path) const
    {
        return static_cast<T*>(this->ks->Lookup(this->Path(path).c_str()));
    }
    /// a widget of the class in the window, with the rectangle; its
    /// children are built when the test shows it
    template <class T> T* Make(const char* className, const char* name, const rectangle& r)
    {
        return this->New<T>(className, this->Path(name), r);
    }

    void Click(float x, float y, double t)
    {
        this->MoveMouse(x, y);
        this->Press(x, y);
        this->Release(x, y);
        this->Frame(t);
    }
    void ClickOn(nGuiWidget* w, double t)
    {
        const rectangle r = w->GetScreenSpaceRect();
        this->Click((r.v0.x + r.v1.x) * 0.5f, (r.v0.y + r.v1.y) * 0.5f, t);
    }

    /// how often the listener heard the event from the widget, and forget
    size_t Heard(const std::string& event)
    {
        const size_t n = size_t(std::count(this->listener->heard.begin(), this->listener->heard.end(), event));
        this->listener->heard.clear();
        return n;
    }

    nGuiWindow* window = nullptr;
    nGuiTestListener* listener = nullptr;
    double t = 10.0;
};

#endif
