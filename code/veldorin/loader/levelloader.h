#ifndef LOADER_LEVELLOADER_H
#define LOADER_LEVELLOADER_H
//------------------------------------------------------------------------------
//  Loader::LevelLoader
//
//  Builds a level from the world database: new physics and graphics levels
//  sized by the level's row, the game entities of its instance rows through
//  the loader server's entity loaders, and its navigation map - all in one
//  database transaction. Removing the previous level's entities is the
//  caller's business.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "util/nstring.h"

namespace Loader
{
class LevelLoader : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(LevelLoader)
public:
    LevelLoader();
    virtual ~LevelLoader();

    /// a level missing from the world database, or there twice, is fatal
    static bool Load(const nString& levelName);

private:
    /// the progress text, drawn at once
    static void ShowProgress(const char* text);
};
}
#endif
