//------------------------------------------------------------------------------
//  nLocaleServer: an open flag with the server life cycle.
//------------------------------------------------------------------------------
#include "kernel/nkernelserver.h"
#include "locale/nlocaleserver.h"
#include "package/ostrel2package.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

namespace
{
// Gives each test its own kernel with the package added, so nlocaleserver can be created by class
// name.
class LocaleServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->ks = new nKernelServer;
        this->ks->AddPackage(Ostrel2Package);
    }
    // Deleting the kernel removes its tree, and with it any server a test created.
    void TearDown() override { delete this->ks; }

    nLocaleServer* NewServer()
    {
        // Always created at the same path; Instance() then returns this object.
        return static_cast<nLocaleServer*>(this->ks->New("nlocaleserver", "/sys/servers/locale"));
    }

    nKernelServer* ks = nullptr;
};
}

TEST_F(LocaleServerTest, OpensOnceAndGoesWithTheTree)
{
    nLocaleServer* locale = this->NewServer();
    EXPECT_STREQ("nLocaleServer", locale->GetClass()->GetProperName());
    EXPECT_STREQ("nroot", locale->GetClass()->GetSuperClass()->GetName());
    EXPECT_EQ(locale, nLocaleServer::Instance());
    EXPECT_FALSE(locale->IsOpen());
    locale->Open();
    EXPECT_TRUE(locale->IsOpen());
    // not released by anyone: the kernel's tree takes it down, and a new
    // kernel can make a new one
    delete this->ks;
    this->ks = new nKernelServer;
    this->ks->AddPackage(Ostrel2Package);
    // A server made by a new kernel starts closed, so the open flag does not carry over to it.
    EXPECT_FALSE(this->NewServer()->IsOpen());
}

TEST_F(LocaleServerTest, MisuseIsFatal)
{
    // Opening a server that is already open is fatal.
    EXPECT_OSTREL_FATAL(
        {
            nLocaleServer* locale = this->NewServer();
            locale->Open();
            locale->Open();
        },
        "!this->IsOpen\\(\\)");
    // A second server is fatal even without a name, because the singleton check runs regardless of
    // the path.
    EXPECT_OSTREL_FATAL(
        {
            this->NewServer();
            this->ks->NewUnnamed("nlocaleserver");
        },
        "0 == Singleton");
}
