#ifndef PLATFORM_WINDOW_VIRTUALKEY_H
#define PLATFORM_WINDOW_VIRTUALKEY_H
//------------------------------------------------------------------------------
//  Virtual key numbers: the numbering of keys that window messages carry
//  and the engine's key table translates. Letters and digits are their
//  upper-case ASCII codes; everything else has its fixed number.
//------------------------------------------------------------------------------
#include <cstdint>

namespace platform
{
namespace window
{
enum VirtualKey : uint32_t
{
    VkNone = 0,
    VkLButton = 1,
    VkRButton = 2,
    VkMButton = 4,
    VkBack = 8,
    VkTab = 9,
    VkReturn = 13,
    VkShift = 16,
    VkControl = 17,
    VkMenu = 18,   ///< Alt
    VkPause = 19,
    VkCapital = 20,
    VkEscape = 27,
    VkSpace = 32,
    VkPrior = 33,
    VkNext = 34,
    VkEnd = 35,
    VkHome = 36,
    VkLeft = 37,
    VkUp = 38,
    VkRight = 39,
    VkDown = 40,
    VkSelect = 41,
    VkPrint = 42,
    VkExecute = 43,
    VkSnapshot = 44,
    VkInsert = 45,
    VkDelete = 46,
    VkHelp = 47,
    Vk0 = 48,   ///< '0' .. '9' are 48 .. 57
    VkA = 65,   ///< 'A' .. 'Z' are 65 .. 90
    VkLWin = 91,
    VkRWin = 92,
    VkApps = 93,
    VkNumpad0 = 96,   ///< numeric pad 0 .. 9 are 96 .. 105
    VkMultiply = 106,
    VkAdd = 107,
    VkSeparator = 108,
    VkSubtract = 109,
    VkDecimal = 110,
    VkDivide = 111,
    VkF1 = 112,   ///< F1 .. F24 are 112 .. 135
    VkF10 = 121,
    VkNumLock = 144,
    VkScroll = 145,
    VkBrowserBack = 166,
    VkOem1 = 186,       ///< ";:"
    VkOemPlus = 187,    ///< "=+"
    VkOemComma = 188,
    VkOemMinus = 189,
    VkOemPeriod = 190,
    VkOem2 = 191,       ///< "/?"
    VkOem3 = 192,       ///< "`~"
    VkOem4 = 219,       ///< "[{"
    VkOem5 = 220,       ///< "\|"
    VkOem6 = 221,       ///< "]}"
    VkOem7 = 222,       ///< "'\""
};
}
}
#endif
