#ifndef PLATFORM_GFX_ADAPTERTABLE_H
#define PLATFORM_GFX_ADAPTERTABLE_H
//------------------------------------------------------------------------------
//  The device back ends a program has, by name ("null", "gl"). A back end
//  is in the table only where its library is linked and registered, so a
//  program that never renders carries no GL at all.
//
//  The default back end is the one the environment variable
//  OSTREL_GFX_DEVICE names when it is set, else the registered one of the
//  highest preference (GL before null).
//------------------------------------------------------------------------------
#include "platform/gfx/device.h"

#include <memory>
#include <string>
#include <vector>

namespace platform
{
namespace gfx
{
class AdapterTable
{
public:
    using Maker = std::unique_ptr<Adapter> (*)();

    /// Adds or replaces the back end `name`.
    static void Register(const std::string& name, Maker maker, int preference);
    static bool Has(const std::string& name);
    /// A new adapter of the back end `name`; null when there is none.
    static std::unique_ptr<Adapter> Create(const std::string& name);
    /// The environment's choice, else the preferred registered back end
    /// (empty when none is registered).
    static std::string DefaultName();
    /// Registered names, preferred first.
    static std::vector<std::string> Names();

private:
    struct Entry
    {
        std::string name;
        Maker maker;
        int preference;
    };
    static std::vector<Entry>& Entries();
};
}
}
#endif
