#ifndef N_D3D9SHADERINCLUDE_H
#define N_D3D9SHADERINCLUDE_H
//------------------------------------------------------------------------------
//  nD3D9ShaderInclude: where the "#include" lines of an effect file read
//  from. A name is opened through the file server as it is written (so
//  assigns work), else relative to the folder of the including effect.
//------------------------------------------------------------------------------
#include "platform/gfx/effect/effectinclude.h"
#include "util/nstring.h"

class nD3D9ShaderInclude : public platform::gfx::EffectInclude
{
public:
    /// dir: the folder of the effect file, without the trailing "/"
    explicit nD3D9ShaderInclude(const nString& dir);
    /// false with a message when neither name opens
    bool Open(const std::string& name, std::string& text) override;

private:
    /// the folder followed by "/"
    nString shaderDir;
};

#endif
