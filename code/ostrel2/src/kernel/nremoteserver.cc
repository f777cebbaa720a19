//------------------------------------------------------------------------------
//  nRemoteServer
//------------------------------------------------------------------------------
#include "kernel/nremoteserver.h"
#include "kernel/nkernelserver.h"
#include "script/nscriptserver.h"

N_IMPLEMENT_CLASS(nRemoteServer, "nroot")

N_IMPLEMENT_SINGLETON_AS(nRemoteServer, 0 != Singleton)

namespace
{
/// what the server keeps per client: the object the client works on
class ClientContext : public nNode
{
public:
    // One list node per client holds the client's id and a reference to the object it works on;
    // the node carries no payload pointer.
    explicit ClientContext(int id) : nNode(nullptr), clientId(id) {}

    int clientId;
    nRef<nRoot> cwd;
};
}

nRemoteServer::nRemoteServer() : refScriptServer("/sys/servers/script"), isOpen(false)
{
    N_SINGLETON_CONSTRUCT(nRemoteServer);
}

nRemoteServer::~nRemoteServer()
{
    // Closing deletes every context, which the assertion after it relies on.
    if (this->isOpen)
    {
        this->Close();
    }
    n_assert(this->clientContexts.IsEmpty());
    N_SINGLETON_DESTRUCT(nRemoteServer);
}


void nRemoteServer::Close()
{
    if (!this->isOpen)
    {
        return;
    }
    // Each node is removed from the list before its context is deleted.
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
    // The count walks the whole list on each call.
    for (nNode* node = this->clientContexts.GetHead(); node; node = node->GetSucc())
    {
        num++;
    }
    return num;
}
