#ifndef N_INPUTCONSUMER_H
#define N_INPUTCONSUMER_H
//------------------------------------------------------------------------------
//  nInputConsumer: an object that looks at the frame's queued events before
//  the input mappings do and may take some of them (flag TakenByConsole).
//
//  The console server is one. It lives in a module above the input server,
//  so the server finds it by its path, /sys/servers/console, and reaches it
//  through this interface instead of its class.
//------------------------------------------------------------------------------

class nInputConsumer
{
public:
    /// walks the input server's queued events
    virtual void EditLine() = 0;

protected:
    /// owned as what it is, never through this interface
    virtual ~nInputConsumer() = default;
};

#endif
