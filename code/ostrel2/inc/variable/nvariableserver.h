#ifndef N_VARIABLESERVER_H
#define N_VARIABLESERVER_H
//------------------------------------------------------------------------------
//  nVariableServer: gives out variable handles for names and keeps the
//  global variable context.
//
//  A declaration's index is its handle. Declarations are never removed, so
//  handles stay valid for the server's life. A name may carry a
//  four-character code; a name and a code always belong together, and a
//  declaration that contradicts an earlier one ends the program.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "util/narray.h"
#include "variable/nvariablecontext.h"
#include "variable/nvariabledeclaration.h"

class nVariableServer : public nRoot
{
    N_DECLARE_SINGLETON(nVariableServer)
public:
    nVariableServer();

    /// the handle of a name with its code; fatal when only one of them is
    /// declared already, or they belong to different declarations
    nVariable::Handle DeclareVariable(const char* varName, nFourCC varFourCC);
    /// the handle of a name, declared on the spot (without a code) when new
    nVariable::Handle GetVariableHandle(const char* varName);
    /// null for an empty name
    const char* GetVariableName(nVariable::Handle h) const;
    int GetNumVariables() const { return this->registry.Size(); }
    /// the declaration at an index (the index is the handle)
    const char* GetVariableNameAt(int index) const;
    nFourCC GetFourCCAt(int index) const;
    /// blanks with each of the first four letters or digits at its place,
    /// the first character in the lowest byte
    static nFourCC StringToFourCC(const char* str);

    void SetFloatVariable(nVariable::Handle h, float val);
    void SetFloatVariable(const char* name, float val);
    void SetIntVariable(nVariable::Handle h, int val);
    void SetVectorVariable(nVariable::Handle h, const vector4& val);
    void SetVectorVariable(const char* name, const vector4& val);
    void SetStringVariable(nVariable::Handle h, const char* val);
    /// stores a copy in the global context: replaces the variable of the
    /// same handle (type included), else appends it
    void SetGlobalVariable(const nVariable& var);
    /// the getters end the program when the handle holds no variable
    float GetFloatVariable(nVariable::Handle h) const;
    int GetIntVariable(nVariable::Handle h) const;
    vector4 GetVectorVariable(nVariable::Handle h) const;
    const char* GetStringVariable(nVariable::Handle h) const;
    const nVariableContext& GetGlobalVariableContext() const { return this->globalVariableContext; }

protected:
    ~nVariableServer() override;

private:
    /// index of the declaration, -1 when none
    int FindByName(const char* name) const;
    int FindByFourCC(nFourCC fourcc) const;
    /// the global variable with that handle, made with the type when missing
    nVariable* GetOrAddGlobal(nVariable::Handle h, nVariable::Type type);
    /// the printable name of a handle for the error texts
    const char* NameForMessage(nVariable::Handle h) const;


    nArray<nVariableDeclaration> registry;
    nVariableContext globalVariableContext;
};

#endif
