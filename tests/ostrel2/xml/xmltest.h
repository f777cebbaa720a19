#ifndef TESTS_OSTREL2_XML_XMLTEST_H
#define TESTS_OSTREL2_XML_XMLTEST_H
//------------------------------------------------------------------------------
//  Fixture of the XML tests: a fresh kernel, an empty folder per test under
//  the assign "tmp:", and the fixtures folder under the assign "fix:".
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <string>

class XmlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->ks = new nKernelServer;
        this->fs = nFileServer2::Instance();
        this->dir = testenv::MakeTempDir("xml");
        this->fs->SetAssign("tmp", this->dir.c_str());
        this->fs->SetAssign("fix", (testenv::SourceDir() + "/tests/ostrel2/xml/fixtures").c_str());
    }
    void TearDown() override { delete this->ks; }

    std::string At(const std::string& rel) const { return this->dir + "/" + rel; }

    nKernelServer* ks = nullptr;
    nFileServer2* fs = nullptr;
    std::string dir;
};

#endif
