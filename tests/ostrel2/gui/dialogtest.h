#ifndef TESTS_OSTREL2_GUI_DIALOGTEST_H
#define TESTS_OSTREL2_GUI_DIALOGTEST_H
//------------------------------------------------------------------------------
//  The GUI fixture with the skin brushes of the framed windows, dialogs and
//  layouts (pixels, on the 1024 x 768 display; a brush measures half a
//  pixel less, see BrushSize()):
//    "titlebar" 64 x 24, "close_*" and "size_*" 16 x 12, "window" 64 x 64,
//    "menu_n"/"menu_h" 64 x 12, "button_*" 64 x 24, "bgmessagebox"
//    256 x 192, "tabbutton_*" 64 x 12, "icon" 32 x 24, and the entry and
//    list brushes at 16 x 12; the vertical slider's brushes at 16 x 16.
//  The window border is (0.004, 0.003, 0.006, 0.005).
//------------------------------------------------------------------------------
#include "guitest.h"

#include "gui/nguiclientwindow.h"
#include "gui/nguiformlayout.h"

class GuiDialogTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        const vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
        const struct
        {
            const char* name;
            float x, y, w, h;
        } brushes[] = {
            {"titlebar", 0, 16, 64, 24},      {"close_n", 64, 16, 16, 12},     {"close_p", 80, 16, 16, 12},
            {"close_h", 96, 16, 16, 12},      {"size_n", 112, 16, 16, 12},     {"size_p", 128, 16, 16, 12},
            {"size_h", 144, 16, 16, 12},      {"window", 0, 40, 64, 64},       {"menu_n", 64, 40, 64, 12},
            {"menu_h", 64, 52, 64, 12},       {"button_n", 128, 40, 64, 24},   {"button_p", 128, 64, 64, 24},
            {"button_h", 192, 40, 64, 24},    {"bgmessagebox", 0, 64, 256, 192}, {"tabbutton_n", 64, 64, 64, 12},
            {"tabbutton_h", 64, 76, 64, 12},  {"tabbutton_p", 64, 88, 64, 12}, {"icon", 192, 64, 32, 24},
            {"textentry_n", 0, 104, 16, 12},  {"textentry_p", 16, 104, 16, 12}, {"textentry_h", 32, 104, 16, 12},
            {"textcursor", 48, 104, 16, 12},  {"list_background", 64, 104, 16, 12},
            {"list_selection", 80, 104, 16, 12},
        };
        for (const auto& b : brushes)
        {
            this->userSkin->AddBrush(b.name, "tex:gui_256x256.png", vector2(b.x, b.y), vector2(b.w, b.h), white);
        }
        // the scroll slider of the lists
        for (const char* base : {"arrowup", "arrowdown", "sliderknobvert"})
        {
            for (const char* state : {"_n", "_p", "_h"})
            {
                this->userSkin->AddBrush((std::string(base) + state).c_str(), "tex:gui_256x256.png",
                                         vector2(0.0f, 128.0f), vector2(16.0f, 16.0f), white);
            }
        }
        this->userSkin->AddBrush("slidervert_bg", "tex:gui_256x256.png", vector2(0.0f, 128.0f),
                                 vector2(16.0f, 16.0f), white);
        this->userSkin->SetWindowBorder(vector4(0.004f, 0.003f, 0.006f, 0.005f));
        this->userSkin->SetTitleTextColor(vector4(0.1f, 0.2f, 0.3f, 1.0f));
        this->userSkin->SetButtonTextColor(vector4(0.4f, 0.5f, 0.6f, 1.0f));
        this->userSkin->SetMenuTextColor(vector4(0.7f, 0.8f, 0.9f, 1.0f));
    }

    /// a brush's size in GUI units, as the widgets measure it
    vector2 BrushSize(const char* name) const { return this->gui->ComputeScreenSpaceBrushSize(name); }
    std::string PathOf(nRoot* obj) const { return obj->GetFullName().Get(); }
    /// the child of that name, or null
    template <class T = nGuiWidget> T* Child(nRoot* parent, const char* name) const
    {
        return static_cast<T*>(parent->Find(name));
    }
    /// a client window class, shown under the root window and at the front
    template <class T> T* NewWindow(const char* className)
    {
        return static_cast<T*>(this->gui->NewWindow(className, true));
    }
    /// a listener of every GUI event, under the GUI root
    nGuiTestListener* Listen()
    {
        nGuiTestListener* listener = this->New<nGuiTestListener>("nguitestlistener", "/res/gui/listener",
                                                                 rectangle(0.0f, 0.0f, 0.0f, 0.0f));
        this->gui->RegisterEventListener(listener);
        return listener;
    }
    /// the events a listener heard of the kind, joined by " | "
    static std::string Heard(const nGuiTestListener* listener, const std::string& kind)
    {
        std::string all;
        for (const std::string& h : listener->heard)
        {
            if (0 == h.compare(0, kind.size() + 1, kind + " "))
            {
                all += (all.empty() ? "" : " | ") + h;
            }
        }
        return all;
    }
    /// the log holds the text
    bool Logged(const std::string& text) const { return std::string::npos != this->log->text.find(text); }
    /// a press and a release at one point, one frame each
    void Click(float x, float y, double& guiTime, int button = 0)
    {
        this->MoveMouse(x, y);
        this->Press(x, y, button);
        this->Frame(guiTime += 1.0);
        this->Release(x, y, button);
        this->Frame(guiTime += 1.0);
    }
};

#endif
