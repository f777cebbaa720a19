#ifndef N_D3D9TEXTUREREAD_H
#define N_D3D9TEXTUREREAD_H
//------------------------------------------------------------------------------
//  nD3D9TextureRead: an image file read whole through the file server and
//  decoded by the image services into a 2D or a cube image, in memory; the
//  texture then only creates its device texture and copies the levels.
//  Runs on the loader thread for a background load and on the main thread
//  otherwise, with the same result. A failure keeps the log line and the
//  fatal text for the main thread.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/image.h"
#include "resource/nresourceread.h"

class nD3D9TextureRead : public nResourceRead
{
public:
    /// genMipMaps: a one-level file gets a full mip chain (cube maps never do)
    nD3D9TextureRead(const nString& filename, bool genMipMaps);

    /// the file's path with its assigns resolved
    nString mangledPath;
    /// the image is a cube map
    bool cube;
    platform::d3dx::Image image;
    /// a line for the log, also after a success (a short read)
    nString note;
    /// why the read failed, for a fatal error
    nString fatal;

protected:
    bool Read() override;

private:
    /// notes the decoder's complaint and the fatal text
    bool Fail(const std::string& error, const char* fatalFormat);

    bool genMipMaps;
};

#endif
