//------------------------------------------------------------------------------
//  nkey.cc
//------------------------------------------------------------------------------
#include "input/nkey.h"
#include "kernel/ntypes.h"

#include <cstring>

namespace
{
/// in code order from N_KEY_FIRST
const char* const KeyNames[] = {
    "bs",      "tab",       "return",      "shift",     "ctrl",     "menu",         "pause",   "capital",
    "esc",     "space",     "prior",       "next",      "end",      "home",         "left",    "up",
    "right",   "down",      "select",      "print",     "exec",     "snap",         "insert",  "delete",
    "help",    "1",         "2",           "3",         "4",        "5",            "6",       "7",
    "8",       "9",         "0",           "a",         "b",        "c",            "d",       "e",
    "f",       "g",         "h",           "i",         "j",        "k",            "l",       "m",
    "n",       "o",         "p",           "q",         "r",        "s",            "t",       "u",
    "v",       "w",         "x",           "y",         "z",        "lwin",         "rwin",    "apps",
    "num0",    "num1",      "num2",        "num3",      "num4",     "num5",         "num6",    "num7",
    "num8",    "num9",      "mult",        "plus",      "sep",      "minus",        "decimal", "divide",
    "f1",      "f2",        "f3",          "f4",        "f5",       "f6",           "f7",      "f8",
    "f9",      "f10",       "f11",         "f12",       "f13",      "f14",          "f15",     "f16",
    "f17",     "f18",       "f19",         "f20",       "f21",      "f22",          "f23",     "f24",
    "numlock", "scroll",    "semicolon",   "slash",     "tilde",    "leftbracket",  "backslash",
    "rightbracket",         "quote",       "comma",     "underbar", "period",       "equality",
};
// Keeps the table length equal to the span of key codes, so the index key - N_KEY_FIRST in both
// lookups stays in bounds.
static_assert(sizeof(KeyNames) / sizeof(KeyNames[0]) == N_KEY_LAST - N_KEY_FIRST + 1,
              "one name per named key");
}

// Returns null for any code outside N_KEY_FIRST..N_KEY_LAST, including N_KEY_NONE if it lies
// outside that span.
const char* nKeyToName(int key)
{
    if (key < N_KEY_FIRST || key > N_KEY_LAST)
    {
        return nullptr;
    }
    return KeyNames[key - N_KEY_FIRST];
}

// Linear, case-sensitive search that returns the first code whose name matches. Unknown names give
// N_KEY_NONE, and a null name fails the assert.
int nKeyFromName(const char* name)
{
    n_assert(name);
    for (int key = N_KEY_FIRST; key <= N_KEY_LAST; key++)
    {
        if (0 == strcmp(KeyNames[key - N_KEY_FIRST], name))
        {
            return key;
        }
    }
    return N_KEY_NONE;
}
