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
    void SetName(const char* n) { this->name = n; }
    const nString& GetName() const { return this->name; }
    /// false for an empty name; a name neither skin has is fatal
    bool Load();
    /// forget the resolution
    void Unload();
    bool IsLoaded() const { return nullptr != this->guiResource; }
    /// resolves when needed and marks the brush used; null for no name
    nGuiResource* GetGuiResource();

private:
    nGuiBrush(const nGuiBrush&) = delete;
    nGuiBrush& operator=(const nGuiBrush&) = delete;

    /// the resolution points into a brush list that still exists
    bool IsCurrent() const;

    nString name;
    nRef<nGuiSkin> refSkin;
    /// inside the skin's brush array
    nGuiResource* guiResource;
    /// the skin's brush list generation the pointer belongs to
    int skinGeneration;
};

#endif
