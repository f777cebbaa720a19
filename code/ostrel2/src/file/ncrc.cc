//------------------------------------------------------------------------------
//  nCRC
//
//  Eight bytes per step ("slicing by eight"): table k holds the checksum of
//  a byte followed by k zero bytes, so the eight table entries of one step
//  sum to what eight single-byte steps give. The tables are 8 KB and built
//  once on first use.
//------------------------------------------------------------------------------
#include "file/ncrc.h"

namespace
{
const uint Polynomial = 0x04C11DB7;

struct CrcTables
{
    uint entries[8][256];

    CrcTables()
    {
        for (uint i = 0; i < 256; i++)
        {
            uint crc = i << 24;
            for (int bit = 0; bit < 8; bit++)
            {
                crc = (crc & 0x80000000u) ? ((crc << 1) ^ Polynomial) : (crc << 1);
            }
            this->entries[0][i] = crc;
        }
        for (int k = 1; k < 8; k++)
        {
            for (uint i = 0; i < 256; i++)
            {
                const uint prev = this->entries[k - 1][i];
                this->entries[k][i] = (prev << 8) ^ this->entries[0][prev >> 24];
            }
        }
    }
};

const CrcTables& Tables()
{
    // built once on first use; the loader thread may be the first user, and
    // a function-local static is initialised exactly once
    static const CrcTables tables;
    return tables;
}
}

uint nCRC::Update(uint crc, const uchar* ptr, uint numBytes)
{
    const uint(&t)[8][256] = Tables().entries;
    uint i = 0;
    for (; i + 8 <= numBytes; i += 8)
    {
        // the first four bytes meet the running checksum, most significant first
        const uint high = crc ^ ((uint(ptr[i]) << 24) | (uint(ptr[i + 1]) << 16) | (uint(ptr[i + 2]) << 8) |
                                 uint(ptr[i + 3]));
        crc = t[7][high >> 24] ^ t[6][(high >> 16) & 0xff] ^ t[5][(high >> 8) & 0xff] ^ t[4][high & 0xff] ^
              t[3][ptr[i + 4]] ^ t[2][ptr[i + 5]] ^ t[1][ptr[i + 6]] ^ t[0][ptr[i + 7]];
    }
    for (; i < numBytes; i++)
    {
        crc = t[0][(crc >> 24) ^ ptr[i]] ^ (crc << 8);
    }
    return crc;
}

uint nCRC::Checksum(const uchar* ptr, uint numBytes)
{
    return Update(0, ptr, numBytes);
}
