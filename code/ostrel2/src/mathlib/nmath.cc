//------------------------------------------------------------------------------
//  The engine's pseudo-random generator.
//
//  A linear congruential generator whose state advances as
//  state * 214013 + 2531011 (mod 2^32); the result is bits 16..30 of the new
//  state, so every value 0..32767 occurs over the period. The state is an
//  atomic word so that the worker thread and the main thread may both draw
//  numbers without tearing it.
//------------------------------------------------------------------------------
#include "mathlib/nmath.h"

#include <atomic>
#include <cstdint>

namespace
{
std::atomic<uint32_t> randState{1};
}

void n_srand(uint seed)
{
    randState.store(uint32_t(seed), std::memory_order_relaxed);
}

int n_rand()
{
    uint32_t cur = randState.load(std::memory_order_relaxed);
    uint32_t next;
    do
    {
        next = cur * 214013u + 2531011u;
    } while (!randState.compare_exchange_weak(cur, next, std::memory_order_relaxed));
    return int((next >> 16) & 0x7fffu);
}
