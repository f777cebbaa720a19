#ifndef UI_FACTORYMANAGER_H
#define UI_FACTORYMANAGER_H
//------------------------------------------------------------------------------
//  UI::FactoryManager
//
//  Makes the element a node's type name ("Button", "Label", ...) stands
//  for. The user-interface server creates it when it opens and releases it
//  when it closes; elements reach it through its singleton.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "kernel/nsingleton.h"
#include "util/nstring.h"

namespace UI
{
class Element;

class FactoryManager : public Foundation::RefCounted
{
    VL_DECLARE_FACTORY(FactoryManager)
    N_DECLARE_SINGLETON(FactoryManager)
public:
    FactoryManager();
    virtual ~FactoryManager();

    /// a new element; a name not in the table is fatal
    virtual Ptr<Element> CreateElement(const nString& type) const;
};
}
#endif
