#ifndef N_CALLLOG_H
#define N_CALLLOG_H
//------------------------------------------------------------------------------
//  nCallLog: the calls the placeholder servers received, in order, so that a
//  test can check the order in which the application drives them. Used only
//  by placeholders; it goes away with the last of them.
//
//  Off until a test starts it, so a running program collects nothing.
//------------------------------------------------------------------------------
#include "util/narray.h"
#include "util/nstring.h"

class nCallLog
{
public:
    /// empties the log and starts recording
    static void Start()
    {
        Data& d = Get();
        d.calls.Clear();
        d.recording = true;
    }
    /// stops recording; the calls stay readable
    static void Stop() { Get().recording = false; }
    static bool IsRecording() { return Get().recording; }
    /// appends the call when recording
    static void Record(const char* call)
    {
        Data& d = Get();
        if (d.recording)
        {
            d.calls.Append(nString(call));
        }
    }
    static int GetNumCalls() { return Get().calls.Size(); }
    static const nString& GetCallAt(int index) { return Get().calls[index]; }
    /// every call, separated by a blank
    static nString Joined()
    {
        nString text;
        const nArray<nString>& calls = Get().calls;
        for (int i = 0; i < calls.Size(); i++)
        {
            if (i > 0)
            {
                text.Append(" ");
            }
            text.Append(calls[i]);
        }
        return text;
    }

private:
    struct Data
    {
        bool recording = false;
        nArray<nString> calls;
    };
    static Data& Get()
    {
        static Data data;
        return data;
    }
};

#endif
