#ifndef TESTS_SUPPORT_OSTREL2_NTESTSHADER_H
#define TESTS_SUPPORT_OSTREL2_NTESTSHADER_H
//------------------------------------------------------------------------------
//  nTestShader ("ntestshader"): the real Direct3D 9 shader of the gfx double
//  (ntestgfxserver.h), noting the calls the layers above make before it
//  does them. Its effect keeps only the last value of a parameter: the
//  matrix arrays it was handed are kept in order.
//------------------------------------------------------------------------------
#include "gfx2/nd3d9shader.h"

#include <string>
#include <vector>

class nTestShader : public nD3D9Shader
{
public:
    bool SetTechnique(const char* t) override;
    void SetBool(nShaderState::Param p, bool val) override;
    void SetInt(nShaderState::Param p, int val) override;
    void SetMatrix(nShaderState::Param p, const matrix44& val) override;
    void SetMatrixArray(nShaderState::Param p, const matrix44* array, int count) override;
    void SetVector4(nShaderState::Param p, const vector4& val) override;
    void SetTexture(nShaderState::Param p, nTexture2* tex) override;
    void SetParams(const nShaderParams& params) override;
    int Begin(bool saveState) override;
    void BeginPass(int pass) override;
    void EndPass() override;
    void End() override;

    /// Begin answers 0 passes and begins nothing, as an effect that cannot
    /// begin (no effect file can have no pass)
    bool refuseBegin = false;
    /// every SetMatrixArray, in order
    std::vector<std::vector<matrix44>> matrixArrays;

protected:
    ~nTestShader() override {}
    bool LoadResource() override;

private:
    void Note(const std::string& text);

    bool loading = false;
};
#endif
