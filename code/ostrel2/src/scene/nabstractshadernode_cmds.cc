//------------------------------------------------------------------------------
//  Script commands of nAbstractShaderNode and its persisted form. Scripts
//  name shader parameters by their nShaderState names; a stage outside
//  0..3 or a getter for a parameter without an argument of that type is
//  refused with a message and an empty answer.
//------------------------------------------------------------------------------
#include "kernel/ncmdargs.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nabstractshadernode.h"

namespace
{
using namespace nCmdArgs;

nAbstractShaderNode* Self(nObject* obj)
{
    return static_cast<nAbstractShaderNode*>(obj);
}

/// the stage argument, false (with a message) outside 0..3
bool InStage(nObject* self, nCmd* cmd, const char* cmdName, uint* stage)
{
    // The stage is read as a signed int, so a negative script value is caught before it is
    // converted to uint.
    const int s = cmd->In()->GetI();
    // For example -1 or MaxTextureStages itself is refused, while 0 up to MaxTextureStages - 1
    // passes.
    if ((s < 0) || (s >= nGfxServer2::MaxTextureStages))
    {
        n_log_print("*** %s: no texture stage %d on '%s', stages are 0..%d\n", cmdName, s,
                    Self(self)->GetFullName().Get(), nGfxServer2::MaxTextureStages - 1);
        return false;
    }
    *stage = uint(s);
    return true;
}

/// the argument of the named parameter when it has the type, else null
/// (with a message)
const nShaderArg* FindArg(nObject* self, const char* cmdName, const char* paramName, nShaderState::Type type)
{
    // An unknown name gives InvalidParameter, which is tested first because HasParam asserts that
    // its argument indexes the table.
    const nShaderState::Param param = nShaderState::StringToParam(paramName);
    // Short-circuit order matters: GetShaderArg is read only for a parameter that HasParam reports
    // as set.
    if ((nShaderState::InvalidParameter != param) && Self(self)->HasParam(param) &&
        (Self(self)->GetShaderArg(param).GetType() == type))
    {
        return &Self(self)->GetShaderArg(param);
    }
    // One message covers all three failures: an unknown name, a parameter with no argument, or an
    // argument of another type; a null name prints as empty.
    n_log_print("*** %s: '%s' has no %s argument for '%s'\n", cmdName, Self(self)->GetFullName().Get(),
                nShaderState::TypeToString(type), paramName ? paramName : "");
    return nullptr;
}

void n_setuvpos(nObject* self, nCmd* cmd)
{
    uint stage = 0;
    // The stage is read before the vector and the vector is read even when the stage is refused,
    // so the arguments are always taken in the order stage, x, y.
    const bool valid = InStage(self, cmd, "setuvpos", &stage);
    const vector2 v = InVector2(cmd);
    if (valid)
    {
        Self(self)->SetUvPos(stage, v);
    }
}

void n_getuvpos(nObject* self, nCmd* cmd)
{
    uint stage = 0;
    // A refused stage answers a default-constructed vector2 in place of the stored value.
    OutVector2(cmd, InStage(self, cmd, "getuvpos", &stage) ? Self(self)->GetUvPos(stage) : vector2());
}

void n_setuveuler(nObject* self, nCmd* cmd)
{
    uint stage = 0;
    const bool valid = InStage(self, cmd, "setuveuler", &stage);
    const vector2 v = InVector2(cmd);
    if (valid)
    {
        Self(self)->SetUvEuler(stage, v);
    }
}

void n_getuveuler(nObject* self, nCmd* cmd)
{
    uint stage = 0;
    OutVector2(cmd, InStage(self, cmd, "getuveuler", &stage) ? Self(self)->GetUvEuler(stage) : vector2());
}

void n_setuvscale(nObject* self, nCmd* cmd)
{
    uint stage = 0;
    const bool valid = InStage(self, cmd, "setuvscale", &stage);
    const vector2 v = InVector2(cmd);
    if (valid)
    {
        Self(self)->SetUvScale(stage, v);
    }
}

void n_getuvscale(nObject* self, nCmd* cmd)
{
    uint stage = 0;
    OutVector2(cmd, InStage(self, cmd, "getuvscale", &stage) ? Self(self)->GetUvScale(stage) : vector2());
}

void n_settexture(nObject* self, nCmd* cmd)
{
    // The first string is the parameter name and the second the texture name; an unknown name
    // reaches SetTexture as InvalidParameter, which is refused with a warning.
    const nShaderState::Param param = nShaderState::StringToParam(cmd->In()->GetS());
    const char* texName = cmd->In()->GetS();
    // A null name becomes empty, which passes SetTexture's assert and which LoadTexture then
    // treats as nothing to load.
    Self(self)->SetTexture(param, texName ? texName : "");
}

void n_gettexture(nObject* self, nCmd* cmd)
{
    const nShaderState::Param param = nShaderState::StringToParam(cmd->In()->GetS());
    // GetTexture itself does no check, so an unknown name is filtered here; it and a parameter
    // with no texture entry both answer null.
    const char* texName =
        (nShaderState::InvalidParameter == param) ? nullptr : Self(self)->GetTexture(param);
    cmd->Out()->SetS(texName);
}

void n_setint(nObject* self, nCmd* cmd)
{
    const nShaderState::Param param = nShaderState::StringToParam(cmd->In()->GetS());
    // The parameter name comes before the value, matching the si signature and the order SaveCmds
    // writes.
    Self(self)->SetInt(param, cmd->In()->GetI());
}

void n_getint(nObject* self, nCmd* cmd)
{
    const nShaderArg* arg = FindArg(self, "getint", cmd->In()->GetS(), nShaderState::Int);
    // The stored type must match exactly: getint on a parameter that holds a float logs a message
    // and answers 0.
    cmd->Out()->SetI(arg ? arg->GetInt() : 0);
}

void n_setbool(nObject* self, nCmd* cmd)
{
    const nShaderState::Param param = nShaderState::StringToParam(cmd->In()->GetS());
    Self(self)->SetBool(param, cmd->In()->GetB());
}

void n_getbool(nObject* self, nCmd* cmd)
{
    const nShaderArg* arg = FindArg(self, "getbool", cmd->In()->GetS(), nShaderState::Bool);
    cmd->Out()->SetB(arg ? arg->GetBool() : false);
}

void n_setfloat(nObject* self, nCmd* cmd)
{
    const nShaderState::Param param = nShaderState::StringToParam(cmd->In()->GetS());
    Self(self)->SetFloat(param, cmd->In()->GetF());
}

void n_getfloat(nObject* self, nCmd* cmd)
{
    const nShaderArg* arg = FindArg(self, "getfloat", cmd->In()->GetS(), nShaderState::Float);
    cmd->Out()->SetF(arg ? arg->GetFloat() : 0.0f);
}

void n_setvector(nObject* self, nCmd* cmd)
{
    const nShaderState::Param param = nShaderState::StringToParam(cmd->In()->GetS());
    Self(self)->SetVector(param, InVector4(cmd));
}

void n_getvector(nObject* self, nCmd* cmd)
{
    const nShaderArg* arg = FindArg(self, "getvector", cmd->In()->GetS(), nShaderState::Float4);
    // A failed lookup answers the zero vector in all four components.
    const vector4 v = arg ? arg->GetVector4() : vector4(0.0f, 0.0f, 0.0f, 0.0f);
    OutVector4(cmd, v);
}

void n_getparams(nObject* self, nCmd* cmd)
{
    // The answer is a list of pairs, one for each valid parameter, holding the parameter name and
    // its type name; texture arguments set by LoadTexture are listed too.
    const nShaderParams& params = Self(self)->GetShaderParams();
    const int num = params.GetNumValidParams();
    // With no valid parameters num is 0 and the answer is an empty list.
    nArg* list = new nArg[num];
    for (int i = 0; i < num; i++)
    {
        nArg* pair = new nArg[2];
        pair[0].SetS(nShaderState::ParamToString(params.GetParamByIndex(i)));
        pair[1].SetS(nShaderState::TypeToString(params.GetArgByIndex(i).GetType()));
        list[i].SetL(pair, 2);
    }
    cmd->Out()->SetL(list, num);
}
}

void n_initcmds_nAbstractShaderNode(nClass* cl)
{
    cl->BeginCmds();
    // The four-character codes of the set commands are the ones SaveCmds writes, so a saved file
    // replays through these handlers; iff means a stage followed by two floats.
    cl->AddCmd("v_setuvpos_iff", N_FOURCC('S', 'U', 'V', 'P'), n_setuvpos);
    cl->AddCmd("ff_getuvpos_i", N_FOURCC('G', 'U', 'V', 'P'), n_getuvpos);
    cl->AddCmd("v_setuveuler_iff", N_FOURCC('S', 'U', 'V', 'E'), n_setuveuler);
    cl->AddCmd("ff_getuveuler_i", N_FOURCC('G', 'U', 'V', 'E'), n_getuveuler);
    cl->AddCmd("v_setuvscale_iff", N_FOURCC('S', 'U', 'V', 'S'), n_setuvscale);
    cl->AddCmd("ff_getuvscale_i", N_FOURCC('G', 'U', 'V', 'S'), n_getuvscale);
    cl->AddCmd("v_settexture_ss", N_FOURCC('S', 'T', 'X', 'T'), n_settexture);
    cl->AddCmd("s_gettexture_s", N_FOURCC('G', 'T', 'X', 'T'), n_gettexture);
    cl->AddCmd("v_setint_si", N_FOURCC('S', 'I', 'N', 'T'), n_setint);
    cl->AddCmd("i_getint_s", N_FOURCC('G', 'I', 'N', 'T'), n_getint);
    cl->AddCmd("v_setbool_sb", N_FOURCC('S', 'B', 'O', 'O'), n_setbool);
    cl->AddCmd("b_getbool_s", N_FOURCC('G', 'B', 'O', 'O'), n_getbool);
    cl->AddCmd("v_setfloat_sf", N_FOURCC('S', 'F', 'L', 'T'), n_setfloat);
    cl->AddCmd("f_getfloat_s", N_FOURCC('G', 'F', 'L', 'T'), n_getfloat);
    // sffff takes the parameter name followed by the four vector components.
    cl->AddCmd("v_setvector_sffff", N_FOURCC('S', 'V', 'E', 'C'), n_setvector);
    cl->AddCmd("ffff_getvector_s", N_FOURCC('G', 'V', 'E', 'C'), n_getvector);
    cl->AddCmd("l_getparams_v", N_FOURCC('G', 'P', 'M', 'S'), n_getparams);
    cl->EndCmds();
}

bool nAbstractShaderNode::SaveCmds(nPersistServer* ps)
{
    // Base-class commands come first, and a failure there stops the save with false.
    if (!nTransformNode::SaveCmds(ps))
    {
        return false;
    }
    nCmd* cmd = nullptr;
    for (uint stage = 0; stage < nGfxServer2::MaxTextureStages; stage++)
    {
        const transform33& t = this->textureTransform[stage];
        // value refers into the stage's transform and unchanged is its default: zero for position
        // and angles, one for scale.
        const struct
        {
            nFourCC fourcc;
            const vector2& value;
            vector2 unchanged;
        } parts[] = {
            {N_FOURCC('S', 'U', 'V', 'P'), t.GetTranslation(), vector2(0.0f, 0.0f)},
            {N_FOURCC('S', 'U', 'V', 'E'), t.GetEuler(), vector2(0.0f, 0.0f)},
            {N_FOURCC('S', 'U', 'V', 'S'), t.GetScale(), vector2(1.0f, 1.0f)},
        };
        for (const auto& part : parts)
        {
            // exact comparison: a value a hair off its default is saved
            if ((part.value.x != part.unchanged.x) || (part.value.y != part.unchanged.y))
            {
                // For example a scale of (1, 2) on stage 1 differs from (1, 1), so one SUVS
                // command is written with 1, 1 and 2.
                cmd = ps->GetCmd(this, part.fourcc);
                cmd->In()->SetI(int(stage));
                PutVector2(cmd, part.value);
                ps->PutCmd(cmd);
            }
        }
    }

    // Every texture entry is saved by name, including entries with an empty name and entries whose
    // texture failed to load.
    for (int i = 0; i < this->texNodeArray.Size(); i++)
    {
        const TexNode& texNode = this->texNodeArray[i];
        cmd = ps->GetCmd(this, N_FOURCC('S', 'T', 'X', 'T'));
        cmd->In()->SetS(nShaderState::ParamToString(texNode.shaderParameter));
        cmd->In()->SetS(texNode.texName.Get());
        ps->PutCmd(cmd);
    }

    // Only parameters that hold an argument are visited, by their index in the valid list.
    for (int i = 0; i < this->shaderParams.GetNumValidParams(); i++)
    {
        const nShaderState::Param param = this->shaderParams.GetParamByIndex(i);
        const nShaderArg& arg = this->shaderParams.GetArgByIndex(i);
        const char* paramName = nShaderState::ParamToString(param);
        switch (arg.GetType())
        {
        // Texture arguments are filled in by LoadTexture from the entries saved above, so writing
        // them here would duplicate the STXT commands.
        case nShaderState::Void:
        case nShaderState::Texture:
            // textures are saved as entries above
            break;
        case nShaderState::Bool:
            cmd = ps->GetCmd(this, N_FOURCC('S', 'B', 'O', 'O'));
            cmd->In()->SetS(paramName);
            cmd->In()->SetB(arg.GetBool());
            ps->PutCmd(cmd);
            break;
        case nShaderState::Int:
            cmd = ps->GetCmd(this, N_FOURCC('S', 'I', 'N', 'T'));
            cmd->In()->SetS(paramName);
            cmd->In()->SetI(arg.GetInt());
            ps->PutCmd(cmd);
            break;
        case nShaderState::Float:
            cmd = ps->GetCmd(this, N_FOURCC('S', 'F', 'L', 'T'));
            cmd->In()->SetS(paramName);
            cmd->In()->SetF(arg.GetFloat());
            ps->PutCmd(cmd);
            break;
        case nShaderState::Float4:
        {
            const vector4 v = arg.GetVector4();
            cmd = ps->GetCmd(this, N_FOURCC('S', 'V', 'E', 'C'));
            cmd->In()->SetS(paramName);
            PutVector4(cmd, v);
            ps->PutCmd(cmd);
            break;
        }
        default:
            // Any type without a case stops the program, so a new nShaderState type needs a branch
            // here before such a node can be saved.
            n_fatal_error("nAbstractShaderNode::SaveCmds(): Invalid variable type!\n");
        }
    }
    return true;
}
