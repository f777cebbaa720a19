//------------------------------------------------------------------------------
//  Loader::Server: opening and closing, the entity loaders, and the loading
//  screen's progress values and frames.
//------------------------------------------------------------------------------
#include "db/reader.h"
#include "loader/server.h"
#include "support/veldorin/loadertest.h"
#include "ui/progressbarwindow.h"
#include "support/veldorin/recorders.h"

namespace
{
/// writes its name into the log for every reader it gets
class NamedLoader : public Loader::EntityLoaderBase
{
public:
    explicit NamedLoader(const char* n) : name(n) {}
    const Foundation::Rtti* GetRtti() const override { return &Loader::EntityLoaderBase::RTTI; }
    bool Load(Db::Reader* dbReader) override
    {
        n_log_print("%s rows=%d\n", this->name, dbReader->GetNumRows());
        return true;
    }

private:
    const char* name;
};
}

class LoaderServerTest : public LoaderTest
{
protected:
    UI::ProgressBarWindow* Window() const { return this->loaderServer->GetProgressWindow(); }
};

TEST_F(LoaderServerTest, OpenMakesTheProfileAndTheProgressWindowCloseKeepsTheProfile)
{
    EXPECT_EQ(this->loaderServer.get(), Loader::Server::Instance());
    EXPECT_TRUE(this->loaderServer->IsOpen());
    EXPECT_STREQ("gui/progressbar", this->Window()->GetResourceName().Get());
    EXPECT_FALSE(this->Window()->IsOpen());
    EXPECT_TRUE(this->loaderServer->GetUserProfile()->IsOpen());
    EXPECT_EQ(2, this->loaderServer->GetNumLoaders());

    this->loaderServer->OpenProgressIndicator();
    Ptr<Loader::UserProfile> profile = this->loaderServer->GetUserProfile();
    this->loaderServer->Close();
    EXPECT_FALSE(this->loaderServer->IsOpen());
    EXPECT_EQ(0, this->loaderServer->GetNumLoaders());
    EXPECT_EQ(profile.get(), this->loaderServer->GetUserProfile());
    // the fixture closes it again
    this->loaderServer->Open();
}

TEST_F(LoaderServerTest, LoadEntitiesRunsEveryLoaderInAttachOrder)
{
    this->loaderServer->Close();
    this->loaderServer->Open();
    this->loaderServer->AttachLoader(new NamedLoader("first"));
    this->loaderServer->AttachLoader(new NamedLoader("second"));
    this->OpenExportedWorld();
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetTableName("_Navigation");
    ASSERT_TRUE(reader->Open());
    this->TakeLog();
    this->loaderServer->LoadEntities(reader);
    EXPECT_EQ("first rows=2\nsecond rows=2", loadertest::Filter(this->TakeLog(), {"first*", "second*"}));
    reader->Close();
}

TEST_F(LoaderServerTest, ProgressValuesStopAtTheMaximumAndReopeningResetsThem)
{
    this->loaderServer->OpenProgressIndicator();
    EXPECT_STREQ("No Progress Indicator Text Set!", this->Window()->GetText().Get());
    EXPECT_EQ(100, this->Window()->GetMaxProgressValue());
    this->loaderServer->SetMaxProgressValue(5);
    this->loaderServer->AdvanceProgress(3);
    EXPECT_EQ(3, this->Window()->GetProgressValue());
    this->loaderServer->AdvanceProgress(3);
    EXPECT_EQ(5, this->Window()->GetProgressValue());
    // a lower maximum does not cut the current value
    this->loaderServer->SetMaxProgressValue(2);
    EXPECT_EQ(5, this->Window()->GetProgressValue());

    this->loaderServer->SetProgressText("Open Database...");
    EXPECT_STREQ("Open Database...", this->Window()->GetText().Get());
    EXPECT_EQ("Open Database...", loadertest::Filter(this->TakeLog(), {"Open Database..."}));
    this->loaderServer->CloseProgressIndicator();

    this->loaderServer->OpenProgressIndicator();
    EXPECT_EQ(100, this->Window()->GetMaxProgressValue());
    EXPECT_EQ(0, this->Window()->GetProgressValue());
    this->loaderServer->CloseProgressIndicator();
}

TEST_F(LoaderServerTest, AMaximumBelowOneIsFatal)
{
    this->loaderServer->OpenProgressIndicator();
    EXPECT_OSTREL_FATAL(this->loaderServer->SetMaxProgressValue(0), "v > 0");
    this->loaderServer->CloseProgressIndicator();
}

TEST_F(LoaderServerTest, UpdateDrawsOneFrameWhileTheWindowIsOpen)
{
    recorders::CallLog::Start();
    this->loaderServer->UpdateProgressIndicator();
    EXPECT_EQ("", recorders::CallLog::Joined());

    const char* frame = "nSceneServer::BeginScene nGfxServer2::Text Fly safe! nSceneServer::EndScene "
                        "nSceneServer::RenderScene nSceneServer::PresentScene";
    this->loaderServer->OpenProgressIndicator();
    EXPECT_STREQ("Fly safe!", this->Window()->GetMessageOfTheDay().Get());
    EXPECT_NE(std::string::npos, recorders::CallLog::Joined().find(frame));
    recorders::CallLog::Start();
    this->loaderServer->UpdateProgressIndicator();
    EXPECT_EQ(frame, recorders::CallLog::Joined());
    this->loaderServer->CloseProgressIndicator();

    // without the message of the day the frame has no text
    this->loaderServer->SetShowMessageOfTheDay(false);
    this->loaderServer->OpenProgressIndicator();
    EXPECT_FALSE(this->Window()->GetShowMessageOfTheDay());
    recorders::CallLog::Start();
    this->loaderServer->UpdateProgressIndicator();
    EXPECT_EQ("nSceneServer::BeginScene nSceneServer::EndScene nSceneServer::RenderScene "
              "nSceneServer::PresentScene",
              recorders::CallLog::Joined());
    this->loaderServer->CloseProgressIndicator();
    recorders::CallLog::Stop();

    recorders::CallLog::Start();
    this->loaderServer->UpdateProgressIndicator();
    EXPECT_EQ("", recorders::CallLog::Joined());
    recorders::CallLog::Stop();
}
