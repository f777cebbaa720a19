#ifndef UI_TEXTBUTTON_H
#define UI_TEXTBUTTON_H
//------------------------------------------------------------------------------
//  UI::TextButton
//
//  A button whose nodes carry a text; it behaves as the button.
//------------------------------------------------------------------------------
#include "ui/button.h"

namespace UI
{
class TextButton : public Button
{
    VL_DECLARE_FACTORY(TextButton)
public:
    TextButton();
    virtual ~TextButton();
};
}
#endif
