#ifndef TESTS_OSTREL2_GFX2_GFXTEST_H
#define TESTS_OSTREL2_GFX2_GFXTEST_H
//------------------------------------------------------------------------------
//  The engine world with the gfx server (display closed) for the tests of
//  what every gfx server does: the text double measures text as 0.1 per
//  character of the widest line, one 0.05 line height per line.
//------------------------------------------------------------------------------
#include "gfx2/nfont2.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"
#include "platform/window/window.h"
#include "resource/nresourceserver.h"
#include "support/ostrel2/enginetest.h"
#include "support/ostrel2/ntestgfxserver.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

class GfxTest : public EngineTest
{
protected:
    void SetUp() override
    {
        this->world.UseGfxDouble();
        this->world.Start({nServerTable::Gfx});
        this->ks = this->world.Kernel();
        this->resourceServer = this->world.Get<nResourceServer>(nServerTable::Resource);
        this->gfx = this->world.Get<nTestGfxServer>(nServerTable::Gfx);
    }

    /// the window's red gamma ramp at the index (the window outlives the
    /// display)
    uint16_t RedRampAt(int index)
    {
        uint16_t r[256], g[256], b[256];
        platform::window::Window* window = this->gfx->GetWindowHandler().GetWindow();
        return (window && window->GetGammaRamp(r, g, b)) ? r[index] : 0;
    }

    nKernelServer* ks = nullptr;
    nResourceServer* resourceServer = nullptr;
    nTestGfxServer* gfx = nullptr;
};

#endif
