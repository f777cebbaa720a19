#ifndef PLATFORM_WINDOW_ACCELERATOR_H
#define PLATFORM_WINDOW_ACCELERATOR_H
//------------------------------------------------------------------------------
//  Keyboard accelerators: key combinations that become Command messages
//  before they are handled as keys (Alt+Return -> command 1001).
//------------------------------------------------------------------------------
#include "platform/window/message.h"

#include <cstdint>
#include <vector>

namespace platform
{
namespace window
{
struct Accelerator
{
    uint32_t virtualKey = 0;
    uint32_t modifiers = 0;   ///< exactly these of Shift, Ctrl and Alt
    uint32_t command = 0;
};

class AcceleratorTable
{
public:
    explicit AcceleratorTable(std::vector<Accelerator> entries) : entries(std::move(entries)) {}

    /// When the message is a key press of an entry (KeyDown, or SysKeyDown
    /// for combinations with Alt; not an auto-repeat), the Command message it
    /// stands for goes to `command` and the answer is true.
    bool Translate(const Message& message, Message* command) const;

private:
    std::vector<Accelerator> entries;
};
}
}
#endif
