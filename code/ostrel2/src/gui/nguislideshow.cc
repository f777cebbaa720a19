//------------------------------------------------------------------------------
//  nGuiSlideShow
//------------------------------------------------------------------------------
#include "gui/nguislideshow.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "gui/nguislide.h"
#include "kernel/ntimeserver.h"
#include "mathlib/nmath.h"

// Cross-fades through a list of picture brush names using two nGuiSlide widgets, one showing the
// current picture and one the next. OnShow sizes the show to its first picture and creates both
// slides in the parent, and OnHide releases them. OnFrame waits out the interval and then shifts
// alpha between the two colours by a fixed step per frame. When the fade ends it advances both
// indices and swaps brushes, and Render pushes the two colours to the slides' brushes.
N_IMPLEMENT_CLASS_CMDS(nGuiSlideShow, "nguiwidget")

namespace
{
/// the alpha a fade moves in one frame
const float fadeStep = 0.01f;
}

nGuiSlideShow::nGuiSlideShow() :
    pictures(0, 16),
    interval(2.0),
    switchTime(Now()),
    lastFrameTime(Now()),
    firstFrame(true),
    loop(true),
    fadeDone(false),
    currentIndex(-1),
    nextIndex(0),
    currentColor(1.0f, 1.0f, 1.0f, 0.0f),
    nextColor(1.0f, 1.0f, 1.0f, 0.0f)
{
}

nGuiSlideShow::~nGuiSlideShow()
{
}

double nGuiSlideShow::Now()
{
    return nKernelServer::Instance()->GetTimeServer()->GetTime();
}

void nGuiSlideShow::SetInterval(double seconds)
{
    if (seconds < 0.0)
    {
        n_log_print("nGuiSlideShow %s: an interval of %g s is refused, it stays %g s\n", this->GetName(), seconds,
                    this->interval);
        return;
    }
    this->interval = seconds;
}

void nGuiSlideShow::AddPicture(const char* brushName)
{
    this->pictures.Append(nString(brushName));
}

void nGuiSlideShow::RemoveAllPictures()
{
    this->pictures.Clear();
    this->currentIndex = -1;
    this->nextIndex = 0;
    // the first picture then fades in at once, as at the start
    this->firstFrame = true;
}

// With 3 pictures, index 0 gives 1 and index 2 gives 0 when looping. Without looping the last
// index stays where it is, so both indices end up on the last picture.
int nGuiSlideShow::Advance(int index) const
{
    if ((index + 1) < this->pictures.Size())
    {
        return index + 1;
    }
    return this->loop ? 0 : index;
}

void nGuiSlideShow::OnShow()
{
    if (this->pictures.Empty())
    {
        n_log_print("nGuiSlideShow %s: no pictures to show\n", this->GetName());
        return;
    }
    this->firstFrame = true;
    // Only the first picture's size is used, so pictures of other sizes are shown at that size.
    const vector2 size = nGuiServer::Instance()->ComputeScreenSpaceBrushSize(this->pictures[0].Get());
    this->SetMinSize(size);
    this->SetMaxSize(size);
    // beside the show, in its parent's frame, so that the tree draws them
    nKernelServer* ks = nKernelServer::Instance();
    // The slides are created as siblings in the parent, not as children of the show, so the
    // parent's tree draws them.
    ks->PushCwd(this->GetParent());
    const char* const names[] = {"currentslide", "nextslide"};
    for (int i = 0; i < 2; i++)
    {
        nGuiSlide* slide = nGuiNewWidget<nGuiSlide>("nguislide", names[i]);
        slide->SetMinSize(size);
        slide->SetMaxSize(size);
        slide->SetRect(this->rect);
        slide->Show();
        this->refSlides[i] = slide;
    }
    ks->PopCwd();
    this->currentColor.Set(1.0f, 1.0f, 1.0f, 1.0f);
    this->nextColor.Set(1.0f, 1.0f, 1.0f, 0.0f);
}

void nGuiSlideShow::OnHide()
{
    for (nRef<nGuiSlide>& slide : this->refSlides)
    {
        // Release clears the reference, which the asserts below rely on.
        if (slide.isvalid())
        {
            slide->Release();
        }
    }
    n_assert2(!this->refSlides[0].isvalid(), "!this->refSlides.At(0).isvalid()");
    n_assert2(!this->refSlides[1].isvalid(), "!this->refSlides.At(1).isvalid()");
}

bool nGuiSlideShow::Render()
{
    if (!this->shown || this->pictures.Empty())
    {
        return false;
    }
    // Render draws nothing of its own; it only pushes the fade colours to the slides, which the
    // parent draws.
    if (nGuiSlide* current = this->refSlides[0].get_unsafe())
    {
        current->SetBrushColor(this->currentColor);
    }
    if (nGuiSlide* next = this->refSlides[1].get_unsafe())
    {
        next->SetBrushColor(this->nextColor);
    }
    return true;
}

void nGuiSlideShow::OnFrame()
{
    nGuiSlide* current = this->refSlides[0].get_unsafe();
    nGuiSlide* next = this->refSlides[1].get_unsafe();
    if (this->pictures.Empty() || !current || !next)
    {
        return;
    }
    const double now = Now();
    if (this->firstFrame)
    {
        // The start resets the cycle: the current slide gets the name "" and fully opaque alpha,
        // while the next slide gets the picture at nextIndex, clamped to the last index, and fully
        // transparent alpha.
        this->currentColor.w = 1.0f;
        this->nextColor.w = 0.0f;
        current->SetDefaultBrush("");
        next->SetDefaultBrush(this->pictures[n_min(this->nextIndex, this->pictures.Size() - 1)].Get());
        this->firstFrame = false;
        this->fadeDone = false;
        this->switchTime = now;
    }
    const bool noCurrentPicture = (nullptr == current->GetDefaultBrush());
    // The interval is measured against the previous frame's time. When the current slide has no
    // brush, the fade runs without waiting, so the first picture fades in at once.
    if (((this->switchTime + this->interval) < this->lastFrameTime) || noCurrentPicture)
    {
        this->currentColor.w = n_clamp(this->currentColor.w - fadeStep, 0.0f, 1.0f);
        this->nextColor.w = n_clamp(this->nextColor.w + fadeStep, 0.0f, 1.0f);
        if ((1.0f == this->nextColor.w) && (0.0f == this->currentColor.w))
        {
            this->switchTime = now;
            this->fadeDone = true;
            // the index step at the end: the current slide takes over the
            // picture that has just faded in
            this->currentIndex = this->Advance(this->currentIndex);
            this->nextIndex = this->Advance(this->nextIndex);
        }
        // When both indices land on the same picture, as with a single picture or at the end of a
        // list that does not loop, no swap happens. The picture that faded in then stays visible.
        if ((this->currentIndex != this->nextIndex) && (this->currentIndex >= 0) && this->fadeDone)
        {
            current->SetDefaultBrush(this->pictures[this->currentIndex].Get());
            next->SetDefaultBrush(this->pictures[this->nextIndex].Get());
            // The swap gives the current slide the picture that has just faded in, and the alphas
            // are reset, so nothing visible changes while the next slide waits with the following
            // picture.
            this->currentColor.w = 1.0f;
            this->nextColor.w = 0.0f;
            this->fadeDone = false;
        }
    }
    this->lastFrameTime = now;
}
