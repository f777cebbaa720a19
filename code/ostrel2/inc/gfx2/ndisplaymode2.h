/*
 * Holds the settings a display opens with as a copyable value whose fields all have defaults, so a
 * default-constructed mode is a 640 by 480 window at position 0,0. The full constructor, the width
 * and height setters and their getters assert a nonzero size, so a zero is caught both where it is
 * set and where it is read. StringToType and TypeToString convert the type to and from a
 * lower-case name for text settings.
 */
#ifndef N_DISPLAYMODE2_H
#define N_DISPLAYMODE2_H
//------------------------------------------------------------------------------
//  nDisplayMode2: the window and device mode a display opens with: caption,
//  icon, windowed or full screen, position, client size, vertical sync and
//  whether dialog boxes must be able to show over it.
//
//  A plain value; width and height are never 0.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "util/nstring.h"

class nDisplayMode2
{
public:
    enum Type
    {
        Windowed = 0,
        Fullscreen = 1,
        AlwaysOnTop = 2,
        ChildWindow = 3,
    };

    nDisplayMode2() = default;
    // The multisample type and the true-colour setting are not taken here and keep their defaults
    // of 0 and 1.
    nDisplayMode2(const nString& title, Type t, short x, short y, ushort w, ushort h, bool vsync,
                  bool dialogBoxes, const nString& icon) :
        windowTitle(title),
        iconName(icon),
        type(t),
        xPos(x),
        yPos(y),
        width(w),
        height(h),
        verticalSync(vsync),
        dialogBoxMode(dialogBoxes)
    {
        n_assert(w > 0);
        n_assert(h > 0);
    }

    void SetWindowTitle(const nString& t) { this->windowTitle = t; }
    const nString& GetWindowTitle() const { return this->windowTitle; }
    void SetIcon(const nString& name) { this->iconName = name; }
    const nString& GetIcon() const { return this->iconName; }
    void SetType(Type t) { this->type = t; }
    Type GetType() const { return this->type; }
    // Stored as a plain int with no range check.
    void SetMultiSampleType(int t) { this->multiSampleType = t; }
    int GetMultiSampleType() const { return this->multiSampleType; }
    void SetXPos(short x) { this->xPos = x; }
    short GetXPos() const { return this->xPos; }
    void SetYPos(short y) { this->yPos = y; }
    short GetYPos() const { return this->yPos; }
    void SetWidth(ushort w)
    {
        n_assert(w > 0);
        this->width = w;
    }
    ushort GetWidth() const
    {
        n_assert(this->width > 0);
        return this->width;
    }
    void SetHeight(ushort h)
    {
        n_assert(h > 0);
        this->height = h;
    }
    ushort GetHeight() const
    {
        n_assert(this->height > 0);
        return this->height;
    }
    // An int rather than a bool, defaulting to 1.
    void SetAllowTrueColor(int b) { this->allowTrueColor = b; }
    int GetAllowTrueColor() const { return this->allowTrueColor; }
    void SetVerticalSync(bool b) { this->verticalSync = b; }
    bool GetVerticalSync() const { return this->verticalSync; }
    void SetDialogBoxMode(bool b) { this->dialogBoxMode = b; }
    bool GetDialogBoxMode() const { return this->dialogBoxMode; }

    /// "windowed", "alwaysontop" and "childwindow" name their types; any
    /// other text means full screen
    static Type StringToType(const char* str)
    {
        n_assert(str);
        // The comparisons are case-sensitive: "Windowed" matches nothing and gives Fullscreen, as
        // does an empty string.
        if (0 == strcmp(str, "windowed"))
        {
            return Windowed;
        }
        if (0 == strcmp(str, "alwaysontop"))
        {
            return AlwaysOnTop;
        }
        if (0 == strcmp(str, "childwindow"))
        {
            return ChildWindow;
        }
        return Fullscreen;
    }
    // Fullscreen and any value outside the enum both give "fullscreen", which StringToType turns
    // back into Fullscreen.
    static const char* TypeToString(Type t)
    {
        switch (t)
        {
            case Windowed:
                return "windowed";
            case AlwaysOnTop:
                return "alwaysontop";
            case ChildWindow:
                return "childwindow";
            default:
                return "fullscreen";
        }
    }

private:
    nString windowTitle = "Ostrel2 Window";
    nString iconName = "Icon";
    Type type = Windowed;
    int multiSampleType = 0;
    // Positions are signed shorts and may be negative; the size is an unsigned short, so at most
    // 65535 on each side.
    short xPos = 0;
    short yPos = 0;
    ushort width = 640;
    ushort height = 480;
    int allowTrueColor = 1;
    bool verticalSync = false;
    bool dialogBoxMode = false;
};

#endif
