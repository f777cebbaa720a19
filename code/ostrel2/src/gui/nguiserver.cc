//------------------------------------------------------------------------------
//  nGuiServer
//------------------------------------------------------------------------------
#include "gui/nguiserver.h"
#include "audio3/naudioserver3.h"
#include "audio3/nsound3.h"
#include "gfx2/nfont2.h"
#include "gfx2/nfontdesc.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nshader2.h"
#include "gfx2/ntexture2.h"
#include "gui/nguibrush.h"
#include "gui/nguidragbox.h"
#include "gui/nguimousecursor.h"
#include "gui/nguiresource.h"
#include "gui/nguiskin.h"
#include "gui/nguitextlabel.h"
#include "gui/nguiwidget.h"
#include "gui/nguiwindow.h"
#include "input/ninputevent.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include "resource/nresourceserver.h"
#include "script/nscriptserver.h"

#include <cstring>

// The server is a singleton node deriving from nroot with script commands.
N_IMPLEMENT_CLASS_CMDS(nGuiServer, "nroot")
N_IMPLEMENT_SINGLETON(nGuiServer)

namespace
{
/// the default mouse and keyboard ("mouse0", "keyb0")
const int defaultMouse = nInputEvent::Mouse | 0;
const int defaultKeyboard = nInputEvent::Keyboard | 0;
}

// displaySize converts texture pixels to screen fractions until SetDisplaySize is called. The
// tooltip times are stored here and not used in this file.
nGuiServer::nGuiServer() :
    refGui("/res/gui"),
    refInputServer("/sys/servers/input"),
    refScriptServer("/sys/servers/script"),
    guiWindowClass(nullptr),
    windowCounter(0),
    isOpen(false),
    mousePos(0.0f, 0.0f),
    time(0.0),
    globalColor(1.0f, 1.0f, 1.0f, 1.0f),
    toolTipSet(false),
    toolTipFadeTime(0.15),
    toolTipDelay(0.2),
    eventListeners(0, 16),
    systemGuiActive(false),
    userCursorVisibility(nGfxServer2::None),
    currentTexture(nullptr),
    currentColor(0.0f, 0.0f, 0.0f, 0.0f),
    vertexPointer(nullptr),
    maxVertices(0),
    numVertices(0),
    displaySize(1024.0f, 768.0f)
{
    N_SINGLETON_CONSTRUCT(nGuiServer);
    // Looked up once: Trigger uses this class to find the root's windows, and a missing class
    // fails the assertion.
    this->guiWindowClass = nKernelServer::Instance()->FindClass("nguiwindow");
    n_assert(this->guiWindowClass);
    // the kernel may be a new one since the last widget was made
    nGuiWidget::LookupClasses();
}

nGuiServer::~nGuiServer()
{
    if (this->isOpen)
    {
        this->Close();
    }
    N_SINGLETON_DESTRUCT(nGuiServer);
}

//------------------------------------------------------------------------------
//  Open and close
//------------------------------------------------------------------------------

void nGuiServer::RunHook(const char* procName, const char* failureName)
{
    // Runs a script function by name; a failure is fatal and reports the script's result text, or
    // "Unknown error" if it is empty.
    nString result;
    if (!this->refScriptServer->RunFunction(procName, result))
    {
        n_fatal_error("%s: %s", failureName, result.IsEmpty() ? "Unknown error" : result.Get());
    }
}

bool nGuiServer::Open()
{
    n_assert(!this->isOpen);
    n_assert(!this->refShader.isvalid());
    nKernelServer* ks = nKernelServer::Instance();

    // The two system fonts are registered before the open hook runs.
    this->AddSystemFont("GuiDefault", "Arial", 16, false, false, false);
    this->AddSystemFont("GuiSmall", "Arial", 14, false, false, false);

    // If nothing exists at the GUI root path, a plain node is created there from the kernel root.
    if (!this->refGui.isvalid())
    {
        n_assert2(this->refGui.getname(), "the GUI root path is set");
        ks->PushCwd(ks->GetRoot());
        ks->New("nroot", this->refGui.getname());
        ks->PopCwd();
    }
    n_assert(this->refGui.isvalid());

    this->refSkins = ks->New("nroot", "/sys/share/rsrc/skins");
    n_assert(this->refSkins.isvalid());

    ks->PushCwd(this->refGui.get());
    this->refUserRootWindow = static_cast<nGuiWindow*>(ks->New("nguiwindow", "UserRootWindow"));
    this->refSystemRootWindow = static_cast<nGuiWindow*>(ks->New("nguiwindow", "SystemRootWindow"));
    ks->PopCwd();

    // the open procedure builds its windows in the system GUI
    this->SetRootWindow("SystemRootWindow");
    // The mesh and shader are set up before isOpen is set and the hook runs, since the hook may
    // create windows.
    this->ValidateMesh();
    this->ValidateShader();
    this->isOpen = true;
    this->RunHook("OnGuiServerOpen", "OnGuiServerOpenFailed");

    // The system root is hidden after the hook; ToggleSystemGui shows it again.
    if (this->refRootWindow.isvalid())
    {
        HideIfShown(this->refRootWindow.get());
    }
    this->SetRootWindow("UserRootWindow");
    return true;
}

void nGuiServer::Close()
{
    n_assert(this->isOpen);
    // The close hook runs while the root windows still exist.
    this->RunHook("OnGuiServerClose", "OnGuiServerCloseFailed");
    this->refRootWindow.invalidate();

    if (this->refUserRootWindow.isvalid())
    {
        this->refUserRootWindow->Release();
    }
    // Releasing a root window invalidates its reference, which the assertion checks.
    n_assert(!this->refUserRootWindow.isvalid());
    if (this->refSystemRootWindow.isvalid())
    {
        this->refSystemRootWindow->Release();
    }
    n_assert(!this->refSystemRootWindow.isvalid());

    // The graphics server may already be gone. If it exists, its current mesh, shader and font are
    // cleared.
    if (nGfxServer2* gfx = nGfxServer2::InstanceOrNull())
    {
        gfx->SetMesh(nullptr, nullptr);
        gfx->SetShader(nullptr);
        gfx->SetFont(nullptr);
    }
    if (this->refShader.isvalid())
    {
        nShader2* shader = this->refShader.get();
        // Invalidated before Release, as in nGuiResource::ReleaseTexture.
        this->refShader.invalidate();
        shader->Release();
    }
    if (this->refSkins.isvalid())
    {
        this->refSkins->Release();
    }
    n_assert(!this->refSkins.isvalid());
    this->isOpen = false;
}

//------------------------------------------------------------------------------
//  Root path, root windows and windows
//------------------------------------------------------------------------------

void nGuiServer::SetRootPath(const char* name)
{
    n_assert(name);
    this->refGui = name;
}

const char* nGuiServer::GetRootPath() const
{
    return this->refGui.getname();
}

void nGuiServer::ShowIfHidden(nGuiWidget* widget)
{
    if (widget && !widget->IsShown())
    {
        widget->Show();
    }
}

void nGuiServer::HideIfShown(nGuiWidget* widget)
{
    if (widget && widget->IsShown())
    {
        widget->Hide();
    }
}

void nGuiServer::SetRootWindow(const char* name)
{
    // A null name clears the root window, and Trigger and DispatchInput then do nothing.
    if (nullptr == name)
    {
        this->refRootWindow.invalidate();
        return;
    }
    nRoot* obj = this->refGui->Find(name);
    // The name is resolved under the GUI root, and anything other than a window is fatal.
    if (!nGuiWidget::IsWindow(obj))
    {
        n_fatal_error("nGuiServer: window '%s' not found!", name);
    }
    nGuiWindow* window = static_cast<nGuiWindow*>(obj);
    this->refRootWindow = window;
    ShowIfHidden(window);
}

const char* nGuiServer::GetRootWindow() const
{
    return this->refRootWindow.isvalid() ? this->refRootWindow->GetName() : nullptr;
}

nGuiWindow* nGuiServer::GetRootWindowPointer() const
{
    return this->refRootWindow.get_unsafe();
}

bool nGuiServer::IsMouseOverGui()
{
    nGuiWindow* root = this->refRootWindow.get_unsafe();
    if (nullptr == root)
    {
        return false;
    }
    nGuiWindow* topMost = root->GetTopMostWindow();
    // A modal topmost window counts as covering the whole screen; otherwise only the root's direct
    // children are tested against the mouse.
    if (topMost && topMost->IsModal())
    {
        return true;
    }
    for (nRoot* child = root->GetHead(); child; child = child->GetSucc())
    {
        if (nGuiWidget::IsWidget(child) && static_cast<nGuiWidget*>(child)->Inside(this->mousePos))
        {
            return true;
        }
    }
    return false;
}

nGuiWindow* nGuiServer::NewWindow(const char* className, bool visible)
{
    n_assert(this->isOpen);
    n_assert(className);
    nKernelServer* ks = nKernelServer::Instance();
    nGuiWindow* root = this->refRootWindow.get_unsafe();
    if (root)
    {
        // The window that was on top loses focus before the new one arrives.
        if (nGuiWindow* topMost = root->GetTopMostWindow())
        {
            topMost->OnLoseFocus();
        }
    }
    nString name;
    // Names come from a counter that only grows, such as window0 and window1.
    name.Format("window%d", this->windowCounter++);

    nRoot* parent = root ? static_cast<nRoot*>(root) : this->refGui.get();
    // An object already at that name is recorded so that the wrong-class path releases only what
    // this call created.
    const bool existed = (nullptr != parent->Find(name.Get()));
    ks->PushCwd(parent);
    nRoot* obj = ks->NewNoFail(className, name.Get());
    ks->PopCwd();
    if (nullptr == obj)
    {
        return nullptr;
    }
    if (!nGuiWidget::IsWindow(obj))
    {
        n_log_print("nGuiServer::NewWindow(): class '%s' makes no window\n", className);
        if (!existed)
        {
            obj->Release();
        }
        return nullptr;
    }
    nGuiWindow* window = static_cast<nGuiWindow*>(obj);
    if (visible)
    {
        window->Show();
    }
    if (root)
    {
        // The new window goes to the front of the root's windows, even when hidden.
        root->BringToFront(window);
    }
    return window;
}

nGuiWindow* nGuiServer::FindWindowByClass(const char* className, nGuiWindow* previous)
{
    nClass* windowClass = nKernelServer::Instance()->FindClass(className);
    n_assert(windowClass);
    nGuiWindow* root = this->refRootWindow.get_unsafe();
    if (nullptr == root)
    {
        return nullptr;
    }
    // Passing the last result as previous continues the search after it; null starts at the root's
    // first child.
    nRoot* cur = previous ? previous->GetSucc() : root->GetHead();
    for (; cur; cur = cur->GetSucc())
    {
        if (cur->IsA(windowClass) && nGuiWidget::IsWindow(cur))
        {
            return static_cast<nGuiWindow*>(cur);
        }
    }
    return nullptr;
}

//------------------------------------------------------------------------------
//  Fonts
//------------------------------------------------------------------------------

void nGuiServer::AddFont(const char* fontName, const nFontDesc& desc)
{
    // An existing font gets the new description and is unloaded so it reloads with it on next use;
    // otherwise a new font is created.
    nResource* existing = nResourceServer::Instance()->FindResource(nString(fontName), nResource::Font);
    if (existing)
    {
        // reloads with the new description on its next use
        nFont2* font = static_cast<nFont2*>(existing);
        font->SetFontDesc(desc);
        font->Unload();
    }
    else
    {
        // the font stays in the resource pool for the program's life
        nGfxServer2::Instance()->NewFont(nString(fontName), desc);
    }
}

void nGuiServer::AddSystemFont(const char* fontName, const char* typeFace, int height, bool bold, bool italic,
                               bool underline)
{
    n_assert(fontName && typeFace);
    nFontDesc desc;
    desc.SetHeight(height);
    desc.SetWeight(bold ? nFontDesc::Bold : nFontDesc::Normal);
    desc.SetItalic(italic);
    desc.SetUnderline(underline);
    // System fonts are not antialiased, while custom fonts loaded from a file are.
    desc.SetAntiAliased(false);
    desc.SetTypeFace(typeFace);
    this->AddFont(fontName, desc);
}

void nGuiServer::AddCustomFont(const char* fontName, const char* fontFile, const char* typeFace, int height,
                               bool bold, bool italic, bool underline)
{
    n_assert(fontName && fontFile && typeFace);
    nFontDesc desc;
    desc.SetHeight(height);
    desc.SetWeight(bold ? nFontDesc::Bold : nFontDesc::Normal);
    desc.SetItalic(italic);
    desc.SetUnderline(underline);
    desc.SetAntiAliased(true);
    desc.SetTypeFace(typeFace);
    desc.SetFilename(fontFile);
    this->AddFont(fontName, desc);
}

//------------------------------------------------------------------------------
//  Skins
//------------------------------------------------------------------------------

nGuiSkin* nGuiServer::NewSkin(const char* skinName)
{
    n_assert(this->isOpen);
    n_assert(skinName);
    // Skin names must be unique under the skins node; a duplicate is fatal.
    if (this->refSkins->Find(skinName))
    {
        n_fatal_error("nGuiServer::NewSkin(): skin '%s' already exists!", skinName);
    }
    nKernelServer* ks = nKernelServer::Instance();
    ks->PushCwd(this->refSkins.get());
    nGuiSkin* newSkin = static_cast<nGuiSkin*>(ks->New("nguiskin", skinName));
    ks->PopCwd();
    n_assert(newSkin);
    return newSkin;
}

void nGuiServer::SetSkin(nGuiSkin* skin)
{
    this->refCurrentSkin = skin;
}

nGuiSkin* nGuiServer::GetSkin() const
{
    return this->refCurrentSkin.get_unsafe();
}

void nGuiServer::SetSystemSkin(nGuiSkin* skin)
{
    this->refSystemSkin = skin;
}

nGuiSkin* nGuiServer::GetSystemSkin() const
{
    return this->refSystemSkin.get_unsafe();
}

bool nGuiServer::CanToggleSystemGui() const
{
    // Going back needs the saved user skin; going to the system GUI needs both a system skin and a
    // current skin to save.
    if (this->systemGuiActive)
    {
        return this->refUserSkin.isvalid();
    }
    // there and back again
    return this->refSystemSkin.isvalid() && this->refCurrentSkin.isvalid();
}

void nGuiServer::ToggleSystemGui()
{
    nGfxServer2* gfxServer = nGfxServer2::InstanceOrNull();
    n_assert(gfxServer);
    if (!this->systemGuiActive)
    {
        // The user's skin, root window and cursor visibility are saved so that the second toggle
        // restores them.
        this->refUserSkin = this->refCurrentSkin.get_unsafe();
        this->refUserRootWindow = this->refRootWindow.get_unsafe();
        this->userCursorVisibility = gfxServer->GetCursorVisibility();
        gfxServer->SetCursorVisibility(nGfxServer2::System);

        nGuiSkin* skin = this->refSystemSkin.get_unsafe();
        n_assert(skin);
        this->refCurrentSkin = skin;
        this->refRootWindow = this->refSystemRootWindow.get_unsafe();
        ShowIfHidden(this->refRootWindow.get_unsafe());
        this->systemGuiActive = true;
    }
    else
    {
        gfxServer->SetCursorVisibility(nGfxServer2::CursorVisibility(this->userCursorVisibility));
        nGuiSkin* skin = this->refUserSkin.get_unsafe();
        n_assert(skin);
        this->refCurrentSkin = skin;
        this->refRootWindow = this->refUserRootWindow.get_unsafe();
        ShowIfHidden(this->refRootWindow.get_unsafe());
        this->systemGuiActive = false;
    }
}

void nGuiServer::SetDragBox(nGuiDragBox* dragBox)
{
    this->refDragBox = dragBox;
}

nGuiDragBox* nGuiServer::GetDragBox() const
{
    return this->refDragBox.get_unsafe();
}

bool nGuiServer::HasBrush(const char* name) const
{
    nGuiSkin* skin = this->refCurrentSkin.get_unsafe();
    // False when there is no current skin or no name.
    return skin && name && skin->FindBrush(name);
}

vector2 nGuiServer::ComputeScreenSpaceBrushSize(const char* brushName)
{
    nGuiBrush brush;
    brush.SetName(brushName);
    vector2 size(0.0f, 0.0f);
    nGuiResource* res = brush.GetGuiResource();
    nTexture2* tex = res ? res->GetTexture() : nullptr;
    if (tex)
    {
        const rectangle& uv = res->GetUvRect();
        // UV size times texture size gives pixels, divided by the display size: a UV width of 0.25
        // on a 256-pixel texture is 64 pixels, or 0.0625 of a 1024-pixel display.
        size.x = (uv.v1.x - uv.v0.x) * float(tex->GetWidth()) / this->displaySize.x;
        size.y = (uv.v1.y - uv.v0.y) * float(tex->GetHeight()) / this->displaySize.y;
    }
    // The temporary brush is unloaded; the size stays zero when it has no texture.
    brush.Unload();
    return size;
}

void nGuiServer::PlaySound(const char* name)
{
    nGuiSkin* skin = this->refCurrentSkin.get_unsafe();
    if (skin)
    {
        if (nSound3* sound = skin->GetSound(name))
        {
            // input may reach the GUI before the audio frame begins
            nAudioServer3::Instance()->QueueSound(sound);
        }
    }
}

//------------------------------------------------------------------------------
//  Tooltip, mouse cursor, commands and events
//------------------------------------------------------------------------------

void nGuiServer::ShowToolTip(const char* text, const vector4& color)
{
    n_assert(text);
    this->toolTipSet = true;
    // The first call only finds the Tooltip label and hides it; text appears from the next call
    // on, and nothing happens while no such label exists.
    if (!this->refToolTip.isvalid())
    {
        nRoot* obj = this->refGui->Find("Tooltip");
        if (obj && obj->IsA("nguitextlabel"))
        {
            nGuiTextLabel* toolTip = static_cast<nGuiTextLabel*>(obj);
            this->refToolTip = toolTip;
            HideIfShown(toolTip);
        }
        return;
    }
    nGuiTextLabel* toolTip = this->refToolTip.get();
    // Colour and text are set only when the text changes, so a repeated call with another colour
    // keeps the old one.
    if (0 != strcmp(toolTip->GetText(), text))
    {
        toolTip->SetColor(color);
        toolTip->SetText(text);
    }
    ShowIfHidden(toolTip);
}

nGuiMouseCursor* nGuiServer::GetMouseCursor()
{
    // Found on first use; null while no cursor widget exists. Each call shows the cursor.
    if (!this->refMouseCursor.isvalid())
    {
        nRoot* obj = this->refGui->Find("GuiMouseCursor");
        if (!obj || !obj->IsA("nguimousecursor"))
        {
            return nullptr;
        }
        this->refMouseCursor = static_cast<nGuiMouseCursor*>(obj);
    }
    nGuiMouseCursor* cursor = this->refMouseCursor.get();
    ShowIfHidden(cursor);
    return cursor;
}

bool nGuiServer::RunCommand(nGuiWidget* who, const char* command)
{
    n_assert(who);
    // An empty command returns false; otherwise the result is true whatever the script returns.
    if (nullptr == command || 0 == command[0])
    {
        return false;
    }
    // the command may not delete the widget it runs on, nor what is above it
    nRoot::InUse inUse(who);
    nKernelServer* ks = nKernelServer::Instance();
    // The widget is the current node, so relative paths in the command resolve against it.
    ks->PushCwd(who);
    nString result;
    this->refScriptServer->Run(command, result);
    ks->PopCwd();
    return true;
}

void nGuiServer::PutEvent(const nGuiEvent& event)
{
    // listeners may register others while they run: the size is read anew
    for (int i = 0; i < this->eventListeners.Size(); i++)
    {
        // Slots invalidated by UnregisterEventListener are skipped.
        nGuiWidget* listener = this->eventListeners[i].get_unsafe();
        if (listener)
        {
            listener->OnEvent(event);
        }
    }
}

void nGuiServer::RegisterEventListener(nGuiWidget* widget)
{
    n_assert(widget);
    // A widget already registered is not added twice, so it gets each event once.
    for (int i = 0; i < this->eventListeners.Size(); i++)
    {
        if (this->eventListeners[i].get_unsafe() == widget)
        {
            return;
        }
    }
    this->eventListeners.Append(nRef<nGuiWidget>(widget));
}

void nGuiServer::UnregisterEventListener(nGuiWidget* widget)
{
    for (int i = 0; i < this->eventListeners.Size(); i++)
    {
        if (this->eventListeners[i].get_unsafe() == widget)
        {
            // the slot goes at the next Trigger()
            this->eventListeners[i].invalidate();
        }
    }
}

//------------------------------------------------------------------------------
//  Display
//------------------------------------------------------------------------------

void nGuiServer::SetDisplaySize(int width, int height)
{
    this->displaySize.x = float(width);
    this->displaySize.y = float(height);
}

vector2 nGuiServer::GetPixelSize() const
{
    // The size of one pixel in screen fractions, 1/1024 by 1/768 by default.
    return vector2(1.0f / this->displaySize.x, 1.0f / this->displaySize.y);
}

rectangle nGuiServer::ClampRectToScreen(const rectangle& r)
{
    rectangle c = r;
    const float w = r.Width();
    const float h = r.Height();
    // The rectangle is moved back on screen with its size kept: (-0.1,0.2)-(0.3,0.5) becomes
    // (0,0.2)-(0.4,0.5). For a rectangle wider or taller than the screen, the left or top edge
    // wins.
    if (c.v0.x < 0.0f)
    {
        c.v0.x = 0.0f;
        c.v1.x = w;
    }
    else if (c.v1.x > 1.0f)
    {
        c.v0.x = 1.0f - w;
        c.v1.x = 1.0f;
    }
    if (c.v0.y < 0.0f)
    {
        c.v0.y = 0.0f;
        c.v1.y = h;
    }
    else if (c.v1.y > 1.0f)
    {
        c.v0.y = 1.0f - h;
        c.v1.y = 1.0f;
    }
    return c;
}

//------------------------------------------------------------------------------
//  Trigger
//------------------------------------------------------------------------------

void nGuiServer::Trigger()
{
    n_assert(this->guiWindowClass);
    nGuiWindow* root = this->refRootWindow.get_unsafe();
    if (nullptr == root)
    {
        return;
    }

    // windows that finished closing; collected first, as hiding runs scripts
    nArray<nRef<nGuiWindow>> closing(0, 4);
    for (nRoot* child = root->GetHead(); child; child = child->GetSucc())
    {
        // Only direct children of the root window that are windows and dismissed are collected.
        if (child->IsA(this->guiWindowClass) && static_cast<nGuiWindow*>(child)->IsDismissed())
        {
            closing.Append(nRef<nGuiWindow>(static_cast<nGuiWindow*>(child)));
        }
    }
    for (int i = 0; i < closing.Size(); i++)
    {
        // Validity is checked before hiding and again before releasing, because the hide can run
        // scripts that delete the window.
        if (closing[i].isvalid())
        {
            HideIfShown(closing[i].get());
        }
        if (closing[i].isvalid())
        {
            closing[i]->Release();
        }
    }

    // Erasing from the end keeps the indices of entries not yet visited valid.
    for (int i = this->eventListeners.Size() - 1; i >= 0; i--)
    {
        if (!this->eventListeners[i].isvalid())
        {
            this->eventListeners.Erase(i);
        }
    }

    // a widget command may delete its own window (a dialog's Ok button):
    // the widget code it returns into still runs, so the window goes when
    // the dispatch is over
    nRoot::InUse dispatching(this->refGui.isvalid() ? this->refGui.get() : nullptr, nRoot::InUse::Defer);
    this->DispatchInput();
    // The root can be cleared during dispatch, so it is checked again before the per-frame update.
    if (this->refRootWindow.isvalid())
    {
        this->refRootWindow->OnFrame();
    }
}

void nGuiServer::DispatchInput()
{
    nInputServer* inputServer = this->refInputServer.get();
    for (nInputEvent* e = inputServer->FirstEvent(); e; e = inputServer->NextEvent(e))
    {
        // a widget command may have cleared the root window
        nGuiWindow* root = this->refRootWindow.get_unsafe();
        if (nullptr == root)
        {
            return;
        }
        nGuiWidget* dragBox = this->refDragBox.get_unsafe();
        // Only mouse0 and keyb0 are handled; events from other devices are skipped.
        if (defaultMouse == e->GetDeviceId())
        {
            const nInputEvent::Type type = e->GetType();
            if (nInputEvent::MouseMove == type)
            {
                // The position is relative and is stored for IsMouseOverGui and later handlers.
                this->mousePos.Set(e->GetRelXPos(), e->GetRelYPos());
                root->OnMouseMoved(this->mousePos);
                if (nGuiTextLabel* toolTip = this->refToolTip.get_unsafe())
                {
                    toolTip->OnMouseMoved(this->mousePos);
                }
                if (nGuiWidget* box = this->refDragBox.get_unsafe())
                {
                    box->OnMouseMoved(this->mousePos);
                }
                if (nGuiWidget* cursor = this->refMouseCursor.get_unsafe())
                {
                    cursor->OnMouseMoved(this->mousePos);
                }
            }
            else if ((nInputEvent::ButtonDown == type) || (nInputEvent::ButtonDoubleClick == type))
            {
                // the window reports a quick second press as a double
                // click: it is a press all the same
                this->mousePos.Set(e->GetRelXPos(), e->GetRelYPos());
                if (0 == e->GetButton())
                {
                    // Button 0 is the left button and button 1 the right.
                    root->OnButtonDown(this->mousePos);
                    // Read again because the root's handler may have set or cleared the drag box;
                    // it gets a left press only when the mouse is off the GUI.
                    dragBox = this->refDragBox.get_unsafe();
                    if (dragBox && !this->IsMouseOverGui())
                    {
                        dragBox->OnButtonDown(this->mousePos);
                    }
                }
                else if (1 == e->GetButton())
                {
                    root->OnRButtonDown(this->mousePos);
                    if ((dragBox = this->refDragBox.get_unsafe()))
                    {
                        dragBox->OnRButtonDown(this->mousePos);
                    }
                }
            }
            else if (nInputEvent::ButtonUp == type)
            {
                this->mousePos.Set(e->GetRelXPos(), e->GetRelYPos());
                if (0 == e->GetButton())
                {
                    root->OnButtonUp(this->mousePos);
                    if ((dragBox = this->refDragBox.get_unsafe()))
                    {
                        dragBox->OnButtonUp(this->mousePos);
                    }
                }
                else if (1 == e->GetButton())
                {
                    root->OnRButtonUp(this->mousePos);
                    if ((dragBox = this->refDragBox.get_unsafe()))
                    {
                        dragBox->OnRButtonUp(this->mousePos);
                    }
                }
            }
        }
        else if (defaultKeyboard == e->GetDeviceId())
        {
            switch (e->GetType())
            {
            case nInputEvent::KeyDown:
                root->OnKeyDown(e->GetKey());
                break;
            case nInputEvent::KeyUp:
                root->OnKeyUp(e->GetKey());
                break;
            case nInputEvent::Char:
                // Only the low byte of the character is passed on.
                root->OnChar(uchar(e->GetChar() & 0xff));
                break;
            default:
                break;
            }
        }
    }
}
