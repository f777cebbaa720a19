//------------------------------------------------------------------------------
//  nToolkitServer
//------------------------------------------------------------------------------
#include "toolkit/ntoolkitserver.h"
#include "file/nfileserver2.h"
#include "gfx2/nshaderstate.h"
#include "kernel/nkernelserver.h"
#include "scene/nmaterialnode.h"
#include "scene/nmultilayerednode.h"
#include "scene/nparticleshapenode2.h"
#include "toolkit/nnodelist.h"

#include <cstring>
#include <strings.h>

// Applies a parameter change, sent for a named modelling-tool material, to every entry of the
// preview list. ChangeShaderParameter walks each entry's object tree. Each material node whose
// shader name matches receives the change through ChangeMaterial for "common" handling, or through
// ChangeParticle2 for "particle2". Keys are looked up in fixed tables that pair each key with a
// shader parameter and value form, or with a particle setter or curve slot. A malformed value is
// logged and changes nothing, and the answer is "true" only when no node reported a failure.
N_IMPLEMENT_CLASS_CMDS(nToolkitServer, "nroot")

N_IMPLEMENT_SINGLETON(nToolkitServer)

namespace
{
/// how a material key's value is read and set
enum class ValueForm
{
    // Four numbers separated by commas, blanks or tabs.
    Vector4,
    // One number, read with AsFloat.
    Float,
    // One number, read with AsInt.
    Int,
    // A file path, set only when the mangled path exists.
    Texture,
};

struct MaterialKey
{
    const char* key;
    nShaderState::Param param;
    ValueForm form;
};

// Searched in order by exact comparison of the key; a key that is not listed here falls through to
// the UV stretch check.
const MaterialKey MaterialKeys[] = {
    {"MatDiffuse", nShaderState::MatDiffuse, ValueForm::Vector4},
    {"MatEmissive", nShaderState::MatEmissive, ValueForm::Vector4},
    {"MatSpecular", nShaderState::MatSpecular, ValueForm::Vector4},
    {"MatEmissiveIntensity", nShaderState::MatEmissiveIntensity, ValueForm::Float},
    {"MatSpecularPower", nShaderState::MatSpecularPower, ValueForm::Float},
    {"BumpScale", nShaderState::BumpScale, ValueForm::Float},
    {"AlphaSrcBlend", nShaderState::AlphaSrcBlend, ValueForm::Int},
    {"AlphaDstBlend", nShaderState::AlphaDstBlend, ValueForm::Int},
    {"DiffMap0", nShaderState::DiffMap0, ValueForm::Texture},
    {"BumpMap0", nShaderState::BumpMap0, ValueForm::Texture},
};

// Matched anywhere in the key by strstr, with the layer number following it.
const char* const UVStretchKey = "plUVStretch";
/// a multi-layered node holds this many layers per part
const int LayersPerPart = 5;

const MaterialKey* FindMaterialKey(const nString& key)
{
    for (const MaterialKey& entry : MaterialKeys)
    {
        if (key == entry.key)
        {
            return &entry;
        }
    }
    return nullptr;
}

/// the value as a vector of exactly four numbers; false with a message
bool ReadVector4(const nString& key, const nString& value, vector4& result)
{
    nArray<nString> tokens(4, 4);
    // Tokenize returns the token count, so three or five numbers are refused, while "1,0.5,0,1"
    // yields four.
    if (4 != value.Tokenize(", \t", tokens))
    {
        n_log_print("nToolkitServer: '%s' takes 4 numbers, not '%s'; nothing changed\n", key.Get(), value.Get());
        return false;
    }
    result.Set(tokens[0].AsFloat(), tokens[1].AsFloat(), tokens[2].AsFloat(), tokens[3].AsFloat());
    return true;
}

/// a node carries a texture argument once it names a texture, loaded or not
bool CarriesArgument(nMaterialNode* node, const MaterialKey& entry)
{
    // A non-texture key counts only when the node already holds the parameter, so a change never
    // adds a parameter the node lacks.
    if (node->HasParam(entry.param))
    {
        return true;
    }
    return (ValueForm::Texture == entry.form) && (nullptr != node->GetTexture(entry.param));
}

void SetMaterialValue(nMaterialNode* node, const MaterialKey& entry, const nString& value, const vector4& vec)
{
    switch (entry.form)
    {
    case ValueForm::Vector4:
        node->SetVector(entry.param, vec);
        break;
    case ValueForm::Float:
        node->SetFloat(entry.param, value.AsFloat());
        break;
    case ValueForm::Int:
        node->SetInt(entry.param, value.AsInt());
        break;
    case ValueForm::Texture:
    {
        // The path is mangled before the check and passed on in that form; a file that does not
        // exist leaves the texture unchanged.
        const nString path = nFileServer2::Instance()->ManglePath(value);
        if (nFileServer2::Instance()->FileExists(path))
        {
            node->SetTexture(entry.param, path.Get());
        }
        break;
    }
    }
}

/// "plUVStretch<n>": layer n % 5 of the node whose part index is n / 5
void ChangeUVStretch(nMaterialNode* node, const nString& key, const nString& value)
{
    if (!node->IsA("nmultilayerednode"))
    {
        return;
    }
    const float stretch = value.AsFloat();
    n_log_print("setting to %4.4f\n", stretch);
    // Needs the caller to have found UVStretchKey in the key, as ChangeMaterial does before
    // calling; the number is read from just after its first occurrence.
    const char* number = strstr(key.Get(), UVStretchKey) + strlen(UVStretchKey);
    const int n = nString(number).AsInt();
    if (n < 0)
    {
        // would name a layer below 0
        n_log_print("nToolkitServer: no layer %d in '%s'; nothing changed\n", n, key.Get());
        return;
    }
    nMultiLayeredNode* layered = static_cast<nMultiLayeredNode*>(node);
    // For example, n = 7 gives part 1 and layer 2; a node whose part index is not 1 ignores it, so
    // only the node of the matching part changes.
    if (n / LayersPerPart == layered->GetPartIndex())
    {
        layered->SetUVStretch(n % LayersPerPart, stretch);
    }
}

//------------------------------------------------------------------------------
//  Particle settings of the second system, by the names of the node's
//  settings
//------------------------------------------------------------------------------
typedef nParticleShapeNode2 P2;

struct FloatSetting
{
    const char* key;
    void (P2::*set)(float);
};

// Each key calls its setter with the value read by AsFloat; no range is checked here.
const FloatSetting FloatSettings[] = {
    {"ParticleGravity", &P2::SetGravity},
    {"ActivityDistance", &P2::SetActivityDistance},
    {"ParticleStretch", &P2::SetParticleStretch},
    {"ParticleStartVelocityRandomize", &P2::SetParticleVelocityRandomize},
    {"ParticleInitialRotationMin", &P2::SetStartRotationMin},
    {"ParticleInitialRotationMax", &P2::SetStartRotationMax},
    {"ParticleRotationRandomize", &P2::SetParticleRotationRandomize},
    {"ParticleSizeRandomize", &P2::SetParticleSizeRandomize},
    {"EmissionDuration", &P2::SetEmissionDuration},
    {"PrecalcTime", &P2::SetPrecalcTime},
    {"ParticleStartDelay", &P2::SetStartDelay},
};

struct FlagSetting
{
    const char* key;
    void (P2::*set)(bool);
};

/// TileTexture is a flag to the tools but a tile count to the node
const char* const TileTextureKey = "TileTexture";

// Flags are read by ReadFlag, so any text other than its six words leaves the node unchanged and
// reports failure.
const FlagSetting FlagSettings[] = {
    {"StretchToStart", &P2::SetStretchToStart},
    {"ViewAngleFade", &P2::SetViewAngleFade},
    {"RenderOldestFirst", &P2::SetRenderOldestFirst},
    {"RandomRotDir", &P2::SetRandomRotDir},
    {"Loop", &P2::SetLoop},
};

struct CurveSetting
{
    const char* key;
    nParticle2Emitter::CurveColumn slot;
};

// Each curve key takes nine blank-separated fields, eight floats and then an integer, passed to
// nEnvelopeCurve in that order.
const CurveSetting CurveSettings[] = {
    {"plEmissionFrequency", nParticle2Emitter::EmissionFrequency},
    {"plParticleLifeTime", nParticle2Emitter::ParticleLifeTime},
    {"plParticleStartVelocity", nParticle2Emitter::ParticleStartVelocity},
    {"plParticleSpreadMax", nParticle2Emitter::ParticleSpreadMax},
    {"plParticleSpreadMin", nParticle2Emitter::ParticleSpreadMin},
    {"plParticleRotationVelocity", nParticle2Emitter::ParticleRotationVelocity},
    {"plParticleSize", nParticle2Emitter::ParticleSize},
    {"plParticleAlpha", nParticle2Emitter::ParticleAlpha},
    {"plParticleAirResistance", nParticle2Emitter::ParticleAirResistance},
    {"plParticleVelocityFactor", nParticle2Emitter::ParticleVelocityFactor},
    {"plParticleMass", nParticle2Emitter::ParticleMass},
    {"plTimeManipulator", nParticle2Emitter::TimeManipulator},
};

const char* const ColorCurveKey = "plParticleColor";
const char* const StretchDetailKey = "StretchDetail";

/// the blank-separated fields of a curve; false with a message unless
/// there are exactly that many
bool ReadFields(const nString& key, const nString& value, int count, nArray<nString>& fields)
{
    // Only blanks separate the fields, unlike ReadVector4, so "1,2,3" counts as one field and is
    // refused.
    if (count != value.Tokenize(" ", fields))
    {
        n_log_print("nToolkitServer: '%s' takes %d numbers, not '%s'; nothing changed\n", key.Get(), count,
                    value.Get());
        return false;
    }
    return true;
}

/// the flag words in any case; false with a message for any other text
bool ReadFlag(const nString& key, const nString& value, bool& flag)
{
    static const char* const words[] = {"no", "yes", "off", "on", "false", "true"};
    // i & 1 is 1 for "yes", "on" and "true", and strcasecmp ignores case, so "ON" gives true and
    // "Off" gives false.
    for (int i = 0; i < 6; i++)
    {
        if (0 == strcasecmp(value.Get(), words[i]))
        {
            // the second word of each pair sets it
            flag = (1 == (i & 1));
            return true;
        }
    }
    n_log_print("nToolkitServer: '%s' takes yes/no, on/off or true/false, not '%s'; nothing changed\n", key.Get(),
                value.Get());
    return false;
}

bool ChangeCurve(P2* node, const nString& key, const nString& value, nParticle2Emitter::CurveColumn slot)
{
    nArray<nString> f(9, 4);
    if (!ReadFields(key, value, 9, f))
    {
        return false;
    }
    node->SetCurve(slot, nEnvelopeCurve(f[0].AsFloat(), f[1].AsFloat(), f[2].AsFloat(), f[3].AsFloat(),
                                        f[4].AsFloat(), f[5].AsFloat(), f[6].AsFloat(), f[7].AsFloat(),
                                        f[8].AsInt()));
    return true;
}

bool ChangeColorCurve(P2* node, const nString& key, const nString& value)
{
    nArray<nString> f(14, 4);
    if (!ReadFields(key, value, 14, f))
    {
        return false;
    }
    float v[14];
    for (int i = 0; i < 14; i++)
    {
        v[i] = f[i].AsFloat();
    }
    // Fields 0 to 11 are four colours of three components each, and the last two are passed on as
    // plain floats.
    node->SetRGBCurve(vector3EnvelopeCurve(vector3(v[0], v[1], v[2]), vector3(v[3], v[4], v[5]),
                                           vector3(v[6], v[7], v[8]), vector3(v[9], v[10], v[11]), v[12], v[13]));
    return true;
}

/// false when the value has the wrong form; unknown keys change nothing
bool ChangeParticleSetting(P2* node, const nString& key, const nString& value)
{
    // Searched in the order float, flag, curve, then the three keys handled one by one; the first
    // match decides.
    for (const FloatSetting& s : FloatSettings)
    {
        if (key == s.key)
        {
            (node->*s.set)(value.AsFloat());
            return true;
        }
    }
    for (const FlagSetting& s : FlagSettings)
    {
        if (key == s.key)
        {
            bool flag = false;
            if (!ReadFlag(key, value, flag))
            {
                return false;
            }
            (node->*s.set)(flag);
            return true;
        }
    }
    for (const CurveSetting& s : CurveSettings)
    {
        if (key == s.key)
        {
            return ChangeCurve(node, key, value, s.slot);
        }
    }
    if (key == TileTextureKey)
    {
        bool flag = false;
        if (!ReadFlag(key, value, flag))
        {
            return false;
        }
        node->SetTileTexture(flag ? 1 : 0);
    }
    else if (key == StretchDetailKey)
    {
        node->SetStretchDetail(value.AsInt());
    }
    else if (key == ColorCurveKey)
    {
        return ChangeColorCurve(node, key, value);
    }
    // Reached by an unknown key as well as after TileTexture or StretchDetail was set, and all of
    // them report success.
    return true;
}
}

nToolkitServer::nToolkitServer() :
    isOpen(false)
{
    N_SINGLETON_CONSTRUCT(nToolkitServer);
}

nToolkitServer::~nToolkitServer()
{
    N_SINGLETON_DESTRUCT(nToolkitServer);
}

bool nToolkitServer::Open()
{
    // Open and Close only toggle the flag, and the asserts require them to alternate, starting
    // with Open.
    n_assert2(!this->isOpen, "opened twice");
    this->isOpen = true;
    return true;
}

void nToolkitServer::Close()
{
    n_assert2(this->isOpen, "closed without being open");
    this->isOpen = false;
}

nString nToolkitServer::ChangeShaderParameter(const nString& mayaShaderName, const nString& shaderHandling,
                                              const nString& parameterId, const nString& value)
{
    nNodeList* nodeList = nNodeList::Instance();
    bool result = true;
    // Every entry is visited even after a failure, so the change is tried on all entries and a
    // failure is reported once.
    for (int i = 0; i < nodeList->GetCount(); i++)
    {
        if (!this->ChangeTree(nodeList->GetNodeAt(i), mayaShaderName, shaderHandling, parameterId, value))
        {
            result = false;
        }
    }
    return result ? "true" : "false";
}

bool nToolkitServer::ChangeTree(nRoot* obj, const nString& mayaShaderName, const nString& shaderHandling,
                                const nString& parameterId, const nString& value)
{
    bool result = true;
    if (obj->IsA("nmaterialnode"))
    {
        nMaterialNode* node = static_cast<nMaterialNode*>(obj);
        // an unnamed material is none the modelling tool knows
        const char* nodeName = node->GetMayaShaderName();
        // A node matches only by exact name; a handling string other than the two known ones
        // changes nothing and counts as success.
        if (nodeName && (mayaShaderName == nodeName))
        {
            if (shaderHandling == "common")
            {
                result = this->ChangeMaterial(node, parameterId, value);
            }
            else if (shaderHandling == "particle2")
            {
                result = this->ChangeParticle2(node, parameterId, value);
            }
        }
    }
    // Children are searched under every object, material or not, so materials nested below other
    // nodes are reached too.
    for (nRoot* child = obj->GetHead(); child; child = child->GetSucc())
    {
        if (!this->ChangeTree(child, mayaShaderName, shaderHandling, parameterId, value))
        {
            result = false;
        }
    }
    return result;
}

bool nToolkitServer::ChangeMaterial(nMaterialNode* node, const nString& parameterId, const nString& value)
{
    n_log_print("Received remote command : %s %s\n", parameterId.Get(), value.Get());
    const MaterialKey* entry = FindMaterialKey(parameterId);
    if (entry)
    {
        vector4 vec;
        // Only vector values are parsed up front, so a malformed vector fails even when the node
        // lacks the parameter.
        if ((ValueForm::Vector4 == entry->form) && !ReadVector4(parameterId, value, vec))
        {
            return false;
        }
        // A key the node does not carry is skipped and still reports success.
        if (CarriesArgument(node, *entry))
        {
            SetMaterialValue(node, *entry, value, vec);
        }
    }
    else if (strstr(parameterId.Get(), UVStretchKey))
    {
        // The layer change reports nothing back, so this branch always succeeds, as does any key
        // that matches neither branch.
        ChangeUVStretch(node, parameterId, value);
    }
    return true;
}

bool nToolkitServer::ChangeParticle2(nMaterialNode* node, const nString& parameterId, const nString& value)
{
    // A particle2 change aimed at a material that is not a particle node counts as a failure,
    // unlike an unknown key.
    if (!node->IsA("nparticleshapenode2"))
    {
        return false;
    }
    return ChangeParticleSetting(static_cast<nParticleShapeNode2*>(node), parameterId, value);
}
