#ifndef N_CAPTURESERVER_H
#define N_CAPTURESERVER_H
//------------------------------------------------------------------------------
//  nCaptureServer: the frame capture server at /sys/servers/capture; its
//  base directory receives the capture folders.
//  Placeholder until its subsystem is built: only the base directory.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "util/nstring.h"

class nCaptureServer : public nRoot
{
    N_DECLARE_SINGLETON(nCaptureServer)
public:
    nCaptureServer();

    void SetBaseDirectory(const nString& dir) { this->baseDirectory = dir; }
    const nString& GetBaseDirectory() const { return this->baseDirectory; }

protected:
    ~nCaptureServer() override;

private:

    nString baseDirectory;
};

#endif
