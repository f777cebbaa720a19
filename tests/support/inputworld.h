#ifndef TESTS_SUPPORT_INPUTWORLD_H
#define TESTS_SUPPORT_INPUTWORLD_H
//------------------------------------------------------------------------------
//  A small engine for the input and console tests: a fresh kernel with the
//  input package, the input server at /sys/servers/input, and a recording
//  double in place of the script server:
//
//  "nrecordingscriptserver" keeps every text it was asked to run with the
//  fail-on-error switch at that moment, calls a test's action if one is
//  set, and answers a set result text; its prompt is "/> ".
//
//  Events are injected the way the window handler links them; Frame() runs
//  the input server's Trigger() and then flushes, as the frame does.
//
//  Header only: the test support library links no engine, the programs
//  that include this do.
//------------------------------------------------------------------------------
#include "support/capturelog.h"
#include "input/directinput8package.h"
#include "input/ninputserver.h"
#include "kernel/ndefaultloghandler.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "script/nscriptserver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class nRecordingScriptServer : public nScriptServer
{
public:
    struct Call
    {
        std::string text;
        bool failOnError;
    };

    bool Run(const char* str, nString& res) override
    {
        this->calls.push_back({str, this->GetFailOnError()});
        res = this->result.c_str();
        if (this->onRun)
        {
            this->onRun(str);
        }
        return true;
    }
    nString Prompt() override { return nString("/> "); }

    /// the texts run so far, joined by "|"
    std::string Texts() const
    {
        std::string all;
        for (const Call& c : this->calls)
        {
            all += (all.empty() ? "" : "|") + c.text;
        }
        return all;
    }

    std::vector<Call> calls;
    std::string result;
    std::function<void(const std::string&)> onRun;

protected:
    ~nRecordingScriptServer() override {}
};

/// the kernel's class functions of the double, inline so that the header
/// may be included anywhere
inline bool n_init_nRecordingScriptServer(nClass* cl, nKernelServer* ks)
{
    cl->SetProperName("nRecordingScriptServer");
    cl->SetInstanceSize(int(sizeof(nRecordingScriptServer)));
    ks->AddClass("nscriptserver", cl);
    return true;
}
inline nObject* n_new_nRecordingScriptServer()
{
    return new nRecordingScriptServer;
}

class InputWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->ks = new nKernelServer;
        this->ks->AddPackage(DirectInput8Package);
        N_ADD_MODULE(this->ks, "nrecordingscriptserver", nRecordingScriptServer);
        this->log = new testenv::CaptureLog;
        this->ks->SetLogHandler(this->log);
        this->script =
            static_cast<nRecordingScriptServer*>(this->ks->New("nrecordingscriptserver", "/sys/servers/script"));
        this->input = static_cast<nInputServer*>(this->ks->New(this->InputServerClass(), "/sys/servers/input"));
    }
    /// the class of the input server SetUp() makes
    virtual const char* InputServerClass() const { return "ninputserver"; }
    void TearDown() override
    {
        this->ks->SetLogHandler(nullptr);
        delete this->ks;
        delete this->log;
    }

    /// links one event of the window's keyboard or mouse
    nInputEvent* Link(nInputEvent::Type type, int deviceId, int key)
    {
        nInputEvent* e = this->input->NewEvent();
        e->SetType(type);
        e->SetDeviceId(deviceId);
        e->SetKey(key);
        this->input->LinkEvent(e);
        return e;
    }
    void KeyDown(int key) { this->Link(nInputEvent::KeyDown, nInputEvent::Keyboard, key); }
    void KeyUp(int key) { this->Link(nInputEvent::KeyUp, nInputEvent::Keyboard, key); }
    void Char(int c) { this->Link(nInputEvent::Char, nInputEvent::Keyboard, c); }
    /// a key press with its character, as the window sends them
    void TypeKey(int key, char c)
    {
        this->KeyDown(key);
        this->Char(c);
        this->KeyUp(key);
    }
    void Axis(int deviceId, int axis, float value)
    {
        this->Link(nInputEvent::AxisMove, deviceId, axis)->SetAxisValue(value);
    }

    /// the input frame at that time: Trigger, then the events are gone
    void Frame(double time)
    {
        this->input->Trigger(time);
        this->input->FlushEvents();
    }

    /// a channel as a device exports it
    void ExportChannel(const char* device, const char* channel, const char* desc)
    {
        std::string path = std::string("/sys/share/input/devs/") + device + "/channels/" + channel;
        static_cast<nEnv*>(this->ks->New("nenv", path.c_str()))->SetS(desc);
    }

    /// one map block with the pairs
    void MapAll(const std::vector<std::pair<std::string, std::string>>& pairs)
    {
        this->input->BeginMap();
        for (const auto& p : pairs)
        {
            EXPECT_TRUE(this->input->Map(p.first.c_str(), p.second.c_str())) << p.first << " " << p.second;
        }
        this->input->EndMap();
    }

    nKernelServer* ks = nullptr;
    testenv::CaptureLog* log = nullptr;
    nRecordingScriptServer* script = nullptr;
    nInputServer* input = nullptr;
};

#endif
