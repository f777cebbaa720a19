#ifndef TESTS_OSTREL2_XML_XMLTEST_H
#define TESTS_OSTREL2_XML_XMLTEST_H
//------------------------------------------------------------------------------
//  Fixture of the XML tests: a fresh kernel, an empty folder per test under
//  the assign "tmp:", and the fixtures folder under the assign "fix:".
//------------------------------------------------------------------------------
#include "support/kernelfoldertest.h"

class XmlTest : public KernelFolderTest
{
protected:
    XmlTest() : KernelFolderTest("xml") {}

    void SetUp() override
    {
        KernelFolderTest::SetUp();
        this->fs->SetAssign("tmp", this->dir.c_str());
        this->fs->SetAssign("fix", (testenv::SourceDir() + "/tests/ostrel2/xml/fixtures").c_str());
    }
};

#endif
