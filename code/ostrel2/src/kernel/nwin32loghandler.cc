//------------------------------------------------------------------------------
//  nWin32LogHandler: log file, line buffer and message boxes.
//------------------------------------------------------------------------------
#include "kernel/nwin32loghandler.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "kernel/nwin32wrapper.h"
#include "platform/system/filelock.h"
#include "platform/system/folders.h"
#include "platform/system/messagebox.h"
#include "platform/window/window.h"

#include <cstdio>
#include <cstring>

namespace
{
const int S_OK = platform::FOLDER_OK;
}

nWin32LogHandler::nWin32LogHandler(const char* name, const char* folder) :
    appName(name),
    logFolder(folder ? folder : "PellamLabs/Ostrel2"),
    logFile(nullptr),
    lockFd(-1)
{
}

nWin32LogHandler::~nWin32LogHandler()
{
    if (this->IsOpen())
    {
        this->Close();
    }
}

bool nWin32LogHandler::Open()
{
    n_assert(0 == this->logFile);
    nFileServer2* fileServer = nKernelServer::Instance()->GetFileServer();
    if (!nDefaultLogHandler::Open())
    {
        return false;
    }

    char folderPath[platform::FOLDER_PATH_SIZE];
    int hr = nWin32Wrapper::Instance()->SHGetFolderPath(platform::CSIDL_LOCAL_APPDATA | platform::CSIDL_FLAG_CREATE,
                                                        folderPath, sizeof(folderPath));
    if (S_OK != hr)
    {
        // no folder for the log (a read-only or full home): no file, the
        // line buffer and the boxes still work
        return true;
    }

    nString path(folderPath);
    path.ReplaceChar('\\', '/');
    path.Append("/");
    path.Append(this->logFolder);
    path.Append("/");
    fileServer->MakePath(path);
    path.Append(this->appName);
    path.Append(".log");
    this->logFilePath = path;

    // a second instance must not empty the running instance's log: the
    // file is emptied only by the holder of its lock, anyone else writes no
    // file (line buffer and boxes still work)
    this->lockFd = platform::LockFileExclusive(path.Get());
    if (this->lockFd < 0)
    {
        return true;
    }
    nFile* file = fileServer->NewFileObject();
    if (file->Open(path, "w"))
    {
        this->logFile = file;
    }
    else
    {
        file->Release();
        platform::UnlockFile(this->lockFd);
        this->lockFd = -1;
    }
    return true;
}

void nWin32LogHandler::CloseLogFile()
{
    if (this->logFile)
    {
        this->logFile->Close();
        this->logFile->Release();
        this->logFile = nullptr;
    }
    platform::UnlockFile(this->lockFd);
    this->lockFd = -1;
}

void nWin32LogHandler::Close()
{
    // Open() succeeds without a file when it cannot be written, so there
    // may be nothing to close
    this->CloseLogFile();
    nDefaultLogHandler::Close();
}

void nWin32LogHandler::PutLogFile(const char* text)
{
    if (this->logFile)
    {
        this->logFile->Write(text, int(n_min(strlen(text), size_t(LogFileTextSize - 1))));
    }
}

void nWin32LogHandler::ShowMessageBox(bool isError, const char* msg, va_list argList)
{
    char buf[2048];
    vsnprintf(buf, sizeof(buf), msg, argList);
    unsigned flags = platform::MB_OK | platform::MB_TOPMOST | platform::MB_SETFOREGROUND;
    flags |= isError ? platform::MB_ICONERROR : platform::MB_ICONINFORMATION;
    platform::MessageBox(buf, this->appName.Get(), flags);
}

void nWin32LogHandler::Print(const char* msg, va_list argList)
{
    // formatted once for the file and the line buffer
    char buf[LineTextSize];
    FormatLine(buf, msg, argList);
    this->PutLogFile(buf);
    this->lineBuffer.Put(buf);
}

void nWin32LogHandler::Message(const char* msg, va_list argList)
{
    va_list copy;
    va_copy(copy, argList);
    nWin32LogHandler::Print(msg, argList);
    this->ShowMessageBox(false, msg, copy);
    va_end(copy);
}

void nWin32LogHandler::MinimizeMainWindow()
{
    nKernelServer* ks = nKernelServer::InstanceOrNull();
    nRoot* node = ks ? ks->Lookup("/sys/env/hwnd") : nullptr;
    if (!node || !node->IsA("nenv") || nArg::Int != static_cast<nEnv*>(node)->GetType())
    {
        return;
    }
    const int id = static_cast<nEnv*>(node)->GetI();
    platform::window::Window* window = id ? platform::window::Window::FromId(uint32_t(id)) : nullptr;
    if (window)
    {
        // a full-screen window would cover the box
        window->SetFullscreen(false);
        window->MinimizeNow();
    }
}

void nWin32LogHandler::Error(const char* msg, va_list argList)
{
    va_list copy;
    va_copy(copy, argList);
    nWin32LogHandler::Print(msg, argList);
    this->MinimizeMainWindow();
    this->ShowMessageBox(true, msg, copy);
    va_end(copy);
    // the program ends right after: leave a complete file behind
    if (this->IsOpen())
    {
        this->Close();
    }
}

void nWin32LogHandler::OutputDebug(const char* msg, va_list argList)
{
    nWin32LogHandler::Print(msg, argList);
    // the debugger's channel is standard error here
    const char* line = nullptr;
    if (this->lineBuffer.GetLines(&line, 1) > 0 && line)
    {
        fprintf(stderr, "%s\n", line);
    }
}
