/*
 * Turns key presses into Command messages. The first table entry whose key matches, with exactly
 * the same held Shift, Ctrl and Alt, wins. Auto-repeats and non-key messages pass through
 * untranslated.
 */
#include "platform/window/accelerator.h"

namespace platform
{
namespace window
{
bool AcceleratorTable::Translate(const Message& message, Message* command) const
{
    // a held key asks for its command once, not at every auto-repeat
    if ((message.type != MessageType::KeyDown && message.type != MessageType::SysKeyDown) || message.repeat)
    {
        return false;
    }
    // Only the three modifiers count, and they must match exactly, so Ctrl+Shift+X does not
    // trigger a Ctrl+X entry.
    const uint32_t held = message.modifiers & (ModShift | ModCtrl | ModAlt);
    for (const Accelerator& a : this->entries)
    {
        if (a.virtualKey == message.code && a.modifiers == held)
        {
            Message m;
            m.type = MessageType::Command;
            m.window = message.window;
            m.code = a.command;
            m.modifiers = message.modifiers;
            *command = m;
            return true;
        }
    }
    return false;
}
}
}
