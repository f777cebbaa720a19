//------------------------------------------------------------------------------
//  recorders.cc
//------------------------------------------------------------------------------
#include "support/veldorin/recorders.h"
#include "application/subsystems.h"
#include "audio/server.h"
#include "foundation/server.h"
#include "gfx2/nd3d9server.h"
#include "support/ostrel2/ntestgfxserver.h"
#include "graphics/server.h"
#include "gui/nguiserver.h"
#include "input/server.h"
#include "kernel/nkernelserver.h"
#include "navigation/server.h"
#include "particle/nparticleserver.h"
#include "particle/nparticleserver2.h"
#include "physics/server.h"
#include "scene/nsceneserver.h"
#include "ui/server.h"
#include "ui/window.h"
#include "vfx/server.h"
#include "video/ndshowserver.h"

namespace
{
// The recording flag and the calls noted while it is set are shared by every recorder in the file.
struct LogData
{
    bool recording = false;
    std::vector<std::string> calls;
};

// Being a function-local static, it exists from first use, so servers the kernel creates can note
// calls whatever the static initialisation order.
LogData& Data()
{
    static LogData data;
    return data;
}

// Calls are dropped unless CallLog::Start has run with no Stop after it.
void Note(const char* call)
{
    recorders::CallLog::Record(call);
}

//--- framework servers --------------------------------------------------------
class PhysicsRecorder : public Physics::Server
{
public:
    // Each recorder notes the call before delegating, so any calls made inside the base method
    // appear after it in the log.
    bool Open() override { Note("Physics::Server::Open"); return Physics::Server::Open(); }
    void Close() override { Note("Physics::Server::Close"); Physics::Server::Close(); }
    void Trigger() override { Note("Physics::Server::Trigger"); Physics::Server::Trigger(); }
    void RenderDebug() override { Note("Physics::Server::RenderDebug"); Physics::Server::RenderDebug(); }
};

class GraphicsRecorder : public Graphics::Server
{
public:
    bool Open() override { Note("Graphics::Server::Open"); return Graphics::Server::Open(); }
    void Close() override { Note("Graphics::Server::Close"); Graphics::Server::Close(); }
    bool Trigger() override { Note("Graphics::Server::Trigger"); return Graphics::Server::Trigger(); }
    bool BeginRender() override { Note("Graphics::Server::BeginRender"); return Graphics::Server::BeginRender(); }
    void Render() override { Note("Graphics::Server::Render"); Graphics::Server::Render(); }
    void RenderDebug() override { Note("Graphics::Server::RenderDebug"); Graphics::Server::RenderDebug(); }
    void EndRender() override { Note("Graphics::Server::EndRender"); Graphics::Server::EndRender(); }
};

class InputRecorder : public Input::Server
{
public:
    bool Open() override { Note("Input::Server::Open"); return Input::Server::Open(); }
    void Close() override { Note("Input::Server::Close"); Input::Server::Close(); }
    void Trigger() override { Note("Input::Server::Trigger"); Input::Server::Trigger(); }
};

class AudioRecorder : public Audio::Server
{
public:
    bool Open() override { Note("Audio::Server::Open"); return Audio::Server::Open(); }
    void Close() override { Note("Audio::Server::Close"); Audio::Server::Close(); }
    bool OpenWaveBank(const nString& fileName) override
    {
        Note("Audio::Server::OpenWaveBank");
        return Audio::Server::OpenWaveBank(fileName);
    }
    void BeginScene() override { Note("Audio::Server::BeginScene"); Audio::Server::BeginScene(); }
    void OnFrame() override { Note("Audio::Server::OnFrame"); Audio::Server::OnFrame(); }
};

class VfxRecorder : public VFX::Server
{
public:
    bool Open() override { Note("VFX::Server::Open"); return VFX::Server::Open(); }
    void Close() override { Note("VFX::Server::Close"); VFX::Server::Close(); }
    bool OpenEffectBank(const nString& fileName) override
    {
        Note("VFX::Server::OpenEffectBank");
        return VFX::Server::OpenEffectBank(fileName);
    }
    void HandlePendingMessages() override
    {
        Note("VFX::Server::HandlePendingMessages");
        VFX::Server::HandlePendingMessages();
    }
    void OnFrame() override { Note("VFX::Server::OnFrame"); VFX::Server::OnFrame(); }
};

class NavigationRecorder : public Navigation::Server
{
public:
    void Open() override { Note("Navigation::Server::Open"); Navigation::Server::Open(); }
    void Close() override { Note("Navigation::Server::Close"); Navigation::Server::Close(); }
    void BeginFrame() override { Note("Navigation::Server::BeginFrame"); Navigation::Server::BeginFrame(); }
    void RenderDebug() override { Note("Navigation::Server::RenderDebug"); Navigation::Server::RenderDebug(); }
};

/// windows announce themselves to the server when they open and close
class UiRecorder : public UI::Server
{
public:
    bool Open() override { Note("UI::Server::Open"); return UI::Server::Open(); }
    void Close() override { Note("UI::Server::Close"); UI::Server::Close(); }
    void Trigger() override { Note("UI::Server::Trigger"); UI::Server::Trigger(); }
    void Render() override { Note("UI::Server::Render"); UI::Server::Render(); }
    // Window opening and closing reach the server through these two methods, so they are noted
    // under the window's names.
    void AddWindow(UI::Window* window) override { Note("UI::Window::Open"); UI::Server::AddWindow(window); }
    void RemoveWindow(UI::Window* window) override { Note("UI::Window::Close"); UI::Server::RemoveWindow(window); }
};
}

//--- engine servers -----------------------------------------------------------
/// The graphics layer opens the scene server; a world without that layer
/// draws its loader frames through a closed one, and then the recorder only
/// notes the frame's calls, as if it had drawn an empty scene.
class nSceneServerRecorder : public nSceneServer
{
public:
    bool BeginScene(const matrix44& viewMatrix) override
    {
        Note("nSceneServer::BeginScene");
        // A closed server reports success, so the caller goes on through the frame as if a scene
        // had begun.
        return this->IsOpen() ? nSceneServer::BeginScene(viewMatrix) : true;
    }
    void EndScene() override
    {
        Note("nSceneServer::EndScene");
        if (this->IsOpen())
        {
            nSceneServer::EndScene();
        }
    }
    void RenderScene() override
    {
        Note("nSceneServer::RenderScene");
        if (this->IsOpen())
        {
            nSceneServer::RenderScene();
        }
    }
    void PresentScene() override
    {
        Note("nSceneServer::PresentScene");
        if (this->IsOpen())
        {
            nSceneServer::PresentScene();
        }
    }
};

class nParticleServerRecorder : public nParticleServer
{
public:
    void Trigger() override { Note("nParticleServer::Trigger"); nParticleServer::Trigger(); }
};

class nParticleServer2Recorder : public nParticleServer2
{
public:
    void Trigger() override { Note("nParticleServer2::Trigger"); nParticleServer2::Trigger(); }
};

class nGuiServerRecorder : public nGuiServer
{
public:
    bool Open() override { Note("nGuiServer::Open"); return nGuiServer::Open(); }
    void Close() override { Note("nGuiServer::Close"); nGuiServer::Close(); }
    void Trigger() override { Note("nGuiServer::Trigger"); nGuiServer::Trigger(); }
};

class nDShowServerRecorder : public nDShowServer
{
public:
    bool Trigger() override
    {
        Note("nDShowServer::Trigger");
        return nDShowServer::Trigger();
    }
};

// The recorders are bound to the engine class names they replace; the declared gfx double classes
// can then be registered by N_ADD_MODULE below.
N_IMPLEMENT_CLASS(nSceneServerRecorder, "nsceneserver")
N_DECLARE_CLASS(nTestGfxServer)
N_DECLARE_CLASS(nTestShader)
N_DECLARE_CLASS(nTestTexture)
N_IMPLEMENT_CLASS(nParticleServerRecorder, "nparticleserver")
N_IMPLEMENT_CLASS(nParticleServer2Recorder, "nparticleserver2")
N_IMPLEMENT_CLASS(nGuiServerRecorder, "nguiserver")
N_IMPLEMENT_CLASS(nDShowServerRecorder, "ndshowserver")

namespace recorders
{
void CallLog::Start()
{
    // Start clears the calls of any earlier recording; Stop keeps them, so they can be read after
    // recording ends.
    Data().calls.clear();
    Data().recording = true;
}

void CallLog::Stop()
{
    Data().recording = false;
}

void CallLog::Record(const std::string& call)
{
    if (Data().recording)
    {
        Data().calls.push_back(call);
    }
}

int CallLog::GetNumCalls()
{
    return int(Data().calls.size());
}

const std::string& CallLog::GetCallAt(int index)
{
    // The index must lie between 0 and GetNumCalls() - 1; it is not checked.
    return Data().calls[index];
}

std::string CallLog::Joined()
{
    std::string text;
    for (const std::string& call : Data().calls)
    {
        // Calls are joined by single spaces: "A" then "B" gives "A B", and no calls give an empty
        // string.
        text += (text.empty() ? "" : " ") + call;
    }
    return text;
}

void FillSlots(Application::Subsystems& subsystems)
{
    // Each slot gets a recorder that notes its calls and then does the framework server's own
    // work.
    subsystems.SetPhysicsServer(new PhysicsRecorder);
    subsystems.SetGraphicsServer(new GraphicsRecorder);
    subsystems.SetInputServer(new InputRecorder);
    subsystems.SetAudioServer(new AudioRecorder);
    subsystems.SetVfxServer(new VfxRecorder);
    subsystems.SetNavigationServer(new NavigationRecorder);
    subsystems.SetUiServer(new UiRecorder);
}

void UseGfxDouble(Foundation::Server* foundationServer)
{
    nKernelServer* ks = foundationServer->GetKernelServer();
    // The kernel keeps registered classes, so repeated calls across tests register the modules
    // only once and just remap the gfx server path.
    if (!ks->FindClass("ntestgfxserver"))
    {
        N_ADD_MODULE(ks, "ntestgfxserver", nTestGfxServer);
        N_ADD_MODULE(ks, "ntestshader", nTestShader);
        N_ADD_MODULE(ks, "ntesttexture", nTestTexture);
    }
    foundationServer->SetServerClass("/sys/servers/gfx", "ntestgfxserver");
}

void UseEngineRecorders(Foundation::Server* foundationServer)
{
    nKernelServer* ks = foundationServer->GetKernelServer();
    // Engine recording always includes the gfx double, since its texts are fed into the call log
    // below.
    UseGfxDouble(foundationServer);
    if (!ks->FindClass("nsceneserverrecorder"))
    {
        N_ADD_MODULE(ks, "nsceneserverrecorder", nSceneServerRecorder);
        N_ADD_MODULE(ks, "nparticleserverrecorder", nParticleServerRecorder);
        N_ADD_MODULE(ks, "nparticleserver2recorder", nParticleServer2Recorder);
        N_ADD_MODULE(ks, "nguiserverrecorder", nGuiServerRecorder);
        N_ADD_MODULE(ks, "ndshowserverrecorder", nDShowServerRecorder);
    }
    foundationServer->SetServerClass("/sys/servers/scene", "nsceneserverrecorder");
    // the gfx double's texts join the call log in their order
    nTestGfxServer::echo = [](const std::string& note) {
        if (0 == note.compare(0, 5, "Text "))
        {
            recorders::CallLog::Record("nGfxServer2::Text " + note.substr(5, note.find('|') - 5));
        }
    };
    // The remaining server paths are mapped to recorder classes registered above, each under its
    // own name.
    foundationServer->SetServerClass("/sys/servers/particle", "nparticleserverrecorder");
    foundationServer->SetServerClass("/sys/servers/particle2", "nparticleserver2recorder");
    foundationServer->SetServerClass("/sys/servers/gui", "nguiserverrecorder");
    foundationServer->SetServerClass("/sys/servers/video", "ndshowserverrecorder");
}
}
