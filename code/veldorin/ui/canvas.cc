//------------------------------------------------------------------------------
//  ui/canvas.cc
//------------------------------------------------------------------------------
#include "ui/canvas.h"

VL_IMPLEMENT_FACTORY(UI::Canvas, Foundation::RefCounted)

namespace UI
{
Canvas::Canvas()
{
}

Canvas::~Canvas()
{
}
}
