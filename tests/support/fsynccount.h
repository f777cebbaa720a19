#ifndef TESTS_SUPPORT_FSYNCCOUNT_H
#define TESTS_SUPPORT_FSYNCCOUNT_H
//------------------------------------------------------------------------------
//  A recording double of the C library's fsync(): a test program that asks
//  for the count gets fsynccount.cc linked in, whose fsync() counts each
//  call and then syncs as the C library's does. It shows which writes wait
//  for the disk.
//------------------------------------------------------------------------------
namespace fsynccount
{
/// fsync() calls of the whole process so far
long Calls();
}
#endif
