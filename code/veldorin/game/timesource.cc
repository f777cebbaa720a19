//------------------------------------------------------------------------------
//  game/timesource.cc
//------------------------------------------------------------------------------
#include "game/timesource.h"

#include "db/reader.h"
#include "db/writer.h"

namespace Attr
{
// Implements the base clock. The time manager feeds frame times into UpdateTime, which counts
// frames and advances the scaled time unless paused. OnLoad and OnSave carry time, factor and
// frame id through one database row.
VL_DEFINE_ATTRIBUTE(String, TimeSourceId, 3)
VL_DEFINE_ATTRIBUTE(Float, TimeSourceTime, 3)
VL_DEFINE_ATTRIBUTE(Float, TimeSourceFactor, 3)
VL_DEFINE_ATTRIBUTE(Int, TimeSourceFrameId, 3)
}

VL_IMPLEMENT_RTTI(Game::TimeSource, Foundation::RefCounted)

namespace Game
{
TimeSource::TimeSource() :
    // the single-precision 0.001 widened, as the clocks always started
    frameTime(double(0.001f)),
    time(0.0),
    pauseCounter(0),
    timeFactor(1.0f),
    frameId(0)
{
}

TimeSource::~TimeSource()
{
}

void TimeSource::OnActivate()
{
    // Frame id and factor survive activation; only the time and the pauses start over.
    this->time = 0.0;
    this->pauseCounter = 0;
}

void TimeSource::OnDeactivate()
{
}

void TimeSource::OnLoad(Db::Reader* dbReader)
{
    n_assert(0 != dbReader);
    this->time = dbReader->GetFloat(Attr::TimeSourceTime);
    this->timeFactor = dbReader->GetFloat(Attr::TimeSourceFactor);
    this->frameId = dbReader->GetInt(Attr::TimeSourceFrameId);
    // Frame time and pause count are not saved, so a loaded clock reports a frame time of 0 and
    // runs until the first UpdateTime.
    this->frameTime = 0.0;
    this->pauseCounter = 0;
}

void TimeSource::OnSave(Db::Writer* dbWriter)
{
    n_assert(0 != dbWriter);
    dbWriter->BeginRow();
    dbWriter->SetAttr(Db::Attribute(Attr::TimeSourceId, this->GetRtti()->GetName()));
    // Stored as float, so a long time loses precision: near 100000 seconds the step between floats
    // is about 0.008 s.
    dbWriter->SetAttr(Db::Attribute(Attr::TimeSourceTime, float(this->time)));
    dbWriter->SetAttr(Db::Attribute(Attr::TimeSourceFactor, this->timeFactor));
    dbWriter->SetAttr(Db::Attribute(Attr::TimeSourceFrameId, this->frameId));
    dbWriter->EndRow();
}

void TimeSource::Reset()
{
    // Pause count, factor and frame id are kept.
    this->time = 0.0;
}

void TimeSource::Pause()
{
    this->pauseCounter++;
}

void TimeSource::Continue()
{
    // Unmatched calls are ignored: after two Pause and three Continue calls the counter is 0, and
    // the next Pause stops the clock again.
    if (this->pauseCounter > 0)
    {
        this->pauseCounter--;
    }
}

void TimeSource::UpdateTime(double t)
{
    this->frameTime = t;
    this->frameId++;
    if (this->pauseCounter <= 0)
    {
        // Example: t = 0.02 with factor 0.5 adds 0.01; a negative factor runs the clock backwards.
        this->time += t * this->timeFactor;
    }
}
}
