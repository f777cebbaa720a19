#ifndef N_GUICATEGORYBROWSER_H
#define N_GUICATEGORYBROWSER_H
//------------------------------------------------------------------------------
//  nGuiCategoryBrowser: two lists side by side: the sub-folders of a folder
//  (the categories) and what the selected category holds. Selecting a file
//  or double-clicking it posts SelectionChanged or SelectionDblClicked of
//  the browser; GetSelectedFile() names the file.
//------------------------------------------------------------------------------
#include "gui/nguiformlayout.h"
#include "kernel/nref.h"
#include "util/nstring.h"

class nGuiDirLister;

class nGuiCategoryBrowser : public nGuiFormLayout
{
public:
    nGuiCategoryBrowser();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;

    /// the folder whose sub-folders are the categories; at the next show
    void SetDirectory(const char* dir);
    const char* GetDirectory() const { return this->directory.Get(); }
    /// a typed letter jumps to the first entry from it on; at the next show
    void SetLetterNavigation(bool b) { this->letterNavigation = b; }
    bool GetLetterNavigation() const { return this->letterNavigation; }
    /// the file lister's folder, "/" and its selected entry; empty when no
    /// file is selected
    nString GetSelectedFile() const;
    /// the file lister lists the selected category, if there is one
    void UpdateFileLister();
    /// null while hidden
    nGuiDirLister* GetCategoryLister() const { return this->refCatLister.get_unsafe(); }
    nGuiDirLister* GetFileLister() const { return this->refFileLister.get_unsafe(); }

protected:
    ~nGuiCategoryBrowser() override;

    nGuiDirLister* NewLister(const char* name, bool folders);

    nString directory;
    nRef<nGuiDirLister> refCatLister;
    nRef<nGuiDirLister> refFileLister;
    bool letterNavigation;
};

#endif
