#ifndef N_OBJECT_H
#define N_OBJECT_H
//------------------------------------------------------------------------------
//  nObject: a reference-counted engine object with a run-time class, script
//  command dispatch, signal bindings and saving through the persist server.
//------------------------------------------------------------------------------
#include "kernel/nreferenced.h"
#include "signals/nsignalemitter.h"

class nClass;
class nCmd;
class nKernelServer;
class nPersistServer;

class nObject : public nReferenced, public nSignalEmitter
{
public:
    nObject();

    /// write the commands that rebuild the object's state; subclasses call
    /// their parent's version first
    virtual bool SaveCmds(nPersistServer* ps);
    virtual int GetInstanceSize() const;
    /// save the object to an object file
    virtual bool SaveAs(const char* name);
    /// an unnamed copy built by replaying the saved commands
    virtual nObject* Clone(const char* name);

    nClass* GetClass() const { return this->instanceClass; }
    /// set by the class that creates the object
    void SetClass(nClass* cl) { this->instanceClass = cl; }
    /// the class or one of its super classes; false for unregistered names
    bool IsA(const char* className) const;
    bool IsA(const nClass* cl) const;
    /// only the object's own class
    bool IsInstanceOf(const char* className) const;
    bool IsInstanceOf(const nClass* cl) const;
    /// run a script command on the object
    bool Dispatch(nCmd* cmd);

    /// the kernel every engine object uses; stored by the "nobject" class
    static nKernelServer* kernelServer;

protected:
    ~nObject() override;

    nClass* instanceClass;
};

#endif
