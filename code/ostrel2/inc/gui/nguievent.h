#ifndef N_GUIEVENT_H
#define N_GUIEVENT_H
//------------------------------------------------------------------------------
//  nGuiEvent: what a widget tells the GUI server's listeners: the widget
//  that raised it and the kind of event.
//------------------------------------------------------------------------------
#include "kernel/nref.h"

class nGuiWidget;

class nGuiEvent
{
public:
    enum Type
    {
        InvalidType = 0,
        ButtonDown = 1,
        ButtonUp,
        RButtonDown,
        RButtonUp,
        DoubleClick,
        Char,
        KeyDown,
        KeyUp,
        Show,
        Action,
        Enabled,
        Disabled,
        SliderChanged,
        SelectionChanged,
        SelectionDblClicked,
        DialogCancel,
        DialogOk,
        WheelUp,
        WheelDown,
        MenuEntrySelected,
        DragBoxStarted,
        DragBoxFinished,
        DragBoxCancelled,
        DragBoxUpdated,

        NumTypes,
    };

    /// the widget must exist
    nGuiEvent(nGuiWidget* widget, Type type);

    nGuiWidget* GetWidget() const { return this->refWidget.get_unsafe(); }
    Type GetType() const { return this->type; }

    /// the exact, case-sensitive name of a type; InvalidType for any other
    static Type StringToType(const char* str);
    /// the name of a type; "Invalid" for a value without one
    static const char* TypeToString(Type t);

private:
    nRef<nGuiWidget> refWidget;
    Type type;
};

#endif
