#ifndef N_GUIBRUSH_H
#define N_GUIBRUSH_H
//------------------------------------------------------------------------------
//  nGuiBrush: a widget's reference to a skin brush by name. It resolves in
//  the GUI server's current skin, falling back to the other GUI's skin, on
//  first use, and again after its name changed or the skin changed its
//  brush list.
//------------------------------------------------------------------------------
#include "kernel/nref.h"
#include "util/nstring.h"

class nGuiResource;
class nGuiSkin;

class nGuiBrush
{
public:
    nGuiBrush();
    ~nGuiBrush();

    /// null or "" means no brush; the widget setters drop the resolution
    void SetName(const char* n)
    {
        this->name = n;
        this->missingReported = false;
    }
    const nString& GetName() const { return this->name; }
    /// false for an empty name; a name neither skin has is fatal
    bool Load();
    /// forget the resolution
    void Unload();
    bool IsLoaded() const { return nullptr != this->guiResource; }
    /// resolves when needed and marks the brush used; null for no name
    nGuiResource* GetGuiResource();
    /// the same, but a name neither skin has gives null and one message
    /// instead of the fatal error
    nGuiResource* FindGuiResource();
    /// whether the current skin or the other GUI's skin has the brush
    static bool Exists(const char* name);

private:
    nGuiBrush(const nGuiBrush&) = delete;
    nGuiBrush& operator=(const nGuiBrush&) = delete;

    /// the resolution points into a brush list that still exists
    bool IsCurrent() const;
    /// the brush of that name in the current skin or else the other GUI's
    /// skin, and that skin; null when neither has it
    static nGuiResource* Find(const char* name, nGuiSkin*& skin);

    nString name;
    nRef<nGuiSkin> refSkin;
    /// inside the skin's brush array
    nGuiResource* guiResource;
    /// the skin's brush list generation the pointer belongs to
    int skinGeneration;
    /// FindGuiResource() told that the name is missing
    bool missingReported;
};

#endif
