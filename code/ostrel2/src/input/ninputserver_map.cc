//------------------------------------------------------------------------------
//  ninputserver_map.cc: map blocks, the event-string grammar and the input
//  states.
//------------------------------------------------------------------------------
#include "input/ninputmapping.h"
#include "input/ninputserver.h"
#include "input/ninputstate.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"

#include <cstdlib>
#include <cstring>

namespace
{
// sizeof(ScriptPrefix) - 1 is the prefix length without its terminator, which is 7.
const char ScriptPrefix[] = "script:";

/// the integer after "<attr>=" among the blank-separated pairs of a channel
/// description; false when no pair names the attribute
bool ReadChannelAttr(const char* desc, const char* attr, int& value)
{
    // Take desc "devid=1 btn=2" and attr "btn". The first pair fails the name-and-'=' test and is
    // skipped up to the blank, and at "btn=" atoi reads 2. The '=' check stops "dev" from matching
    // "devid=". Leading blanks are skipped.
    const size_t attrLen = strlen(attr);
    const char* p = desc;
    while (*p)
    {
        while (' ' == *p)
        {
            p++;
        }
        if (0 == strncmp(p, attr, attrLen) && '=' == p[attrLen])
        {
            value = atoi(p + attrLen + 1);
            return true;
        }
        while (*p && ' ' != *p)
        {
            p++;
        }
    }
    return false;
}
}

void nInputServer::BeginMap()
{
    // Map blocks cannot nest. Every existing mapping is marked stale, Map clears the mark on each
    // pair mapped again, and EndMap deletes the rest, so one block replaces the whole set.
    n_assert(!this->in_begin_map);
    this->in_begin_map = true;
    for (nInputMapping* m = static_cast<nInputMapping*>(this->mappings.GetHead()); m; m = m->GetSucc())
    {
        m->SetStale(true);
    }
}

bool nInputServer::Map(const char* ie_str, const char* is_str)
{
    n_assert(this->in_begin_map);
    n_assert(ie_str);
    n_assert(is_str);

    // the names are made in fixed-size buffers elsewhere; anything longer
    // would be cut into another pair
    const size_t ieLen = strlen(ie_str);
    const size_t isLen = strlen(is_str);
    // The length must leave room for the terminator in a MaxEventString buffer.
    if (ieLen >= MaxEventString)
    {
        n_log_print("nInputServer::Map(): input event '%s' is longer than %d characters!\n", ie_str,
                    MaxEventString - 1);
        return false;
    }
    // The mapping name is ie_str, '_' and is_str, which is ieLen + 1 + isLen characters plus a
    // terminator.
    if (ieLen + 1 + isLen >= MaxMappingName)
    {
        n_log_print("nInputServer::Map(%s,%s): mapping name is longer than %d characters!\n", ie_str, is_str,
                    MaxMappingName - 1);
        return false;
    }
    // A state name starting with "script:" makes this mapping run a command instead of feeding a
    // state.
    const bool isScript = (0 == strncmp(is_str, ScriptPrefix, sizeof(ScriptPrefix) - 1));
    // a state is also an object under /sys/share/input/states, so its name
    // must not lead anywhere else in the tree
    if (!isScript && (0 == isLen || strchr(is_str, '/') || strchr(is_str, '\\')))
    {
        n_log_print("nInputServer::Map(%s,%s): invalid input state name!\n", ie_str, is_str);
        return false;
    }

    nString name;
    // A mapping is identified by the pair, so mapping the same pair again reuses the mapping and
    // keeps its press status and times.
    name.Format("%s_%s", ie_str, is_str);
    nInputMapping* mapping = this->FindMapping(name.Get());
    if (!mapping)
    {
        char buf[MaxEventString];
        // The text is copied because it is cut at the '.' below.
        n_string_copy(buf, ie_str, sizeof(buf));
        // text up to and including the first '&' is ignored
        char* devChannel = buf;
        char* amp = strchr(buf, '&');
        if (amp)
        {
            devChannel = amp + 1;
        }
        const char* modWord = nullptr;
        // Text after the first '.' is the modifier word. For example, "keyb0:space.down" gives
        // channel "keyb0:space" and modifier "down"; "a&keyb0:space.down" gives the same.
        char* dot = strchr(devChannel, '.');
        if (dot)
        {
            *dot = 0;
            modWord = dot + 1;
        }
        nInputEvent* pattern = this->ParseEvent(devChannel);
        if (!pattern)
        {
            return false;
        }
        int modifier = 0;
        if (modWord)
        {
            modifier = nInputMapping::StringToModifier(modWord);
            // The mapping is still created with modifier 0 and so never fires.
            if (0 == modifier)
            {
                n_log_print("nInputServer::Map(%s,%s): invalid modifier '%s'!\n", ie_str, is_str, modWord);
            }
        }
        mapping = new nInputMapping(name.Get(), pattern, modifier, this->longPressedTime, this->doubleClickTime);
        this->mappings.AddTail(mapping);
    }

    if (isScript)
    {
        // Switching a mapping to a command drops any state it held.
        if (mapping->GetState())
        {
            this->ReleaseState(mapping->GetState());
            mapping->SetState(nullptr);
        }
        // The command is the text after the prefix; "script:foo" stores "foo".
        mapping->SetCommand(is_str + sizeof(ScriptPrefix) - 1);
    }
    else
    {
        this->BindState(mapping, is_str);
    }
    // Mapped in this block, so EndMap keeps it.
    mapping->SetStale(false);
    return true;
}

void nInputServer::EndMap()
{
    n_assert(this->in_begin_map);
    this->in_begin_map = false;
    nInputMapping* next = nullptr;
    for (nInputMapping* m = static_cast<nInputMapping*>(this->mappings.GetHead()); m; m = next)
    {
        // The successor is taken before the mapping may be deleted.
        next = m->GetSucc();
        if (m->IsStale())
        {
            this->DeleteMapping(m);
        }
    }
    // Each remaining mapping's state must be the state found under its own name; any mismatch is
    // fatal.
    for (nInputMapping* m = static_cast<nInputMapping*>(this->mappings.GetHead()); m; m = m->GetSucc())
    {
        nInputState* state = m->GetState();
        if (state && this->FindState(state->GetName()) != state)
        {
            n_fatal_error("nInputServer::EndMap(): ALERT! ALERT! ALERT!\n");
        }
    }
}

nInputEvent* nInputServer::ParseEvent(const char* devChannel)
{
    // The text has the form "<device>:<channel>". Everything after the first colon is the channel
    // name, so "mouse0:btn1" gives device "mouse0" and channel "btn1".
    const char* colon = strchr(devChannel, ':');
    if (!colon)
    {
        n_log_print("':' expected in input event '%s'\n", devChannel);
        return nullptr;
    }
    // walked child by child: a name can only select a child, never a path
    nString devName;
    devName.Set(devChannel, int(colon - devChannel));
    // If any lookup in the chain finds nothing, the result is nullptr without a log message,
    // unlike a missing colon.
    nRoot* devs = this->refInput.isvalid() ? this->refInput->Find("devs") : nullptr;
    nRoot* dev = devs ? devs->Find(devName.Get()) : nullptr;
    nRoot* channels = dev ? dev->Find("channels") : nullptr;
    nRoot* channel = channels ? channels->Find(colon + 1) : nullptr;
    if (!channel || !channel->IsA("nenv"))
    {
        return nullptr;
    }
    nEnv* env = static_cast<nEnv*>(channel);
    // The channel must hold a non-null string value.
    if (nArg::String != env->GetType() || !env->GetS())
    {
        return nullptr;
    }
    const char* desc = env->GetS();
    int devId = 0;
    int type = 0;
    int key = 0;
    // Missing attributes leave 0. The type decides which attribute fills key: key, axis or btn.
    ReadChannelAttr(desc, "devid", devId);
    ReadChannelAttr(desc, "type", type);
    switch (type)
    {
    case nInputEvent::KeyDown:
    case nInputEvent::KeyUp:
        ReadChannelAttr(desc, "key", key);
        break;
    case nInputEvent::AxisMove:
        ReadChannelAttr(desc, "axis", key);
        break;
    case nInputEvent::ButtonDown:
    case nInputEvent::ButtonUp:
        ReadChannelAttr(desc, "btn", key);
        break;
    default:
        break;
    }
    // The pattern is taken from the event pool but never linked; the mapping owns it.
    nInputEvent* pattern = this->NewEvent();
    pattern->SetDeviceId(devId);
    pattern->SetType(nInputEvent::Type(type));
    pattern->SetKey(key);
    return pattern;
}

//------------------------------------------------------------------------------
//  States
//------------------------------------------------------------------------------
nInputState* nInputServer::FindState(const char* stateName) const
{
    n_assert(stateName);
    return static_cast<nInputState*>(this->states.Find(stateName));
}

nInputMapping* nInputServer::FindMapping(const char* mappingName) const
{
    n_assert(mappingName);
    return static_cast<nInputMapping*>(this->mappings.Find(mappingName));
}

bool nInputServer::GetButton(const char* stateName) const
{
    nInputState* state = this->FindState(stateName);
    // An unknown state name gives false.
    return state ? state->GetButton() : false;
}

float nInputServer::GetSlider(const char* stateName) const
{
    nInputState* state = this->FindState(stateName);
    // An unknown state name gives 0.0.
    return state ? state->GetSlider() : 0.0f;
}

nInputState* nInputServer::ObtainState(const char* stateName)
{
    // Finds the state or creates it. A new state is only listed here, and the caller takes the
    // reference with AddRef. A kernel node of the same name is also made under refStates.
    nInputState* state = this->FindState(stateName);
    if (!state)
    {
        state = new nInputState(stateName);
        this->states.AddTail(state);
        if (this->refStates.isvalid())
        {
            nKernelServer* ks = nKernelServer::Instance();
            ks->PushCwd(this->refStates.get());
            ks->NewNoFail("nroot", stateName);
            ks->PopCwd();
        }
    }
    return state;
}

void nInputServer::ReleaseState(nInputState* state)
{
    n_assert(state);
    // When the last mapping lets go, the state is unlinked from states and deleted.
    if (0 == state->RemRef())
    {
        state->Remove();
        delete state;
    }
}

void nInputServer::BindState(nInputMapping* mapping, const char* stateName)
{
    // Binding clears any command, so a mapping holds either a command or a state.
    mapping->SetCommand(nullptr);
    nInputState* state = this->ObtainState(stateName);
    nInputState* old = mapping->GetState();
    if (state == old)
    {
        // The mapping already holds this state, so no reference is added.
        return;
    }
    if (old)
    {
        // the old state must not stay held by a press it will never see end
        if (mapping->GetStatus() & nInputMapping::Pressed)
        {
            mapping->PostRelease();
        }
        this->ReleaseState(old);
    }
    // A mapping holds exactly one reference to its state.
    state->AddRef();
    mapping->SetState(state);
}

void nInputServer::DeleteMapping(nInputMapping* mapping)
{
    // The mapping is unlinked first, then its state is released. SetState(nullptr) is needed
    // because the destructor asserts that the state is null.
    mapping->Remove();
    if (mapping->GetState())
    {
        this->ReleaseState(mapping->GetState());
        mapping->SetState(nullptr);
    }
    delete mapping;
}
