//------------------------------------------------------------------------------
//  managers/timemanager.cc
//------------------------------------------------------------------------------
#include "managers/timemanager.h"

#include "db/reader.h"
#include "db/server.h"
#include "db/writer.h"
#include "kernel/ntimeserver.h"
#include "sql/nsqldatabase.h"

VL_IMPLEMENT_FACTORY(Managers::TimeManager, Game::Manager)

namespace Managers
{
N_IMPLEMENT_SINGLETON(Managers::TimeManager)

// the clamp's bounds were always single-precision constants
const double TimeManager::MinFrameTime = double(0.0001f);
const double TimeManager::MaxFrameTime = 0.25;

// The one table name shared by OnLoad and OnSave.
static const char* const TimeSourceTable = "TimeSources";

TimeManager::TimeManager() :
    lastTime(0.0),
    timeSourceArray(0, 16)
{
    N_SINGLETON_CONSTRUCT(Managers::TimeManager);
}

TimeManager::~TimeManager()
{
    N_SINGLETON_DESTRUCT(Managers::TimeManager);
}


void TimeManager::OnActivate()
{
    // Measuring from now means the first Update sees only the time since activation; left at 0, it
    // would see the whole clock and be clamped to MaxFrameTime.
    this->lastTime = nTimeServer::Instance()->GetTime();
    Game::Manager::OnActivate();
}

void TimeManager::OnDeactivate()
{
    // RemoveTimeSource erases index 0 and shifts the rest down, so the loop ends once the array is
    // empty; each source gets OnDeactivate, in attach order.
    while (this->timeSourceArray.Size() > 0)
    {
        this->RemoveTimeSource(this->timeSourceArray[0]);
    }
    Game::Manager::OnDeactivate();
}

void TimeManager::AttachTimeSource(Game::TimeSource* timeSource)
{
    n_assert(timeSource);
    // hold the source first: the lookup compares counted pointers, and a
    // temporary one around a fresh source (count 0) would delete it
    Ptr<Game::TimeSource> source = timeSource;
    // Attaching a source that is already attached fails the assertion; a new source is activated
    // before it joins the array.
    if (-1 != this->timeSourceArray.FindIndex(source))
    {
        n_assert_failed("!this->timeSourceArray.Find(timeSource)", __FILE__, __LINE__);
    }
    source->OnActivate();
    this->timeSourceArray.Append(source);
}

void TimeManager::RemoveTimeSource(Game::TimeSource* timeSource)
{
    n_assert(timeSource);
    // held before the lookup (see AttachTimeSource) and through OnDeactivate
    Ptr<Game::TimeSource> keep = timeSource;
    // The source must be attached; it is deactivated before Erase drops the array's reference, and
    // keep holds it until the function returns.
    const int index = this->timeSourceArray.FindIndex(keep);
    n_assert(-1 != index);
    timeSource->OnDeactivate();
    this->timeSourceArray.Erase(index);
}

Game::TimeSource* TimeManager::GetTimeSourceByClassName(const nString& n) const
{
    n_assert(n.IsValid());
    for (int i = 0; i < this->timeSourceArray.Size(); i++)
    {
        if (this->timeSourceArray[i]->GetRtti()->GetName() == n)
        {
            return this->timeSourceArray[i];
        }
    }
    return 0;
}

void TimeManager::ResetTimeSources()
{
    for (int i = 0; i < this->timeSourceArray.Size(); i++)
    {
        this->timeSourceArray[i]->Reset();
    }
}

void TimeManager::Update()
{
    nTimeServer* timeServer = nTimeServer::Instance();
    timeServer->Trigger();
    const double curTime = timeServer->GetTime();
    double frameTime = curTime - this->lastTime;
    // Example: lastTime 2.0 and curTime 2.0 give 0, which is raised to MinFrameTime; curTime 3.0
    // gives 1.0, which is cut to 0.25.
    if (frameTime <= 0.0)
    {
        frameTime = MinFrameTime;
    }
    else if (frameTime > MaxFrameTime)
    {
        frameTime = MaxFrameTime;
    }
    // lastTime takes the real time, not the clamped step, so time cut by the clamp is dropped
    // rather than carried into later frames.
    this->lastTime = curTime;
    for (int i = 0; i < this->timeSourceArray.Size(); i++)
    {
        this->timeSourceArray[i]->UpdateTime(frameTime);
    }
}

void TimeManager::OnLoad()
{
    // Without the table, the sources keep their current clocks.
    if (!Db::Server::Instance()->GetSqlDatabase()->HasTable(TimeSourceTable))
    {
        return;
    }
    Ptr<Db::Reader> dbReader = Db::Reader::Create();
    dbReader->SetTableName(TimeSourceTable);
    if (!dbReader->Open())
    {
        return;
    }
    // Each row's TimeSourceId is a class name; rows naming no attached source are skipped, and the
    // reader sits on the row while the source reads it.
    for (int row = 0; row < dbReader->GetNumRows(); row++)
    {
        dbReader->SetToRow(row);
        // a row without an id names no source
        if (!dbReader->HasAttr(Attr::TimeSourceId))
        {
            continue;
        }
        const nString className = dbReader->GetString(Attr::TimeSourceId);
        if (className.IsEmpty())
        {
            continue;
        }
        Game::TimeSource* timeSource = this->GetTimeSourceByClassName(className);
        if (timeSource)
        {
            timeSource->OnLoad(dbReader);
        }
    }
    dbReader->Close();
}

void TimeManager::OnSave()
{
    Ptr<Db::Writer> dbWriter = Db::Writer::Create();
    dbWriter->SetTableName(TimeSourceTable);
    // Keyed by TimeSourceId, each source writes its own row through the shared writer; when Open
    // fails, nothing is written and no error is reported.
    dbWriter->SetPrimaryKey(Attr::TimeSourceId);
    if (dbWriter->Open())
    {
        for (int i = 0; i < this->timeSourceArray.Size(); i++)
        {
            this->timeSourceArray[i]->OnSave(dbWriter);
        }
        dbWriter->Close();
    }
}
}
