#ifndef N_GUIWIDGET_H
#define N_GUIWIDGET_H
//------------------------------------------------------------------------------
//  nGuiWidget: the base of every GUI element. A widget is a named object in
//  the object tree; its children there are its child widgets, drawn in child
//  order (the last on top).
//
//  Input, the per-frame update and drawing start at the GUI server's root
//  window and run down the tree: a widget reacts first and then hands the
//  call to its children, except the left button press, which goes to the
//  children first, topmost first, and stops at the first that takes it.
//  Hidden widgets neither react nor draw, and nor do their children;
//  disabled children get no mouse or key input.
//
//  Rectangles are in GUI units ((0, 0) top-left, (1, 1) bottom-right of the
//  display) relative to the top-left corner of the parent widget.
//------------------------------------------------------------------------------
#include "gui/nguibrush.h"
#include "gui/nguievent.h"
#include "kernel/nroot.h"
#include "mathlib/rectangle.h"
#include "mathlib/vector2.h"
#include "util/nstring.h"

class nGuiWindow;

class nGuiWidget : public nRoot
{
public:
    nGuiWidget();
    bool SaveCmds(nPersistServer* ps) override;

    virtual bool IsEnabled() const;
    /// false when hidden; the base draws only its children
    virtual bool Render();
    virtual bool OnMouseMoved(const vector2& mousePos);
    /// true when a child took the press
    virtual bool OnButtonDown(const vector2& mousePos);
    virtual bool OnButtonUp(const vector2& mousePos);
    virtual bool OnRButtonDown(const vector2& mousePos);
    virtual bool OnRButtonUp(const vector2& mousePos);
    virtual void OnDoubleClick(const vector2& mousePos);
    virtual void OnChar(uchar charCode);
    /// key codes of the input server
    virtual bool OnKeyDown(int key);
    virtual void OnKeyUp(int key);
    virtual void OnShow();
    virtual void OnHide();
    /// once per frame for every widget of the root window's tree
    virtual void OnFrame();
    virtual void OnAction();
    virtual void OnEnable();
    virtual void OnDisable();
    virtual void SetRect(const rectangle& r);
    /// a posted event, for widgets registered as listeners
    virtual void OnEvent(const nGuiEvent& event);
    virtual void OnObtainFocus();
    virtual void OnLoseFocus();
    /// shown and the point lies in the screen-space rectangle, edges included
    virtual bool Inside(const vector2& p);
    /// a rectangle relative to this widget's top-left corner, in screen space
    virtual rectangle TransformRectToScreen(const rectangle& r);
    virtual rectangle GetScreenSpaceRect();

    void Show();
    void Hide();
    bool IsShown() const { return this->shown; }
    void Enable();
    void Disable();
    const rectangle& GetRect() const { return this->rect; }

    void SetCommand(const char* cmd) { this->command = cmd; }
    const char* GetCommand() const { return this->command.Get(); }
    void SetShowCommand(const char* cmd) { this->showCommand = cmd; }
    const char* GetShowCommand() const { return this->showCommand.Get(); }
    void SetHideCommand(const char* cmd) { this->hideCommand = cmd; }
    const char* GetHideCommand() const { return this->hideCommand.Get(); }
    void SetFrameCommand(const char* cmd) { this->frameCommand = cmd; }
    const char* GetFrameCommand() const { return this->frameCommand.Get(); }
    void SetButtonDownCommand(const char* cmd);
    const char* GetButtonDownCommand() const { return this->buttonDownCommand.Get(); }
    void SetTooltip(const char* str);
    const char* GetTooltip() const { return this->tooltip.Get(); }

    /// the time-out in seconds stops blinking by itself; 0 never does
    void SetBlinking(bool b, double timeOut);
    void SetBlinkRate(double r) { this->blinkRate = r; }
    bool GetBlinking() const { return this->blinking; }

    /// a changed name resolves again at the next draw
    void SetDefaultBrush(const char* name);
    /// null when there is none
    const char* GetDefaultBrush() const;
    void SetPressedBrush(const char* name);
    const char* GetPressedBrush() const;
    void SetHighlightBrush(const char* name);
    const char* GetHighlightBrush() const;
    void SetDisabledBrush(const char* name);
    const char* GetDisabledBrush() const;

    bool HasFocus() const { return this->hasFocus; }
    void SetSticky(bool b) { this->sticky = b; }
    bool IsSticky() const { return this->sticky; }
    /// the widget itself when it is a window, else the nearest window above
    nGuiWindow* GetOwnerWindow();
    /// the current root window's topmost window is modal and is not this
    /// widget's own window: buttons of every kind then ignore the mouse
    bool IsBlockedByModalWindow();

    void SetMinSize(const vector2& s) { this->minSize = s; }
    const vector2& GetMinSize() const { return this->minSize; }
    void SetMaxSize(const vector2& s) { this->maxSize = s; }
    const vector2& GetMaxSize() const { return this->maxSize; }

    /// finds the widget and window classes of the current kernel
    static void LookupClasses();
    /// whether an object is a widget; the dispatch skips children that are not
    static bool IsWidget(nRoot* obj);
    /// whether an object is a window
    static bool IsWindow(nRoot* obj);

protected:
    ~nGuiWidget() override;

    /// posts an event of this widget to the GUI server's listeners
    void PutEvent(nGuiEvent::Type type);
    /// runs a script command with this widget as the working object
    void RunCommand(const nString& cmd);
    /// the first and next child that is a widget, or null
    nGuiWidget* FirstChild() const;
    nGuiWidget* LastChild() const;
    static nGuiWidget* NextWidget(nRoot* obj);
    static nGuiWidget* PrevWidget(nRoot* obj);
    static void SetBrush(nGuiBrush& brush, const char* name);
    static const char* BrushName(const nGuiBrush& brush);
    /// blinking, and in the second half of the blink period
    bool InBlinkPhase() const;
    /// a button's brush: disabled, else pressed when down, else the
    /// highlight when lit or in the blink phase, else the default
    nGuiBrush& ButtonBrush(bool down, bool lit);
    /// draws a button's brush over the rectangle; a brush the skins lack is
    /// reported once and not drawn
    void DrawButtonBrush(nGuiBrush& brush);

    nString command;
    nString showCommand;
    nString hideCommand;
    nString frameCommand;
    nString buttonDownCommand;
    nString tooltip;
    double lastButtonDownTime;
    double toolTipStartTime;
    bool shown;
    bool enabled;
    bool sticky;
    bool hasFocus;
    bool toolTipActive;
    rectangle rect;
    vector2 minSize;
    vector2 maxSize;
    bool blinking;
    double blinkStarted;
    double blinkTimeOut;
    double blinkRate;
    nGuiBrush defaultBrush;
    nGuiBrush pressedBrush;
    nGuiBrush highlightBrush;
    nGuiBrush disabledBrush;

    /// looked up by every constructor: the kernel may have been made anew
    static nClass* widgetClass;
    static nClass* windowClass;
};

#endif
