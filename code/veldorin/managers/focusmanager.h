#ifndef MANAGERS_FOCUSMANAGER_H
#define MANAGERS_FOCUSMANAGER_H
//------------------------------------------------------------------------------
//  Managers::FocusManager
//
//  Decides which entity receives user input (the input focus) and whose
//  camera renders the view (the camera focus); both may be one entity. An
//  entity takes the input focus through its input property and the camera
//  focus through its camera property, which are told when they lose and
//  obtain it.
//
//  A focus moves in two steps: a request takes the focus from its holder at
//  once (the current focus then reads null), and the manager's next frame
//  hook hands it to the new entity. So properties never see the focus
//  change in the middle of the entity passes.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "game/entity.h"
#include "game/manager.h"
#include "kernel/nsingleton.h"

namespace Managers
{
class FocusManager : public Game::Manager
{
    VL_DECLARE_FACTORY(FocusManager)
    N_DECLARE_SINGLETON(FocusManager)
public:
    FocusManager();
    /// every focus must have been cleared (SetFocusEntity(0))
    virtual ~FocusManager();

    /// hands the requested foci to their entities
    void OnFrame() override;

    /// input and camera focus
    virtual void SetFocusEntity(Game::Entity* entity);
    /// the entity with both foci, or null without camera focus
    virtual Game::Entity* GetFocusEntity() const;
    /// both foci to the next entity that can take both
    virtual void SetFocusToNextEntity();
    /// requests the camera focus for the first entity with a video camera,
    /// else the first with any camera; false when there is none
    virtual bool SetDefaultCameraFocusEntity();
    virtual void SetInputFocusEntity(Game::Entity* entity);
    /// null between a request and the next frame hook
    virtual Game::Entity* GetInputFocusEntity() const;
    virtual void SetInputFocusToNextEntity();
    virtual void SetCameraFocusEntity(Game::Entity* entity);
    /// null between a request and the next frame hook
    virtual Game::Entity* GetCameraFocusEntity() const;
    virtual void SetCameraFocusToNextEntity();

private:
    /// moves the chosen foci to the next entity in the entity manager's
    /// array that can take them, wrapping around
    void SetToNextEntity(bool cameraFocus, bool inputFocus);
    static Game::Entity* Get(const Ptr<Game::Entity>& p) { return p.isvalid() ? p.get() : 0; }


    Ptr<Game::Entity> inputFocusEntity;
    Ptr<Game::Entity> cameraFocusEntity;
    Ptr<Game::Entity> newInputFocusEntity;
    Ptr<Game::Entity> newCameraFocusEntity;
};
}
#endif
