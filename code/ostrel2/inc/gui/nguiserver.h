#ifndef N_GUISERVER_H
#define N_GUISERVER_H
//------------------------------------------------------------------------------
//  nGuiServer: the hub of the engine GUI at /sys/servers/gui.
//
//  It owns the GUI object root ("/res/gui"), under which the two root
//  windows live: "UserRootWindow" (the application's GUI and HUD) and
//  "SystemRootWindow" (the engine's tool windows); ToggleSystemGui()
//  switches between them together with their skins. The current root
//  window's tree gets this frame's input in Trigger() and is drawn in
//  Render(), with one effect ("shaders:gui.fx") and a batch of textured
//  quads: quads of one texture and colour go out in one draw call.
//
//  Per frame: SetTime(), Trigger() (closing windows, input dispatch, the
//  tree's frame update), then Render() from the render path's GUI pass.
//
//  Coordinates are GUI units: (0, 0) top-left, (1, 1) bottom-right of the
//  display; the display size in pixels turns pixel measures into them.
//------------------------------------------------------------------------------
#include "gfx2/ndynamicmesh.h"
#include "gui/nguievent.h"
#include "kernel/nautoref.h"
#include "kernel/nref.h"
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "mathlib/matrix44.h"
#include "mathlib/rectangle.h"
#include "mathlib/vector2.h"
#include "mathlib/vector3.h"
#include "mathlib/vector4.h"
#include "renderpath/nguirenderer.h"
#include "util/narray.h"
#include "util/nstring.h"

class nClass;
class nFontDesc;
class nGuiDragBox;
class nGuiMouseCursor;
class nGuiBrush;
class nGuiSkin;
class nGuiTextLabel;
class nGuiWidget;
class nGuiWindow;
class nInputServer;
class nScriptServer;
class nShader2;
class nTexture2;

class nGuiServer : public nRoot, public nGuiRenderer
{
    N_DECLARE_SINGLETON(nGuiServer)
public:
    nGuiServer();

    /// creates the fonts, root windows and skins root, runs the script
    /// procedure "OnGuiServerOpen" and shows the user root window
    virtual bool Open();
    /// runs "OnGuiServerClose" and releases the root windows and skins
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }
    /// closing windows, this frame's input, the tree's frame update
    virtual void Trigger();
    /// draws the root window's tree, the tooltip and the drag box
    void Render() override;

    /// the object path the GUI lives under ("/res/gui")
    void SetRootPath(const char* name);
    const char* GetRootPath() const;
    /// a child of the GUI root; null clears the root window, a name that
    /// is no window there is fatal
    void SetRootWindow(const char* name);
    /// the root window's name, or null
    const char* GetRootWindow() const;
    nGuiWindow* GetRootWindowPointer() const;

    void AddSystemFont(const char* fontName, const char* typeFace, int height, bool bold, bool italic,
                       bool underline);
    void AddCustomFont(const char* fontName, const char* fontFile, const char* typeFace, int height, bool bold,
                       bool italic, bool underline);

    /// a modal window is on top, or a shown child of the root window is
    /// under the mouse
    bool IsMouseOverGui();
    /// a window of the class under the root window, named "window<n>" with
    /// a running number; shown and brought to the front when visible
    nGuiWindow* NewWindow(const char* className, bool visible);
    /// the first child of the root window after previous (or from the
    /// first) whose class is the class or derives from it
    nGuiWindow* FindWindowByClass(const char* className, nGuiWindow* previous);

    /// a new skin under the skins root; a name in use is fatal
    nGuiSkin* NewSkin(const char* skinName);
    void SetSkin(nGuiSkin* skin);
    nGuiSkin* GetSkin() const;
    void SetSystemSkin(nGuiSkin* skin);
    nGuiSkin* GetSystemSkin() const;
    /// switches root window and skin between the user and the system GUI
    void ToggleSystemGui();
    bool IsSystemGuiActive() const { return this->systemGuiActive; }
    /// the skin ToggleSystemGui() would switch to exists
    bool CanToggleSystemGui() const;
    /// null or a drag box; it gets the mouse and draws after the tree
    void SetDragBox(nGuiDragBox* dragBox);
    nGuiDragBox* GetDragBox() const;

    /// called every frame while a tooltip should show
    void ShowToolTip(const char* text, const vector4& color);
    /// "GuiMouseCursor" under the GUI root, shown; null when there is none;
    /// once looked up it is drawn after everything else
    nGuiMouseCursor* GetMouseCursor();
    /// runs the command with the widget as the working object; false for
    /// an empty command
    bool RunCommand(nGuiWidget* who, const char* command);
    /// hands the event to every live listener, in registration order
    void PutEvent(const nGuiEvent& event);
    void RegisterEventListener(nGuiWidget* widget);
    void UnregisterEventListener(nGuiWidget* widget);
    int GetNumEventListeners() const { return this->eventListeners.Size(); }

    /// a brush's size in GUI units
    vector2 ComputeScreenSpaceBrushSize(const char* brushName);
    bool HasBrush(const char* name) const;
    void PlaySound(const char* name);

    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    const vector2& GetMousePos() const { return this->mousePos; }
    /// in pixels
    void SetDisplaySize(int width, int height);
    const vector2& GetDisplaySize() const { return this->displaySize; }
    vector2 GetPixelSize() const;
    /// multiplies every quad's colour and every text's alpha
    void SetGlobalColor(const vector4& c) { this->globalColor = c; }
    const vector4& GetGlobalColor() const { return this->globalColor; }
    double GetToolTipDelay() const { return this->toolTipDelay; }
    double GetToolTipFadeTime() const { return this->toolTipFadeTime; }
    /// moved into the unit screen, keeping its size
    static rectangle ClampRectToScreen(const rectangle& r);

    // drawing, from a widget's Render()
    /// a textured, coloured rectangle; uvRect is (uMin, vMin, uMax, vMax)
    void DrawTexture(const rectangle& rect, const rectangle& uvRect, const vector4& color, nTexture2* tex);
    /// nothing for a brush without a name
    void DrawBrush(const rectangle& rect, nGuiBrush& brush);
    /// at once, with the gfx server's current font, over what was queued
    void DrawText(const char* text, const vector4& color, const rectangle& rect, uint flags);
    /// draws the queued quads now, so that what a widget draws next at
    /// once through the gfx server (lines) lies on top of them
    void DrawQueued();
    void ValidateMesh();
    void ValidateShader();
    /// maps the unit square [-0.5, 0.5]^2 onto the display
    matrix44 ComputeGuiTransform() const;

protected:
    ~nGuiServer() override;

private:
    /// runs a script procedure; failure is fatal with the result text
    void RunHook(const char* procName, const char* failureName);
    /// OnShow and the shown flag, for a hidden widget
    static void ShowIfHidden(nGuiWidget* widget);
    static void HideIfShown(nGuiWidget* widget);
    /// a font resource of that name gets the description, or is made
    void AddFont(const char* fontName, const nFontDesc& desc);
    /// a point of the GUI's screen in view space
    vector3 ScreenToView(const matrix44& invProj, float nearPlane, float x, float y) const;
    /// draws the queued quads and hands the buffer out again
    void FlushBatch();
    void RenderPass();
    void DispatchInput();

    nAutoRef<nRoot> refGui;
    nAutoRef<nInputServer> refInputServer;
    nAutoRef<nScriptServer> refScriptServer;
    nRef<nGuiWindow> refRootWindow;
    nRef<nGuiTextLabel> refToolTip;
    nRef<nRoot> refSkins;
    nRef<nGuiSkin> refCurrentSkin;
    nRef<nGuiDragBox> refDragBox;
    nRef<nGuiMouseCursor> refMouseCursor;
    nClass* guiWindowClass;
    int windowCounter;
    bool isOpen;
    vector2 mousePos;
    double time;
    vector4 globalColor;
    bool toolTipSet;
    double toolTipFadeTime;
    double toolTipDelay;
    nArray<nRef<nGuiWidget>> eventListeners;
    nRef<nGuiWindow> refSystemRootWindow;
    nRef<nGuiSkin> refSystemSkin;
    nRef<nGuiWindow> refUserRootWindow;
    nRef<nGuiSkin> refUserSkin;
    bool systemGuiActive;
    int userCursorVisibility;

    // the drawing batch
    nDynamicMesh dynMesh;
    nRef<nShader2> refShader;
    nTexture2* currentTexture;
    vector4 currentColor;
    float* vertexPointer;
    int maxVertices;
    int numVertices;

    vector2 displaySize;
};

#endif
