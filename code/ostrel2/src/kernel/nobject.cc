//------------------------------------------------------------------------------
//  nObject
//------------------------------------------------------------------------------
#include "kernel/nobject.h"
#include "kernel/nclass.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"

// Set by n_init_nObject when the nobject class is initialized; null before that.
nKernelServer* nObject::kernelServer = nullptr;

nObject::nObject() : instanceClass(nullptr)
{
}

nObject::~nObject()
{
    if (this->HasBindings())
    {
        this->UnbindAll();
    }
}

bool nObject::SaveCmds(nPersistServer*)
{
    return true;
}

int nObject::GetInstanceSize() const
{
    n_assert(this->instanceClass);
    return this->instanceClass->GetInstanceSize();
}

bool nObject::IsA(const nClass* cl) const
{
    // Walks from the object's own class up the super class chain, so an object is an instance of
    // each ancestor; a null class never matches.
    for (const nClass* c = this->instanceClass; c; c = c->GetSuperClass())
    {
        if (c == cl)
        {
            return true;
        }
    }
    return false;
}

bool nObject::IsA(const char* className) const
{
    nClass* cl = nKernelServer::Instance()->FindClass(className);
    // An unregistered class name answers false.
    return cl && this->IsA(cl);
}

bool nObject::IsInstanceOf(const nClass* cl) const
{
    // Only the exact class matches; a super class does not.
    return cl && cl == this->instanceClass;
}

bool nObject::IsInstanceOf(const char* className) const
{
    nClass* cl = nKernelServer::Instance()->FindClass(className);
    return this->IsInstanceOf(cl);
}

bool nObject::Dispatch(nCmd* cmd)
{
    n_assert(cmd->GetProto());
    // Rewinding before lets the handler read the inputs from the start, and rewinding after lets
    // the caller read the results from the start.
    cmd->Rewind();
    cmd->GetProto()->Dispatch(this, cmd);
    cmd->Rewind();
    return true;
}

bool nObject::SaveAs(const char* name)
{
    n_assert(name);
    nPersistServer* ps = nKernelServer::Instance()->GetPersistServer();
    n_assert(ps);
    if (!ps->BeginObject(this, name, false))
    {
        n_fatal_error("nObject::SaveAs(): BeginObject() failed!");
    }
    // Failing to begin stops the program; a false from SaveCmds is still answered even when
    // EndObject succeeds.
    bool retval = this->SaveCmds(ps);
    // a file that could not be written completely is not saved
    if (!ps->EndObject(false))
    {
        retval = false;
    }
    return retval;
}

nObject* nObject::Clone(const char*)
{
    nPersistServer* ps = nKernelServer::Instance()->GetPersistServer();
    n_assert(ps);
    const nPersistServer::nSaveMode oldMode = ps->GetSaveMode();
    // In clone mode the saved commands produce an object that GetClone hands back. The previous
    // mode is restored on every path, including before the fatal error.
    ps->SetSaveMode(nPersistServer::SAVEMODE_CLONE);
    if (!ps->BeginObject(this, nullptr, false))
    {
        ps->SetSaveMode(oldMode);
        n_fatal_error("nObject::Clone(): BeginObject() failed!");
    }
    this->SaveCmds(ps);
    ps->EndObject(false);
    nObject* clone = ps->GetClone();
    ps->SetSaveMode(oldMode);
    return clone;
}
