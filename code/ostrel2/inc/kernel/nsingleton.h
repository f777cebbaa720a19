#ifndef N_SINGLETON_H
#define N_SINGLETON_H
//------------------------------------------------------------------------------
//  The one-instance rule of servers and managers.
//
//  In the class body:      N_DECLARE_SINGLETON(nFooServer)
//  In the .cc, global:     N_IMPLEMENT_SINGLETON(nFooServer)     engine style
//                          VL_IMPLEMENT_SINGLETON(Ns::Foo)        framework style
//  First in constructor:   N_SINGLETON_CONSTRUCT(nFooServer);
//  Last in destructor:     N_SINGLETON_DESTRUCT(nFooServer);
//
//  The styles differ only in the expression the "used before it was
//  created" assertion reports ("Singleton" for engine servers, "0 !=
//  Singleton" for framework ones; N_IMPLEMENT_SINGLETON_AS names another),
//  because logs and callers know those texts. Every failed check names the
//  class.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"

#define N_DECLARE_SINGLETON(type) \
public: \
    static type* Instance(); \
    static bool HasInstance() { return nullptr != Singleton; } \
    static type* InstanceOrNull() { return Singleton; } \
private: \
    static type* Singleton;

#define N_IMPLEMENT_SINGLETON_AS(type, check) \
    type* type::Singleton = nullptr; \
    type* type::Instance() \
    { \
        n_assert2(check, #type " is used before it was created"); \
        return Singleton; \
    }

#define N_IMPLEMENT_SINGLETON(type) N_IMPLEMENT_SINGLETON_AS(type, Singleton)
#define VL_IMPLEMENT_SINGLETON(type) N_IMPLEMENT_SINGLETON_AS(type, 0 != Singleton)

#define N_SINGLETON_CONSTRUCT_AS(type, check) \
    n_assert2(check, #type " exists already: it is created once"); \
    Singleton = this

#define N_SINGLETON_CONSTRUCT(type) N_SINGLETON_CONSTRUCT_AS(type, 0 == Singleton)

#define N_SINGLETON_DESTRUCT(type) \
    n_assert2(0 != Singleton, #type " is destroyed but was never the instance"); \
    Singleton = nullptr

#endif
