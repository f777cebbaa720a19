//------------------------------------------------------------------------------
//  Safe file name components from arbitrary object names.
//------------------------------------------------------------------------------
#include "platform/system/safename.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform
{
namespace
{
// A '.' keeps its form anywhere but the first byte. Bytes 128 and above fall outside every range
// and are always encoded.
bool KeepsItsForm(unsigned char c, size_t position)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
    {
        return true;
    }
    return c == '.' && position > 0;
}

// 64-bit FNV-1a over the bytes up to the terminator.
uint64_t Fnv1a64(const char* text)
{
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    {
        hash = (hash ^ *p) * 1099511628211ull;
    }
    return hash;
}
}

bool MakeSafeName(const char* name, char* out, size_t outSize)
{
    if (out == nullptr || outSize == 0)
    {
        return false;
    }
    out[0] = 0;
    // The buffer must fit the longest result even for a short name, so callers size it by
    // SAFE_NAME_MAX + 1.
    if (name == nullptr || outSize < SAFE_NAME_MAX + 1)
    {
        return false;
    }
    static const char hex[] = "0123456789ABCDEF";
    const size_t hashLength = 17;  // '~' and 16 digits
    size_t length = 0;
    // 200 - 17 = 183, so cutLength only records ends up to 183. A "%XX" triple is never split: if
    // the encoding reaches 182 and the next triple would end at 185, the cut stays at 182 and the
    // result is 199 bytes long.
    size_t cutLength = 0;  // the last whole-character end that leaves room for the hash
    bool cut = false;
    for (size_t i = 0; name[i] != 0; ++i)
    {
        unsigned char c = static_cast<unsigned char>(name[i]);
        char encoded[3] = {char(c), 0, 0};
        size_t n = 1;
        if (!KeepsItsForm(c, i))
        {
            encoded[0] = '%';
            encoded[1] = hex[c >> 4];
            encoded[2] = hex[c & 15];
            n = 3;
        }
        // A name whose encoding fits in 200 is kept whole with no hash; only an overflow triggers
        // the cut.
        if (length + n > SAFE_NAME_MAX)
        {
            cut = true;
            break;
        }
        memcpy(out + length, encoded, n);
        length += n;
        if (length <= SAFE_NAME_MAX - hashLength)
        {
            cutLength = length;
        }
    }
    if (cut)
    {
        length = cutLength;
        // The hash covers the whole original name, so long names sharing their first encoded bytes
        // still differ. snprintf writes 17 characters plus a terminator that lands at index 200 at
        // most.
        snprintf(out + length, hashLength + 1, "~%016llx", static_cast<unsigned long long>(Fnv1a64(name)));
        length += hashLength;
    }
    out[length] = 0;
    return true;
}
}
