#ifndef N_WATCHED_H
#define N_WATCHED_H
//------------------------------------------------------------------------------
//  nWatched: a named value published for watchers and the console, as the
//  nEnv at "/sys/var/<name>", created on first use.
//
//  An existing variable keeps its value when another nWatched of the same
//  name initialises; the variable stays in the tree after the nWatched is
//  gone. Setting a value of another type than the variable holds fails the
//  argument type assertion.
//------------------------------------------------------------------------------
#include "kernel/narg.h"
#include "kernel/nautoref.h"
#include "kernel/nenv.h"
#include "mathlib/vector.h"
#include "util/nstring.h"

class nWatched
{
public:
    nWatched();
    nWatched(const nString& name, nArg::Type type);

    /// finds or creates the variable; a new one starts at the type's zero
    /// (0, 0.0, "empty", false, null, four zeros); other types stay Void
    void Initialize(const nString& name, nArg::Type type);
    const nString& GetName() const { return this->name; }

    void operator=(int value) { this->refEnv->SetI(value); }
    void operator=(float value) { this->refEnv->SetF(value); }
    void operator=(bool value) { this->refEnv->SetB(value); }
    void operator=(const char* value) { this->refEnv->SetS(value); }
    void operator=(const nString& value) { this->refEnv->SetS(value.Get()); }
    void operator=(nObject* value) { this->refEnv->SetO(value); }
    void operator=(const nFloat4& value) { this->refEnv->SetF4(value); }
    void operator=(const vector4& value) { this->refEnv->SetF4(nFloat4{value.x, value.y, value.z, value.w}); }

    int GetI() { return this->refEnv->GetI(); }
    float GetF() { return this->refEnv->GetF(); }
    bool GetB() { return this->refEnv->GetB(); }
    const char* GetS() { return this->refEnv->GetS(); }
    nObject* GetO() { return this->refEnv->GetO(); }
    const nFloat4& GetF4() { return this->refEnv->GetF4(); }

private:
    nWatched(const nWatched&) = delete;
    nWatched& operator=(const nWatched&) = delete;

    nAutoRef<nEnv> refEnv;
    nString name;
};

#endif
