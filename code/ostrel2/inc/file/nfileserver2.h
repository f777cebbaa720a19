#ifndef N_FILESERVER2_H
#define N_FILESERVER2_H
//------------------------------------------------------------------------------
//  nFileServer2: the engine's entry point to the file system.
//  Placeholder until the file system is built: no assigns yet, paths are
//  only cleaned up; it hands out files and creates folders.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "util/nstring.h"

class nFile;

class nFileServer2 : public nRoot
{
public:
    nFileServer2();
    static nFileServer2* Instance();

    /// creates every missing folder of the path
    virtual bool MakePath(const nString& path);
    virtual bool FileExists(const nString& pathName) const;
    /// a new, closed file object with a reference count of 0
    virtual nFile* NewFileObject() const;
    /// the operating-system path: backslashes become slashes, one trailing
    /// slash goes
    nString ManglePath(const nString& pathName) const;

protected:
    ~nFileServer2() override;

private:
    static nFileServer2* Singleton;
};

#endif
