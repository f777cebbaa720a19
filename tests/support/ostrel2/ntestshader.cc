//------------------------------------------------------------------------------
//  ntestshader.cc
//------------------------------------------------------------------------------
#include "support/ostrel2/ntestshader.h"
#include "gfx2/nshaderparams.h"
#include "gfx2/ntexture2.h"
#include "support/ostrel2/ntestgfxserver.h"

// Registered as a child class of "nd3d9shader", so each override notes its call and then defers to
// nD3D9Shader.
N_IMPLEMENT_CLASS(nTestShader, "nd3d9shader")

namespace
{
// Formats one SetParams value. Unlike the SetVector4 line, Float4 values are wrapped in
// parentheses, a null texture reads "none", and any other type prints "?".
std::string ArgText(const nShaderArg& arg)
{
    switch (arg.GetType())
    {
    case nShaderState::Bool: return arg.GetBool() ? "true" : "false";
    case nShaderState::Int: return std::to_string(arg.GetInt());
    case nShaderState::Float: return nTestGfxServer::Num(arg.GetFloat());
    case nShaderState::Float4:
    {
        const vector4 v = arg.GetVector4();
        return "(" + nTestGfxServer::Num(v.x) + " " + nTestGfxServer::Num(v.y) + " " + nTestGfxServer::Num(v.z) +
               " " + nTestGfxServer::Num(v.w) + ")";
    }
    case nShaderState::Texture: return arg.GetTexture() ? arg.GetTexture()->GetFilename().Get() : "none";
    default: return "?";
    }
}
}

void nTestShader::Note(const std::string& text)
{
    // The cast gives null when the current gfx server is not nTestGfxServer, for example
    // nTextTestGfxServer; notes are then still prefixed with the file name.
    const nTestGfxServer* gfx = dynamic_cast<nTestGfxServer*>(nGfxServer2::Instance());
    const bool named = !gfx || gfx->nameShaders;
    nTestGfxServer::Note(named ? std::string(this->GetFilename().Get()) + ": " + text : text);
}

bool nTestShader::LoadResource()
{
    // Set for the whole base load, so SetTechnique calls made during the load are not noted. It is
    // cleared whether or not the load succeeds.
    this->loading = true;
    const bool ok = nD3D9Shader::LoadResource();
    this->loading = false;
    return ok;
}

bool nTestShader::SetTechnique(const char* t)
{
    // the choice made while loading is no call of a user
    if (!this->loading)
    {
        this->Note(std::string("SetTechnique ") + t);
    }
    return nD3D9Shader::SetTechnique(t);
}

void nTestShader::SetBool(nShaderState::Param p, bool val)
{
    this->Note(std::string(nShaderState::ParamToString(p)) + (val ? " true" : " false"));
    nD3D9Shader::SetBool(p, val);
}

void nTestShader::SetInt(nShaderState::Param p, int val)
{
    this->Note(std::string(nShaderState::ParamToString(p)) + " " + std::to_string(val));
    nD3D9Shader::SetInt(p, val);
}

void nTestShader::SetMatrix(nShaderState::Param p, const matrix44& val)
{
    this->Note(std::string(nShaderState::ParamToString(p)) + " matrix");
    nD3D9Shader::SetMatrix(p, val);
}

void nTestShader::SetMatrixArray(nShaderState::Param p, const matrix44* array, int count)
{
    this->Note(std::string(nShaderState::ParamToString(p)) + " " + std::to_string(count) + " matrices");
    // Copies count matrices, so each element of matrixArrays keeps the values as they were at that
    // call.
    this->matrixArrays.push_back(std::vector<matrix44>(array, array + count));
    nD3D9Shader::SetMatrixArray(p, array, count);
}

void nTestShader::SetVector4(nShaderState::Param p, const vector4& v)
{
    this->Note(std::string(nShaderState::ParamToString(p)) + " " + nTestGfxServer::Num(v.x) + " " +
               nTestGfxServer::Num(v.y) + " " + nTestGfxServer::Num(v.z) + " " + nTestGfxServer::Num(v.w));
    nD3D9Shader::SetVector4(p, v);
}

void nTestShader::SetTexture(nShaderState::Param p, nTexture2* tex)
{
    this->Note(std::string(nShaderState::ParamToString(p)) + " " + (tex ? tex->GetFilename().Get() : "none"));
    nD3D9Shader::SetTexture(p, tex);
}

void nTestShader::SetParams(const nShaderParams& params)
{
    std::string text = "SetParams";
    // Walks only the valid parameters, in index order, so the note lists them as "SetParams P1=v1
    // P2=v2"; with none it is just "SetParams".
    for (int i = 0; i < params.GetNumValidParams(); i++)
    {
        text += std::string(" ") + nShaderState::ParamToString(params.GetParamByIndex(i)) + "=" +
                ArgText(params.GetArgByIndex(i));
    }
    this->Note(text);
    nD3D9Shader::SetParams(params);
}

int nTestShader::Begin(bool saveState)
{
    this->Note(saveState ? "Begin save" : "Begin");
    // Begin is noted even when refused; a refusal returns 0 passes without starting the base
    // effect.
    return this->refuseBegin ? 0 : nD3D9Shader::Begin(saveState);
}

void nTestShader::BeginPass(int pass)
{
    this->Note("BeginPass " + std::to_string(pass));
    nD3D9Shader::BeginPass(pass);
}

void nTestShader::EndPass()
{
    this->Note("EndPass");
    nD3D9Shader::EndPass();
}

void nTestShader::End()
{
    this->Note("End");
    // Skipped under refuseBegin, matching a Begin that never started the effect; the "End" note is
    // still made.
    if (!this->refuseBegin)
    {
        nD3D9Shader::End();
    }
}
