#ifndef N_PERSISTSERVER_H
#define N_PERSISTSERVER_H
//------------------------------------------------------------------------------
//  nPersistServer: saves objects to object files, clones them by replaying
//  their saved commands on a new object, and loads object files.
//
//  It writes nothing itself. Saving goes through the saver script server
//  ("/sys/servers/script" unless another saver class is chosen); loading
//  goes through the script server that the file's head names. Script
//  servers other than "/sys/servers/script" live as children of the persist
//  server, named after their class.
//------------------------------------------------------------------------------
#include "kernel/nautoref.h"
#include "kernel/nroot.h"
#include "util/nstack.h"
#include "util/nstring.h"

class nCmd;
class nFile;
class nScriptServer;

class nPersistServer : public nRoot
{
public:
    enum nSaveMode
    {
        SAVEMODE_FOLD = 0,
        SAVEMODE_CLONE = 1,
    };

    nPersistServer();

    void SetSaveMode(nSaveMode mode) { this->saveMode = mode; }
    nSaveMode GetSaveMode() const { return this->saveMode; }
    /// commands below this level are written; any level above 0 keeps only
    /// the object structure
    void SetSaveLevel(int level) { this->saveLevel = level; }
    int GetSaveLevel() const { return this->saveLevel; }
    /// choose the saver by class name; an empty or unusable name keeps the
    /// current saver
    void SetSaverClass(const char* className);
    const char* GetSaverClass();

    /// starts saving or cloning an object: name is the file name of the
    /// outermost saved object, else the object's name (null for an unnamed
    /// clone)
    bool BeginObject(nObject* obj, const char* name, bool isObjNamed);
    /// ends the innermost object; false when the finished file could not
    /// be written completely
    bool EndObject(bool isObjNamed);
    /// a command of the object's class by four-cc; fatal when unknown
    nCmd* GetCmd(nObject* obj, nFourCC id);
    /// writes or replays the command, then hands it back to its prototype
    void PutCmd(nCmd* cmd);
    /// the object built by the last clone
    nObject* GetClone() const { return this->cloneTarget; }

    /// load an object file; objName may be null (the name then comes from
    /// the file name). Null when nothing could be loaded.
    nObject* LoadObject(const char* fileName, const char* objName);

    /// the script server of that class: "/sys/servers/script" when it is
    /// of that class, else a child of the persist server, created on first
    /// use. Null (with a message) when the class is no script server.
    nScriptServer* GetLoader(const char* className);

protected:
    ~nPersistServer() override;

private:
    enum HeadResult
    {
        HEAD_OK,
        /// the file could not be opened or read
        HEAD_UNREADABLE,
        /// missing, cut-off or broken definition
        HEAD_INVALID,
    };

    /// the parser and class definitions from the head of the file
    HeadResult ReadHead(const char* fileName, nString& parser, nString& objClass);
    /// one "$name:value$" definition in the head text
    HeadResult FindDefinition(const char* text, int len, const char* name, nString& value);
    nObject* LoadAs(const char* fileName, const char* objName, const char* parserClass, const char* objClass);

    bool BeginSave(nObject* obj, const char* name, bool isObjNamed);
    bool EndSave(bool isObjNamed);
    bool BeginClone(nObject* obj, const char* name, bool isObjNamed);
    bool EndClone(bool isObjNamed);

    nAutoRef<nScriptServer> refSaver;
    nFile* file;
    nStack<nObject*> objectStack;
    nSaveMode saveMode;
    nObject* cloneTarget;
    nRoot* origCwd;
    int saveLevel;
};

#endif
