#ifndef N_FILENODE_H
#define N_FILENODE_H
//------------------------------------------------------------------------------
//  nFileNode: a named object through which scripts write text files.
//  Placeholder until the file system is built: no commands yet.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"

class nFileNode : public nRoot
{
public:
    nFileNode() {}

protected:
    ~nFileNode() override {}
};

#endif
