/*
 * Set records each variable's earlier value, or that it was absent, and then sets the new value or
 * unsets the variable when the value is null. The destructor replays the saved records newest
 * first, so a variable changed twice gets back the value it had before the first Set.
 */
#ifndef TESTS_PLATFORM_SYSTEM_SCOPEDENV_H
#define TESTS_PLATFORM_SYSTEM_SCOPEDENV_H
//------------------------------------------------------------------------------
//  Sets or unsets environment variables for one test and restores them.
//------------------------------------------------------------------------------
#include <cstdlib>
#include <string>
#include <vector>

class ScopedEnv
{
public:
    ~ScopedEnv()
    {
        // Going in reverse matters when one name was saved more than once: its oldest record is
        // applied last.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
        {
            if (it->wasSet)
            {
                setenv(it->name.c_str(), it->value.c_str(), 1);
            }
            else
            {
                unsetenv(it->name.c_str());
            }
        }
    }
    /// null unsets the variable
    void Set(const char* name, const char* value)
    {
        const char* old = getenv(name);
        saved.push_back({name, old ? old : "", old != nullptr});
        if (value)
        {
            setenv(name, value, 1);
        }
        else
        {
            unsetenv(name);
        }
    }

private:
    struct Saved
    {
        std::string name;
        std::string value;
        bool wasSet;
    };
    std::vector<Saved> saved;
};
#endif
