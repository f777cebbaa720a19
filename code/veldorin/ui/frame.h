#ifndef UI_FRAME_H
#define UI_FRAME_H
//------------------------------------------------------------------------------
//  UI::Frame
//
//  An element that only groups its children.
//------------------------------------------------------------------------------
#include "ui/element.h"

namespace UI
{
class Frame : public Element
{
    VL_DECLARE_FACTORY(Frame)
public:
    Frame();
    virtual ~Frame();
};
}
#endif
