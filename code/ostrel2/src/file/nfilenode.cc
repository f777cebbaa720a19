//------------------------------------------------------------------------------
//  nFileNode
//------------------------------------------------------------------------------
#include "file/nfilenode.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"

// Registers nFileNode as a script-visible class derived from nroot, with its commands.
N_IMPLEMENT_CLASS_CMDS(nFileNode, "nroot")

nFileNode::nFileNode() : file(nullptr)
{
}

nFileNode::~nFileNode()
{
    // A node destroyed while open closes and releases its file.
    if (this->file)
    {
        this->Close();
    }
}

bool nFileNode::Open(const nString& filename, const nString& accessMode)
{
    // Opening twice without Close() is asserted against.
    n_assert(!this->file);
    this->file = nFileServer2::Instance()->NewFileObject();
    if (!this->file->Open(filename, accessMode))
    {
        // On failure the file object is released and the pointer reset, so the node is closed
        // again and Open() can be retried.
        this->file->Release();
        this->file = nullptr;
        return false;
    }
    return true;
}

void nFileNode::Close()
{
    n_assert(this->file);
    this->file->Close();
    this->file->Release();
    // Resetting the pointer marks the node closed for Open() and the destructor.
    this->file = nullptr;
}

bool nFileNode::PutS(const nString& buffer)
{
    n_assert(this->file);
    // An empty string is asserted against instead of written as zero bytes.
    n_assert(buffer.IsValid());
    return this->file->PutS(buffer);
}
