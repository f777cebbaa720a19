//------------------------------------------------------------------------------
//  nconserver.cc
//------------------------------------------------------------------------------
#include "misc/nconserver.h"
#include "gfx2/ngfxserver2.h"
#include "input/ninputserver.h"
#include "input/nkey.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include "script/nscriptserver.h"

#include <cstring>

N_IMPLEMENT_CLASS_CMDS(nConServer, "nroot")
N_IMPLEMENT_SINGLETON(nConServer)

namespace
{
/// the longest text one line draws, before its newline
const int MaxDrawnLine = 1021;

const vector4 ConsoleColor(1.0f, 0.9f, 0.5f, 1.0f);
const vector4 WatcherColor(0.43f, 0.69f, 1.0f, 1.0f);

/// one line of either display, at y in the display's line step
void DrawLine(const nString& text, const vector4& color, float y)
{
    nString line;
    line.Set(text.Get(), n_min(text.Length(), int(MaxDrawnLine)));
    line.Append("\n");
    // queued: the scene server draws the text before the scene ends
    nGfxServer2::Instance()->Text(line, color, rectangle(vector2(0.0f, y), vector2(1.0f, 1.0f)),
                                  nGfxServer2::Top | nGfxServer2::Left, false);
}
}

nConServer::nConServer() :
    refInputServer("/sys/servers/input"),
    refScriptServer("/sys/servers/script"),
    envClass(nullptr),
    editLine(EditLineSize)
{
    N_SINGLETON_CONSTRUCT(nConServer);
    this->envClass = nKernelServer::Instance()->FindClass("nenv");
    n_assert(this->envClass);
}

nConServer::~nConServer()
{
    N_SINGLETON_DESTRUCT(nConServer);
}

bool nConServer::Toggle()
{
    this->consoleOpen = !this->consoleOpen;
    return this->consoleOpen;
}

void nConServer::Watch(const char* pattern)
{
    n_assert(pattern);
    this->watchersOpen = true;
    this->watchPattern = pattern;
}

//------------------------------------------------------------------------------
//  Editing
//------------------------------------------------------------------------------
bool nConServer::IsConsoleKey(int key)
{
    switch (key)
    {
    case N_KEY_BS:
    case N_KEY_RETURN:
    case N_KEY_SHIFT:
    case N_KEY_CTRL:
    case N_KEY_SPACE:
    case N_KEY_END:
    case N_KEY_HOME:
    case N_KEY_LEFT:
    case N_KEY_UP:
    case N_KEY_RIGHT:
    case N_KEY_DOWN:
    case N_KEY_INSERT:
    case N_KEY_DELETE:
        return true;
    default:
        // the digits, the letters, the number pad and its operators
        return (key >= N_KEY_1 && key <= N_KEY_Z) || (key >= N_KEY_NUM0 && key <= N_KEY_DIVIDE);
    }
}

void nConServer::EditLine()
{
    if (!this->consoleOpen)
    {
        return;
    }
    nInputServer* input = this->refInputServer.get();
    for (nInputEvent* e = input->FirstEvent(); e; e = input->NextEvent(e))
    {
        bool taken = false;
        switch (e->GetType())
        {
        case nInputEvent::Char:
            if (e->GetChar() >= 32)
            {
                if (e->GetChar() < 256)
                {
                    this->editLine.InsertChar(char(e->GetChar()));
                }
                taken = true;
            }
            break;
        case nInputEvent::KeyDown:
            if (IsConsoleKey(e->GetKey()))
            {
                this->OnKeyDown(e->GetKey());
                taken = true;
            }
            break;
        case nInputEvent::KeyUp:
            if (IsConsoleKey(e->GetKey()))
            {
                if (N_KEY_CTRL == e->GetKey())
                {
                    this->ctrlDown = false;
                }
                taken = true;
            }
            break;
        default:
            break;
        }
        if (taken)
        {
            e->SetFlags(e->GetFlags() | nInputEvent::TakenByConsole);
        }
    }

    // the lines run once the walk is done, so no command can change the
    // event list under it; a line may even release the console
    if (this->linesToRun.Size() > 0)
    {
        nArray<nString> lines(this->linesToRun);
        this->linesToRun.Clear();
        this->AddRef();
        this->RunLines(lines);
        this->Release();
    }
}

void nConServer::OnKeyDown(int key)
{
    nEditLine& line = this->editLine;
    switch (key)
    {
    case N_KEY_BS:
        line.Backspace();
        break;
    case N_KEY_RETURN:
        this->Return();
        break;
    case N_KEY_CTRL:
        this->ctrlDown = true;
        break;
    case N_KEY_END:
        line.CursorEnd();
        break;
    case N_KEY_HOME:
        line.CursorHome();
        break;
    case N_KEY_LEFT:
        this->ctrlDown ? line.CursorWordLeft() : line.CursorLeft();
        break;
    case N_KEY_RIGHT:
        this->ctrlDown ? line.CursorWordRight() : line.CursorRight();
        break;
    case N_KEY_UP:
        if (this->ctrlDown)
        {
            this->scrollOffset++;
        }
        else
        {
            this->HistoryBack();
        }
        break;
    case N_KEY_DOWN:
        if (this->ctrlDown)
        {
            this->scrollOffset = n_max(0, this->scrollOffset - 1);
        }
        else
        {
            this->HistoryForward();
        }
        break;
    case N_KEY_INSERT:
        line.ToggleOverstrike();
        break;
    case N_KEY_DELETE:
        line.Delete();
        break;
    default:
        // the other keys of the list type through their char events
        break;
    }
}

void nConServer::HistoryBack()
{
    const char* lines[N_NUM_LINES];
    const int num = this->history.GetLines(lines, N_NUM_LINES);
    if (0 == num)
    {
        return;
    }
    if (this->historyCursor < num)
    {
        this->historyCursor++;
    }
    this->editLine.SetContent(lines[this->historyCursor - 1]);
    this->editLine.CursorEnd();
}

void nConServer::HistoryForward()
{
    if (this->historyCursor > 0)
    {
        this->historyCursor--;
    }
    if (0 == this->historyCursor)
    {
        this->editLine.SetContent("");
        return;
    }
    const char* lines[N_NUM_LINES];
    const int num = this->history.GetLines(lines, N_NUM_LINES);
    this->historyCursor = n_min(this->historyCursor, num);
    if (this->historyCursor > 0)
    {
        this->editLine.SetContent(lines[this->historyCursor - 1]);
        this->editLine.CursorEnd();
    }
}

void nConServer::Return()
{
    this->historyCursor = 0;
    nString line(this->editLine.GetContent());
    if (!line.IsEmpty())
    {
        this->history.Put(line.Get());
        this->history.Put("\n");
    }
    this->linesToRun.Append(line);
    this->editLine.SetContent("");
    this->editLine.SetCursorPos(0);
    this->scrollOffset = 0;
}

void nConServer::RunLines(const nArray<nString>& lines)
{
    for (int i = 0; i < lines.Size(); i++)
    {
        const nString& line = lines[i];
        nScriptServer* scriptServer = this->refScriptServer.get();
        // plain text: a typed "%d" is no format
        n_log_print("%s%s\n", scriptServer->Prompt().Get(), line.Get());
        if (line.IsEmpty())
        {
            continue;
        }
        // a typo must not end the program
        const bool failOnError = scriptServer->GetFailOnError();
        scriptServer->SetFailOnError(false);
        nString result;
        scriptServer->Run(line.Get(), result);
        scriptServer = this->refScriptServer.isvalid();
        if (scriptServer)
        {
            scriptServer->SetFailOnError(failOnError);
        }
        if (!result.IsEmpty())
        {
            n_log_print("%s\n", result.Get());
        }
    }
}

//------------------------------------------------------------------------------
//  Drawing
//------------------------------------------------------------------------------
void nConServer::Render()
{
    const int displayHeight = nGfxServer2::Instance()->GetDisplayMode().GetHeight();
    if (this->consoleOpen)
    {
        this->RenderConsole(displayHeight);
    }
    else if (this->watchersOpen)
    {
        this->RenderWatchers(displayHeight);
    }
}

void nConServer::RenderConsole(int displayHeight)
{
    n_assert(this->consoleOpen);
    n_assert(displayHeight > 0);
    nLineBuffer* log = nKernelServer::Instance()->GetLogHandler()->GetLineBuffer();
    if (!log)
    {
        return;
    }
    const char* lines[N_NUM_LINES];
    const int numLines = log->GetLines(lines, N_NUM_LINES);
    const int fit = displayHeight / FontHeight;
    // three lines of the screen stay free for the command line
    const int numShown = fit - 3;
    // never scrolled past the oldest line
    this->scrollOffset = n_max(0, n_min(this->scrollOffset, numLines - numShown));

    const float dy = fit > 0 ? 1.0f / float(fit) : 1.0f;
    float y = 0.0f;
    const int newest = this->scrollOffset;
    const int oldest = n_min(this->scrollOffset + numShown - 1, numLines - 1);
    for (int i = oldest; i >= newest; i--)
    {
        DrawLine(nString(lines[i]), ConsoleColor, y);
        y += dy;
    }

    const char* text = this->editLine.GetContent();
    const int cursor = this->editLine.GetCursorPos();
    nString cmdLine = this->refScriptServer->Prompt();
    nString beforeCursor;
    beforeCursor.Set(text, cursor);
    cmdLine.Append(beforeCursor);
    cmdLine.Append("|");
    cmdLine.Append(text + cursor);
    DrawLine(cmdLine, ConsoleColor, y);
}

void nConServer::RenderWatchers(int displayHeight)
{
    n_assert(this->watchersOpen);
    n_assert(this->envClass);
    n_assert(displayHeight > 0);
    nRoot* vars = nKernelServer::Instance()->Lookup("/sys/var");
    if (!vars)
    {
        return;
    }
    const float dy = 1.0f / float(n_max(1, displayHeight / FontHeight));
    float y = 0.0f;
    nString line;
    for (nRoot* obj = vars->GetHead(); obj; obj = obj->GetSucc())
    {
        if (!obj->IsA(this->envClass) || !n_wildcard_match(obj->GetName(), this->watchPattern.Get()))
        {
            continue;
        }
        nEnv* env = static_cast<nEnv*>(obj);
        const char* name = env->GetName();
        switch (env->GetType())
        {
        case nArg::Int:
            line.Format("%s: %d", name, env->GetI());
            break;
        case nArg::Float:
            line.Format("%s: %f", name, env->GetF());
            break;
        case nArg::String:
            line.Format("%s: %s", name, env->GetS() ? env->GetS() : "");
            break;
        case nArg::Bool:
            line.Format("%s: %s", name, env->GetB() ? "true" : "false");
            break;
        case nArg::Float4:
        {
            const nFloat4& f = env->GetF4();
            line.Format("%s: %f %f %f %f", name, f.x, f.y, f.z, f.w);
            break;
        }
        default:
            line.Format("%s: <unknown data type>", name);
            break;
        }
        DrawLine(line, WatcherColor, y);
        y += dy;
    }
}
