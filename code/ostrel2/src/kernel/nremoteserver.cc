//------------------------------------------------------------------------------
//  nRemoteServer
//------------------------------------------------------------------------------
#include "kernel/nremoteserver.h"
#include "kernel/nkernelserver.h"
#include "script/nscriptserver.h"

N_IMPLEMENT_CLASS(nRemoteServer, "nroot")

nRemoteServer* nRemoteServer::Singleton = nullptr;

namespace
{
/// what the server keeps per client: the object the client works on
class ClientContext : public nNode
{
public:
    explicit ClientContext(int id) : nNode(nullptr), clientId(id) {}

    int clientId;
    nRef<nRoot> cwd;
};
}

nRemoteServer::nRemoteServer() : refScriptServer("/sys/servers/script"), isOpen(false)
{
    n_assert(0 == Singleton);
    Singleton = this;
}

nRemoteServer::~nRemoteServer()
{
    if (this->isOpen)
    {
        this->Close();
    }
    n_assert(this->clientContexts.IsEmpty());
    n_assert(0 != Singleton);
    Singleton = nullptr;
}

nRemoteServer* nRemoteServer::Instance()
{
    n_assert(0 != Singleton);
    return Singleton;
}

void nRemoteServer::Close()
{
    if (!this->isOpen)
    {
        return;
    }
    while (nNode* node = this->clientContexts.RemHead())
    {
        delete static_cast<ClientContext*>(node);
    }
    this->isOpen = false;
}

nScriptServer* nRemoteServer::GetScriptServer()
{
    return this->refScriptServer.isvalid();
}

int nRemoteServer::GetNumClients() const
{
    int num = 0;
    for (nNode* node = this->clientContexts.GetHead(); node; node = node->GetSucc())
    {
        num++;
    }
    return num;
}
