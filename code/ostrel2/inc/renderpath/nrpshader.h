#ifndef N_RPSHADER_H
#define N_RPSHADER_H
//------------------------------------------------------------------------------
//  nRpShader: one effect of a render path under its short name (alias).
//
//  Its position in the render path's shader list is its bucket index: the
//  scene server sorts the shapes of every material that names this alias
//  into that bucket, and sequences draw a bucket by alias.
//------------------------------------------------------------------------------
#include "gfx2/nshader2.h"
#include "renderpath/nrpresourceref.h"
#include "util/nstring.h"

class nRpShader
{
public:
    nRpShader();

    void SetName(const nString& n) { this->name = n; }
    const nString& GetName() const { return this->name; }
    void SetFilename(const nString& n) { this->filename = n; }
    const nString& GetFilename() const { return this->filename; }
    void SetBucketIndex(int i) { this->bucketIndex = i; }
    /// -1 until the entry is added to a render path
    int GetBucketIndex() const { return this->bucketIndex; }
    /// null until loaded
    nShader2* GetShader() const { return this->refShader.Get(); }
    /// gets the shared effect of the file from the gfx server and loads it
    /// when nobody has; a file that does not load is a fatal error
    void Load();
    /// drops the hold on the effect
    void Unload() { this->refShader.Clear(); }

private:
    nString name;
    nString filename;
    int bucketIndex;
    nRpResourceRef<nShader2> refShader;
};

#endif
