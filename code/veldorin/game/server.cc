//------------------------------------------------------------------------------
//  game/server.cc
//------------------------------------------------------------------------------
#include "game/server.h"

#include "attr/attributes.h"
#include "db/server.h"
#include "db/writer.h"
#include "game/entity.h"
#include "gfx2/ngfxserver2.h"

VL_IMPLEMENT_FACTORY(Game::Server, Foundation::RefCounted)

namespace Game
{
N_IMPLEMENT_SINGLETON_AS(Game::Server, 0 != Server::Singleton)

Server::Server() :
    isOpen(false),
    isStarted(false),
    managers(0, 16),
    entities(0)
{
    N_SINGLETON_CONSTRUCT(Game::Server);
    // Names the profiler that OnFrame starts and stops around the managers' frame functions.
    this->profFrame.Initialize("profVeldoGameServerFrame");
}

Server::~Server()
{
    // Close must have run before the server is destroyed.
    n_assert(!this->isOpen);
    N_SINGLETON_DESTRUCT(Game::Server);
}


bool Server::Open()
{
    n_assert(!this->isOpen);
    n_assert(!this->isStarted);
    this->isOpen = true;
    return true;
}

void Server::Close()
{
    // Stop has to come before Close.
    n_assert(!this->isStarted);
    n_assert(this->isOpen);
    for (int i = 0; i < this->managers.Size(); i++)
    {
        // Managers are deactivated in the order they were added; Clear then drops the server's
        // references to them.
        this->managers[i]->OnDeactivate();
    }
    this->managers.Clear();
    this->isOpen = false;
}

bool Server::Start()
{
    n_assert(this->isOpen);
    n_assert(!this->isStarted);
    for (int i = 0; i < this->managers.Size(); i++)
    {
        this->managers[i]->OnStart();
    }
    // to the current size: entities attached by an OnStart are still not
    // started by the entity manager, as the game is not started yet
    const nArray<Ptr<Entity>>& entities = this->Entities();
    for (int i = 0; i < entities.Size(); i++)
    {
        const Ptr<Entity>& entity = entities[i];
        // Empty slots in the entity array are skipped here, in Load and in Save.
        if (entity.isvalid())
        {
            entity->OnStart();
        }
    }
    // The flag is set only after every OnStart has returned, so IsStarted is still false during
    // those calls.
    this->isStarted = true;
    return true;
}

void Server::Stop()
{
    n_assert(this->isOpen);
    n_assert(this->isStarted);
    // Only clears the flag; neither managers nor entities get a stop hook.
    this->isStarted = false;
}

void Server::OnFrame()
{
    this->profFrame.Start();
    // Only managers are ticked here; entities get no frame call from this server.
    for (int i = 0; i < this->managers.Size(); i++)
    {
        this->managers[i]->OnFrame();
    }
    this->profFrame.Stop();
}

// The loader server's progress display logs the text too; without one
// (tools, tests) the log alone gets it.
void Server::ReportProgress(const nString& text)
{
    // An empty std::function tests false, so without a handler the text goes to the log.
    if (this->progressHandler)
    {
        this->progressHandler(text);
    }
    else
    {
        n_log_print("%s\n", text.Get());
    }
}

const nArray<Ptr<Entity>>& Server::Entities() const
{
    // Start, Load and Save all pass through here, so calling them before SetEntities, or after it
    // was given null, trips this assertion.
    n_assert2(this->entities, "the application hands the game server the entity manager's entities");
    return *this->entities;
}

void Server::Load()
{
    // Load reverses Start's order: entities first, then managers.
    this->ReportProgress("Calling OnLoad() on loaded entities...");
    const nArray<Ptr<Entity>>& entities = this->Entities();
    for (int i = 0; i < entities.Size(); i++)
    {
        const Ptr<Entity>& entity = entities[i];
        if (entity.isvalid())
        {
            entity->OnLoad();
        }
    }

    for (int i = 0; i < this->managers.Size(); i++)
    {
        nString text;
        text.Format("Calling OnLoad() on manager '%s'", this->managers[i]->GetRtti()->GetName().Get());
        this->ReportProgress(text);
        this->managers[i]->OnLoad();
    }
    this->ReportProgress("Game::Server::Load() done!");
}

bool Server::Save()
{
    Db::Server* dbServer = Db::Server::Instance();
    // One transaction covers the managers' saves, the entity rows and the global attributes, so a
    // refused write leaves the database as it was.
    dbServer->BeginTransaction();

    for (int i = 0; i < this->managers.Size(); i++)
    {
        this->managers[i]->OnSave();
    }

    const nArray<Ptr<Entity>>& entities = this->Entities();
    // With no entities no writer is opened, but the global attributes are still saved below.
    if (entities.Size() > 0)
    {
        for (int i = 0; i < entities.Size(); i++)
        {
            const Ptr<Entity>& entity = entities[i];
            if (entity.isvalid())
            {
                // Every entity's OnSave runs before any row is written, so properties can put
                // their state into attributes first.
                entity->OnSave();
            }
        }
        Ptr<Db::Writer> writer = Db::Writer::Create();
        writer->SetTableName("_Entities");
        // Rows are keyed by GUID, the same attribute LoadFromDb uses to find an entity's own row.
        writer->SetPrimaryKey(Attr::GUID);
        // If the writer fails to open, no entity rows are written, yet the transaction still ends
        // below.
        if (writer->Open())
        {
            for (int i = 0; i < entities.Size(); i++)
            {
                const Ptr<Entity>& entity = entities[i];
                if (entity.isvalid())
                {
                    entity->SaveToDb(writer);
                }
            }
            writer->Close();
        }
    }

    dbServer->SaveGlobalAttributes();
    dbServer->EndTransaction();
    // Success means the database server reports an empty write-failure text.
    return dbServer->GetWriteFailure().IsEmpty();
}

void Server::AddManager(Manager* manager)
{
    n_assert(manager);
    // The manager is registered as a port before it joins the list, so it can receive broadcasts
    // before its first OnFrame.
    manager->OnActivate();
    this->managers.Append(manager);
}

void Server::RemoveManager(Manager* manager)
{
    n_assert(manager);
    for (int i = 0; i < this->managers.Size(); i++)
    {
        if (this->managers[i] == static_cast<const Manager*>(manager))
        {
            manager->OnDeactivate();
            // Erase shifts the later managers down, keeping their order for OnFrame.
            this->managers.Erase(i);
            return;
        }
    }
}

Manager* Server::FindManager(const Foundation::Rtti* rtti) const
{
    for (int i = 0; i < this->managers.Size(); i++)
    {
        // IsA also matches derived classes, so the earliest-added matching manager wins.
        if (this->managers[i]->IsA(rtti))
        {
            return this->managers[i];
        }
    }
    return 0;
}

bool Server::HasManager(const Foundation::Rtti* rtti) const
{
    return 0 != this->FindManager(rtti);
}

/// One shape bracket for every manager and entity: their debug drawers
/// draw into it and bracket nothing themselves.
void Server::RenderDebug()
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    // One shape bracket for the whole pass; managers that are not active are skipped inside it.
    gfx->BeginShapes();
    for (int i = 0; i < this->managers.Size(); i++)
    {
        n_assert(this->managers[i].isvalid());
        if (this->managers[i]->IsActive())
        {
            this->managers[i]->OnRenderDebug();
        }
    }
    gfx->EndShapes();
}
}
