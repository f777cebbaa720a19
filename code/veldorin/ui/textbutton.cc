//------------------------------------------------------------------------------
//  ui/textbutton.cc
//------------------------------------------------------------------------------
#include "ui/textbutton.h"

// The factory entry names Button as the parent class, which is the base TextButton derives from.
VL_IMPLEMENT_FACTORY(UI::TextButton, UI::Button)

namespace UI
{
TextButton::TextButton()
{
}

TextButton::~TextButton()
{
}
}
