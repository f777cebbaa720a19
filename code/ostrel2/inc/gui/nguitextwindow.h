#ifndef N_GUITEXTWINDOW_H
#define N_GUITEXTWINDOW_H
//------------------------------------------------------------------------------
//  nGuiTextWindow: shows a text file, one view line per file line, with a
//  Close button. The owner sets the file name before showing the window;
//  the file is read once per show. An empty name or a file that does not
//  open shows as a line of the view.
//------------------------------------------------------------------------------
#include "gui/nguiclientwindow.h"
#include "kernel/nref.h"
#include "util/nstring.h"

class nGuiTextButton;
class nGuiTextView;

class nGuiTextWindow : public nGuiClientWindow
{
public:
    nGuiTextWindow();

    void OnShow() override;
    void OnHide() override;
    void OnEvent(const nGuiEvent& event) override;

    /// read at the next show
    void SetFilename(const char* name) { this->filename = name ? name : ""; }
    const char* GetFilename() const { return this->filename.Get(); }
    /// null while hidden
    nGuiTextView* GetTextView() const { return this->refTextView.get_unsafe(); }

protected:
    ~nGuiTextWindow() override;

    /// the view shows the file's lines
    void LoadFile();

    nString filename;
    nRef<nGuiTextView> refTextView;
    nRef<nGuiTextButton> refTextCloseButton;
};

#endif
