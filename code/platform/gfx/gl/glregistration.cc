//------------------------------------------------------------------------------
//  Linked as an object file by the programs that render (never through the
//  static library, which would drop it): puts GL into the device table
//  before main.
//------------------------------------------------------------------------------
#include "platform/gfx/gl/gladapter.h"

namespace
{
struct GLRegistration
{
    GLRegistration() { platform::gfx::RegisterGLAdapter(); }
} registration;
}
