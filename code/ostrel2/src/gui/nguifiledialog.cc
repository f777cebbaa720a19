//------------------------------------------------------------------------------
//  nGuiFileDialog
//------------------------------------------------------------------------------
#include "gui/nguifiledialog.h"
#include "file/nfileserver2.h"
#include "gui/nguidirlister.h"
#include "gui/nguiformlayout.h"
#include "gui/nguimessagebox.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "gui/nguitextbutton.h"
#include "gui/nguitextentry.h"

#include <cstring>

N_IMPLEMENT_CLASS(nGuiFileDialog, "nguiclientwindow")

namespace
{
/// the usual gap between the dialog's parts
const float gap = 0.005f;
/// the name entry is this many text heights high
const float entryHeightFactor = 1.5f;

/// a name that stays inside the dialog's folder: no folder part, not "."
/// or ".."
bool IsPlainFileName(const char* name)
{
    // For example "save1" passes, while "../x", "a/b" and "home:x" are refused.
    return !strpbrk(name, "/\\:") && (0 != strcmp(name, ".")) && (0 != strcmp(name, ".."));
}
}

// Starts in load mode in the "home:" folder with pattern "*". The button and question texts are
// read only when the dialog is shown or a question is asked, so they can be changed before that.
nGuiFileDialog::nGuiFileDialog() :
    listTextColor(0.0f, 0.0f, 0.0f, 1.0f),
    entryTextColor(0.0f, 0.0f, 0.0f, 1.0f),
    directory("home:"),
    saveMode(false),
    okText("Ok"),
    cancelText("Cancel"),
    deleteText("Delete"),
    deleteMessage("Delete existing file?"),
    deleteOkText("Ok"),
    deleteCancelText("Cancel"),
    overwriteMessage("Overwrite existing file?"),
    overwriteOkText("Ok"),
    overwriteCancelText("Cancel"),
    selectFirstEntry(false),
    stripExtension(false),
    pattern("*")
{
}

nGuiFileDialog::~nGuiFileDialog()
{
}

void nGuiFileDialog::SetDirectory(const char* path)
{
    n_assert2(path, "a folder for the dialog");
    // Only stores the path. A lister that already exists keeps the folder it was given in OnShow.
    this->directory = path;
}

nString nGuiFileDialog::FilePath() const
{
    // Joins folder and name with "/", so "home:" and "a.txt" give "home:/a.txt". The name comes
    // only from ExtractFilename, which must run first.
    nString path = this->directory;
    path.Append("/");
    path.Append(this->filename);
    return path;
}

bool nGuiFileDialog::OnOk()
{
    // Returns true, so HandleOk and OnEvent close the dialog after the event. A false result would
    // keep it open.
    this->PutEvent(nGuiEvent::DialogOk);
    return true;
}

bool nGuiFileDialog::OnCancel()
{
    this->PutEvent(nGuiEvent::DialogCancel);
    return true;
}

//------------------------------------------------------------------------------
//  Showing and hiding
//------------------------------------------------------------------------------

void nGuiFileDialog::OnShow()
{
    // The content is built once per showing. A repeated OnShow while the frame exists does
    // nothing.
    if (this->FrameExists())
    {
        return;
    }
    n_assert2(nGuiServer::Instance()->GetSkin(), "the dialog takes its looks from the current skin");
    nGuiClientWindow::OnShow();
    // The mode-based title is used only when no title was set.
    if (0 == this->title.Length())
    {
        this->SetTitle(this->saveMode ? "Save File" : "Load File");
    }

    nGuiFormLayout* layout = this->refFormLayout.get();
    // The children are created between BeginContent and EndContent, and the buttons come first
    // because the entry and lister rules below refer to them.
    this->BeginContent();

    nGuiTextButton* cancel = NewTextButton("CancelButton", this->cancelText.Get());
    layout->AttachForm(cancel, nGuiFormLayout::Right, gap);
    layout->AttachForm(cancel, nGuiFormLayout::Bottom, gap);
    cancel->Show();
    this->refCancelButton = cancel;

    nGuiTextButton* ok = NewTextButton("OkButton", this->okText.Get());
    layout->AttachForm(ok, nGuiFormLayout::Left, gap);
    layout->AttachForm(ok, nGuiFormLayout::Bottom, gap);
    ok->Show();
    this->refOkButton = ok;

    nGuiTextEntry* entry = nullptr;
    if (this->saveMode)
    {
        nGuiTextButton* del = NewTextButton("deletebutton", this->deleteText.Get());
        layout->AttachPos(del, nGuiFormLayout::HCenter, 0.5f);
        layout->AttachForm(del, nGuiFormLayout::Bottom, gap);
        del->Show();
        this->refDeleteButton = del;

        entry = NewTextEntry("TextEntry");
        entry->SetColor(this->entryTextColor);
        // The entry is 1.5 text heights high, fixed by equal minimum and maximum heights. Its
        // width may range from 0 up to the full layout width.
        const float h = entryHeightFactor * entry->GetTextExtent().y;
        entry->SetMinSize(vector2(0.0f, h));
        entry->SetMaxSize(vector2(1.0f, h));
        entry->SetFileNameMode(true);
        if (!this->initialName.IsEmpty())
        {
            entry->SetText(this->initialName.Get());
        }
        layout->AttachForm(entry, nGuiFormLayout::Left, gap);
        layout->AttachForm(entry, nGuiFormLayout::Right, gap);
        // Puts the entry just above the Ok button.
        layout->AttachWidget(entry, nGuiFormLayout::Bottom, ok, gap);
        entry->Show();
        this->refTextEntry = entry;
    }

    nGuiDirLister* lister = nGuiNewWidget<nGuiDirLister>("nguidirlister", "DirLister");
    lister->SetDefaultBrush("list_background");
    lister->SetHighlightBrush("list_selection");
    lister->SetFont("GuiSmall");
    lister->SetDirectory(this->directory.Get());
    // Only files are listed, no subfolders, so the list never leads out of the chosen folder.
    lister->SetIgnoreSubDirs(true);
    lister->SetIgnoreFiles(false);
    lister->SetSelectionEnabled(true);
    lister->SetTextColor(this->listTextColor);
    lister->SetPattern(this->pattern.Get());
    lister->SetStripExtension(this->stripExtension);
    // Index 0 selects the first entry; -1 selects nothing.
    lister->SetSelectionIndex(this->selectFirstEntry ? 0 : -1);
    layout->AttachForm(lister, nGuiFormLayout::Top, gap);
    layout->AttachForm(lister, nGuiFormLayout::Right, gap);
    layout->AttachForm(lister, nGuiFormLayout::Left, gap);
    // In save mode the list ends above the name entry, otherwise directly above the Ok button.
    if (entry)
    {
        layout->AttachWidget(lister, nGuiFormLayout::Bottom, entry, gap);
    }
    else
    {
        layout->AttachWidget(lister, nGuiFormLayout::Bottom, ok, gap);
    }
    lister->Show();
    this->refDirLister = lister;

    this->EndContent();
    if (entry && lister->GetSelection())
    {
        entry->SetText("");
    }
    // Lays the new children out at once for the current rect, since they were attached after any
    // earlier layout.
    this->UpdateLayout(this->rect);
}

void nGuiFileDialog::OnHide()
{
    // Every child made in OnShow is let go here, so the next showing builds fresh ones.
    ReleaseChild(this->refDirLister, "the lister dies with the dialog's content");
    ReleaseChild(this->refTextEntry, "the name entry dies with the dialog's content");
    ReleaseChild(this->refOkButton, "the Ok button dies with the dialog's content");
    ReleaseChild(this->refCancelButton, "the Cancel button dies with the dialog's content");
    ReleaseChild(this->refDeleteButton, "the Delete button dies with the dialog's content");
    // the overwrite question belongs to this showing; a delete question
    // stays until it is answered
    ReleaseChild(this->refMessageBox, "the overwrite question dies with the dialog's content");
    nGuiClientWindow::OnHide();
}

//------------------------------------------------------------------------------
//  Choosing, overwriting and deleting
//------------------------------------------------------------------------------

void nGuiFileDialog::ExtractFilename()
{
    nString name;
    // In save mode the typed text is used and the list selection never is. In load mode only the
    // selection counts.
    if (this->refTextEntry.isvalid())
    {
        name = this->refTextEntry->GetText();
    }
    else if (this->refDirLister.isvalid() && this->refDirLister->GetSelection())
    {
        name = this->refDirLister->GetSelection();
    }
    // A name that would leave the folder is logged and emptied, so HandleOk and HandleDelete then
    // do nothing.
    if (!name.IsEmpty() && !IsPlainFileName(name.Get()))
    {
        n_log_print("nGuiFileDialog: '%s' refuses the name '%s': it leaves the folder '%s'\n", this->GetName(),
                    name.Get(), this->directory.Get());
        name.Clear();
    }
    // The extension is added after the check. For example, "level2" with extension "n2" becomes
    // "level2.n2".
    if (!name.IsEmpty() && !this->extension.IsEmpty())
    {
        name.Append(".");
        name.Append(this->extension);
    }
    this->filename = name;
}

nGuiMessageBox* nGuiFileDialog::AskQuestion(const nString& message, const nString& okAnswer,
                                            const nString& cancelAnswer)
{
    // Creates a modal Ok/Cancel box without a title bar and shows it. The answer comes back to
    // OnEvent as a DialogOk event from this box. No branch handles a cancel answer.
    nGuiWindow* window = nGuiServer::Instance()->NewWindow("nguimessagebox", false);
    n_assert2(window, "the message box class is registered");
    nGuiMessageBox* box = static_cast<nGuiMessageBox*>(window);
    box->SetMessageText(message.Get());
    box->SetOkText(okAnswer.Get());
    box->SetCancelText(cancelAnswer.Get());
    box->SetTitleBar(false);
    box->SetType(nGuiMessageBox::OkCancelButtons);
    box->SetModal(true);
    box->Show();
    return box;
}

void nGuiFileDialog::HandleOk()
{
    this->ExtractFilename();
    // An empty or refused name ends the Ok press silently.
    if (this->filename.IsEmpty())
    {
        return;
    }
    // The check uses the full path, extension included. An existing file in save mode asks first,
    // and the dialog closes only once the question is answered with Ok.
    if (this->saveMode && nFileServer2::Instance()->FileExists(this->FilePath()))
    {
        // While one overwrite question is open, further presses open no second one.
        if (!this->refMessageBox.isvalid())
        {
            this->refMessageBox =
                this->AskQuestion(this->overwriteMessage, this->overwriteOkText, this->overwriteCancelText);
        }
        return;
    }
    if (this->OnOk())
    {
        this->Close();
    }
}

void nGuiFileDialog::HandleDelete()
{
    this->ExtractFilename();
    // At most one delete question is open at a time. The file deleted later is built from filename
    // when the answer arrives.
    if (this->filename.IsEmpty() || this->refDeleteMessageBox.isvalid())
    {
        return;
    }
    this->refDeleteMessageBox = this->AskQuestion(this->deleteMessage, this->deleteOkText, this->deleteCancelText);
}

void nGuiFileDialog::TakeSelection()
{
    // Only save mode has an entry. After a delete it shows the lister's new selection, or empty
    // text if there is none.
    if (this->refTextEntry.isvalid())
    {
        const char* selection = this->refDirLister.isvalid() ? this->refDirLister->GetSelection() : nullptr;
        this->refTextEntry->SetText(selection ? selection : "");
    }
}

void nGuiFileDialog::OnEvent(const nGuiEvent& event)
{
    nGuiWidget* from = event.GetWidget();
    const nGuiEvent::Type type = event.GetType();
    // Every event is matched by its type and its sender. Without a sender no branch runs, but the
    // base class still gets the event.
    if (nullptr == from)
    {
        // the raising widget is gone
    }
    else if ((nGuiEvent::DialogOk == type) && (from == this->refDeleteMessageBox.get_unsafe()))
    {
        const nString path = this->FilePath();
        // On success the folder is read again so the removed file leaves the list. On failure the
        // list stays as it is and only a log line is written.
        if (nFileServer2::Instance()->DeleteFile(path))
        {
            if (this->refDirLister.isvalid())
            {
                this->refDirLister->ReadDirectory();
            }
            this->TakeSelection();
        }
        else
        {
            n_log_print("nGuiFileDialog: '%s' could not delete '%s'\n", this->GetName(), path.Get());
        }
    }
    else if ((nGuiEvent::DialogOk == type) && (from == this->refMessageBox.get_unsafe()))
    {
        // The overwrite answer goes straight to OnOk without checking the file again.
        if (this->OnOk())
        {
            this->Close();
        }
    }
    else if ((nGuiEvent::SelectionChanged == type) && (from == this->refDirLister.get_unsafe()))
    {
        // Only a real selection overwrites the entry, so text typed by hand stays when the
        // selection is cleared.
        if (this->refTextEntry.isvalid() && this->refDirLister->GetSelection())
        {
            this->refTextEntry->SetText(this->refDirLister->GetSelection());
        }
    }
    else if ((nGuiEvent::ButtonUp == type) && (from == this->refOkButton.get_unsafe()))
    {
        this->HandleOk();
    }
    else if ((nGuiEvent::ButtonUp == type) && (from == this->refCancelButton.get_unsafe()))
    {
        if (this->OnCancel())
        {
            this->Close();
        }
    }
    else if ((nGuiEvent::ButtonUp == type) && (from == this->refDeleteButton.get_unsafe()))
    {
        this->HandleDelete();
    }
    else if ((nGuiEvent::SelectionDblClicked == type) && (from == this->refDirLister.get_unsafe()))
    {
        // While the overwrite question is open, a double click on a name that does not exist would
        // otherwise close the dialog through HandleOk, so it is ignored.
        if (!(this->saveMode && this->refMessageBox.isvalid()))
        {
            this->HandleOk();
        }
    }
    // The base class gets every event, whichever branch ran.
    nGuiClientWindow::OnEvent(event);
}
