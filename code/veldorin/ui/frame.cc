//------------------------------------------------------------------------------
//  ui/frame.cc
//------------------------------------------------------------------------------
#include "ui/frame.h"

VL_IMPLEMENT_FACTORY(UI::Frame, UI::Element)

namespace UI
{
// Nothing of its own: a frame's tree, transform, frame and render steps are all Element's.
Frame::Frame()
{
}

Frame::~Frame()
{
}
}
