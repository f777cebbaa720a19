//------------------------------------------------------------------------------
//  The user-interface layer's type records: each names its class and its
//  parent's record, and the factory knows every class but the element base
//  by its full name after start-up.
//------------------------------------------------------------------------------
#include "application/frameworkclasses.h"
#include "foundation/factory.h"
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/control.h"
#include "ui/dynamiclabel.h"
#include "ui/event.h"
#include "ui/eventhandler.h"
#include "ui/factorymanager.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/progressbarwindow.h"
#include "ui/server.h"
#include "ui/textbutton.h"
#include "ui/window.h"
#include "ui/windoweventhandler.h"

#include <gtest/gtest.h>

// The name is the stringized type, namespace included, e.g. "UI::Server"; the same string is what
// the factory is asked for.
#define RECORD(type, parent, creatable) {&type::RTTI, #type, &parent::RTTI, creatable}

// Each record must carry its class's full name and point at its parent's record. The factory must
// know each creatable class by that name; UI::Element is the one it must not know.
TEST(UiTypeRecords, EveryClassHasItsRecordUnderItsParent)
{
    const struct
    {
        const Foundation::Rtti* rtti;
        const char* name;
        const Foundation::Rtti* parent;
        bool creatable;
    } records[] = {
        RECORD(UI::Server, Foundation::RefCounted, true),
        RECORD(UI::Event, Message::Msg, true),
        RECORD(UI::EventHandler, Message::Port, true),
        RECORD(UI::WindowEventHandler, UI::EventHandler, true),
        RECORD(UI::Window, Foundation::RefCounted, true),
        RECORD(UI::ProgressBarWindow, UI::Window, true),
        RECORD(UI::Element, Foundation::RefCounted, false),
        RECORD(UI::Canvas, UI::Element, true),
        RECORD(UI::Frame, UI::Element, true),
        RECORD(UI::Label, UI::Element, true),
        RECORD(UI::DynamicLabel, UI::Label, true),
        RECORD(UI::Control, UI::Element, true),
        RECORD(UI::Button, UI::Control, true),
        RECORD(UI::TextButton, UI::Button, true),
        RECORD(UI::FactoryManager, Foundation::RefCounted, true),
    };
    // Registers the framework's classes with the factory before the loop asks it about them.
    FrameworkClasses(Foundation::Factory::Instance());
    for (const auto& r : records)
    {
        EXPECT_STREQ(r.name, r.rtti->GetName().Get());
        // Compares the parent record by address, not by name.
        EXPECT_EQ(r.parent, r.rtti->GetParent()) << r.name;
        // UI::Element is the only row whose flag is false, so the factory must answer false for it
        // and true for every other class in the table.
        EXPECT_EQ(r.creatable, Foundation::Factory::Instance()->Has(r.name)) << r.name;
    }
}
