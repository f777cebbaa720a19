//------------------------------------------------------------------------------
//  nD3D9TextureRead
//------------------------------------------------------------------------------
#include "gfx2/nd3d9textureread.h"
#include "file/nfileserver2.h"
#include "platform/gfx/d3dx/imagefile.h"

#include <vector>

namespace d3dx = platform::d3dx;

// Loads a texture file for the D3D9 device. It reads the whole file into memory, asks the image
// library what kind of resource it holds, and then builds a 2D or a cube texture from that same
// buffer into image; cube is set only for the cube case. Each failure returns false with fatal
// set, and failures the library reports also put its error text in note through Fail. genMips
// decides whether a 2D file that has a single level is loaded as a full mip chain.
nD3D9TextureRead::nD3D9TextureRead(const nString& name, bool genMips) :
    nResourceRead(name),
    cube(false),
    genMipMaps(genMips)
{
}

// Sets note to the library's error text plus the path, and sets fatal from the caller's format,
// whose one %s takes the path. It always returns false, so each caller can return its result
// directly.
bool nD3D9TextureRead::Fail(const std::string& error, const char* fatalFormat)
{
    this->note.Format("nD3D9Texture: '%s': %s\n", this->mangledPath.Get(), error.c_str());
    this->fatal.Format(fatalFormat, this->mangledPath.Get());
    return false;
}

bool nD3D9TextureRead::Read()
{
    // the whole file into memory
    nFileServer2* fileServer = nFileServer2::Instance();
    this->mangledPath = fileServer->ManglePath(this->GetFilename());
    nFile* file = fileServer->NewFileObject();
    // an undefined assign or no name at all mangles to nothing
    if (this->mangledPath.IsEmpty() || !file->Open(this->mangledPath, "rb"))
    {
        file->Release();
        this->fatal.Format("nD3D9Texture::LoadD3DXFile(): Failed to open texture file '%s'!",
                           this->mangledPath.IsEmpty() ? this->GetFilename().Get() : this->mangledPath.Get());
        return false;
    }
    const int fileSize = file->GetSize();
    // A negative or zero size gives an empty buffer, and the read is skipped, so bytesRead stays
    // 0.
    std::vector<unsigned char> buffer(size_t(fileSize > 0 ? fileSize : 0));
    const int bytesRead = fileSize > 0 ? file->Read(buffer.data(), fileSize) : 0;
    file->Close();
    file->Release();
    // A short read is not fatal: it is logged in note and the buffer is cut to the bytes actually
    // read, so the image calls below only see data that came from the file.
    if (bytesRead != fileSize)
    {
        this->note.Format("nD3D9Texture: read %d of %d bytes of '%s'\n", bytesRead, fileSize, this->mangledPath.Get());
        buffer.resize(size_t(bytesRead > 0 ? bytesRead : 0));
    }

    d3dx::ImageInfo info;
    std::string error;
    if (!d3dx::GetImageInfoFromFileInMemory(buffer.data(), buffer.size(), &info, &error))
    {
        return this->Fail(error, "nD3D9Texture::LoadD3DXFile(): Failed to obtain image info for file '%s'!");
    }
    // the file's levels; a single one becomes a full chain when generating
    d3dx::TextureLoadOptions options;
    // For example, with genMips set a one-level file asks for 0 levels, which here means a full
    // chain, while a file with 5 levels keeps 5; without genMips the file's own count is used as
    // is.
    options.mipLevels = (this->genMipMaps && 1 == info.mipLevels) ? 0 : info.mipLevels;
    options.generateMips = this->genMipMaps;
    if (d3dx::ResourceType::Texture == info.resourceType)
    {
        if (!d3dx::CreateTextureFromFileInMemory(buffer.data(), buffer.size(), options, &this->image, &error))
        {
            return this->Fail(error, "nD3D9Texture::LoadD3DXFile(): Failed to load 2D texture '%s'!");
        }
        return true;
    }
    if (d3dx::ResourceType::CubeTexture == info.resourceType)
    {
        // cube maps keep the levels they have
        options.generateMips = false;
        if (!d3dx::CreateCubeTextureFromFileInMemory(buffer.data(), buffer.size(), options, &this->image, &error))
        {
            return this->Fail(error, "nD3D9Texture::LoadD3DXFile(): Failed to load cube texture '%s'!");
        }
        this->cube = true;
        return true;
    }
    // Any resource type other than the two handled above ends here, with fatal set and note left
    // unchanged.
    this->fatal.Format("nD3D9Texture::LoadD3DXFile(): Unsupported texture type (cube texture?) in file '%s'!",
                       this->mangledPath.Get());
    return false;
}
