//------------------------------------------------------------------------------
//  A user-interface screen over any node tree: the bytes build the tree of
//  a screen resource (transform nodes and plain objects, with the "plGui"
//  attributes of every kind and type, boxes, placements), a window opens on
//  it, the mouse moves, presses and releases over some frames of GUI time,
//  the elements render, and the window closes. Whatever the tree, no
//  assertion fails, the canvas is let go with its elements and entity, the
//  controls leave the mouse mappings and the light lights nothing.
//
//  The tree's records are two bytes (an operation and its argument) up to
//  the byte 0xff; the rest are mouse records of three bytes (kind and a
//  position). Element types are those of the factory: an unknown one ends
//  the program by design.
//------------------------------------------------------------------------------
#include "fuzzenv.h"

#include "application/frameworkclasses.h"
#include "file/nfileserver2.h"
#include "foundation/factory.h"
#include "foundation/server.h"
#include "graphics/server.h"
#include "input/chain.h"
#include "input/mapping.h"
#include "input/ninputevent.h"
#include "input/ninputserver.h"
#include "input/server.h"
#include "kernel/nenv.h"
#include "scene/ntransformnode.h"
#include "ui/canvas.h"
#include "ui/server.h"
#include "ui/window.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
const char* const Types[] = {"Canvas", "Button", "Label", "TextButton", "TextLabel", "Frame", "DynamicLabel"};
const char* const Names[] = {"normal", "pressed", "mouseover", "disabled", "a", "b"};
const char* const Mappings[] = {"mousePosition", "mouseLMB", "mouseRMB"};

/// the layers of a screen, opened once: a foundation server on a home of
/// its own, the graphics layer without a display, input with the mouse
/// mappings, the user-interface layer
struct Layers
{
    Layers()
    {
        const std::string home = fuzzenv::Home() + "/home";
        const std::string gfxlib = fuzzenv::Home() + "/gfxlib";
        system(("mkdir -p '" + home + "/data/scripts' '" + gfxlib + "/fuzz'").c_str());
        fuzzenv::WriteInput("home/data/scripts/startup.tcl",
                            reinterpret_cast<const uint8_t*>(Script), strlen(Script));
        // the canvas looks for the file; the tree is put in place by hand
        fuzzenv::WriteInput("gfxlib/fuzz/screen.o2", nullptr, 0);

        FrameworkClasses(Foundation::Factory::Instance());
        this->foundation = new Foundation::Server("t81m6 software", "Kryvane Episode I", "UI Fuzz");
        nFileServer2::Instance()->SetAssign("home", home.c_str());
        this->foundation->Open();
        nFileServer2::Instance()->SetAssign("gfxlib", gfxlib.c_str());
        static fuzzenv::QuietLog log;
        nKernelServer::Instance()->SetLogHandler(&log);

        this->graphics = Graphics::Server::Create();
        // the window's handle, as the graphics layer leaves it: the mouse
        // devices belong to a window
        static_cast<nEnv*>(nKernelServer::Instance()->New("nenv", "/sys/env/hwnd"))->SetI(7);
        this->input = Input::Server::Create();
        this->input->Open();
        this->input->AddMapping("mousePosition", "mouse0:position");
        this->input->AddMapping("mouseLMB", "mouse0:btn0");
        this->input->AddMapping("mouseRMB", "mouse0:btn1");
        this->ui = UI::Server::Create();
        this->ui->Open();
        this->input->SetUserInterfaceTrigger([this]() { this->ui->Trigger(); });
    }

    /// at exit, before the engine's statics go
    void TakeDown()
    {
        this->input->SetUserInterfaceTrigger(nullptr);
        this->ui->Close();
        this->ui = nullptr;
        this->input->Close();
        this->input = nullptr;
        this->graphics = nullptr;
        this->foundation->Close();
        delete this->foundation;
        this->foundation = nullptr;
    }

    static constexpr const char* Script = "proc OnStartup {} {}\nproc OnShutdown {} {}\nproc OnMapInput {} {}\n";

    Foundation::Server* foundation = nullptr;
    Ptr<Graphics::Server> graphics;
    Ptr<Input::Server> input;
    Ptr<UI::Server> ui;
};

int NumSinks()
{
    int n = 0;
    for (const char* name : Mappings)
    {
        n += Input::Server::Instance()->GetMapping(name)->GetInputChain()->GetNumSinks();
    }
    return n;
}

float Coord(uint8_t b)
{
    return (float(b) - 64.0f) / 128.0f;
}

/// builds the tree from the records; answers where the mouse records start
size_t BuildTree(nTransformNode* root, const uint8_t* data, size_t size)
{
    nKernelServer* ks = nKernelServer::Instance();
    nRoot* current = root;
    size_t at = 0;
    for (; at + 2 <= size && data[at] != 0xff; at += 2)
    {
        const uint8_t arg = data[at + 1];
        nSceneNode* node = dynamic_cast<nSceneNode*>(current);
        nTransformNode* transformNode = dynamic_cast<nTransformNode*>(current);
        switch (data[at] % 10)
        {
        case 0:
        {
            std::string name = Names[arg % 6];
            while (current->Find(name.c_str()))
            {
                name += "x";
            }
            ks->PushCwd(current);
            current = ks->New((arg & 0x80) ? "nroot" : "ntransformnode", name.c_str());
            ks->PopCwd();
            break;
        }
        case 1:
            if (current != root)
            {
                current = current->GetParent();
            }
            break;
        case 2:
            if (node)
            {
                node->SetBoolAttr("plGui", arg & 1);
            }
            break;
        case 3:
            if (node)
            {
                node->SetStringAttr("plGuiType", Types[arg % 7]);
            }
            break;
        case 4:
            if (node)
            {
                node->SetIntAttr("plGuiType", arg);
            }
            break;
        case 5:
            if (node)
            {
                (arg & 2) ? node->SetStringAttr("plGuiEnabled", "yes") : node->SetBoolAttr("plGuiEnabled", arg & 1);
            }
            break;
        case 6:
            if (node)
            {
                (arg & 1) ? node->SetBoolAttr("plGuiEvent", true)
                          : node->SetStringAttr("plGuiEvent", (arg & 2) ? "" : "go");
            }
            break;
        case 7:
            if (node)
            {
                node->SetStringAttr("plGuiTooltip", (arg & 1) ? "" : "tip");
            }
            break;
        case 8:
            if (node)
            {
                bbox3 box;
                box.minCorner = vector3(Coord(arg) * 4.0f - 2.0f, -Coord(arg) * 3.0f, 0.0f);
                box.maxCorner = vector3(Coord(arg) * 4.0f, Coord(uint8_t(arg * 7)) * 3.0f, 0.0f);
                node->SetLocalBox(box);
            }
            break;
        default:
            if (transformNode)
            {
                (arg & 1) ? transformNode->SetScale(vector3(Coord(arg), Coord(arg), 1.0f))
                          : transformNode->SetPosition(vector3(Coord(arg), Coord(uint8_t(arg * 3)), 0.0f));
            }
            break;
        }
    }
    return at + 1;
}

void LinkMouse(nInputEvent::Type type, int button, uint8_t x, uint8_t y)
{
    nInputEvent* event = nInputServer::Instance()->NewEvent();
    event->SetType(type);
    event->SetDeviceId(nInputEvent::Mouse);
    event->SetKey(button);
    event->SetRelPos(float(x) / 200.0f - 0.1f, float(y) / 200.0f - 0.1f);
    event->SetAbsPos(x, y);
    nInputServer::Instance()->LinkEvent(event);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Layers& layers = *[] {
        static Layers made;
        atexit([] { made.TakeDown(); });
        return &made;
    }();
    if (size > 2048)
    {
        return 0;
    }
    const int sinksBefore = NumSinks();
    nKernelServer* ks = nKernelServer::Instance();
    ks->PushCwd(ks->Lookup("/res/gfx"));
    nRoot* category = ks->New("nroot", "fuzz");
    ks->PopCwd();
    ks->PushCwd(category);
    nTransformNode* root = static_cast<nTransformNode*>(ks->New("ntransformnode", "screen"));
    ks->PopCwd();
    size_t at = BuildTree(root, data, size);
    {
        Ptr<UI::Window> window = UI::Window::Create();
        window->SetResourceName("fuzz/screen");
        window->Open();
        double time = 0.0;
        for (; at + 3 <= size; at += 3)
        {
            const int kind = data[at] % 6;
            if (kind < 4)
            {
                const nInputEvent::Type type = (0 == kind) ? nInputEvent::MouseMove
                                               : (kind & 1) ? nInputEvent::ButtonDown : nInputEvent::ButtonUp;
                LinkMouse(type, (kind == 3) ? 1 : 0, data[at + 1], data[at + 2]);
            }
            else if (4 == kind)
            {
                time += data[at + 1] / 500.0;
                layers.ui->SetTime(time);
                layers.input->Trigger();
            }
            else if (UI::Canvas* canvas = window->GetCanvas())
            {
                // the elements' part of the rendering; the entity needs a scene
                for (int i = 0; i < canvas->GetNumChildElements(); i++)
                {
                    canvas->GetChildElementAt(i)->OnRender();
                }
            }
        }
        Ptr<UI::Canvas> canvas = window->GetCanvas();
        window->Close();
        // the window's server slot and the elements let go of the canvas
        if (canvas->GetRefCount() != 1 || canvas->GetNumChildElements() != 0 || canvas->GetGraphicsEntity())
        {
            abort();
        }
    }
    nInputServer::Instance()->FlushEvents();
    while (!category->Release())
    {
    }
    if (NumSinks() != sinksBefore ||
        layers.ui->GetLightEntity()->GetNumLinks(Graphics::Entity::LightLink) != 0)
    {
        abort();
    }
    return 0;
}
