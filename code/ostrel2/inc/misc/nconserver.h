#ifndef N_CONSERVER_H
#define N_CONSERVER_H
//------------------------------------------------------------------------------
//  nConServer: the built-in text console and variable watcher at
//  /sys/servers/console, drawn over the frame.
//
//  While open, the console takes the keyboard from the input mappings: the
//  input server calls EditLine() at the start of every frame, and every
//  event the console uses is marked as taken. Typed lines run through the
//  script server with script errors only logged; the log's last lines show
//  above the command line. With the watcher on, the variables under /sys/var
//  whose names match a pattern are listed instead while the console is
//  closed.
//------------------------------------------------------------------------------
#include "input/ninputconsumer.h"
#include "kernel/nautoref.h"
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "util/narray.h"
#include "util/neditline.h"
#include "util/nlinebuffer.h"
#include "util/nstring.h"

class nInputServer;
class nScriptServer;

class nConServer : public nRoot, public nInputConsumer
{
    N_DECLARE_SINGLETON(nConServer)
public:
    enum
    {
        /// edit line buffer, terminator included
        EditLineSize = 512,
        /// text height in pixels of both displays
        FontHeight = 16,
    };

    nConServer();

    void Open() { this->consoleOpen = true; }
    void Close() { this->consoleOpen = false; }
    /// answers the new state
    bool Toggle();
    bool IsOpen() const { return this->consoleOpen; }

    /// lists the /sys/var entries whose names match the pattern
    void Watch(const char* pattern);
    void Unwatch() { this->watchersOpen = false; }
    bool IsWatching() const { return this->watchersOpen; }
    const nString& GetWatchPattern() const { return this->watchPattern; }

    /// takes the keys of the input server's queued events while open
    void EditLine() override;
    /// draws the console when open, else the watchers when on
    void Render();

    /// the command line being edited
    const char* GetLine() const { return this->editLine.GetContent(); }
    int GetCursorPos() const { return this->editLine.GetCursorPos(); }
    bool IsOverwrite() const { return this->editLine.IsOverstrike(); }
    /// how many lines the log display is scrolled back
    int GetScrollOffset() const { return this->scrollOffset; }

protected:
    ~nConServer() override;

private:
    static bool IsConsoleKey(int key);
    void OnKeyDown(int key);
    void HistoryBack();
    void HistoryForward();
    /// the line moves to the history and to the list of lines to run
    void Return();
    void RunLines(const nArray<nString>& lines);
    void RenderConsole(int displayHeight);
    void RenderWatchers(int displayHeight);

    nAutoRef<nInputServer> refInputServer;
    nAutoRef<nScriptServer> refScriptServer;
    nClass* envClass;
    bool consoleOpen = false;
    bool watchersOpen = false;
    nString watchPattern;
    nLineBuffer history;
    /// lines back from the history's current line
    int historyCursor = 0;
    nEditLine editLine;
    bool ctrlDown = false;
    int scrollOffset = 0;
    /// lines entered during the current event walk, run after it
    nArray<nString> linesToRun;
};

#endif
