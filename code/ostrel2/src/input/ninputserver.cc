//------------------------------------------------------------------------------
//  ninputserver.cc: events, focus, the frame and the exported devices.
//  The mapping and state operations are in ninputserver_map.cc.
//------------------------------------------------------------------------------
#include "input/ninputserver.h"
#include "input/ninputconsumer.h"
#include "input/ninputmapping.h"
#include "input/ninputstate.h"
#include "input/nkey.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "script/nscriptserver.h"

#include <new>

// The class is registered under nroot, and its script commands come from n_initcmds_nInputServer.
N_IMPLEMENT_CLASS_CMDS(nInputServer, "nroot")
N_IMPLEMENT_SINGLETON(nInputServer)

nInputServer::nInputServer() :
    refScriptServer("/sys/servers/script"),
    refConServer("/sys/servers/console")
{
    N_SINGLETON_CONSTRUCT(nInputServer);
    nKernelServer* ks = nKernelServer::Instance();
    // ParseEvent looks devices up under refInput, and ObtainState adds one node per state under
    // refStates.
    this->refStates = ks->New("nroot", "/sys/share/input/states");
    this->refInput = ks->New("nroot", "/sys/share/input");
    // The keyboard and mouse channels exist from construction, so maps naming keyb0 or mouse0
    // parse before any device exports.
    this->ExportKeyboard();
    this->ExportMouse();
}

nInputServer::~nInputServer()
{
    // Commands queued by FireMappings are run by RunScripts within the same Trigger.
    n_assert2(this->numScripts == 0, "queued commands run within the frame that queued them");
    // Flushing moves the linked events into freeEvents, so one DeleteAllNodesAs frees every pooled
    // event.
    this->FlushEvents();
    this->freeEvents.DeleteAllNodesAs<nInputEvent>();
    this->refStates.invalidate();
    this->refInput.invalidate();
    nInputMapping* mapping;
    // DeleteMapping releases each mapping's state, and a state is deleted with its last reference,
    // so states ends up empty.
    while (nullptr != (mapping = static_cast<nInputMapping*>(this->mappings.GetHead())))
    {
        this->DeleteMapping(mapping);
    }
    n_assert2(this->mappings.IsEmpty(), "every mapping is deleted");
    n_assert2(this->states.IsEmpty(), "a state lives only while a mapping is bound to it");
    N_SINGLETON_DESTRUCT(nInputServer);
}

void nInputServer::Open()
{
}

//------------------------------------------------------------------------------
//  The exported devices
//------------------------------------------------------------------------------
void nInputServer::ExportDevice(const char* devName, const char* instName, const char* prodName)
{
    nKernelServer* ks = nKernelServer::Instance();
    // This builds /sys/share/input/devs/<devName> with inst_name and prod_name entries. It leaves
    // two cwd levels pushed, the device and then its channels, and the caller must pop both.
    nString path("/sys/share/input/devs/");
    path.Append(devName);
    ks->PushCwd(ks->New("nroot", path.Get()));
    static_cast<nEnv*>(ks->New("nenv", "inst_name"))->SetS(instName);
    static_cast<nEnv*>(ks->New("nenv", "prod_name"))->SetS(prodName);
    ks->PushCwd(ks->New("nroot", "channels"));
}

void nInputServer::ExportKeyboard()
{
    nKernelServer* ks = nKernelServer::Instance();
    this->ExportDevice("keyb0", "Keyboard 0", "Default Keyboard");
    nString desc;
    // One KeyDown channel is made for each key from N_KEY_FIRST to N_KEY_LAST, named by
    // nKeyToName.
    for (int key = N_KEY_FIRST; key <= N_KEY_LAST; key++)
    {
        desc.Format("devid=%d type=%d key=%d", int(nInputEvent::Keyboard), int(nInputEvent::KeyDown), key);
        static_cast<nEnv*>(ks->New("nenv", nKeyToName(key)))->SetS(desc.Get());
    }
    ks->PopCwd();
    ks->PopCwd();
}

void nInputServer::ExportMouse()
{
    nKernelServer* ks = nKernelServer::Instance();
    this->ExportDevice("mouse0", "Mouse 0", "Default Mouse");
    nString name, desc;
    // Three button channels are made, btn0 to btn2.
    for (int btn = 0; btn < 3; btn++)
    {
        name.Format("btn%d", btn);
        desc.Format("devid=%d type=%d btn=%d", int(nInputEvent::Mouse), int(nInputEvent::ButtonDown), btn);
        static_cast<nEnv*>(ks->New("nenv", name.Get()))->SetS(desc.Get());
    }
    ks->PopCwd();
    ks->PopCwd();
}

//------------------------------------------------------------------------------
//  Events
//------------------------------------------------------------------------------
nInputEvent* nInputServer::NewEvent()
{
    // flushed events are reused: the devices put several every frame
    nInputEvent* e = static_cast<nInputEvent*>(this->freeEvents.RemHead());
    // When the pool is empty, a fresh event is allocated.
    if (nullptr == e)
    {
        return new nInputEvent;
    }
    // Destroying the pooled event and constructing a new one in its storage resets every field to
    // the constructor defaults, so nothing is kept from the last frame.
    e->~nInputEvent();
    return new (e) nInputEvent;
}

void nInputServer::LinkEvent(nInputEvent* e)
{
    n_assert(e);
    // Each event can be linked once, and both the list and the index refer to it.
    n_assert(!e->IsLinked());
    this->events.AddTail(e);
    this->eventIndex.Add(e);
}

void nInputServer::UnlinkEvent(nInputEvent* e)
{
    n_assert(e);
    n_assert(e->IsLinked());
    // UnlinkEvent undoes LinkEvent: it takes the event out of both the list and the index.
    e->Remove();
    this->eventIndex.Remove(e);
}

nInputEvent* nInputServer::FirstEvent() const
{
    return static_cast<nInputEvent*>(this->events.GetHead());
}

nInputEvent* nInputServer::NextEvent(const nInputEvent* e) const
{
    n_assert(e);
    // Returns null at the tail of the list.
    return e->GetSucc();
}

void nInputServer::FlushEvents()
{
    nNode* e;
    // Events are not deleted; they go to the free list for NewEvent, and the index is cleared
    // along with them.
    while (nullptr != (e = this->events.RemHead()))
    {
        this->freeEvents.AddTail(e);
    }
    this->eventIndex.Clear();
}

void nInputServer::ObtainFocus()
{
    // A held mapping gets a pending release, and then a focus event is linked so readers of the
    // index see the change.
    for (nInputMapping* m = static_cast<nInputMapping*>(this->mappings.GetHead()); m; m = m->GetSucc())
    {
        m->ObtainFocus();
    }
    nInputEvent* e = this->NewEvent();
    e->SetType(nInputEvent::FocusGained);
    this->LinkEvent(e);
}

void nInputServer::LoseFocus()
{
    for (nInputMapping* m = static_cast<nInputMapping*>(this->mappings.GetHead()); m; m = m->GetSucc())
    {
        m->LoseFocus();
    }
    nInputEvent* e = this->NewEvent();
    e->SetType(nInputEvent::FocusLost);
    this->LinkEvent(e);
}

//------------------------------------------------------------------------------
//  Logging and the mouse settings
//------------------------------------------------------------------------------
void nInputServer::StartLogging()
{
    if (this->isLogging)
    {
        n_log_print("already logging\n");
        return;
    }
    this->isLogging = true;
}

void nInputServer::StopLogging()
{
    if (!this->isLogging)
    {
        n_log_print("not logging!\n");
        return;
    }
    this->isLogging = false;
}

void nInputServer::SetMouseFactor(float f)
{
    n_log_print("nInputServer::SetMouseFactor(%f)\n", f);
    this->mouseFactor = f;
}

void nInputServer::SetInvertMouse(bool b)
{
    n_log_print("nInputServer::SetInvertMouse(%s)\n", b ? "true" : "false");
    this->mouseInvert = b;
}

//------------------------------------------------------------------------------
//  The frame
//------------------------------------------------------------------------------
void nInputServer::Trigger(double time)
{
    // a console line or a mapped command may release this server; it is
    // destroyed once the frame is done with it
    this->AddRef();
    // This order matters. UpdateMappings must come before FireMappings, because IsFiring asserts
    // the stateValid flag that EndFrame sets. Commands run only after every mapping has been read.
    // This method does not flush events.
    this->curTime = time;
    if (this->isLogging)
    {
        this->LogEvents();
    }
    nRoot* console = this->refConServer.isvalid();
    // The console gets EditLine only when it derives from nInputConsumer; otherwise it is skipped.
    nInputConsumer* consumer = console ? dynamic_cast<nInputConsumer*>(console) : nullptr;
    if (consumer)
    {
        consumer->EditLine();
    }
    this->UpdateMappings();
    this->FireMappings();
    this->RunScripts();
    this->UpdateMousePos();
    // This may delete the server, so nothing may follow it.
    this->Release();
}

void nInputServer::LogEvents() const
{
    for (nInputEvent* e = this->FirstEvent(); e; e = e->GetSucc())
    {
        e->Print();
    }
}

void nInputServer::UpdateMappings()
{
    nInputMapping* first = static_cast<nInputMapping*>(this->mappings.GetHead());
    for (nInputMapping* m = first; m; m = m->GetSucc())
    {
        m->BeginFrame(this->curTime);
    }
    for (nInputMapping* m = first; m; m = m->GetSucc())
    {
        for (nInputEvent* e = this->FirstEvent(); e; e = e->GetSucc())
        {
            m->OnEvent(e);
        }
    }
    for (nInputMapping* m = first; m; m = m->GetSucc())
    {
        m->EndFrame();
    }
}

void nInputServer::FireMappings()
{
    for (nInputMapping* m = static_cast<nInputMapping*>(this->mappings.GetHead()); m; m = m->GetSucc())
    {
        if (m->HasCommand())
        {
            // At most MaxScripts commands are queued per frame; further firing commands in that
            // frame are dropped.
            if (m->IsFiring() && this->numScripts < MaxScripts)
            {
                this->scripts[this->numScripts++] = m->GetCommand();
            }
        }
        else
        {
            // A mapping without a command feeds its bound state, if it has one.
            m->UpdateState();
        }
    }
}

void nInputServer::RunScripts()
{
    if (0 == this->numScripts)
    {
        return;
    }
    for (int i = 0; i < this->numScripts; i++)
    {
        // looked up per command: a command may replace the script server
        nString result;
        this->refScriptServer->Run(this->scripts[i].Get(), result);
        // Each slot is cleared once it has run, and the count is reset after the loop.
        this->scripts[i].Clear();
    }
    this->numScripts = 0;
}

void nInputServer::UpdateMousePos()
{
    for (nInputEvent* e = this->FirstEvent(); e; e = e->GetSucc())
    {
        // Only device id exactly Mouse counts, with no device number added. When several such
        // moves arrive, the last one's relative position sets mousePos.
        if (nInputEvent::Mouse == e->GetDeviceId() && nInputEvent::MouseMove == e->GetType())
        {
            this->mousePos.Set(e->GetRelXPos(), e->GetRelYPos());
        }
    }
}
