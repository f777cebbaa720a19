//------------------------------------------------------------------------------
//  nPersistServer (placeholder until persistence is built)
//------------------------------------------------------------------------------
#include "kernel/npersistserver.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nPersistServer, "nroot")

nPersistServer::nPersistServer() : saveMode(SAVEMODE_FOLD), cloneTarget(nullptr)
{
}

nPersistServer::~nPersistServer()
{
}

bool nPersistServer::BeginObject(nObject* obj, const char* name, bool isObjNamed)
{
    n_assert(obj);
    (void)name;
    (void)isObjNamed;
    return false;
}

bool nPersistServer::EndObject(bool isObjNamed)
{
    (void)isObjNamed;
    return false;
}

nCmd* nPersistServer::GetCmd(nObject* obj, nFourCC id)
{
    n_assert(obj);
    nCmdProto* proto = obj->GetClass()->FindCmdById(id);
    if (!proto)
    {
        if (obj->IsA("nroot"))
        {
            n_fatal_error("nPersistServer::GetCmd(): unknown command '%s' for object '%s' of class %s\n",
                          n_fourcc_to_string(id), static_cast<nRoot*>(obj)->GetFullName().Get(),
                          obj->GetClass()->GetName());
        }
        n_fatal_error("nPersistServer::GetCmd(): unknown command '%s' for object of class %s\n",
                      n_fourcc_to_string(id), obj->GetClass()->GetName());
    }
    return proto->NewCmd();
}

void nPersistServer::PutCmd(nCmd* cmd)
{
    n_assert(cmd);
    cmd->GetProto()->RelCmd(cmd);
}

nObject* nPersistServer::LoadObject(const char* fileName, const char* objName)
{
    n_assert(fileName);
    (void)objName;
    return nullptr;
}
