//------------------------------------------------------------------------------
//  nGuiCategoryBrowser
//------------------------------------------------------------------------------
#include "gui/nguicategorybrowser.h"
#include "gui/nguidirlister.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"

N_IMPLEMENT_CLASS(nGuiCategoryBrowser, "nguiformlayout")

nGuiCategoryBrowser::nGuiCategoryBrowser() :
    directory("home:export/gfxlib"),
    letterNavigation(false)
{
}

nGuiCategoryBrowser::~nGuiCategoryBrowser()
{
}

void nGuiCategoryBrowser::SetDirectory(const char* dir)
{
    // Only the stored path changes. The category lister reads it at the next OnShow, and listers
    // that already exist keep their folder.
    n_assert2(dir, "a category browser needs a folder");
    this->directory = dir;
}

nGuiDirLister* nGuiCategoryBrowser::NewLister(const char* name, bool folders)
{
    nGuiDirLister* lister = nGuiNewWidget<nGuiDirLister>("nguidirlister", name);
    lister->SetDefaultBrush("list_background");
    lister->SetHighlightBrush("list_selection");
    lister->SetFont("GuiSmall");
    lister->SetIgnoreSubDirs(!folders);
    // The two ignore flags are always opposite, so folders picks which of the two kinds of entry
    // the lister keeps.
    lister->SetIgnoreFiles(folders);
    lister->SetSelectionEnabled(true);
    // Letter search follows the browser's flag as it stands when the lister is made, which is at
    // OnShow.
    lister->SetLetterSearchEnabled(this->letterNavigation);
    return lister;
}

void nGuiCategoryBrowser::OnShow()
{
    nKernelServer* ks = nKernelServer::Instance();
    // Both listers are created while this browser is the kernel's current object. PopCwd after
    // them restores the previous one.
    ks->PushCwd(this);
    nGuiDirLister* categories = this->NewLister("CatLister", true);
    categories->SetDirectory(this->directory.Get());
    this->AttachForm(categories, Top, 0.0f);
    this->AttachForm(categories, Left, 0.0f);
    // The category list ends at 0.295 and the file list starts at 0.305, leaving a gap of 0.01
    // between them.
    this->AttachPos(categories, Right, 0.295f);
    this->AttachForm(categories, Bottom, 0.0f);
    categories->Show();
    // The references let OnEvent and UpdateFileLister tell the two listers apart.
    this->refCatLister = categories;

    nGuiDirLister* files = this->NewLister("FileLister", false);
    this->AttachForm(files, Top, 0.0f);
    this->AttachForm(files, Right, 0.0f);
    this->AttachPos(files, Left, 0.305f);
    this->AttachForm(files, Bottom, 0.0f);
    this->refFileLister = files;
    // the first read is already the selected category's
    this->UpdateFileLister();
    files->Show();
    ks->PopCwd();

    // Events are listened to only between show and hide.
    nGuiServer::Instance()->RegisterEventListener(this);
    nGuiWidget::OnShow();
}

void nGuiCategoryBrowser::OnHide()
{
    nGuiServer::Instance()->UnregisterEventListener(this);
    // Attachments are cleared before the listers are released, so the layout keeps no rule naming
    // a released widget.
    this->ClearAttachments();
    ReleaseChild(this->refCatLister);
    ReleaseChild(this->refFileLister);
    nGuiWidget::OnHide();
}

void nGuiCategoryBrowser::UpdateFileLister()
{
    nGuiDirLister* categories = this->refCatLister.get_unsafe();
    nGuiDirLister* files = this->refFileLister.get_unsafe();
    // With no selected category, or with either lister gone, the file list keeps its old folder.
    const char* category = categories ? categories->GetSelection() : nullptr;
    if (files && category)
    {
        nString folder(categories->GetDirectory());
        folder.Append("/");
        // With the folder home:export/gfxlib and the category trees, the file list reads
        // home:export/gfxlib/trees.
        folder.Append(category);
        files->SetDirectory(folder.Get());
    }
}

nString nGuiCategoryBrowser::GetSelectedFile() const
{
    // An empty string comes back when no file is selected or the file lister is gone.
    nString path;
    nGuiDirLister* files = this->refFileLister.get_unsafe();
    const char* file = files ? files->GetSelection() : nullptr;
    if (file)
    {
        path = files->GetDirectory();
        path.Append("/");
        path.Append(file);
    }
    return path;
}

void nGuiCategoryBrowser::OnEvent(const nGuiEvent& event)
{
    const nGuiWidget* sender = event.GetWidget();
    // Events without a sender are ignored.
    if (nullptr == sender)
    {
        return;
    }
    // A category change refills the file list. A change or double click in the file list is
    // re-sent as this browser's own event of the same type.
    if ((sender == this->refCatLister.get_unsafe()) && (nGuiEvent::SelectionChanged == event.GetType()))
    {
        this->UpdateFileLister();
    }
    else if (sender == this->refFileLister.get_unsafe())
    {
        if ((nGuiEvent::SelectionChanged == event.GetType()) || (nGuiEvent::SelectionDblClicked == event.GetType()))
        {
            this->PutEvent(event.GetType());
        }
    }
}
