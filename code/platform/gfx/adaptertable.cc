/*
 * Keeps one process-wide list of graphics back ends, each with a name, a factory function and a
 * preference, ordered from highest preference to lowest. Register replaces an entry by name and
 * inserts it in order. Has, Create and Names walk the list. DefaultName prefers OSTREL_GFX_DEVICE
 * over the first entry in the list.
 */
#include "platform/gfx/adaptertable.h"

#include <algorithm>
#include <cstdlib>

namespace platform
{
namespace gfx
{
std::vector<AdapterTable::Entry>& AdapterTable::Entries()
{
    // built on first use: back ends register from static initialisers
    static std::vector<Entry> entries;
    return entries;
}

void AdapterTable::Register(const std::string& name, Maker maker, int preference)
{
    std::vector<Entry>& entries = Entries();
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; }),
                  entries.end());
    Entry entry{name, maker, preference};
    // Inserting before the first lower preference keeps the order: with preferences 10 and 5
    // registered, a new entry of 5 lands after the old 5.
    auto at = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.preference < preference; });
    entries.insert(at, entry);
}

bool AdapterTable::Has(const std::string& name)
{
    for (const Entry& e : Entries())
    {
        if (e.name == name)
        {
            return true;
        }
    }
    return false;
}

std::unique_ptr<Adapter> AdapterTable::Create(const std::string& name)
{
    for (const Entry& e : Entries())
    {
        if (e.name == name)
        {
            return e.maker();
        }
    }
    return nullptr;
}

std::string AdapterTable::DefaultName()
{
    const char* choice = getenv("OSTREL_GFX_DEVICE");
    if (choice && *choice)
    {
        // The variable's value is returned even when no back end of that name is registered, so
        // Create can give null for it.
        return choice;
    }
    const std::vector<Entry>& entries = Entries();
    return entries.empty() ? std::string() : entries.front().name;
}

std::vector<std::string> AdapterTable::Names()
{
    std::vector<std::string> names;
    for (const Entry& e : Entries())
    {
        names.push_back(e.name);
    }
    return names;
}
}
}
