#ifndef N_GUISKIN_H
#define N_GUISKIN_H
//------------------------------------------------------------------------------
//  nGuiSkin: the look of a GUI: named brushes (rectangles of textures with
//  a colour), the colours and fonts of windows and texts, and named sounds.
//  Skins live under /sys/share/rsrc/skins and are filled by scripts.
//
//  Brushes are kept by value in insertion order. Widgets hold pointers into
//  that array (nGuiBrush); every change of the array moves the brush
//  generation on, which tells those pointers to resolve again.
//------------------------------------------------------------------------------
#include "gui/nguiresource.h"
#include "kernel/nref.h"
#include "kernel/nroot.h"
#include "mathlib/vector2.h"
#include "mathlib/vector4.h"
#include "util/narray.h"
#include "util/nstring.h"

class nSound3;

class nGuiSkin : public nRoot
{
public:
    nGuiSkin();

    void SetTexturePrefix(const char* s) { this->texturePrefix = s; }
    const char* GetTexturePrefix() const { return this->texturePrefix.Get(); }
    void SetTexturePostfix(const char* s) { this->texturePostfix = s; }
    const char* GetTexturePostfix() const { return this->texturePostfix.Get(); }

    void SetActiveWindowColor(const vector4& c) { this->activeWindowColor = c; }
    const vector4& GetActiveWindowColor() const { return this->activeWindowColor; }
    void SetInactiveWindowColor(const vector4& c) { this->inactiveWindowColor = c; }
    const vector4& GetInactiveWindowColor() const { return this->inactiveWindowColor; }
    void SetTitleTextColor(const vector4& c) { this->titleTextColor = c; }
    const vector4& GetTitleTextColor() const { return this->titleTextColor; }
    void SetButtonTextColor(const vector4& c) { this->buttonTextColor = c; }
    const vector4& GetButtonTextColor() const { return this->buttonTextColor; }
    void SetLabelTextColor(const vector4& c) { this->labelTextColor = c; }
    const vector4& GetLabelTextColor() const { return this->labelTextColor; }
    void SetEntryTextColor(const vector4& c) { this->entryTextColor = c; }
    const vector4& GetEntryTextColor() const { return this->entryTextColor; }
    void SetTextColor(const vector4& c) { this->textColor = c; }
    const vector4& GetTextColor() const { return this->textColor; }
    void SetMenuTextColor(const vector4& c) { this->menuTextColor = c; }
    const vector4& GetMenuTextColor() const { return this->menuTextColor; }
    /// border sizes of client windows
    void SetWindowBorder(const vector4& b) { this->windowBorder = b; }
    const vector4& GetWindowBorder() const { return this->windowBorder; }

    void SetWindowFont(const char* f) { this->windowFont = f; }
    const char* GetWindowFont() const { return this->windowFont.Get(); }
    void SetButtonFont(const char* f) { this->buttonFont = f; }
    const char* GetButtonFont() const { return this->buttonFont.Get(); }
    void SetLabelFont(const char* f) { this->labelFont = f; }
    const char* GetLabelFont() const { return this->labelFont.Get(); }

    /// removes every brush, unloading its texture
    void BeginBrushes();
    /// texture name = prefix + tex + postfix; the texture loads when drawn.
    /// A name the skin has already keeps its first brush; an empty name or
    /// texture adds none.
    void AddBrush(const char* name, const char* tex, const vector2& uvPos, const vector2& uvSize,
                  const vector4& color);
    /// a brush over a render target of that size
    void AddDynamicBrush(const char* name, int width, int height);
    void EndBrushes();
    /// the first brush of exactly that name, or null
    nGuiResource* FindBrush(const char* name);
    int GetNumBrushes() const { return this->brushes.Size(); }
    /// moves on whenever the brush array changes
    int GetBrushGeneration() const { return this->brushGeneration; }
    /// unloads the textures of brushes not fetched since the last call
    void UnloadUnusedBrushes();

    /// a sound instance for the file under that name; loaded when first
    /// fetched. A second sound of one name is kept but never found.
    void SetSound(const char* name, const char* file);
    /// the sound of that name, loaded; null when the skin has none
    nSound3* GetSound(const char* name);
    /// the skin's copy of the name, or null
    const char* GetSoundName(const char* name) const;
    void SetSoundVolume(const char* name, float volume);
    /// 0.0 for an unknown name
    float GetSoundVolume(const char* name);

protected:
    ~nGuiSkin() override;

private:
    int FindSoundIndex(const char* name) const;

    nArray<nGuiResource> brushes;
    nString texturePrefix;
    nString texturePostfix;
    vector4 activeWindowColor;
    vector4 inactiveWindowColor;
    vector4 titleTextColor;
    vector4 buttonTextColor;
    vector4 labelTextColor;
    vector4 entryTextColor;
    vector4 textColor;
    vector4 menuTextColor;
    vector4 windowBorder;
    nString windowFont;
    nString buttonFont;
    nString labelFont;
    nArray<nString> soundNames;
    nArray<nRef<nSound3>> sounds;
    int brushGeneration;
};

#endif
