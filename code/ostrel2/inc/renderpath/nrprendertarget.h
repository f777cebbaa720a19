#ifndef N_RPRENDERTARGET_H
#define N_RPRENDERTARGET_H
//------------------------------------------------------------------------------
//  nRpRenderTarget: an off-screen colour target of a render path, found by
//  name by the passes that draw into it.
//
//  Its size is absolute when width and height are both at least 1, else the
//  display size times the relative size.
//------------------------------------------------------------------------------
#include "gfx2/ntexture2.h"
#include "renderpath/nrpresourceref.h"
#include "util/nstring.h"

class nRpRenderTarget
{
public:
    enum
    {
        /// the longest side a render target may have
        MaxSize = 16384,
    };

    nRpRenderTarget();

    void SetName(const nString& n) { this->name = n; }
    const nString& GetName() const { return this->name; }
    void SetFormat(nTexture2::Format f) { this->format = f; }
    nTexture2::Format GetFormat() const { return this->format; }
    void SetRelSize(float s) { this->relSize = s; }
    float GetRelSize() const { return this->relSize; }
    void SetWidth(int w) { this->width = w; }
    int GetWidth() const { return this->width; }
    void SetHeight(int h) { this->height = h; }
    int GetHeight() const { return this->height; }
    /// null until created
    nTexture2* GetTexture() const { return this->refTexture.Get(); }
    /// makes the texture through the gfx server unless there is one
    void CreateTexture();
    /// drops the hold on the texture
    void ReleaseTexture() { this->refTexture.Clear(); }

private:
    nString name;
    nTexture2::Format format;
    float relSize;
    int width;
    int height;
    nRpResourceRef<nTexture2> refTexture;
};

#endif
