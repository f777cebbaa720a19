//------------------------------------------------------------------------------
//  nVariableServer
//------------------------------------------------------------------------------
#include "variable/nvariableserver.h"
#include "kernel/nkernelserver.h"

#include <cstring>

N_IMPLEMENT_CLASS_CMDS(nVariableServer, "nroot")

N_IMPLEMENT_SINGLETON(nVariableServer)

nVariableServer::nVariableServer() :
    registry(64, 64)
{
    N_SINGLETON_CONSTRUCT(nVariableServer);
}

nVariableServer::~nVariableServer()
{
    N_SINGLETON_DESTRUCT(nVariableServer);
}


// The registry index is the variable's handle. The search is linear, and -1 means the name is
// unknown.
int nVariableServer::FindByName(const char* name) const
{
    const int num = this->registry.Size();
    for (int i = 0; i < num; i++)
    {
        if (this->registry[i].GetName() == name)
        {
            return i;
        }
    }
    return -1;
}

int nVariableServer::FindByFourCC(nFourCC fourcc) const
{
    const int num = this->registry.Size();
    for (int i = 0; i < num; i++)
    {
        if (this->registry[i].GetFourCC() == fourcc)
        {
            return i;
        }
    }
    return -1;
}

// A new entry is made only when neither the name nor the fourcc is known. When both are known at
// the same index, that handle is returned. Any other mix is fatal. Example: with "time"/TIME at 0,
// redeclaring "time"/TIME returns 0, while "time" with another code gives byName 0 and byFourCC -1
// and is fatal.
nVariable::Handle nVariableServer::DeclareVariable(const char* varName, nFourCC varFourCC)
{
    n_assert(varName);
    n_assert(0 != varFourCC);
    const int byName = this->FindByName(varName);
    const int byFourCC = this->FindByFourCC(varFourCC);
    if ((-1 == byName) && (-1 == byFourCC))
    {
        this->registry.Append(nVariableDeclaration(varName, varFourCC));
        return this->registry.Size() - 1;
    }
    if (byName != byFourCC)
    {
        n_fatal_error("Inconsistent variable declaration: '%s'/'%s'!\n"
                      "Either the name or the fourcc code is already used",
                      varName, n_fourcc_to_string(varFourCC));
    }
    return byName;
}

// An unknown name is registered with fourcc 0, so looking up a name declares it. A later
// DeclareVariable of that name with a real fourcc then finds byName at this index and byFourCC at
// -1, and is fatal.
nVariable::Handle nVariableServer::GetVariableHandle(const char* varName)
{
    n_assert(varName);
    const int index = this->FindByName(varName);
    if (-1 != index)
    {
        return index;
    }
    this->registry.Append(nVariableDeclaration(varName, 0));
    return this->registry.Size() - 1;
}

const char* nVariableServer::GetVariableName(nVariable::Handle h) const
{
    n_assert(nVariable::InvalidHandle != h);
    return this->GetVariableNameAt(h);
}

// An empty name gives null instead of an empty string.
const char* nVariableServer::GetVariableNameAt(int index) const
{
    n_assert((index >= 0) && (index < this->registry.Size()));
    const nString& name = this->registry[index].GetName();
    return name.IsEmpty() ? nullptr : name.Get();
}

nFourCC nVariableServer::GetFourCCAt(int index) const
{
    n_assert((index >= 0) && (index < this->registry.Size()));
    return this->registry[index].GetFourCC();
}

// Packs up to four characters with the first in the lowest byte. Non-alphanumeric characters and
// positions past the string's end stay spaces, and characters after the fourth are ignored.
// Example: "a-c" packs as 'a', ' ', 'c', ' '.
nFourCC nVariableServer::StringToFourCC(const char* str)
{
    n_assert(str);
    uchar c[4] = {' ', ' ', ' ', ' '};
    for (int i = 0; (i < 4) && str[i]; i++)
    {
        const uchar ch = uchar(str[i]);
        const bool alnum = ((ch >= 'a') && (ch <= 'z')) || ((ch >= 'A') && (ch <= 'Z')) || ((ch >= '0') && (ch <= '9'));
        if (alnum)
        {
            c[i] = ch;
        }
    }
    return nFourCC(c[0]) | (nFourCC(c[1]) << 8) | (nFourCC(c[2]) << 16) | (nFourCC(c[3]) << 24);
}

// Creates a global entry of the requested type on first use. AddVariable stores a copy, so the
// lookup is repeated to get a pointer to the stored one.
nVariable* nVariableServer::GetOrAddGlobal(nVariable::Handle h, nVariable::Type type)
{
    nVariable* var = this->globalVariableContext.GetVariable(h);
    if (!var)
    {
        this->globalVariableContext.AddVariable(nVariable(type, h));
        var = this->globalVariableContext.GetVariable(h);
    }
    // the typed setter asserts that the stored type matches
    return var;
}

// The whole variable is replaced, type included, so unlike the typed setters this can change a
// global's type.
void nVariableServer::SetGlobalVariable(const nVariable& var)
{
    nVariable* existing = this->globalVariableContext.GetVariable(var.GetHandle());
    if (existing)
    {
        // a copy refuses to overwrite an owned string or matrix
        existing->Clear();
        *existing = var;
    }
    else
    {
        this->globalVariableContext.AddVariable(var);
    }
}

void nVariableServer::SetFloatVariable(nVariable::Handle h, float val)
{
    this->GetOrAddGlobal(h, nVariable::Float)->SetFloat(val);
}

// The name overloads register unknown names through GetVariableHandle before setting.
void nVariableServer::SetFloatVariable(const char* name, float val)
{
    this->SetFloatVariable(this->GetVariableHandle(name), val);
}

void nVariableServer::SetIntVariable(nVariable::Handle h, int val)
{
    this->GetOrAddGlobal(h, nVariable::Int)->SetInt(val);
}

void nVariableServer::SetVectorVariable(nVariable::Handle h, const vector4& val)
{
    this->GetOrAddGlobal(h, nVariable::Vector4)->SetVector4(val);
}

void nVariableServer::SetVectorVariable(const char* name, const vector4& val)
{
    this->SetVectorVariable(this->GetVariableHandle(name), val);
}

void nVariableServer::SetStringVariable(nVariable::Handle h, const char* val)
{
    this->GetOrAddGlobal(h, nVariable::String)->SetString(val);
}

// Bounds-checked so an error message for an unregistered handle prints an empty name instead of
// reading past the registry.
const char* nVariableServer::NameForMessage(nVariable::Handle h) const
{
    const bool known = (h >= 0) && (h < this->registry.Size());
    return known ? this->registry[h].GetName().Get() : "";
}

// A missing entry is fatal; an entry of another type fails the getter's type assert.
float nVariableServer::GetFloatVariable(nVariable::Handle h) const
{
    const nVariable* var = this->globalVariableContext.GetVariable(h);
    if (!var)
    {
        n_fatal_error("Variable  %s does not exist in global variable context!", this->NameForMessage(h));
    }
    return var->GetFloat();
}

int nVariableServer::GetIntVariable(nVariable::Handle h) const
{
    const nVariable* var = this->globalVariableContext.GetVariable(h);
    if (!var)
    {
        n_fatal_error("Variable '%s' does not exist in global variable context!", this->NameForMessage(h));
    }
    return var->GetInt();
}

vector4 nVariableServer::GetVectorVariable(nVariable::Handle h) const
{
    const nVariable* var = this->globalVariableContext.GetVariable(h);
    if (!var)
    {
        n_fatal_error("Variable '%s' does not exist in global variable context!", this->NameForMessage(h));
    }
    return var->GetVector4();
}

const char* nVariableServer::GetStringVariable(nVariable::Handle h) const
{
    const nVariable* var = this->globalVariableContext.GetVariable(h);
    if (!var)
    {
        n_fatal_error("Variable '%s' does not exist in global variable context!", this->NameForMessage(h));
    }
    return var->GetString();
}
