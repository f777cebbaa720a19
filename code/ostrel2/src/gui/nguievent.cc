//------------------------------------------------------------------------------
//  nGuiEvent
//------------------------------------------------------------------------------
#include "gui/nguievent.h"
#include "gui/nguiwidget.h"

#include <cstring>

namespace
{
/// indexed by type; slot 0 has no name
const char* const typeNames[nGuiEvent::NumTypes] = {
    nullptr,          "ButtonDown",     "ButtonUp",         "RButtonDown",        "RButtonUp",
    "DoubleClick",    "Char",           "KeyDown",          "KeyUp",              "Show",
    "Action",         "Enabled",        "Disabled",         "SliderChanged",      "SelectionChanged",
    "SelectionDblClicked", "DialogCancel", "DialogOk",      "WheelUp",            "WheelDown",
    "MenuEntrySelected", "DragBoxStarted", "DragBoxFinished", "DragBoxCancelled", "DragBoxUpdated",
};
}

// The raising widget is required, and OnEvent handlers compare it against their own children to
// tell which one sent the event.
nGuiEvent::nGuiEvent(nGuiWidget* o, Type t) :
    type(t)
{
    n_assert2(o, "an event needs the widget that raised it");
    this->refWidget = o;
}

// Searches typeNames one by one with an exact, case-sensitive strcmp. A null pointer, an unknown
// name or a name with different case all give InvalidType. For example "Show" returns the index
// where that name sits, which is 9.
nGuiEvent::Type nGuiEvent::StringToType(const char* str)
{
    if (str)
    {
        // Starts at 1 because slot 0 holds a null pointer, and strcmp must not be called with it.
        for (int i = 1; i < NumTypes; i++)
        {
            if (0 == strcmp(str, typeNames[i]))
            {
                return Type(i);
            }
        }
    }
    return InvalidType;
}

const char* nGuiEvent::TypeToString(Type t)
{
    // Any value outside the named slots, InvalidType included, gives "Invalid" instead of reading
    // outside the table.
    return (t > InvalidType && t < NumTypes) ? typeNames[t] : "Invalid";
}
