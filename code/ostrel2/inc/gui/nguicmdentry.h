#ifndef N_GUICMDENTRY_H
#define N_GUICMDENTRY_H
//------------------------------------------------------------------------------
//  nGuiCmdEntry: the shell's text view. Every frame it shows the newest
//  lines of the log and, while its window has the focus, a command line
//  with the prompt and a text cursor. Return runs the line through the
//  script server, Up and Down walk the lines run, Tab completes the names
//  of objects in the object tree.
//
//  The entry keeps a working object of its own: a line runs with it as
//  the kernel's working object, and a line that selects another object
//  ("sel") moves the entry's, never the program's.
//------------------------------------------------------------------------------
#include "gui/nguitextview.h"
#include "kernel/nautoref.h"
#include "kernel/nref.h"
#include "util/narray.h"
#include "util/neditline.h"
#include "util/nstring.h"
#include "util/ntabcomplete.h"

class nScriptServer;

class nGuiCmdEntry : public nGuiTextView
{
public:
    enum
    {
        /// the line editor's buffer, terminator included
        LineBufferSize = 1024,
        /// the most log lines the view asks the log for
        MaxLogLines = 511,
    };

    nGuiCmdEntry();

    void OnChar(uchar charCode) override;
    bool OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void OnShow() override;
    void OnFrame() override;

    /// the lines of the view: the log's newest, then the command line
    void Rebuild();
    /// the command line as shown: prompt, text before the cursor, "|", rest
    nString CommandLine();
    const char* GetLine() const { return this->lineEditor.GetContent(); }
    int GetCursorPos() const { return this->lineEditor.GetCursorPos(); }
    bool IsOverstrike() const { return this->lineEditor.IsOverstrike(); }
    /// the entry's working object; null when it died
    nRoot* GetCwd() const { return this->refCwd.get_unsafe(); }
    int GetNumHistory() const { return this->history.Size(); }
    const char* GetHistoryAt(int i) const { return this->history[i].Get(); }

protected:
    ~nGuiCmdEntry() override;

    /// the working object, or the root when it died
    nRoot* WorkingObject();
    /// the names of the children of the object the word before the
    /// cursor names
    void RefreshCompletion();
    void Complete();
    void RunLine();
    void HistoryUp();
    void HistoryDown();
    void ShowHistoryEntry();
    /// the key's edit; true when the key was one of the entry's
    bool EditKey(int key);

    nAutoRef<nScriptServer> refScriptServer;
    nEditLine lineEditor;
    bool ctrlPressed;
    int historyCursor;
    nArray<nString> history;
    nRef<nRoot> refCwd;
    nTabComplete tabComplete;
};

#endif
