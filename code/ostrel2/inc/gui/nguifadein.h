#ifndef N_GUIFADEIN_H
#define N_GUIFADEIN_H
//------------------------------------------------------------------------------
//  nGuiFadeIn: the fade-in of the tooltip and the mouse cursor. Started,
//  the first frame is drawn transparent and marks the fade's start; the
//  alpha then rises over the fade time (shorter fades are not run).
//------------------------------------------------------------------------------

class nGuiFadeIn
{
public:
    nGuiFadeIn();

    /// from the transparent first frame again
    void Start();
    /// the alpha at that time; a fade that is over ends
    float Alpha(double fadeTime, double now);
    /// after the alpha of a frame was taken: the first frame starts the fade
    void FrameDrawn(double now);

private:
    bool firstFrame;
    bool fading;
    double fadeStart;
};

#endif
