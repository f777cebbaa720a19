#ifndef N_SCRIPTSERVER_H
#define N_SCRIPTSERVER_H
//------------------------------------------------------------------------------
//  nScriptServer: base class of the script languages. A script server runs
//  script text, functions and files, writes object files in its own
//  language for the persist server, and reports a quit request once per
//  frame through Trigger(). The base runs nothing and writes nothing.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "util/nstring.h"

class nCmd;
class nFile;

class nScriptServer : public nRoot
{
public:
    nScriptServer();

    /// run script text; the interpreter's answer goes to result
    virtual bool Run(const char* str, nString& result);
    /// call a script procedure by name
    virtual bool RunFunction(const char* funcName, nString& result);
    /// run a script file (the name may carry assigns)
    virtual bool RunScript(const char* fileName, nString& result);

    /// open an object file for the object; null when it cannot be written
    virtual nFile* WriteBegin(const char* fileName, nObject* obj);
    /// the creation of a child and the step into it
    virtual bool WriteBeginNewObject(nFile* file, nRoot* obj, nRoot* owner);
    /// as WriteBeginNewObject(), with a constructor command
    virtual bool WriteBeginNewObjectCmd(nFile* file, nRoot* obj, nRoot* owner, nCmd* cmd);
    /// only the step into an existing child
    virtual bool WriteBeginSelObject(nFile* file, nRoot* obj, nRoot* owner);
    virtual bool WriteCmd(nFile* file, nCmd* cmd);
    /// the step back from the child to its owner
    virtual bool WriteEndObject(nFile* file, nRoot* obj, nRoot* owner);
    /// the trailer; closes and releases the file. False when anything
    /// written to the file since WriteBegin() was lost.
    virtual bool WriteEnd(nFile* file);

    /// once per frame: false exactly once after a quit request
    virtual bool Trigger();
    /// the console prompt
    virtual nString Prompt();

    void SetQuitRequested(bool b) { this->quitRequested = b; }
    bool GetQuitRequested() const { return this->quitRequested; }
    /// script errors in Run() and RunScript() are fatal while set; the
    /// console clears it around typed commands so errors only print
    void SetFailOnError(bool b) { this->failOnError = b; }
    bool GetFailOnError() const { return this->failOnError; }

    /// the object that commands naming no object go to while an object
    /// file of a class outside the object tree loads; null otherwise
    static void SetCurrentLoadObject(nObject* obj) { CurrentLoadObject = obj; }
    static nObject* GetCurrentLoadObject() { return CurrentLoadObject; }

protected:
    ~nScriptServer() override;

    /// opens the save's file as a replacement of fileName (nFile::
    /// OpenReplacement), so the old file stays until EndSave(); null (with
    /// a message naming the writer) when it can't be opened
    nFile* BeginSave(const char* writer, const char* fileName);
    /// commits the save's file when everything was written, else drops it,
    /// and releases it; false (with a message naming the file and the
    /// reason) when the old file was kept
    bool EndSave(const char* writer, nFile* file, bool allWritten);

    bool quitRequested;
    bool failOnError;

private:
    static nObject* CurrentLoadObject;
    /// the target of the save in progress
    nString savePath;
};

#endif
