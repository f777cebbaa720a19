#ifndef TESTS_OSTREL2_FILE_FILETEST_H
#define TESTS_OSTREL2_FILE_FILETEST_H
//------------------------------------------------------------------------------
//  Fixture of the file tests: a fresh kernel (which makes the file server
//  and the default assigns) and an empty folder per test.
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <string>

class FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->ks = new nKernelServer;
        this->fs = nFileServer2::Instance();
        this->dir = testenv::MakeTempDir("file");
    }
    void TearDown() override { delete this->ks; }

    /// a path inside the test's folder
    std::string At(const std::string& rel) const { return this->dir + "/" + rel; }

    nKernelServer* ks = nullptr;
    nFileServer2* fs = nullptr;
    std::string dir;
};

#endif
