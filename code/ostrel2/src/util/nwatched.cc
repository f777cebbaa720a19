//------------------------------------------------------------------------------
//  nWatched
//------------------------------------------------------------------------------
#include "util/nwatched.h"
#include "kernel/nkernelserver.h"

nWatched::nWatched()
{
}

nWatched::nWatched(const nString& name, nArg::Type type)
{
    this->Initialize(name, type);
}

void nWatched::Initialize(const nString& name, nArg::Type type)
{
    n_assert(name.IsValid());
    this->name = name;
    nString path;
    path.Format("/sys/var/%s", name.Get());
    this->refEnv = path.Get();

    nKernelServer* ks = nKernelServer::Instance();
    // the lookup and the creation belong together: two threads creating the
    // same variable must not both initialise it
    ks->Lock();
    nRoot* existing = ks->Lookup(path.Get());
    // the reference casts whatever it finds: another class there would be
    // written as a variable
    n_assert2(!existing || existing->IsA("nenv"), "the watched variable's path holds an object of another class");
    if (!existing)
    {
        nEnv* env = static_cast<nEnv*>(ks->New("nenv", path.Get()));
        switch (type)
        {
        case nArg::Int:
            env->SetI(0);
            break;
        case nArg::Float:
            env->SetF(0.0f);
            break;
        case nArg::String:
            env->SetS("empty");
            break;
        case nArg::Bool:
            env->SetB(false);
            break;
        case nArg::Object:
            env->SetO(nullptr);
            break;
        case nArg::Float4:
            env->SetF4(nFloat4{0.0f, 0.0f, 0.0f, 0.0f});
            break;
        default:
            break;
        }
        n_assert(this->refEnv.isvalid());
    }
    ks->Unlock();
}
