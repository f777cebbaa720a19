#ifndef N_PERSISTSERVER_H
#define N_PERSISTSERVER_H
//------------------------------------------------------------------------------
//  nPersistServer: saves, clones and loads objects through script servers.
//  Placeholder until persistence is built: nothing can be saved, cloned or
//  loaded yet; commands are handed out and taken back.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"

class nCmd;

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
    /// starts saving or cloning an object; false while there is no saver
    bool BeginObject(nObject* obj, const char* name, bool isObjNamed);
    bool EndObject(bool isObjNamed);
    /// a command of the object's class by four-cc; fatal when unknown
    nCmd* GetCmd(nObject* obj, nFourCC id);
    /// takes the command back
    void PutCmd(nCmd* cmd);
    nObject* GetClone() const { return this->cloneTarget; }
    nObject* LoadObject(const char* fileName, const char* objName);

protected:
    ~nPersistServer() override;

private:
    nSaveMode saveMode;
    nObject* cloneTarget;
};

#endif
