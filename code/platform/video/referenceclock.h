#ifndef PLATFORM_VIDEO_REFERENCECLOCK_H
#define PLATFORM_VIDEO_REFERENCECLOCK_H
//------------------------------------------------------------------------------
//  The clock filter graphs play by: the monotonic system clock, or, while
//  one is installed, a manual clock that stands still until Advance() (for
//  tests). A graph takes the clock installed when it is created.
//------------------------------------------------------------------------------
namespace platform
{
namespace video
{
class ReferenceClock
{
public:
    virtual ~ReferenceClock() = default;
    /// seconds since some fixed point
    virtual double Now() const = 0;

    /// the manual clock graphs use from now on; null returns them to the
    /// system clock
    static void Install(ReferenceClock* clock);
    /// the installed clock, else the system clock
    static ReferenceClock* Current();
};

class ManualReferenceClock : public ReferenceClock
{
public:
    double Now() const override { return this->now; }
    void Advance(double seconds) { this->now += seconds; }

private:
    double now = 0.0;
};
}
}
#endif
