//------------------------------------------------------------------------------
//  ui/label.cc
//------------------------------------------------------------------------------
#include "ui/label.h"

VL_IMPLEMENT_FACTORY(UI::Label, UI::Element)

namespace UI
{
Label::Label()
{
}

Label::~Label()
{
}

void Label::OnRender()
{
    if (this->gfxNode.isvalid())
    {
        // Set on every render, so SetVisible takes effect on the next one; children still render,
        // each by its own flag.
        this->gfxNode->SetActive(this->visible);
    }
    Element::OnRender();
}
}
