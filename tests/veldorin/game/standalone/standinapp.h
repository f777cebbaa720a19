#ifndef TESTS_VELDORIN_GAME_STANDALONE_STANDINAPP_H
#define TESTS_VELDORIN_GAME_STANDALONE_STANDINAPP_H
//------------------------------------------------------------------------------
//  The application as the object model sees it (Game::App), without the
//  application: the current state is what the test sets. The load hooks
//  belong to the layers above (the save-game manager calls them) and do
//  nothing here.
//------------------------------------------------------------------------------
#include "game/app.h"

class StandInApp : public Game::App
{
public:
    StandInApp();
    ~StandInApp() override;

    const nString& GetCurrentState() const override { return this->state; }
    void OnLoadBefore() override {}
    void OnLoadAfter() override {}

    nString state;
};
#endif
