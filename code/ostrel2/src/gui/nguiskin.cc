//------------------------------------------------------------------------------
//  nGuiSkin
//------------------------------------------------------------------------------
#include "gui/nguiskin.h"
#include "audio3/naudioserver3.h"
#include "audio3/nsound3.h"
#include "kernel/nkernelserver.h"

#include <cstring>

// Holds a GUI skin's look: window and text colours, fonts, a list of named brushes and a list of
// named sounds, all filled in by script commands. Brushes are built between BeginBrushes and
// EndBrushes, with AddBrush for an area of a texture and AddDynamicBrush for a brush given only a
// pixel size; names are unique, and every change to the list raises a generation count. Sounds
// live in two parallel arrays, a name and an nSound3 reference at the same index. SetSound creates
// a sound, GetSound and the volume methods load it on first use, and the destructor releases each
// sound still referenced.
N_IMPLEMENT_CLASS_CMDS(nGuiSkin, "nroot")

nGuiSkin::nGuiSkin() :
    brushes(256, 256),
    activeWindowColor(1.0f, 1.0f, 1.0f, 1.0f),
    inactiveWindowColor(0.8f, 0.8f, 0.8f, 1.0f),
    titleTextColor(0.0f, 0.0f, 0.0f, 1.0f),
    buttonTextColor(0.0f, 0.0f, 0.0f, 1.0f),
    labelTextColor(0.0f, 0.0f, 0.0f, 1.0f),
    entryTextColor(0.0f, 0.0f, 0.0f, 1.0f),
    textColor(0.0f, 0.0f, 0.0f, 1.0f),
    menuTextColor(0.0f, 0.0f, 0.0f, 1.0f),
    windowBorder(0.0f, 0.0f, 0.0f, 0.0f),
    windowFont("GuiDefault"),
    buttonFont("GuiSmall"),
    labelFont("GuiSmall"),
    soundNames(0, 16),
    sounds(0, 16),
    brushGeneration(0)
{
}

nGuiSkin::~nGuiSkin()
{
    for (int i = 0; i < this->sounds.Size(); i++)
    {
        if (this->sounds[i].isvalid())
        {
            nSound3* sound = this->sounds[i].get();
            // The reference is cleared before Release, so it no longer points at the sound once
            // that is freed.
            this->sounds[i].invalidate();
            sound->Release();
        }
    }
}

//------------------------------------------------------------------------------
//  Brushes
//------------------------------------------------------------------------------

void nGuiSkin::BeginBrushes()
{
    // each brush unloads its texture as it goes
    this->brushes.Clear();
    // Every change to the brush list raises the generation, so a changed count tells that pointers
    // got from FindBrush earlier may no longer be current.
    this->brushGeneration++;
}

// Nothing to finish: each brush is complete once AddBrush or AddDynamicBrush returns.
void nGuiSkin::EndBrushes()
{
}

void nGuiSkin::AddBrush(const char* name, const char* tex, const vector2& uvPos, const vector2& uvSize,
                        const vector4& color)
{
    n_assert2(name, "a brush needs a name");
    n_assert2(tex, "a brush needs a texture");
    // The asserts only catch null; an empty name or texture is logged and skipped instead of being
    // added.
    if (!name[0] || !tex[0])
    {
        n_log_print("nGuiSkin::AddBrush(): skin '%s' adds no brush without a name and a texture ('%s', '%s')\n",
                    this->GetName(), name, tex);
        return;
    }
    // FindBrush is the only uniqueness check, so at most one brush carries any name and lookups
    // always find the first definition.
    if (this->FindBrush(name))
    {
        // a second definition would never be found; keep the first
        n_log_print("nGuiSkin::AddBrush(): skin '%s' has a brush '%s' already, the new one is ignored\n",
                    this->GetName(), name);
        return;
    }
    // The texture name is built from the prefix and postfix as they are now, e.g. prefix "gui/",
    // tex "skin" and postfix ".dds" give "gui/skin.dds"; changing them later does not touch
    // brushes already added.
    nString texName = this->texturePrefix;
    texName.Append(tex);
    texName.Append(this->texturePostfix);

    nGuiResource brush;
    brush.SetName(name);
    brush.SetTextureName(texName.Get());
    // The rectangle holds corners, not a size: uvPos (0.25, 0.5) with uvSize (0.125, 0.125) gives
    // (0.25, 0.5, 0.375, 0.625).
    brush.SetAbsoluteRect(rectangle(uvPos.x, uvPos.y, uvPos.x + uvSize.x, uvPos.y + uvSize.y));
    brush.SetColor(color);
    this->brushes.Append(brush);
    this->brushGeneration++;
}

void nGuiSkin::AddDynamicBrush(const char* name, int width, int height)
{
    n_assert2(name != 0, "a brush needs a name");
    if (!name[0])
    {
        n_log_print("nGuiSkin::AddDynamicBrush(): skin '%s' adds no brush without a name\n", this->GetName());
        return;
    }
    // A size below one pixel in either direction, e.g. 0 x 32, is logged and skipped.
    if ((width < 1) || (height < 1))
    {
        n_log_print("nGuiSkin::AddDynamicBrush(): skin '%s' adds no brush '%s' of %d x %d pixels\n", this->GetName(),
                    name, width, height);
        return;
    }
    if (this->FindBrush(name))
    {
        n_log_print("nGuiSkin::AddDynamicBrush(): skin '%s' has a brush '%s' already, the new one is ignored\n",
                    this->GetName(), name);
        return;
    }
    nGuiResource brush;
    brush.SetName(name);
    // A dynamic brush gets no texture name here; its rectangle holds the pixel size, e.g. 64 x 32
    // gives (0, 0, 64, 32), and its colour is opaque white.
    brush.SetAbsoluteRect(rectangle(0.0f, 0.0f, float(width), float(height)));
    brush.SetColor(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    brush.SetDynamic(true);
    this->brushes.Append(brush);
    this->brushGeneration++;
}

// Linear search comparing name contents; the result points into the brush array, or is null when
// no brush has that name.
nGuiResource* nGuiSkin::FindBrush(const char* name)
{
    n_assert(name);
    for (int i = 0; i < this->brushes.Size(); i++)
    {
        if (this->brushes[i].GetName() == name)
        {
            return &this->brushes[i];
        }
    }
    return nullptr;
}

void nGuiSkin::UnloadUnusedBrushes()
{
    for (int i = 0; i < this->brushes.Size(); i++)
    {
        nGuiResource& brush = this->brushes[i];
        // A brush keeps its texture only if it was marked used since the previous call.
        if (brush.IsLoaded() && !brush.IsUsed())
        {
            brush.Unload();
        }
        // The flag is cleared on every brush, loaded or not, so each brush must be marked used
        // again before the next call to keep its texture.
        brush.SetUsed(false);
    }
}

//------------------------------------------------------------------------------
//  Sounds
//------------------------------------------------------------------------------

void nGuiSkin::SetSound(const char* name, const char* file)
{
    n_assert2(name, "a sound needs a name");
    // The sound is only set up here; loading waits for the first GetSound.
    nSound3* sound = nAudioServer3::Instance()->NewSound();
    n_assert(0 != sound);
    sound->SetAmbient(true);
    sound->SetStreaming(false);
    sound->SetLooping(false);
    sound->SetNumTracks(5);
    sound->SetVolume(1.0f);
    sound->SetPriority(10);
    sound->SetMinDist(500.0f);
    sound->SetMaxDist(5000.0f);
    sound->SetVolumeDirty(true);
    sound->SetProps3DDirty(true);
    // A null file becomes an empty file name.
    sound->SetFilename(file ? file : "");

    // Name and sound go in at the same index; a name given twice gets a second entry, but lookups
    // only ever find the first.
    this->soundNames.Append(nString(name));
    this->sounds.Append(nRef<nSound3>(sound));
}

int nGuiSkin::FindSoundIndex(const char* name) const
{
    // A null name finds nothing and gives -1.
    if (name)
    {
        for (int i = 0; i < this->soundNames.Size(); i++)
        {
            if (this->soundNames[i] == name)
            {
                return i;
            }
        }
    }
    return -1;
}

nSound3* nGuiSkin::GetSound(const char* name)
{
    const int index = this->FindSoundIndex(name);
    if (-1 == index)
    {
        return nullptr;
    }
    n_assert(this->sounds[index].isvalid());
    nSound3* sound = this->sounds[index].get();
    // A sound is loaded on first request and stays loaded; a failed load ends the program.
    if (sound->IsUnloaded())
    {
        if (!sound->Load())
        {
            n_fatal_error("nGuiSkin::GetSound(): could not load sound file '%s'!", this->soundNames[index].Get());
        }
    }
    return sound;
}

const char* nGuiSkin::GetSoundName(const char* name) const
{
    const int index = this->FindSoundIndex(name);
    // Returns the skin's own copy of the name, which stays valid while the sound entry exists.
    return (-1 == index) ? nullptr : this->soundNames[index].Get();
}

void nGuiSkin::SetSoundVolume(const char* name, float volume)
{
    // Going through GetSound loads a known sound before its volume is set; an unknown name changes
    // nothing.
    nSound3* sound = this->GetSound(name);
    if (sound)
    {
        sound->SetVolume(volume);
        sound->SetVolumeDirty(true);
    }
}

float nGuiSkin::GetSoundVolume(const char* name)
{
    nSound3* sound = this->GetSound(name);
    // An unknown name reads as volume 0; a known sound is loaded by the call.
    return sound ? sound->GetVolume() : 0.0f;
}
