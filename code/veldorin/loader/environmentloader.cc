//------------------------------------------------------------------------------
//  loader/environmentloader.cc
//------------------------------------------------------------------------------
#include "loader/environmentloader.h"

#include "attr/attributes.h"
#include "attr/propertyattributes.h"
#include "db/reader.h"
#include "file/nfileserver2.h"
#include "game/entity.h"
#include "loader/server.h"
#include "managers/entitymanager.h"
#include "managers/factorymanager.h"
#include "physics/materialtable.h"
#include "physics/meshshape.h"
#include "physics/server.h"
#include "properties/environmentcollideproperty.h"
#include "properties/environmentgraphicsproperty.h"
#include "util/segmentedgfxutil.h"

#include <cstring>
#include <string>
#include <unordered_map>

VL_IMPLEMENT_FACTORY(Loader::EnvironmentLoader, Loader::EntityLoaderBase)

namespace Loader
{
EnvironmentLoader::EnvironmentLoader()
{
}

EnvironmentLoader::~EnvironmentLoader()
{
}

// Returns the first of the two candidate files that exists, or an empty string when neither does;
// for "cat/obj" it tries "meshes:cat/obj_c_0.ovx2", then "meshes:cat/obj_c_0.o3d2".
nString EnvironmentLoader::FindCollideMesh(const nString& resourceName)
{
    // the binary mesh first; the text form is the exporter's fallback
    const char* const formats[] = {"meshes:%s_c_0.ovx2", "meshes:%s_c_0.o3d2"};
    nFileServer2* fileServer = nFileServer2::Instance();
    for (const char* format : formats)
    {
        nString filename;
        filename.Format(format, resourceName.Get());
        if (fileServer->FileExists(filename))
        {
            return filename;
        }
    }
    return nString();
}

// Only whether "physics:<name>.xml" exists is checked; the file is not read here.
bool EnvironmentLoader::HasComposite(const nString& resourceName)
{
    nString filename;
    filename.Format("physics:%s.xml", resourceName.Get());
    return nFileServer2::Instance()->FileExists(filename);
}

void EnvironmentLoader::CheckResourceName(Db::Reader* dbReader, const nString& name)
{
    // a graphics resource is found by its category and object: two runs of
    // characters apart from '/'; a row edited outside the exporter is named
    // here, not deep inside the resource
    const char* text = name.Get();
    int runs = 0;
    // A run begins at a non-'/' character at the start or right after a '/'; the scan stops once
    // two are found. "cat/obj" and "a/b/c" pass, while "obj", "/obj" and "obj//" count one run and
    // are fatal.
    for (int i = 0; text[i] && (runs < 2); i++)
    {
        if (('/' != text[i]) && ((0 == i) || ('/' == text[i - 1])))
        {
            runs++;
        }
    }
    if (runs < 2)
    {
        n_fatal_error("Loader::EnvironmentLoader: the environment object '%s' of level '%s' names the graphics "
                      "'%s', which is no 'category/object'!",
                      dbReader->GetString(Attr::GUID).Get(), dbReader->GetString(Attr::_Level).Get(), name.Get());
    }
}

// Only the row's GUID is copied onto the new entity before LoadFromDb; the reader's other columns
// are not read here.
void EnvironmentLoader::CreateOwnEntity(Db::Reader* dbReader, const char* firstProperty, const char* secondProperty)
{
    Managers::FactoryManager* factoryManager = Managers::FactoryManager::Instance();
    Ptr<Game::Entity> gameEntity = factoryManager->CreateEntity("Entity");
    Ptr<Game::Property> first = factoryManager->CreateProperty(firstProperty);
    Ptr<Game::Property> second = factoryManager->CreateProperty(secondProperty);
    gameEntity->AttachProperty(first);
    gameEntity->AttachProperty(second);
    gameEntity->SetAttr(dbReader->GetAttr(Attr::GUID));
    gameEntity->LoadFromDb();
    Managers::EntityManager::Instance()->AttachEntity(gameEntity);
}

bool EnvironmentLoader::Load(Db::Reader* dbReader)
{
    n_assert(0 != dbReader);
    Managers::FactoryManager* factoryManager = Managers::FactoryManager::Instance();
    // One graphics and one collide property gather every static object of the level; they join an
    // entity only at the end, and only when some row was static.
    Ptr<Properties::EnvironmentGraphicsProperty> gfxProperty =
        static_cast<Properties::EnvironmentGraphicsProperty*>(
            factoryManager->CreateProperty("EnvironmentGraphicsProperty").get());
    Ptr<Properties::EnvironmentCollideProperty> collideProperty =
        static_cast<Properties::EnvironmentCollideProperty*>(
            factoryManager->CreateProperty("EnvironmentCollideProperty").get());
    SegmentedGfxUtil segmentedGfxUtil;
    Server* loaderServer = Server::Instance();

    struct ResourceFiles
    {
        nString collideMesh;
        bool hasComposite;
    };
    // Keyed by graphics name and kept for this call only, so each Load looks the files up afresh.
    std::unordered_map<std::string, ResourceFiles> resourceFiles;

    bool staticObjectFound = false;
    const int numRows = dbReader->GetNumRows();
    for (int rowIndex = 0; rowIndex < numRows; rowIndex++)
    {
        dbReader->SetToRow(rowIndex);
        // Only the exact category "_Environment" is handled here; EntityLoader skips these same
        // rows.
        if (0 != strcmp(dbReader->GetStringPtr(Attr::_Category), "_Environment"))
        {
            continue;
        }
        const nString name = dbReader->GetString(Attr::Graphics);
        // The name is checked before any progress text or file lookup, so a bad row stops the load
        // before anything is built for it.
        CheckResourceName(dbReader, name);
        loaderServer->SetProgressText(this->ProgressLine({"Loading environment object '", name.Get(), "'..."}));
        loaderServer->AdvanceProgress(1);
        loaderServer->UpdateProgressIndicator();

        // A row with an animation path gets its own entity of graphics and path animation; no file
        // is looked up for it and it never counts as static.
        if (dbReader->HasAttr(Attr::AnimPath))
        {
            CreateOwnEntity(dbReader, "GraphicsProperty", "PathAnimProperty");
            continue;
        }
        // scenery repeats a few resources many times: each name's files are
        // looked for once per load
        auto found = resourceFiles.find(name.Get());
        if (found == resourceFiles.end())
        {
            found = resourceFiles.emplace(name.Get(), ResourceFiles{FindCollideMesh(name), HasComposite(name)}).first;
        }
        const nString& collideMesh = found->second.collideMesh;
        // Per name: a composite file without a collide mesh gives the row its own physics and
        // graphics entity; a collide mesh, with or without composite, makes it static with a mesh
        // shape; neither file makes it static with graphics only.
        if (found->second.hasComposite && collideMesh.IsEmpty())
        {
            CreateOwnEntity(dbReader, "PhysicsProperty", "GraphicsProperty");
            continue;
        }

        // static scenery: merged into the one environment entity
        staticObjectFound = true;
        // The same transform places the graphics and the collide shape.
        const matrix44& transform = dbReader->GetMatrix44(Attr::Transform);
        gfxProperty->AddGraphicsEntities(segmentedGfxUtil.CreateGraphicsEntities(name, transform, false));
        if (collideMesh.IsValid())
        {
            // the shape is built from the file that exists, whichever form
            const int material = Physics::MaterialTable::StringToMaterialType("Stone");
            Ptr<Physics::Shape> shape = Physics::Server::Instance()->CreateMeshShape(transform, material, collideMesh);
            collideProperty->AddShape(shape);
        }
    }

    // A level without static rows gets no environment entity, and the two properties are dropped
    // with their pointers when Load returns.
    if (staticObjectFound)
    {
        Ptr<Game::Entity> gameEntity = factoryManager->CreateEntity("Entity");
        gameEntity->AttachProperty(gfxProperty);
        gameEntity->AttachProperty(collideProperty);
        Managers::EntityManager::Instance()->AttachEntity(gameEntity);
    }
    // True even when no row was an environment object.
    return true;
}
}
