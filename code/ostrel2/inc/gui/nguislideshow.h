#ifndef N_GUISLIDESHOW_H
#define N_GUISLIDESHOW_H
//------------------------------------------------------------------------------
//  nGuiSlideShow: cross-fades through a list of pictures (brush names) at a
//  fixed interval. It draws nothing itself: while shown, two slides beside
//  it (siblings named "currentslide" and "nextslide", at its rectangle and
//  the first picture's size) show the current and the next picture, and
//  the show fades their brushes' alpha against each other, one hundredth
//  per frame.
//
//  The first picture fades in at once; after each interval the next one
//  fades in; at the end the show starts again when looping, else it stays
//  on the last picture. A show without pictures or with a negative
//  interval is refused with a message.
//------------------------------------------------------------------------------
#include "gui/nguiwidget.h"
#include "kernel/nref.h"
#include "mathlib/vector4.h"
#include "util/narray.h"
#include "util/nstring.h"

class nGuiSlide;

class nGuiSlideShow : public nGuiWidget
{
public:
    nGuiSlideShow();

    bool Render() override;
    void OnShow() override;
    void OnHide() override;
    void OnFrame() override;

    /// seconds of 0 or more between the fades
    void SetInterval(double seconds);
    double GetInterval() const { return this->interval; }
    void SetLoop(bool b) { this->loop = b; }
    bool GetLoop() const { return this->loop; }
    void AddPicture(const char* brushName);
    /// the show starts again at the first picture
    void RemoveAllPictures();
    int GetNumPictures() const { return this->pictures.Size(); }
    int GetCurrentIndex() const { return this->currentIndex; }
    int GetNextIndex() const { return this->nextIndex; }
    const vector4& GetCurrentColor() const { return this->currentColor; }
    const vector4& GetNextColor() const { return this->nextColor; }
    /// 0 the current, 1 the next slide; null while hidden
    nGuiSlide* GetSlide(int i) const { return this->refSlides[i].get_unsafe(); }

protected:
    ~nGuiSlideShow() override;

    /// the following picture, or the same at the end of a show that does
    /// not loop
    int Advance(int index) const;
    static double Now();

    nRef<nGuiSlide> refSlides[2];
    nArray<nString> pictures;
    double interval;
    double switchTime;
    double lastFrameTime;
    bool firstFrame;
    bool loop;
    bool fadeDone;
    int currentIndex;
    int nextIndex;
    vector4 currentColor;
    vector4 nextColor;
};

#endif
