/*
 * Tells the device about its objects' lifetimes: each DeviceObject reports its own destruction,
 * and each counted default-pool Resource adds one to the device's reset count when built and
 * removes it when destroyed.
 */
#include "platform/gfx/resource.h"

#include "platform/gfx/device.h"

namespace platform
{
namespace gfx
{
DeviceObject::DeviceObject(Device* device) : device(device)
{
}

DeviceObject::~DeviceObject()
{
    if (this->device)
    {
        this->device->ObjectDestroyed(this);
    }
}

Resource::Resource(Device* device, ResourceType type, Pool pool, bool countsForReset)
    : DeviceObject(device), type(type), pool(pool), counted(countsForReset && pool == Pool::Default)
{
    // counted never changes after construction, so the destructor's decrement always matches this
    // increment.
    if (this->counted && this->device)
    {
        this->device->CountDefaultPoolResource(1);
    }
}

Resource::~Resource()
{
    if (this->counted && this->device)
    {
        this->device->CountDefaultPoolResource(-1);
    }
}
}
}
