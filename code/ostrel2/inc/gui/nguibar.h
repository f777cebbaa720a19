#ifndef N_GUIBAR_H
#define N_GUIBAR_H
//------------------------------------------------------------------------------
//  nGuiBar: a bar filled from one edge to its fill state (0 to 1), in whole
//  segments when it has any. The disabled brush is the background, the
//  default brush the fill; the fill shows the matching part of the brush.
//------------------------------------------------------------------------------
#include "gui/nguiwidget.h"

class nGuiBar : public nGuiWidget
{
public:
    enum FillMode
    {
        LeftToRight = 0,
        RightToLeft = 1,
        TopToBottom = 2,
        BottomToTop = 3,
    };

    nGuiBar();

    bool Render() override;

    /// any value that is no mode fills from the left
    void SetFillMode(int mode) { this->fillMode = mode; }
    int GetFillMode() const { return this->fillMode; }
    /// 0 to 1; another value is refused with a message
    void SetFillState(float state);
    float GetFillState() const { return this->fillState; }
    /// 0: no segments; a negative count is refused with a message
    void SetNumSegments(int num);
    int GetNumSegments() const { return this->numSegments; }
    bool IsFillStateSegmented() const { return this->numSegments > 0; }
    /// the fill state cut down to whole segments
    float GetSegmentedFillState() const;

protected:
    ~nGuiBar() override;

    int fillMode;
    float fillState;
    int numSegments;
};

#endif
