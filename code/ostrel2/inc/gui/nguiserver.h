#ifndef N_GUISERVER_H
#define N_GUISERVER_H
//------------------------------------------------------------------------------
//  nGuiServer: the GUI server at /sys/servers/gui.
//  Placeholder until its subsystem is built: a named singleton that keeps its
//  settings, runs its script hooks when it opens and closes and draws nothing.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "mathlib/vector2.h"
#include "renderpath/nguirenderer.h"
#include "util/nstring.h"

class nGuiServer : public nRoot, public nGuiRenderer
{
    N_DECLARE_SINGLETON(nGuiServer)
public:
    nGuiServer();

    /// in pixels; set before Open
    void SetDisplaySize(const vector2& size) { this->displaySize = size; }
    const vector2& GetDisplaySize() const { return this->displaySize; }
    /// the object root the GUI builds its windows under ("/res/gui")
    void SetRootPath(const char* path) { this->rootPath = path; }
    const nString& GetRootPath() const { return this->rootPath; }
    /// runs the script procedure "OnGuiServerOpen"
    virtual bool Open();
    /// runs the script procedure "OnGuiServerClose"
    virtual void Close();
    bool IsOpen() const { return this->isOpen; }
    /// the per-frame input dispatch
    virtual void Trigger();
    /// draws the GUI; a render path pass with "drawGui" calls it
    void Render() override;
    /// no widgets yet, so the mouse is never over one
    bool IsMouseOverGui() const { return false; }
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }

protected:
    ~nGuiServer() override;

private:
    void RunScriptHook(const char* procName);


    bool isOpen;
    vector2 displaySize;
    nString rootPath;
    double time;
};

#endif
