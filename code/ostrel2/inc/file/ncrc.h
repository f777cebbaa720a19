#ifndef N_CRC_H
#define N_CRC_H
//------------------------------------------------------------------------------
//  nCRC: the CRC-32 of the file server's checksum.
//
//  Polynomial 0x04C11DB7, most significant bit first, initial value 0, no
//  reflection and no final inversion: "abc" gives 0x2C17398C. This is not
//  the zip/PNG CRC; checksums stored by the tools depend on this variant.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"

class nCRC
{
public:
    /// the checksum of numBytes bytes
    static uint Checksum(const uchar* ptr, uint numBytes);
    /// continue a checksum over further bytes
    static uint Update(uint crc, const uchar* ptr, uint numBytes);
};

#endif
