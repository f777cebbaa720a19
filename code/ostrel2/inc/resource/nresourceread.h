#ifndef N_RESOURCEREAD_H
#define N_RESOURCEREAD_H
//------------------------------------------------------------------------------
//  nResourceRead: the part of a background load that runs on the resource
//  server's loader thread: the file's bytes read (and decoded) into memory.
//
//  A resource class makes one when Load() queues the resource, with copies
//  of what the reading needs (the file name, flags), so the loader thread
//  touches neither the resource nor the device. The resource's own
//  LoadResource() then runs on the main thread, in the resource server's
//  per-frame step: it creates the device objects from what was read and
//  publishes the resource as Valid. A read that failed leaves the whole
//  load, and its messages, to LoadResource().
//------------------------------------------------------------------------------
#include "util/nstring.h"

class nResourceRead
{
public:
    explicit nResourceRead(const nString& filename);
    virtual ~nResourceRead();

    /// on the loader thread: Read(), remembering whether it succeeded
    void Run();
    bool Succeeded() const { return this->succeeded; }
    /// the file read, as the resource named it when it was queued
    const nString& GetFilename() const { return this->filename; }

protected:
    /// reads the file into the subclass's members; false when it cannot
    virtual bool Read() = 0;

private:
    nResourceRead(const nResourceRead&) = delete;
    nResourceRead& operator=(const nResourceRead&) = delete;

    nString filename;
    bool succeeded;
};

#endif
