//------------------------------------------------------------------------------
//  ui/factorymanager.cc
//------------------------------------------------------------------------------
#include "ui/factorymanager.h"
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/dynamiclabel.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/textbutton.h"

VL_IMPLEMENT_FACTORY(UI::FactoryManager, Foundation::RefCounted)

namespace UI
{
VL_IMPLEMENT_SINGLETON(UI::FactoryManager)

FactoryManager::FactoryManager()
{
    N_SINGLETON_CONSTRUCT(UI::FactoryManager);
}

FactoryManager::~FactoryManager()
{
    N_SINGLETON_DESTRUCT(UI::FactoryManager);
}

Ptr<Element> FactoryManager::CreateElement(const nString& type) const
{
    // Names are compared exactly as a node's "plGuiType" string gives them.
    if (type == "Canvas")
    {
        // A canvas is made here even though Element::OnCreate skips canvases below other elements.
        return Canvas::Create();
    }
    if (type == "Button")
    {
        return Button::Create();
    }
    if (type == "Label")
    {
        return Label::Create();
    }
    if (type == "TextButton")
    {
        return TextButton::Create();
    }
    if (type == "TextLabel")
    {
        // A "TextLabel" gets an ordinary Label, the same class "Label" gives.
        return Label::Create();
    }
    if (type == "Frame")
    {
        return Frame::Create();
    }
    if (type == "DynamicLabel")
    {
        // One made for a screen node names no resource, so its OnCreate keeps it a plain label of
        // that node.
        return DynamicLabel::Create();
    }
    // Any other name, an empty one included, ends the program here.
    n_fatal_error("Invalid UI element type: '%s'!", type.Get());
}
}
