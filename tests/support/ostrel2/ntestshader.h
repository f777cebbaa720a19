#ifndef TESTS_SUPPORT_OSTREL2_NTESTSHADER_H
#define TESTS_SUPPORT_OSTREL2_NTESTSHADER_H
//------------------------------------------------------------------------------
//  nTestShader ("ntestshader"): the real Direct3D 9 shader of the gfx double
//  (ntestgfxserver.h), noting the calls the layers above make before it
//  does them.
//------------------------------------------------------------------------------
#include "gfx2/nd3d9shader.h"

#include <string>

class nTestShader : public nD3D9Shader
{
public:
    bool SetTechnique(const char* t) override;
    void SetVector4(nShaderState::Param p, const vector4& val) override;
    void SetTexture(nShaderState::Param p, nTexture2* tex) override;
    void SetParams(const nShaderParams& params) override;
    int Begin(bool saveState) override;
    void BeginPass(int pass) override;
    void EndPass() override;
    void End() override;

protected:
    ~nTestShader() override {}
    bool LoadResource() override;

private:
    void Note(const std::string& text);

    bool loading = false;
};
#endif
