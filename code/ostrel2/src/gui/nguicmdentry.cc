//------------------------------------------------------------------------------
//  nGuiCmdEntry
//------------------------------------------------------------------------------
#include "gui/nguicmdentry.h"
#include "input/nkey.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include "script/nscriptserver.h"
#include "util/nlinebuffer.h"

#include <cstring>

// Registers nGuiCmdEntry with the kernel as a subclass of the nguitextview class. Its lines are
// refilled every frame by Rebuild.
N_IMPLEMENT_CLASS(nGuiCmdEntry, "nguitextview")

nGuiCmdEntry::nGuiCmdEntry() :
    refScriptServer("/sys/servers/script"),
    lineEditor(LineBufferSize),
    ctrlPressed(false),
    historyCursor(0),
    history(16, 16)
{
}

nGuiCmdEntry::~nGuiCmdEntry()
{
}

nRoot* nGuiCmdEntry::WorkingObject()
{
    // Commands, the prompt and completion all work against this object. It is the working object
    // taken at show time or after a command, or the kernel root while that reference yields null.
    nRoot* cwd = this->refCwd.get_unsafe();
    return cwd ? cwd : nKernelServer::Instance()->GetRoot();
}

//------------------------------------------------------------------------------
//  The view
//------------------------------------------------------------------------------

void nGuiCmdEntry::OnShow()
{
    // The kernel's working object is captured when the console is shown, and completion candidates
    // are built against it before the first key arrives.
    this->refCwd = nKernelServer::Instance()->GetCwd();
    this->RefreshCompletion();
    nGuiTextView::OnShow();
}

void nGuiCmdEntry::OnFrame()
{
    // The whole view is rebuilt every frame, so new log lines and edits appear without any
    // notification.
    this->Rebuild();
    nGuiTextView::OnFrame();
}

nString nGuiCmdEntry::CommandLine()
{
    nKernelServer* ks = nKernelServer::Instance();
    // The prompt is produced with the console's working object pushed as the kernel cwd, so it
    // shows that object. The pop restores the kernel's own cwd.
    ks->PushCwd(this->WorkingObject());
    nString line = this->refScriptServer->Prompt();
    ks->PopCwd();
    const char* text = this->lineEditor.GetContent();
    const int cursor = this->lineEditor.GetCursorPos();
    // The result is prompt, text before the cursor, "|", then the rest. For example, text "ls"
    // with the cursor at 1 gives the prompt followed by "l|s".
    line.AppendRange(text, uint(cursor));
    line.Append("|");
    line.Append(text + cursor);
    return line;
}

void nGuiCmdEntry::Rebuild()
{
    this->BeginAppend();
    // one line of the view stays free for the command line
    const int numLogLines = n_min(this->GetNumVisibleLines() - 1, int(MaxLogLines));
    nLineBuffer* log = nKernelServer::Instance()->GetLogHandler()->GetLineBuffer();
    if ((numLogLines >= 1) && log)
    {
        const char* lines[MaxLogLines];
        const int num = log->GetLines(lines, numLogLines);
        // GetLines fills up to numLogLines entries, and they are appended from the last index
        // down. The entry at index 0 therefore lands just above the command line.
        for (int i = num - 1; i >= 0; i--)
        {
            this->AppendLine(lines[i]);
        }
    }
    // The command line with its cursor marker appears only while the widget has focus.
    if (this->hasFocus)
    {
        this->AppendLine(this->CommandLine().Get());
    }
    this->UpdateSlider();
}

//------------------------------------------------------------------------------
//  Editing
//------------------------------------------------------------------------------

void nGuiCmdEntry::OnChar(uchar charCode)
{
    // Codes below 32 are never inserted. Return, backspace and the like are handled through
    // OnKeyDown.
    if (charCode >= 32)
    {
        const char* text = this->lineEditor.GetContent();
        const int length = int(strlen(text));
        // An overstrike inside the text replaces a character and keeps the length. A full line,
        // with LineBufferSize - 1 characters, therefore refuses typing at the end but still
        // accepts overstrikes in the middle.
        const bool replaces = this->lineEditor.IsOverstrike() && (this->lineEditor.GetCursorPos() < length);
        if (!replaces && (length >= LineBufferSize - 1))
        {
            // the editor would push the line's last character out
            n_log_print("nGuiCmdEntry: the command line holds at most %d characters\n", int(LineBufferSize) - 1);
        }
        else
        {
            this->lineEditor.InsertChar(char(charCode));
            this->RefreshCompletion();
        }
    }
    // The base widget sees every character, whether it was inserted or not.
    nGuiWidget::OnChar(charCode);
}

void nGuiCmdEntry::OnKeyUp(int key)
{
    if (N_KEY_CTRL == key)
    {
        // ctrlPressed switches Left and Right in EditKey to word-wise moves.
        this->ctrlPressed = false;
    }
}

bool nGuiCmdEntry::OnKeyDown(int key)
{
    switch (key)
    {
    // Tab and Ctrl return false, so the key is not reported as used. Tab deliberately skips
    // RefreshCompletion so that repeated presses keep the same prefix.
    case N_KEY_TAB:
        this->Complete();
        return false;
    case N_KEY_CTRL:
        this->ctrlPressed = true;
        return false;
    case N_KEY_INSERT:
        // Toggling overstrike leaves the text unchanged, so no refresh is needed.
        this->lineEditor.ToggleOverstrike();
        return true;
    default:
        break;
    }
    // Completion candidates are rebuilt only after a handled key, since the word before the cursor
    // may have changed.
    if (!this->EditKey(key))
    {
        return false;
    }
    this->RefreshCompletion();
    return true;
}

bool nGuiCmdEntry::EditKey(int key)
{
    switch (key)
    {
    case N_KEY_BS:
        this->lineEditor.Backspace();
        break;
    case N_KEY_RETURN:
        this->RunLine();
        break;
    case N_KEY_END:
        this->lineEditor.CursorEnd();
        break;
    case N_KEY_HOME:
        this->lineEditor.CursorHome();
        break;
    case N_KEY_LEFT:
        if (this->ctrlPressed)
        {
            this->lineEditor.CursorWordLeft();
        }
        else
        {
            this->lineEditor.CursorLeft();
        }
        break;
    case N_KEY_RIGHT:
        if (this->ctrlPressed)
        {
            this->lineEditor.CursorWordRight();
        }
        else
        {
            this->lineEditor.CursorRight();
        }
        break;
    case N_KEY_UP:
        this->HistoryUp();
        break;
    case N_KEY_DOWN:
        this->HistoryDown();
        break;
    case N_KEY_DELETE:
        this->lineEditor.Delete();
        break;
    default:
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
//  History
//------------------------------------------------------------------------------

void nGuiCmdEntry::HistoryUp()
{
    // historyCursor ranges from 0 to history.Size(). RunLine sets it to Size(), one past the
    // newest entry, so the first Up shows the newest line. Up stops at 0, the oldest line.
    if (this->history.Empty())
    {
        return;
    }
    this->historyCursor = n_max(0, this->historyCursor - 1);
    this->ShowHistoryEntry();
}

void nGuiCmdEntry::HistoryDown()
{
    if (this->history.Empty())
    {
        return;
    }
    // Down stops at the last entry and never returns to an empty line. With 3 entries and the
    // cursor at 2, Down stays at 2.
    this->historyCursor = n_min(this->history.Size() - 1, this->historyCursor + 1);
    this->ShowHistoryEntry();
}

void nGuiCmdEntry::ShowHistoryEntry()
{
    this->lineEditor.SetContent(this->history[this->historyCursor].Get());
    this->lineEditor.CursorEnd();
}

//------------------------------------------------------------------------------
//  Completion
//------------------------------------------------------------------------------

void nGuiCmdEntry::RefreshCompletion()
{
    const nString word = this->lineEditor.GetWordBeforeCursor();
    // The prefix is the part after the last separator. For example, "/sys/ser" gives the prefix
    // "ser", and the part up to the separator names the object whose children become candidates.
    this->tabComplete.SetPrefix(word.FileNamePart());
    const nString dir = word.UpToLastSeparator();
    this->tabComplete.ClearCandidates();

    nKernelServer* ks = nKernelServer::Instance();
    ks->PushCwd(this->WorkingObject());
    // The lookup runs with the console's working object as the kernel cwd, so relative paths
    // resolve from it. An empty directory part means that object itself, and a failed lookup
    // leaves the candidate list empty.
    nRoot* parent = dir.IsEmpty() ? ks->GetCwd() : ks->Lookup(dir.Get());
    for (nRoot* child = parent ? parent->GetHead() : nullptr; child; child = child->GetSucc())
    {
        this->tabComplete.AddCandidate(nString(child->GetName()));
    }
    ks->PopCwd();
}

void nGuiCmdEntry::Complete()
{
    const nString name = this->tabComplete.Next();
    if (name.IsEmpty())
    {
        return;
    }
    // what the completion leaves must fit the line
    const char* text = this->lineEditor.GetContent();
    // wordStart walks back to just after the last space or slash before the cursor. For example,
    // in "cd /sys/se" with the cursor at 10 and the name "servers", the word spans 8..10, so
    // newLength = 10 - 2 + 7 = 15.
    int wordStart = this->lineEditor.GetCursorPos();
    while ((wordStart > 0) && !strchr(" /", text[wordStart - 1]))
    {
        wordStart--;
    }
    const int newLength = int(strlen(text)) - (this->lineEditor.GetCursorPos() - wordStart) + name.Length();
    if (newLength > LineBufferSize - 1)
    {
        n_log_print("nGuiCmdEntry: the command line holds at most %d characters\n", int(LineBufferSize) - 1);
        return;
    }
    // The same separators are used as in the count above, so exactly the measured word is removed
    // before the name is typed in at the cursor.
    this->lineEditor.DeleteWordLeft(" /");
    for (int i = 0; i < name.Length(); i++)
    {
        this->lineEditor.InsertChar(name[i]);
    }
}

//------------------------------------------------------------------------------
//  Running a line
//------------------------------------------------------------------------------

void nGuiCmdEntry::RunLine()
{
    nScriptServer* scriptServer = this->refScriptServer.get();
    nKernelServer* ks = nKernelServer::Instance();
    // The line runs with the console's working object as the kernel cwd, so a command that changes
    // the cwd changes it for this console. The final pop restores the kernel's own cwd.
    ks->PushCwd(this->WorkingObject());

    const nString line(this->lineEditor.GetContent());
    // plain text: a typed "%d" is no format
    n_log_print("%s%s\n", scriptServer->Prompt().Get(), line.Get());
    const bool failOnError = scriptServer->GetFailOnError();
    // Fail-on-error is switched off only for the typed line, and the old setting is restored
    // afterwards. The reference is tested again because the command just run may have released the
    // script server.
    scriptServer->SetFailOnError(false);
    nString result;
    scriptServer->Run(line.Get(), result);
    if (nScriptServer* stillThere = this->refScriptServer.isvalid())
    {
        stillThere->SetFailOnError(failOnError);
    }
    if (!result.IsEmpty())
    {
        n_log_print("%s\n", result.Get());
    }

    // Empty lines are still run, but they are not kept in the history. In every case, the cursor
    // is reset past the newest entry.
    if (!line.IsEmpty())
    {
        this->history.Append(line);
    }
    this->historyCursor = this->history.Size();
    this->lineEditor.SetContent("");
    this->lineEditor.SetCursorPos(0);
    // The kernel cwd differs from the pushed object only if the command changed it. While refCwd
    // is empty, the pushed root differs from null, so the root is adopted.
    if (ks->GetCwd() != this->refCwd.get_unsafe())
    {
        this->refCwd = ks->GetCwd();
        this->RefreshCompletion();
    }
    ks->PopCwd();
}
