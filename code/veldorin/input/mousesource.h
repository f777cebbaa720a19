#ifndef INPUT_MOUSESOURCE_H
#define INPUT_MOUSESOURCE_H
//------------------------------------------------------------------------------
//  Input::MouseSource
//
//  The position of the window's mouse ("mouse0:position"): one mouse-moved
//  event in a frame in which it changed, with the window-relative and the
//  pixel position. It answers no state query.
//------------------------------------------------------------------------------
#include "input/source.h"
#include "mathlib/vector2.h"

namespace Input
{
class MouseSource : public Source
{
    VL_DECLARE_CLASS(MouseSource)
public:
    MouseSource();
    virtual ~MouseSource();

    void BeginFrame() override;
    void OnRawEvent(const nInputEvent* rawEvent) override;
    void EndFrame() override;

private:
    bool changed;
    vector2 relPos;
    int absX;
    int absY;
};
}
#endif
