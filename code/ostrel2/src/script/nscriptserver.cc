//------------------------------------------------------------------------------
//  nScriptServer
//------------------------------------------------------------------------------
#include "script/nscriptserver.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"

#include <cstdio>

N_IMPLEMENT_CLASS(nScriptServer, "nroot")

nObject* nScriptServer::CurrentLoadObject = nullptr;

nScriptServer::nScriptServer() : quitRequested(false), failOnError(true)
{
}

nScriptServer::~nScriptServer()
{
}

bool nScriptServer::Run(const char*, nString&)
{
    return false;
}

bool nScriptServer::RunFunction(const char*, nString&)
{
    return false;
}

bool nScriptServer::RunScript(const char*, nString&)
{
    return false;
}

nFile* nScriptServer::WriteBegin(const char*, nObject*)
{
    return nullptr;
}

bool nScriptServer::WriteBeginNewObject(nFile*, nRoot*, nRoot*)
{
    return false;
}

bool nScriptServer::WriteBeginNewObjectCmd(nFile*, nRoot*, nRoot*, nCmd*)
{
    return false;
}

bool nScriptServer::WriteBeginSelObject(nFile*, nRoot*, nRoot*)
{
    return false;
}

bool nScriptServer::WriteCmd(nFile*, nCmd*)
{
    return false;
}

bool nScriptServer::WriteEndObject(nFile*, nRoot*, nRoot*)
{
    return false;
}

bool nScriptServer::WriteEnd(nFile*)
{
    return false;
}

nFile* nScriptServer::BeginSave(const char* writer, const char* fileName, const char* accessMode)
{
    n_assert(writer && fileName && accessMode);
    this->savePath = fileName;
    this->saveTempPath = fileName;
    this->saveTempPath.Append(".tmp");

    nFile* file = nFileServer2::Instance()->NewFileObject();
    n_assert(file);
    if (!file->Open(this->saveTempPath, accessMode))
    {
        nKernelServer::Instance()->Print("%s::WriteBegin(): failed to open file '%s' for writing!\n", writer,
                                         fileName);
        file->Release();
        return nullptr;
    }
    return file;
}

bool nScriptServer::EndSave(const char* writer, nFile* file, bool allWritten)
{
    n_assert(writer && file);
    file->Close();
    file->Release();

    nKernelServer* ks = nKernelServer::Instance();
    if (!allWritten)
    {
        ks->Print("%s::WriteEnd(): could not write file '%s'!\n", writer, this->savePath.Get());
        this->DiscardSave();
        return false;
    }
    // rename replaces the old file in one step: it is never half written
    nFileServer2* fs = nFileServer2::Instance();
    const nString from = fs->ManglePath(this->saveTempPath);
    const nString to = fs->ManglePath(this->savePath);
    if (0 != rename(from.Get(), to.Get()))
    {
        ks->Print("%s::WriteEnd(): could not replace file '%s'!\n", writer, this->savePath.Get());
        this->DiscardSave();
        return false;
    }
    return true;
}

void nScriptServer::DiscardSave()
{
    nFileServer2* fs = nFileServer2::Instance();
    if (fs->FileExists(this->saveTempPath))
    {
        fs->DeleteFile(this->saveTempPath);
    }
}

bool nScriptServer::Trigger()
{
    if (this->quitRequested)
    {
        this->quitRequested = false;
        return false;
    }
    return true;
}

nString nScriptServer::Prompt()
{
    return nString();
}
