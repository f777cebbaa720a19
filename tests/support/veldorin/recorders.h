#ifndef TESTS_SUPPORT_VELDORIN_RECORDERS_H
#define TESTS_SUPPORT_VELDORIN_RECORDERS_H
//------------------------------------------------------------------------------
//  Recording test doubles of the servers a frame drives, and the one call
//  log they write to, so a test reads the order in which the application
//  calls them ("Physics::Server::Trigger Graphics::Server::BeginRender ...").
//
//  Framework servers go into the subsystems' slots (FillSlots); engine
//  servers are made by the foundation server under their own class names
//  (UseEngineRecorders, before the foundation server opens). Each double
//  notes the call, then does what the server itself does.
//
//  The seam: the operations a frame or an open/close test watches (Open,
//  Close, Trigger, the render and scene brackets, the bank openings) are
//  virtual in the servers for these doubles, also where the layer's own
//  design would not need it; the servers' headers say so. Nothing else is
//  overridden here: a double that needs more is a sign the test wants the
//  engine test world (support/ostrel2/engineworld.h) instead.
//------------------------------------------------------------------------------
#include "util/nstring.h"

#include <string>
#include <vector>

namespace Application
{
class Subsystems;
}
namespace Foundation
{
class Server;
}

namespace recorders
{
/// the calls noted while recording, in order
class CallLog
{
public:
    /// empties the log and starts recording
    static void Start();
    /// stops recording; the calls stay readable
    static void Stop();
    static void Record(const std::string& call);
    static int GetNumCalls();
    static const std::string& GetCallAt(int index);
    /// every call, separated by a blank
    static std::string Joined();
};

/// every framework server slot gets its recorder
void FillSlots(Application::Subsystems& subsystems);
/// registers the engine's gfx double (support/ostrel2/ntestgfxserver.h)
/// with the kernel and makes the foundation server create it at the gfx
/// path; before the foundation server opens
void UseGfxDouble(Foundation::Server* foundationServer);
/// registers the engine recorders with the kernel and makes the foundation
/// server create them at the scene, particle, particle2, gui and video
/// paths; the gfx path gets the engine test world's gfx double
/// (support/ostrel2/ntestgfxserver.h), whose Text calls join the log as
/// "nGfxServer2::Text <text>"
void UseEngineRecorders(Foundation::Server* foundationServer);
}
#endif
