//------------------------------------------------------------------------------
//  Archives: mount the bytes as an archive, then list and read every file
//  and folder it holds through the archive file server.
//------------------------------------------------------------------------------
#include "fuzzenv.h"

#include "file/ndirectory.h"
#include "file/nfile.h"
#include "file/nopkfileserver.h"

// Builds the archive file server once per process: its module is registered, it replaces the
// kernel's file server, and "home" is assigned to the fuzz home folder. Each input is then written
// to a file and mounted at home. On a successful mount the folder tree is walked, with each file
// opened, read through, seeked (including before its start), read by line and checksummed. The
// archive is unmounted afterwards.
N_DECLARE_CLASS(nOpkFileServer)

namespace
{
nOpkFileServer* Server()
{
    // The lambda runs only on the first call, so the module is added and the file server replaced
    // just once.
    static nOpkFileServer* fs = [] {
        nKernelServer* ks = fuzzenv::Kernel();
        ks->AddModule("nopkfileserver", n_init_nOpkFileServer, n_new_nOpkFileServer);
        ks->ReplaceFileServer("nopkfileserver");
        nOpkFileServer* server = static_cast<nOpkFileServer*>(nFileServer2::Instance());
        server->SetAssign("home", fuzzenv::Home().c_str());
        return server;
    }();
    return fs;
}

void ReadFile(nFileServer2* fs, const nString& path)
{
    nFile* file = fs->NewFileObject();
    if (file->Open(path, "rb"))
    {
        char buf[512];
        const int size = file->GetSize();
        while (file->Read(buf, sizeof(buf)) > 0)
        {
        }
        file->Seek(size / 2, nFile::START);
        file->Seek(-1, nFile::END);
        // From one byte before the end, this seeks size+10 bytes back, to before the file's start.
        file->Seek(-size - 10, nFile::CURRENT);
        file->GetS(buf, sizeof(buf));
        file->Eof();
        file->Tell();
        file->Close();
    }
    // The file object comes from NewFileObject even when Open fails, so it is released on both
    // paths.
    file->Release();
    uint crc = 0;
    fs->Checksum(path, crc);
    fs->GetFileSize(path);
}

void ReadTree(nFileServer2* fs, const nString& folder, int depth)
{
    // Caps nesting at 20 levels so a deep folder structure cannot recurse without end.
    if (depth > 20)
    {
        return;
    }
    const nArray<nString> files = fs->ListFiles(folder);
    for (int i = 0; i < files.Size(); i++)
    {
        ReadFile(fs, files[i]);
    }
    const nArray<nString> folders = fs->ListDirectories(folder);
    for (int i = 0; i < folders.Size(); i++)
    {
        ReadTree(fs, folders[i], depth + 1);
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nOpkFileServer* fs = Server();
    const std::string path = fuzzenv::WriteInput("data.opk", data, size);
    if (fs->MountOpkFile(fuzzenv::Home().c_str(), path.c_str()))
    {
        ReadTree(fs, fuzzenv::Home().c_str(), 0);
        fs->RemoveOpkFile(path.c_str());
    }
    return 0;
}
