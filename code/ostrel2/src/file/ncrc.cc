//------------------------------------------------------------------------------
//  nCRC
//------------------------------------------------------------------------------
#include "file/ncrc.h"

namespace
{
const uint Polynomial = 0x04C11DB7;

struct CrcTable
{
    uint entries[256];

    CrcTable()
    {
        for (uint i = 0; i < 256; i++)
        {
            uint crc = i << 24;
            for (int bit = 0; bit < 8; bit++)
            {
                crc = (crc & 0x80000000u) ? ((crc << 1) ^ Polynomial) : (crc << 1);
            }
            this->entries[i] = crc;
        }
    }
};

const uint* Table()
{
    // built once on first use; the loader thread may be the first user, and
    // a function-local static is initialised exactly once
    static const CrcTable table;
    return table.entries;
}
}

uint nCRC::Update(uint crc, const uchar* ptr, uint numBytes)
{
    const uint* table = Table();
    for (uint i = 0; i < numBytes; i++)
    {
        crc = table[(crc >> 24) ^ ptr[i]] ^ (crc << 8);
    }
    return crc;
}

uint nCRC::Checksum(const uchar* ptr, uint numBytes)
{
    return Update(0, ptr, numBytes);
}
