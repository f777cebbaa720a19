//------------------------------------------------------------------------------
//  nLockedList
//------------------------------------------------------------------------------
#include "kernel/nlockedlist.h"

nLockedList::nLockedList()
{
}

nLockedList::~nLockedList()
{
    // nList's destructor asserts that no entry is left
}
