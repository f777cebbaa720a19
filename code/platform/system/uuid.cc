//------------------------------------------------------------------------------
//  Unique ids: random (version 4) ids whose bytes come from the kernel's
//  random source in blocks of 4 KB, one system call per 256 ids instead of
//  several per id. Each thread draws from its own block. A forked child
//  starts with a fresh block, so parent and child never hand out the same
//  ids. Without the random source, libuuid makes each id.
//------------------------------------------------------------------------------
#include "platform/system/uuid.h"

#include <uuid/uuid.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <pthread.h>
#include <sys/random.h>

namespace platform
{
static_assert(sizeof(uuid_t) == sizeof(Uuid::bytes), "libuuid ids are 16 bytes");

namespace
{
/// bumped in every forked child: blocks drawn before the fork are dropped
std::atomic<unsigned> forkGeneration{0};

void OnFork()
{
    forkGeneration.fetch_add(1, std::memory_order_relaxed);
}

struct RandomBlock
{
    static const size_t Size = 4096;
    unsigned char bytes[Size];
    size_t used = Size;
    unsigned generation = 0;

    /// the next 16 random bytes; false when the random source fails
    bool Take(unsigned char out[16])
    {
        const unsigned current = forkGeneration.load(std::memory_order_relaxed);
        if ((this->used + 16 > Size) || (this->generation != current))
        {
            if (!this->Fill())
            {
                return false;
            }
            this->generation = current;
        }
        memcpy(out, this->bytes + this->used, 16);
        // drawn bytes never stay behind to be handed out twice
        memset(this->bytes + this->used, 0, 16);
        this->used += 16;
        return true;
    }

    bool Fill()
    {
        size_t filled = 0;
        while (filled < Size)
        {
            const ssize_t n = getrandom(this->bytes + filled, Size - filled, 0);
            if (n < 0)
            {
                if (errno == EINTR)
                {
                    continue;
                }
                this->used = Size;
                return false;
            }
            filled += size_t(n);
        }
        this->used = 0;
        return true;
    }
};

RandomBlock& ThreadBlock()
{
    static pthread_once_t once = PTHREAD_ONCE_INIT;
    pthread_once(&once, [] { pthread_atfork(nullptr, nullptr, OnFork); });
    thread_local RandomBlock block;
    return block;
}
}

long UuidCreate(Uuid* uuid)
{
    if (!ThreadBlock().Take(uuid->bytes))
    {
        uuid_generate(uuid->bytes);
        return RPC_S_OK;
    }
    // version 4 (random) and the variant of RFC 4122, as libuuid sets them
    uuid->bytes[6] = (uuid->bytes[6] & 0x0f) | 0x40;
    uuid->bytes[8] = (uuid->bytes[8] & 0x3f) | 0x80;
    return RPC_S_OK;
}

bool UuidToString(const Uuid& uuid, char* out, size_t outSize)
{
    if (out == nullptr || outSize == 0)
    {
        return false;
    }
    if (outSize < UUID_STRING_SIZE)
    {
        out[0] = 0;
        return false;
    }
    uuid_unparse_lower(uuid.bytes, out);
    return true;
}

bool CreateUuidString(char* out, size_t outSize)
{
    Uuid uuid;
    UuidCreate(&uuid);
    return UuidToString(uuid, out, outSize);
}
}
