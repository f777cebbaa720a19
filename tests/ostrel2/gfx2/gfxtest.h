#ifndef TESTS_OSTREL2_GFX2_GFXTEST_H
#define TESTS_OSTREL2_GFX2_GFXTEST_H
//------------------------------------------------------------------------------
//  A kernel with the resource server and a device-less gfx server double:
//  it keeps the display mode, counts gamma calls and measures text as 0.1
//  per character of the widest line, one 0.05 line height per line.
//------------------------------------------------------------------------------
#include "gfx2/nfont2.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"
#include "resource/nresourceserver.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <string>

class nTestGfxServer : public nGfxServer2
{
public:
    void SetDisplayMode(const nDisplayMode2& mode) override { this->displayMode = mode; }
    const nDisplayMode2& GetDisplayMode() const override { return this->displayMode; }
    void AdjustGamma() override { this->numAdjustGamma++; }
    void RestoreGamma() override { this->numRestoreGamma++; }
    vector2 GetTextExtent(const nString& text) override;
    bool SaveScreenShot(const char* fileName, int fileFormat) override
    {
        this->screenShots += std::string(fileName) + ":" + std::to_string(fileFormat) + " ";
        return true;
    }

    nDisplayMode2 displayMode;
    int numAdjustGamma = 0;
    int numRestoreGamma = 0;
    std::string screenShots;
};

/// a font that loads without a device
class nTestFont : public nFont2
{
protected:
    ~nTestFont() override
    {
        if (this->IsLoaded())
        {
            this->Unload();
        }
    }
    bool LoadResource() override
    {
        this->SetState(Valid);
        return true;
    }
    void UnloadResource() override { this->SetState(Unloaded); }
};

class GfxTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    nKernelServer* ks = nullptr;
    nResourceServer* resourceServer = nullptr;
    nTestGfxServer* gfx = nullptr;
};

#endif
