//------------------------------------------------------------------------------
//  The preference store: any text either parses or is refused; whatever
//  parses writes out a text that parses back to the same contents, and
//  the bytes of every name and value survive the round trip.
//------------------------------------------------------------------------------
#include "platform/system/prefstore.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::PrefStore store;
    int badLine = 0;
    if (!store.Parse(text, &badLine))
    {
        if (!store.SectionNames().empty())
        {
            abort();
        }
        return 0;
    }
    const std::string written = store.Serialize();
    platform::PrefStore again;
    if (!again.Parse(written, nullptr) || again.Serialize() != written)
    {
        abort();
    }

    // the input's halves as a name and a value (zero bytes aside, which a
    // store refuses on reading)
    const std::string name = text.substr(0, size / 2);
    const std::string value = text.substr(size / 2);
    platform::PrefStore edited;
    edited.Set(name, name, value);
    if (name.find('\0') == std::string::npos && value.find('\0') == std::string::npos)
    {
        platform::PrefStore back;
        const std::string* found = back.Parse(edited.Serialize(), nullptr) ? back.Find(name, name) : nullptr;
        if (!found || *found != value)
        {
            abort();
        }
    }
    edited.Remove(name, name);
    edited.RemoveSection(name);
    return 0;
}
