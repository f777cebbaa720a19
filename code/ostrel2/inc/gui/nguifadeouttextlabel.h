#ifndef N_GUIFADEOUTTEXTLABEL_H
#define N_GUIFADEOUTTEXTLABEL_H
//------------------------------------------------------------------------------
//  nGuiFadeOutTextLabel: a text label whose text fades out over 10 s of the
//  kernel's time after each change of text; its brush does not fade.
//------------------------------------------------------------------------------
#include "gui/nguitextlabel.h"

class nGuiFadeOutTextLabel : public nGuiTextLabel
{
public:
    nGuiFadeOutTextLabel();

    void SetText(const char* text) override;
    /// the colour at the moment of the change
    void SetColor(const vector4& c) override;
    void RenderText(bool pressed) override;

    void SetFadeOutTime(double t) { this->fadeOutTime = t; }
    double GetFadeOutTime() const { return this->fadeOutTime; }

protected:
    ~nGuiFadeOutTextLabel() override;

    vector4 baseColor;
    double fadeOutTime;
    double textTime;
};

#endif
