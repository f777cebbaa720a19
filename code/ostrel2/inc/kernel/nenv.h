#ifndef N_ENV_H
#define N_ENV_H
//------------------------------------------------------------------------------
//  nEnv: a typed variable in the object tree (path assigns, statistics,
//  watched values). A new nEnv is Void; the first setter fixes its type.
//------------------------------------------------------------------------------
#include "kernel/narg.h"
#include "kernel/nroot.h"

class nEnv : public nRoot
{
public:
    nEnv();
    bool SaveCmds(nPersistServer* ps) override;

    nArg::Type GetType() const { return this->value.GetType(); }
    void SetI(int i) { this->value.SetI(i); }
    void SetF(float f) { this->value.SetF(f); }
    void SetB(bool b) { this->value.SetB(b); }
    /// stores a copy
    void SetS(const char* s) { this->value.SetS(s); }
    void SetO(nObject* o) { this->value.SetO(o); }
    void SetF4(const nFloat4& f4) { this->value.SetF4(f4); }
    int GetI() const { return this->value.GetI(); }
    float GetF() const { return this->value.GetF(); }
    bool GetB() const { return this->value.GetB(); }
    const char* GetS() const { return this->value.GetS(); }
    nObject* GetO() const { return this->value.GetO(); }
    const nFloat4& GetF4() const { return this->value.GetF4(); }

protected:
    ~nEnv() override;

    nArg value;
};

#endif
