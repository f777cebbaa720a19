//------------------------------------------------------------------------------
//  nD3D9ShaderInclude
//------------------------------------------------------------------------------
#include "gfx2/nd3d9shaderinclude.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"

#include <vector>

namespace
{
/// the whole of an open file
bool ReadAll(nFile* file, std::string& text)
{
    // A negative size from GetSize is treated as a failed read and leaves text untouched.
    const int size = file->GetSize();
    if (size < 0)
    {
        return false;
    }
    // The buffer holds one byte more than the file, so it is never empty, even for a zero-length
    // file. That spare byte is not copied into text.
    std::vector<char> buffer(size_t(size) + 1);
    // A zero-length file skips Read entirely. A short read returns false and leaves text as it
    // was.
    const int read = size > 0 ? file->Read(buffer.data(), size) : 0;
    if (read != size)
    {
        return false;
    }
    text.assign(buffer.data(), size_t(size));
    return true;
}
}

nD3D9ShaderInclude::nD3D9ShaderInclude(const nString& dir) :
    shaderDir(dir)
{
    this->shaderDir.Append("/");
}

// The include name is tried first exactly as written, then under the shader directory, which the
// constructor ended with "/". For example, "lib.fx" with the directory "shaders" is tried as
// "lib.fx" and then as "shaders/lib.fx".
bool nD3D9ShaderInclude::Open(const std::string& name, std::string& text)
{
    nFile* file = nFileServer2::Instance()->NewFileObject();
    if (!file)
    {
        return false;
    }
    const nString asWritten(name.c_str());
    nString inDir = this->shaderDir;
    inDir.Append(asWritten);
    // an empty name would assert in the file object
    if (!(asWritten.IsValid() && file->Open(asWritten, "r")) && !file->Open(inDir, "r"))
    {
        n_log_print("nD3D9Shader: could not open include file '%s' nor '%s'!\n", asWritten.Get(), inDir.Get());
        file->Release();
        return false;
    }
    // The file is closed and released whether the read succeeded or not.
    const bool ok = ReadAll(file, text);
    file->Close();
    file->Release();
    return ok;
}
