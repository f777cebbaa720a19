#ifndef N_TCLSERVER_H
#define N_TCLSERVER_H
//------------------------------------------------------------------------------
//  nTclServer: the engine's Tcl script server. It owns one interpreter that
//  knows the engine's commands (see ntclcmds.h): a word that names no Tcl
//  command, such as "/sys/servers/time.gettime" or ".setname", is sent as a
//  script command to the object it names.
//
//  Script files, also those read by Tcl's "source", are read through the
//  file server, so assigns and archives work in script paths.
//
//  Object files are written as Tcl scripts that rebuild the object when
//  they run with the new object as the working object:
//
//      # ---
//      # $parser:ntclserver$ $class:nroot$
//      # ---
//      .setsomething 1
//      new nenv child
//      <tab>sel child
//      <tab>.sets "text"
//      sel ..
//      # ---
//      # Eof
//
//  The file is written under a temporary name and renamed over the target
//  only when every byte went out, so a failed save keeps the old file.
//------------------------------------------------------------------------------
#include "script/nscriptserver.h"

struct Tcl_Interp;

class nTclServer : public nScriptServer
{
public:
    nTclServer();

    bool Run(const char* str, nString& result) override;
    bool RunFunction(const char* funcName, nString& result) override;
    bool RunScript(const char* fileName, nString& result) override;

    nFile* WriteBegin(const char* fileName, nObject* obj) override;
    bool WriteBeginNewObject(nFile* file, nRoot* obj, nRoot* owner) override;
    bool WriteBeginNewObjectCmd(nFile* file, nRoot* obj, nRoot* owner, nCmd* cmd) override;
    bool WriteBeginSelObject(nFile* file, nRoot* obj, nRoot* owner) override;
    bool WriteCmd(nFile* file, nCmd* cmd) override;
    bool WriteEndObject(nFile* file, nRoot* obj, nRoot* owner) override;
    bool WriteEnd(nFile* file) override;

    /// the working object's full name and "> "
    nString Prompt() override;

    Tcl_Interp* GetInterp() const { return this->interp; }
    /// evaluate a script file read through the file server; a Tcl result
    /// code. A file that cannot be read is fatal while failOnError is set,
    /// else a script error.
    int EvalFile(const char* fileName);

protected:
    ~nTclServer() override;

private:
    /// one line with the current indentation and a line feed; a failed
    /// write is remembered until WriteEnd()
    bool PutLine(nFile* file, const nString& text);
    /// the "sel" line that steps into a child
    bool WriteSelChild(nFile* file, nRoot* obj, nRoot* owner);

    Tcl_Interp* interp;
    int indentLevel;
    /// a write of the save in progress failed
    bool writeFailed;
};

#endif
