#ifndef N_GUIFILEDIALOG_H
#define N_GUIFILEDIALOG_H
//------------------------------------------------------------------------------
//  nGuiFileDialog: a client window to pick a file of one folder: a
//  directory lister, Ok and Cancel, and in save mode a name entry and a
//  Delete button. In save mode it asks before overwriting a file; Delete
//  asks too. The result is the file name (with the extension, when one is
//  set) in GetFilename(), beside GetDirectory(); it is reported as
//  DialogOk or DialogCancel with the dialog as the widget, or in a
//  subclass's OnOk() and OnCancel(). Either answer closes the dialog.
//
//  Every setting is read when the dialog is shown; its children exist
//  only while it is shown.
//------------------------------------------------------------------------------
#include "gui/nguiclientwindow.h"
#include "mathlib/vector4.h"

class nGuiDirLister;
class nGuiMessageBox;
class nGuiTextButton;
class nGuiTextEntry;

class nGuiFileDialog : public nGuiClientWindow
{
public:
    nGuiFileDialog();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;
    /// posts DialogOk; true lets the dialog close
    virtual bool OnOk();
    /// posts DialogCancel; true lets the dialog close
    virtual bool OnCancel();

    void SetDirectory(const char* path);
    const char* GetDirectory() const { return this->directory.Get(); }
    /// appended after a "." to the chosen name; empty: none
    void SetExtension(const char* ext) { this->extension = ext ? ext : ""; }
    const char* GetExtension() const { return this->extension.Get(); }
    void SetSaveMode(bool b) { this->saveMode = b; }
    bool GetSaveMode() const { return this->saveMode; }
    /// the name entry's text when the dialog shows
    void SetInitialName(const char* name) { this->initialName = name ? name : ""; }
    void SetPattern(const char* p) { this->pattern = p ? p : "*"; }
    void SetStripExtension(bool b) { this->stripExtension = b; }
    /// the lister starts with its first line selected (default: none)
    void SetSelectFirstEntry(bool b) { this->selectFirstEntry = b; }
    void SetListTextColor(const vector4& c) { this->listTextColor = c; }
    void SetEntryTextColor(const vector4& c) { this->entryTextColor = c; }
    void SetOkText(const char* t) { this->okText = t ? t : ""; }
    void SetCancelText(const char* t) { this->cancelText = t ? t : ""; }
    void SetDeleteText(const char* t) { this->deleteText = t ? t : ""; }
    void SetDeleteMessage(const char* t) { this->deleteMessage = t ? t : ""; }
    void SetOverwriteMessage(const char* t) { this->overwriteMessage = t ? t : ""; }
    /// the chosen file name without the folder; empty before a choice
    const char* GetFilename() const { return this->filename.Get(); }

protected:
    ~nGuiFileDialog() override;

    /// the entry's text, else the lister's selected line, with the extension
    void ExtractFilename();
    /// directory, "/" and the file name
    nString FilePath() const;
    void HandleOk();
    void HandleDelete();
    /// an Ok / Cancel question over the dialog, modal
    nGuiMessageBox* AskQuestion(const nString& message, const nString& okText, const nString& cancelText);
    /// the name entry shows the lister's selection, or nothing
    void TakeSelection();

    nRef<nGuiDirLister> refDirLister;
    nRef<nGuiTextEntry> refTextEntry;
    nRef<nGuiTextButton> refOkButton;
    nRef<nGuiTextButton> refCancelButton;
    nRef<nGuiTextButton> refDeleteButton;
    nRef<nGuiMessageBox> refMessageBox;
    nRef<nGuiMessageBox> refDeleteMessageBox;
    vector4 listTextColor;
    vector4 entryTextColor;
    nString directory;
    nString extension;
    nString initialName;
    bool saveMode;
    nString okText;
    nString cancelText;
    nString deleteText;
    nString deleteMessage;
    nString deleteOkText;
    nString deleteCancelText;
    nString overwriteMessage;
    nString overwriteOkText;
    nString overwriteCancelText;
    nString filename;
    bool selectFirstEntry;
    bool stripExtension;
    nString pattern;
};

#endif
