#ifndef TESTS_OSTREL2_FILE_FILETEST_H
#define TESTS_OSTREL2_FILE_FILETEST_H
//------------------------------------------------------------------------------
//  Fixture of the file tests: a fresh kernel (which makes the file server
//  and the default assigns) and an empty folder per test.
//------------------------------------------------------------------------------
#include "support/kernelfoldertest.h"

class FileTest : public KernelFolderTest
{
protected:
    FileTest() : KernelFolderTest("file") {}
};

#endif
