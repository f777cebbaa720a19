#ifndef N_SHADOWSERVER2_H
#define N_SHADOWSERVER2_H
//------------------------------------------------------------------------------
//  nShadowServer2: draws stencil shadow volumes, at /sys/servers/shadow.
//
//  It owns the shadow effect "shaders:shadow.fx" and makes the shadow
//  casters of the shadow nodes. Per frame the scene server's shadow pass
//  runs: BeginScene() (false: no shadows this frame), then per shadow light
//  BeginLight(), RenderShadowCaster() per visible caster, EndLight(); then
//  EndScene(). The server supplies the light, the model transform, the
//  stencil operations of the technique (z-fail or z-pass) and the effect's
//  passes; the casters build the volumes.
//
//  Opened by the scene server after the display, closed before it.
//------------------------------------------------------------------------------
#include "gfx2/nlight.h"
#include "kernel/nref.h"
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "mathlib/matrix44.h"

class nShader2;
class nShadowCaster2;

class nShadowServer2 : public nRoot
{
    N_DECLARE_SINGLETON(nShadowServer2)
public:
    /// caster types of NewShadowCaster()
    enum CasterType
    {
        Static = 0,
        Skinned = 1,
    };

    /// Direct3D 9 stencil operation codes the effect takes
    enum StencilOp
    {
        StencilKeep = 1,
        StencilIncr = 7,
        StencilDecr = 8,
    };

    nShadowServer2();

    /// loads the shadow effect
    bool Open();
    void Close();
    bool IsOpen() const { return this->isOpen; }

    /// a new caster (name null: always a fresh one), unloaded; the caller
    /// owns the reference
    nShadowCaster2* NewShadowCaster(int type, const char* name);

    /// false, changing nothing, when no shadows can be drawn this frame
    bool BeginScene();
    void BeginLight(const nLight& light);
    /// draws the caster's volume for the current light
    void RenderShadowCaster(nShadowCaster2* caster, const matrix44& modelMatrix);
    void EndLight();
    void EndScene();

    /// master switch: no shadows are drawn while it is off
    void SetEnableShadows(bool b) { this->enableShadows = b; }
    bool GetEnableShadows() const { return this->enableShadows; }
    /// z-fail (true) or z-pass stencil operations, and whether casters
    /// write caps; from the next scene on
    void SetUseZFail(bool b) { this->useZFail = b; }
    bool GetUseZFail() const { return this->useZFail; }
    bool InBeginScene() const { return this->inBeginScene; }
    bool InBeginLight() const { return this->inBeginLight; }
    /// the shadow effect while open
    nShader2* GetShader() const;

protected:
    ~nShadowServer2() override;

private:
    nRef<nShader2> refShader;
    bool isOpen;
    bool inBeginScene;
    bool inBeginLight;
    bool useZFail;
    bool enableShadows;
    nLight currentLight;
    int numPasses;
};

#endif
