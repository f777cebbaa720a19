/*
 * Builds the audio test fixture. Each test gets a new kernel with the engine, DirectSound and test
 * double classes, the archive file server instead of the default one, a fresh temporary folder
 * assigned as home:, and a resource server. TearDown deletes the kernel. PackSources builds
 * home:data.opk from home/src, then requires that parsing home: for opk archives finds exactly
 * one.
 */
#include "audiotest.h"
#include "audio3/directsoundpackage.h"
#include "package/ostrel2package.h"

N_IMPLEMENT_CLASS(nTestSound, "nsound3")
N_IMPLEMENT_CLASS(nTestAudioServer, "naudioserver3")

namespace
{
void AudioTestPackage(nKernelServer* ks)
{
    Ostrel2Package(ks);
    DirectSoundPackage(ks);
    N_ADD_MODULE(ks, "ntestsound", nTestSound);
    N_ADD_MODULE(ks, "ntestaudioserver", nTestAudioServer);
}
}

void AudioTest::SetUp()
{
    this->ks = new nKernelServer;
    this->ks->AddPackage(AudioTestPackage);
    this->ks->ReplaceFileServer("nopkfileserver");
    // The cast relies on ReplaceFileServer having made the archive server the file server
    // instance, so it must come after that call.
    this->fs = static_cast<nOpkFileServer*>(nFileServer2::Instance());
    this->home = testenv::MakeTempDir("audio");
    this->fs->SetAssign("home", this->home.c_str());
    this->resourceServer = static_cast<nResourceServer*>(this->ks->New("nresourceserver", "/sys/servers/resource"));
}

void AudioTest::TearDown()
{
    delete this->ks;
}

void AudioTest::Write(const std::string& rel, const std::string& contents)
{
    ASSERT_TRUE(testenv::WriteFile(this->At(rel), contents)) << rel;
}

void AudioTest::PackSources()
{
    ASSERT_TRUE(this->fs->BuildOpkFile(this->home.c_str(), "src", "home:data.opk", true));
    testing::internal::CaptureStdout();
    const int num = this->fs->ParseDirectory("home:", "opk");
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(1, num) << out;
}
