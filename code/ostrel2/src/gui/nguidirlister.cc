//------------------------------------------------------------------------------
//  nGuiDirLister
//------------------------------------------------------------------------------
#include "gui/nguidirlister.h"
#include "file/ndirectory.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"

#include <cstring>

N_IMPLEMENT_CLASS_CMDS(nGuiDirLister, "nguitextview")

nGuiDirLister::nGuiDirLister() :
    directory("xxx:"),
    pattern("*"),
    stripExtension(false),
    ignoreSubDirs(false),
    ignoreFiles(false),
    dirty(true)
{
}

nGuiDirLister::~nGuiDirLister()
{
}

// Each setter marks the list dirty, so the folder is read again on the next frame rather than at
// once.
void nGuiDirLister::SetDirectory(const char* dir)
{
    n_assert2(dir, "a folder to list");
    this->directory = dir;
    this->dirty = true;
}

void nGuiDirLister::SetPattern(const char* p)
{
    n_assert2(p, "a pattern to match");
    this->pattern = p;
    this->dirty = true;
}

void nGuiDirLister::SetIgnoreSubDirs(bool b)
{
    this->ignoreSubDirs = b;
    this->dirty = true;
}

void nGuiDirLister::SetIgnoreFiles(bool b)
{
    this->ignoreFiles = b;
    this->dirty = true;
}

void nGuiDirLister::SetStripExtension(bool b)
{
    this->stripExtension = b;
    this->dirty = true;
}

// Returns the part after the last '/', '\\' or ':': "gfx:textures/wood.dds" gives "wood.dds", and
// a path ending in a separator gives an empty name.
const char* nGuiDirLister::NamePart(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; p++)
    {
        if (('/' == *p) || ('\\' == *p) || (':' == *p))
        {
            name = p + 1;
        }
    }
    return name;
}

// An exact, case-sensitive match against a fixed list, so "cvs" is still listed.
bool nGuiDirLister::IsHiddenName(const char* name)
{
    static const char* const hidden[] = {".", "..", "CVS", ".svn", ".git"};
    for (const char* h : hidden)
    {
        if (0 == strcmp(name, h))
        {
            return true;
        }
    }
    return false;
}

// Rebuilds the list; an unreadable folder is logged and lists nothing, and the list always scrolls
// back to the top and clears dirty, even when the folder could not be opened.
void nGuiDirLister::ReadDirectory()
{
    nDirectory* dir = nFileServer2::Instance()->NewDirectoryObject();
    n_assert2(dir, "the file server makes directory objects");
    this->BeginAppend();
    if (dir->Open(this->directory))
    {
        if (dir->ReadFailed())
        {
            n_log_print("nGuiDirLister: '%s' cannot read the folder '%s', it lists nothing\n", this->GetName(),
                        this->directory.Get());
        }
        else if (!dir->IsEmpty())
        {
            nString name;
            do
            {
                const nDirectory::EntryType type = dir->GetEntryType();
                // Folders are dropped when ignoreSubDirs is set, every other entry type when
                // ignoreFiles is set; continue in a do-while still runs SetToNextEntry, so a
                // skipped entry does not end the loop.
                if ((nDirectory::DIRECTORY == type) ? this->ignoreSubDirs : this->ignoreFiles)
                {
                    continue;
                }
                name = NamePart(dir->GetEntryName().Get());
                if (IsHiddenName(name.Get()) || !n_wildcard_match(name.Get(), this->pattern.Get()))
                {
                    continue;
                }
                // With stripping on, "archive.tar.gz" lists as "archive.tar", while "readme."
                // keeps its dot.
                if (this->stripExtension)
                {
                    // only a dot with something after it starts an extension
                    const char* dot = strrchr(name.Get(), '.');
                    if (dot && dot[1])
                    {
                        name = name.ExtractRange(0, int(dot - name.Get()));
                    }
                }
                this->AppendLine(name.Get());
            } while (dir->SetToNextEntry());
        }
        dir->Close();
    }
    // The directory object comes from the file server and is deleted here whether or not it
    // opened.
    delete dir;
    this->lineOffset = 0;
    this->UpdateSlider();
    this->dirty = false;
}

// Returns null when nothing is selected or the index is past the current lines.
const char* nGuiDirLister::GetSelection() const
{
    const int i = this->selectionIndex;
    return ((i >= 0) && (i < this->textArray.Size())) ? this->textArray[i].Get() : nullptr;
}

void nGuiDirLister::OnShow()
{
    // Reads on every show, not only when dirty, so a lister that is shown reflects the folder's
    // present contents.
    this->ReadDirectory();
    nGuiTextView::OnShow();
}

void nGuiDirLister::OnFrame()
{
    if (this->dirty)
    {
        this->ReadDirectory();
    }
    nGuiTextView::OnFrame();
}
