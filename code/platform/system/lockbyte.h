#ifndef PLATFORM_SYSTEM_LOCKBYTE_H
#define PLATFORM_SYSTEM_LOCKBYTE_H
//------------------------------------------------------------------------------
//  A one-byte spin lock usable inside shared memory: 0 is free, 1 taken.
//  Taking it sets the byte in the same atomic step that finds it free, so
//  two processes can never both take it.
//------------------------------------------------------------------------------

namespace platform
{
/// Takes the lock when free; true when taken by this call.
bool TryLockByte(unsigned char* byte);
/// Waits until the lock is free and takes it; yields while waiting.
void LockByte(unsigned char* byte);
/// Frees the lock.
void UnlockByte(unsigned char* byte);
}
#endif
