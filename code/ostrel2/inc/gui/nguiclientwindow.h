#ifndef N_GUICLIENTWINDOW_H
#define N_GUICLIENTWINDOW_H
//------------------------------------------------------------------------------
//  nGuiClientWindow: the framed window: an optional title bar that moves
//  it, an optional close button, an optional size button in the lower right
//  corner that resizes it, and a form layout ("Layout") filling the rest
//  that holds the window's content.
//
//  The frame's children exist only while the window is shown: OnShow()
//  creates them under fixed names ("TitleBar", "CloseButton", "SizeButton",
//  "Layout") and OnHide() releases them with everything below them.
//
//  Subclasses build their content the same way: their OnShow() sets flags
//  and brushes, runs this OnShow(), creates their widgets under the layout,
//  attaches and shows them, and sets the window rectangle; their OnHide()
//  releases their widgets and then runs this OnHide(). Showing a window
//  whose frame exists does nothing (FrameExists()).
//------------------------------------------------------------------------------
#include "gui/nguiformlayout.h"
#include "gui/nguiwindow.h"
#include "kernel/nref.h"

#include <initializer_list>

class nGuiButton;
class nGuiTextButton;
class nGuiTextEntry;

class nGuiClientWindow : public nGuiWindow
{
public:
    enum Flags
    {
        Movable = (1 << 0),
        Resizable = (1 << 1),
        CloseButton = (1 << 2),
        TitleBar = (1 << 3),
    };

    nGuiClientWindow();

    /// drags the window while the title bar or the size button is held
    bool OnMouseMoved(const vector2& mousePos) override;
    void OnShow() override;
    void OnHide() override;
    /// lays the frame out first while it exists
    void SetRect(const rectangle& r) override;
    /// the frame's own presses and releases
    void OnEvent(const nGuiEvent& event) override;
    /// places the frame's children for a window rectangle
    virtual void UpdateLayout(const rectangle& r);

    void SetTitle(const char* title);
    const char* GetTitle() const { return this->title.Get(); }
    void SetMovable(bool b) { this->SetFlag(Movable, b); }
    bool IsMovable() const { return 0 != (this->windowFlags & Movable); }
    void SetResizable(bool b) { this->SetFlag(Resizable, b); }
    bool IsResizable() const { return 0 != (this->windowFlags & Resizable); }
    void SetCloseButton(bool b) { this->SetFlag(CloseButton, b); }
    bool HasCloseButton() const { return 0 != (this->windowFlags & CloseButton); }
    void SetTitleBar(bool b) { this->SetFlag(TitleBar, b); }
    bool HasTitleBar() const { return 0 != (this->windowFlags & TitleBar); }
    int GetWindowFlags() const { return this->windowFlags; }
    /// the current skin's window border (left, top, right, bottom)
    vector4 GetWindowBorder() const;
    /// null while hidden
    nGuiFormLayout* GetFormLayout() const { return this->refFormLayout.get_unsafe(); }
    /// the frame's children exist: the window was shown and not hidden since
    bool FrameExists() const { return this->refFormLayout.isvalid(); }

protected:
    ~nGuiClientWindow() override;

    void SetFlag(int flag, bool b);
    /// a form-layout child of the layout is the working object while a
    /// subclass builds its content
    void BeginContent();
    void EndContent();
    /// attaches a content widget's four edges to the layout
    void AttachToLayout(nGuiWidget* widget, float top, float left, float right, float bottom);
    /// attaches a content widget across the layout, below the one above it
    /// (at the layout's top for the first)
    void AttachBelow(nGuiWidget* widget, nGuiWidget* above, float gap);
    /// an attachment of a content widget: one edge to the layout's (other
    /// null) or to the opposite edge of another widget
    struct Rule
    {
        nGuiFormLayout::Edge edge;
        nGuiWidget* other;
        float offset = 0.005f;
    };
    /// attaches a content widget by the rules, in their order, and shows it
    void Place(nGuiWidget* widget, std::initializer_list<Rule> rules);
    /// a text entry of the working object with the dialogs' look: font
    /// "GuiSmall", left-aligned, the "textentry_n/_p/_h" brushes and the
    /// cursor "textcursor"
    static nGuiTextEntry* NewTextEntry(const char* name);
    /// a text button of the working object with the dialog buttons' look:
    /// font "GuiSmall", centred, the "button_n/_p/_h" brushes, the size of
    /// "button_n", the current skin's button text colour
    static nGuiTextButton* NewTextButton(const char* name, const char* text);
    /// releases a child built at show time; the reference must be empty after
    template <class T> static void ReleaseChild(nRef<T>& ref, const char* why)
    {
        if (ref.isvalid())
        {
            ref->Release();
        }
        n_assert2(!ref.isvalid(), why);
    }

    nString title;
    int windowFlags;
    nRef<nGuiTextButton> refTitleBar;
    nRef<nGuiButton> refCloseButton;
    nRef<nGuiButton> refSizeButton;
    nRef<nGuiFormLayout> refFormLayout;
    bool moving;
    bool resizing;
    vector2 dragStartMousePos;
    rectangle dragStartRect;
    float titleHeight;
};

#endif
