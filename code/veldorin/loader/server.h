#ifndef LOADER_SERVER_H
#define LOADER_SERVER_H
//------------------------------------------------------------------------------
//  Loader::Server
//
//  Everything that happens while a level or a new game is set up: the
//  current user profile, the entity loaders that turn a level's rows into
//  game entities, and the loading screen. The main loop is blocked while
//  loading, so the loading screen is drawn by hand: every progress report
//  of the loading code ends with UpdateProgressIndicator, which renders one
//  frame of the progress window. That frame goes through the render path's
//  section "loading" when it has one (the window alone, without the
//  game's post effects) and is presented without waiting for the
//  display's refresh.
//
//  Each progress text is kept by the window (it is not drawn) and written
//  to the log, so a load can be followed there step by step.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "kernel/nsingleton.h"
#include "loader/characterprofile.h"
#include "loader/entityloaderbase.h"
#include "loader/userprofile.h"
#include "util/narray.h"
#include "util/nstring.h"

namespace UI
{
class ProgressBarWindow;
}

namespace Loader
{
class Server : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(Server)
    N_DECLARE_SINGLETON(Server)
public:
    /// the render path section of the loading screen's frames
    static constexpr const char* LoadingSection = "loading";

    Server();
    virtual ~Server();

    /// opens the "default" user profile and creates the progress window
    virtual bool Open();
    /// drops the progress window and the entity loaders; the profile stays
    virtual void Close();
    virtual Ptr<UserProfile> CreateUserProfile();
    virtual Ptr<CharacterProfile> CreateCharacterProfile();
    /// builds the level from the world database
    virtual bool LoadLevel(const nString& levelName);
    bool IsOpen() const { return this->isOpen; }

    UserProfile* GetUserProfile() const { return this->userProfile; }
    /// whether the loading screen shows the message of the day
    void SetShowMessageOfTheDay(bool b) { this->showMessageOfTheDay = b; }
    bool GetShowMessageOfTheDay() const { return this->showMessageOfTheDay; }

    /// the loader runs on every level's instance rows, after those attached before
    void AttachLoader(EntityLoaderBase* loader);
    int GetNumLoaders() const { return this->entityLoaders.Size(); }
    /// every attached loader on the reader, in attach order
    void LoadEntities(Db::Reader* dbReader);

    void OpenProgressIndicator();
    void CloseProgressIndicator();
    void SetMaxProgressValue(int v);
    /// stops at the maximum
    void AdvanceProgress(int amount);
    void SetProgressText(const nString& text);
    /// one frame of the loading screen while its window is open
    void UpdateProgressIndicator();
    UI::ProgressBarWindow* GetProgressWindow() const { return this->progressWindow.get(); }

private:

    bool isOpen;
    bool showMessageOfTheDay;
    Ptr<UserProfile> userProfile;
    nArray<Ptr<EntityLoaderBase>> entityLoaders;
    Ptr<UI::ProgressBarWindow> progressWindow;
};
}
#endif
