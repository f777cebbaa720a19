#ifndef PLATFORM_GFX_RESOURCE_H
#define PLATFORM_GFX_RESOURCE_H
//------------------------------------------------------------------------------
//  Bases of every object a device creates.
//
//  Objects are owned by whoever created them (std::unique_ptr) and must be
//  destroyed before their device. Destroying one that is still bound
//  (texture, stream, declaration, render target...) unbinds it first, as
//  releasing the last reference would. Resources in the default pool that
//  their creator owns count against Reset: a device resets only when none
//  of them is alive (surfaces of textures and the device's own back buffer
//  do not count).
//------------------------------------------------------------------------------
#include "platform/gfx/types.h"

namespace platform
{
namespace gfx
{
class Device;

class DeviceObject
{
public:
    explicit DeviceObject(Device* device);
    virtual ~DeviceObject();
    DeviceObject(const DeviceObject&) = delete;
    DeviceObject& operator=(const DeviceObject&) = delete;

    Device* GetDevice() const { return this->device; }

protected:
    Device* device;
};

class Resource : public DeviceObject
{
public:
    Resource(Device* device, ResourceType type, Pool pool, bool countsForReset = true);
    ~Resource() override;

    ResourceType GetType() const { return this->type; }
    Pool GetPool() const { return this->pool; }

private:
    ResourceType type;
    Pool pool;
    bool counted;
};
}
}
#endif
