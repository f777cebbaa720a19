//------------------------------------------------------------------------------
//  nScriptServer
//------------------------------------------------------------------------------
#include "script/nscriptserver.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"

#include <cstdio>

// Default script-server behaviour, where running scripts, the write hooks and the prompt all
// report failure or give nothing back. What works here is saving: BeginSave opens a replacement
// file and remembers its path, and EndSave commits or discards it, logs any failure using that
// path, and releases the file. The two must be called in that order, one save at a time, because
// they share savePath. Trigger reports a pending quit request once.
N_IMPLEMENT_CLASS(nScriptServer, "nroot")

nObject* nScriptServer::CurrentLoadObject = nullptr;

// No quit is pending at the start, so the first Trigger returns true.
nScriptServer::nScriptServer() : quitRequested(false), failOnError(true)
{
}

nScriptServer::~nScriptServer()
{
}

// The default fails and leaves the result string untouched.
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

nFile* nScriptServer::BeginSave(const char* writer, const char* fileName)
{
    n_assert(writer && fileName);
    // EndSave's messages read this path, so a second BeginSave before EndSave would overwrite it.
    this->savePath = fileName;
    nFile* file = nFileServer2::Instance()->NewFileObject();
    n_assert(file);
    // On failure the file object is released and null comes back, so the caller has nothing to
    // pass to EndSave.
    if (!file->OpenReplacement(this->savePath))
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
    bool saved = false;
    if (allWritten)
    {
        // Only a complete write commits; when the write is dropped, saved stays false and the
        // failure is still logged.
        saved = file->CommitReplacement();
    }
    else
    {
        // the old file stays; the written part is dropped
        file->Close();
    }
    if (!saved)
    {
        const nString& reason = file->GetReplacementError();
        if (reason.IsValid())
        {
            nKernelServer::Instance()->Print("%s::WriteEnd(): could not write file '%s' (%s)!\n", writer,
                                             this->savePath.Get(), reason.Get());
        }
        else
        {
            nKernelServer::Instance()->Print("%s::WriteEnd(): could not write file '%s'!\n", writer,
                                             this->savePath.Get());
        }
    }
    // The file is released on every path, so the caller must not touch it after EndSave.
    file->Release();
    return saved;
}

bool nScriptServer::Trigger()
{
    // The request is consumed: one Trigger returns false, and the next returns true again.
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
