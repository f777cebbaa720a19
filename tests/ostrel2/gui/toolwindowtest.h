#ifndef TESTS_OSTREL2_GUI_TOOLWINDOWTEST_H
#define TESTS_OSTREL2_GUI_TOOLWINDOWTEST_H
//------------------------------------------------------------------------------
//  The fixture of the engine's tool windows: the composite widgets'
//  fixture (sliders, buttons, lists, colour labels) plus the brushes of the
//  framed window ("titlebar" 64 x 24, "close_*" and "size_*" 16 x 12,
//  "window"), of text entries and of the texture view ("pink").
//
//  Open() makes a tool window as the system GUI's dock does: a new window
//  of the class, shown and at the front, with the input focus.
//------------------------------------------------------------------------------
#include "guitooltest.h"

#include "gui/nguiclientwindow.h"
#include "gui/nguitextview.h"
#include "input/nkey.h"

#include <string>
#include <vector>

class GuiToolWindowTest : public GuiToolTest
{
protected:
    void SetUp() override
    {
        GuiToolTest::SetUp();
        this->Brush("titlebar", 64.0f, 24.0f);
        this->Brush("window", 64.0f, 64.0f);
        for (const char* name : {"close_n", "close_p", "close_h", "size_n", "size_p", "size_h", "textentry_n",
                                 "textentry_p", "textentry_h", "textcursor"})
        {
            this->Brush(name, 16.0f, 12.0f);
        }
        this->Brush("pink", 16.0f, 16.0f);
    }

    template <class T> T* Open(const char* className)
    {
        return static_cast<T*>(this->gui->NewWindow(className, true));
    }
    /// a child of a shown client window's layout
    template <class T = nGuiWidget> T* Part(nGuiClientWindow* w, const char* name) const
    {
        return static_cast<T*>(w->GetFormLayout()->Find(name));
    }
    /// the names of the layout's children, joined by blanks
    static std::string Children(nGuiClientWindow* w)
    {
        std::string names;
        for (nRoot* c = w->GetFormLayout()->GetHead(); c; c = c->GetSucc())
        {
            names += (names.empty() ? "" : " ") + std::string(c->GetName());
        }
        return names;
    }
    static std::vector<std::string> Lines(const nGuiTextView* view)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < view->GetNumLines(); i++)
        {
            lines.emplace_back(view->GetLineAt(i));
        }
        return lines;
    }
    /// typed characters in one frame; a key pressed and released in one
    void Type(const std::string& text)
    {
        for (char c : text)
        {
            this->Link(nInputEvent::Char, nInputEvent::Keyboard, uchar(c));
        }
        this->Frame(this->t += 0.1);
    }
    void Key(int key)
    {
        this->Link(nInputEvent::KeyDown, nInputEvent::Keyboard, key);
        this->Link(nInputEvent::KeyUp, nInputEvent::Keyboard, key);
        this->Frame(this->t += 0.1);
    }
};

#endif
