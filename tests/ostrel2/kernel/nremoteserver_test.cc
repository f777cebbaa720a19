/*
 * Checks that the remote server singleton sits at /sys/servers/remote and starts closed with no
 * clients. It follows whatever script server lives at /sys/servers/script as that server is
 * created and released. Creating a second instance is fatal.
 */
#include "kerneltest.h"

#include "kernel/nremoteserver.h"
#include "script/nscriptserver.h"
#include "support/testenv.h"

TEST_F(KernelTest, RemoteServerIsIdleAndLinksToTheScriptServer)
{
    nRemoteServer* remote = nRemoteServer::Instance();
    EXPECT_EQ(ks->Lookup("/sys/servers/remote"), remote);
    EXPECT_EQ(ks->GetRemoteServer(), remote);
    EXPECT_FALSE(remote->IsOpen());
    EXPECT_EQ(0, remote->GetNumClients());
    remote->Close();
    EXPECT_FALSE(remote->IsOpen()) << "closing an idle server changes nothing";

    EXPECT_EQ(nullptr, remote->GetScriptServer()) << "no script server yet";
    nRoot* script = ks->New("nscriptserver", "/sys/servers/script");
    EXPECT_EQ(script, remote->GetScriptServer());
    script->Release();
    EXPECT_EQ(nullptr, remote->GetScriptServer()) << "the link never keeps a dead server";

    EXPECT_OSTREL_FATAL(ks->New("nremoteserver", "/another"), "0 == Singleton");
}
