#ifndef TESTS_KY_DESKTOP_GAMEPROCESS_H
#define TESTS_KY_DESKTOP_GAMEPROCESS_H
//------------------------------------------------------------------------------
//  The game program the build made, run as a player runs it: on a display,
//  with a user's home of its own (HOME, the XDG folders and a private
//  runtime folder), sound on SDL's dummy driver and the GL device.
//------------------------------------------------------------------------------
#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

class GameProcess
{
public:
    /// the title of the game's window
    static const char* const WindowTitle;

    /// A fresh home for one user of the desktop.
    static std::string MakeHome();

    GameProcess() = default;
    /// Kills the program if it still runs.
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    /// Starts the program on `display` as the user of `home`.
    bool Start(const std::string& display, const std::string& home, const std::vector<std::string>& args,
               std::string* error);
    /// Waits until the program's log holds `text`; false when the program
    /// ended or the time ran out.
    bool WaitForLog(const std::string& text, std::chrono::milliseconds timeout);
    /// Waits until the program ends; false when it still runs at the timeout.
    bool WaitForExit(std::chrono::milliseconds timeout, int* status);
    bool Runs();
    /// How the program ended ("exit status 0", "signal 11"), empty while it
    /// runs or before it was seen ending.
    std::string Ended() const { return this->ended; }
    /// The program's log, and what it wrote to standard output and error.
    std::string Log() const;
    std::string Output() const;

private:
    /// Reaps the program when it ended; true then.
    bool Reaped(int options, int* status);

    pid_t pid = -1;
    std::string home;
    std::string ended;
    int endStatus = 0;
};

#endif
