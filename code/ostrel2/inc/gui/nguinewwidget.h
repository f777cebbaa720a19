#ifndef N_GUINEWWIDGET_H
#define N_GUINEWWIDGET_H
//------------------------------------------------------------------------------
//  nGuiNewWidget: a child of the kernel's working object, created by class
//  and name, as the composite widgets build their children when shown.
//
//  The kernel hands back an object that already has the name; one of
//  another class (a script may have made it) cannot serve and is fatal.
//------------------------------------------------------------------------------
#include "kernel/nkernelserver.h"
#include "kernel/nroot.h"

template <class T> T* nGuiNewWidget(const char* className, const char* name)
{
    nRoot* obj = nKernelServer::Instance()->New(className, name);
    if (!obj->IsA(className))
    {
        n_fatal_error("nGuiNewWidget: '%s' is a '%s', not a '%s'!", obj->GetFullName().Get(),
                      obj->GetClass()->GetName(), className);
    }
    return static_cast<T*>(obj);
}

#endif
