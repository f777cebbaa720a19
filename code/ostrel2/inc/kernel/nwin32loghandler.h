#ifndef N_WIN32LOGHANDLER_H
#define N_WIN32LOGHANDLER_H
//------------------------------------------------------------------------------
//  nWin32LogHandler: the application's log handler. Besides the line buffer
//  it writes a log file named after the application in the user's local
//  application-data folder, created afresh at every start, and shows message
//  boxes for messages and errors.
//
//  The file holds the text exactly as formatted: no time stamp, no level, no
//  line end of its own. An exclusive lock on the file keeps a second running
//  instance from emptying it; that instance writes no file, and neither does
//  one whose log folder cannot be made. Before the error box the
//  application window ("/sys/env/hwnd") is minimised.
//------------------------------------------------------------------------------
#include "kernel/ndefaultloghandler.h"
#include "util/nstring.h"

class nFile;

class nWin32LogHandler : public nDefaultLogHandler
{
public:
    /// a null log folder selects "PellamLabs/Ostrel2"
    nWin32LogHandler(const char* appName, const char* logFolder = nullptr);
    ~nWin32LogHandler() override;
    bool Open() override;
    void Close() override;
    void Print(const char* msg, va_list argList) override;
    void Message(const char* msg, va_list argList) override;
    void Error(const char* msg, va_list argList) override;
    void OutputDebug(const char* msg, va_list argList) override;

    /// the log file's full path once opened (empty before)
    const nString& GetLogFilePath() const { return this->logFilePath; }
    /// true while a log file is being written
    bool HasLogFile() const { return this->logFile != nullptr; }

private:
    /// the longest text a log file line takes, with the end
    static const int LogFileTextSize = 1024;
    /// the formatted text, cut at 1023 characters, into the log file
    void PutLogFile(const char* text);
    /// the text, cut at 2047 characters, in a message box
    void ShowMessageBox(bool isError, const char* msg, va_list argList);
    void CloseLogFile();
    /// the window "/sys/env/hwnd" names out of the way of the error box
    void MinimizeMainWindow();

    nString appName;
    nString logFolder;
    nString logFilePath;
    nFile* logFile;
    /// descriptor holding the exclusive lock on the log file, -1 when none
    int lockFd;
};

#endif
