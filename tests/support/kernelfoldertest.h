#ifndef TESTS_SUPPORT_KERNELFOLDERTEST_H
#define TESTS_SUPPORT_KERNELFOLDERTEST_H
//------------------------------------------------------------------------------
//  Fixture of the tests that read and write files: a fresh kernel (which
//  makes the file server and the default assigns) and an empty folder per
//  test.
//
//  Header only: the test support library links no engine, the programs
//  that include this do.
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <string>

class KernelFolderTest : public ::testing::Test
{
protected:
    /// the hint goes into the folder's name
    explicit KernelFolderTest(const char* folderHint) : folderHint(folderHint) {}

    void SetUp() override
    {
        this->ks = new nKernelServer;
        this->fs = nFileServer2::Instance();
        this->dir = testenv::MakeTempDir(this->folderHint);
    }
    void TearDown() override { delete this->ks; }

    /// a path inside the test's folder
    std::string At(const std::string& rel) const { return this->dir + "/" + rel; }

    nKernelServer* ks = nullptr;
    nFileServer2* fs = nullptr;
    std::string dir;

private:
    const char* folderHint;
};

#endif
