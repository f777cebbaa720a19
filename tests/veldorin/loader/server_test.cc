//------------------------------------------------------------------------------
//  Loader::Server: opening and closing, the entity loaders, and the loading
//  screen's progress values and frames.
//------------------------------------------------------------------------------
#include "db/reader.h"
#include "file/nfileserver2.h"
#include "support/ostrel2/ntestgfxserver.h"
#include "support/veldorin/datatree.h"
#include "loader/server.h"
#include "support/veldorin/loadertest.h"
#include "scene/nsceneserver.h"
#include "support/testenv.h"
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

    /// the clears of the gfx double's log since the last call
    static std::vector<std::string> TakeClears()
    {
        std::vector<std::string> clears;
        for (const std::string& line : nTestGfxServer::Log())
        {
            if (0 == line.compare(0, 6, "Clear "))
            {
                clears.push_back(line);
            }
        }
        nTestGfxServer::Log().clear();
        return clears;
    }
};

// The fixture has already opened the server, which registers itself as the instance, makes the
// user profile and attaches two loaders. The progress window exists but stays closed until
// OpenProgressIndicator. Close then detaches every loader but keeps the same profile object.
TEST_F(LoaderServerTest, OpenMakesTheProfileAndTheProgressWindowCloseKeepsTheProfile)
{
    EXPECT_EQ(this->loaderServer.get(), Loader::Server::Instance());
    EXPECT_TRUE(this->loaderServer->IsOpen());
    EXPECT_STREQ("gui/progressbar", this->Window()->GetResourceName().Get());
    EXPECT_FALSE(this->Window()->IsOpen());
    EXPECT_TRUE(this->loaderServer->GetUserProfile()->IsOpen());
    EXPECT_EQ(2, this->loaderServer->GetNumLoaders());

    // Closing with the indicator open checks that Close also copes with an open window.
    this->loaderServer->OpenProgressIndicator();
    // Holding a reference keeps the profile alive, so the pointer comparison after Close tests
    // identity and not a reused address.
    Ptr<Loader::UserProfile> profile = this->loaderServer->GetUserProfile();
    this->loaderServer->Close();
    EXPECT_FALSE(this->loaderServer->IsOpen());
    EXPECT_EQ(0, this->loaderServer->GetNumLoaders());
    EXPECT_EQ(profile.get(), this->loaderServer->GetUserProfile());
    // the fixture closes it again
    this->loaderServer->Open();
}

// Close and Open reset the loader list before the two named loaders are attached after whatever
// Open adds. The filter on the log keeps only the named loaders' lines, so other loaders do not
// change the expected text.
TEST_F(LoaderServerTest, LoadEntitiesRunsEveryLoaderInAttachOrder)
{
    this->loaderServer->Close();
    this->loaderServer->Open();
    this->loaderServer->AttachLoader(new NamedLoader("first"));
    this->loaderServer->AttachLoader(new NamedLoader("second"));
    // The exported world's "_Navigation" table has two rows, which is where each loader's "rows=2"
    // comes from.
    this->OpenExportedWorld();
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetTableName("_Navigation");
    ASSERT_TRUE(reader->Open());
    // Drops the log written by the setup, so only what LoadEntities logs is checked.
    this->TakeLog();
    this->loaderServer->LoadEntities(reader);
    EXPECT_EQ("first rows=2\nsecond rows=2", loadertest::Filter(this->TakeLog(), {"first*", "second*"}));
    reader->Close();
}

// Values are clamped when advancing: with a maximum of 5, advancing 3 gives 3, and a second 3
// gives 5 instead of 6. A new maximum leaves the current value alone, and reopening the indicator
// restores the maximum of 100 and a value of 0.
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
    // SetProgressText also writes the text into the log, and the filter keeps exactly that line.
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
    // A maximum of zero trips the assertion "v > 0" instead of being stored.
    EXPECT_OSTREL_FATAL(this->loaderServer->SetMaxProgressValue(0), "v > 0");
    this->loaderServer->CloseProgressIndicator();
}

// UpdateProgressIndicator draws only while the window is open, so the first call records nothing.
// Opening the window draws a frame of its own, so the joined log after opening contains one frame.
// A later update records exactly one frame. The frame is the scene calls with the message of the
// day drawn as text between BeginScene and EndScene.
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
    // in red, queued, centred in the band from 0.1 to 0.65 of the height
    const nTestGfxServer::TextCall& text = static_cast<nTestGfxServer*>(nGfxServer2::Instance())->texts.back();
    EXPECT_EQ(vector4(1.0f, 0.0f, 0.0f, 1.0f), text.color);
    // v0 holds the lower edge of 0.65 and v1 the upper edge of 0.1, so the rectangle's y values
    // run from 0.65 down to 0.1.
    EXPECT_EQ(vector2(0.0f, 0.65f), text.rect.v0);
    EXPECT_EQ(vector2(1.0f, 0.1f), text.rect.v1);
    EXPECT_EQ(uint(nGfxServer2::Center | nGfxServer2::VCenter | nGfxServer2::NoClip), text.flags);
    EXPECT_FALSE(text.immediate);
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

    // Once the window is closed again, an update draws nothing.
    recorders::CallLog::Start();
    this->loaderServer->UpdateProgressIndicator();
    EXPECT_EQ("", recorders::CallLog::Joined());
    recorders::CallLog::Stop();
}

// When "gui/progressbar" exists as a resource, opening the window gives the canvas a graphics
// entity and links it to the window's camera.
TEST_F(LoaderServerTest, ADrawShowsTheWindowThroughItsCameraAtTheProgressTime)
{
    // without the resource the window shows the message only
    this->loaderServer->OpenProgressIndicator();
    EXPECT_EQ(nullptr, this->Window()->GetCanvas()->GetGraphicsEntity());
    EXPECT_EQ(0, this->Window()->GetCameraEntity()->GetNumLinks(Graphics::Entity::CameraLink));
    this->loaderServer->CloseProgressIndicator();

    // The test writes the object file into the real folder behind "gfxlib:". It holds one
    // transform node marked as a gui canvas, enough for the window to find a canvas.
    const std::string gfxlib = nFileServer2::Instance()->ManglePath("gfxlib:").Get();
    ASSERT_TRUE(testenv::WriteFile(gfxlib + "/gui/progressbar.o2",
                                   datatree::ObjectFile("ntransformnode", "new ntransformnode canvas\n"
                                                                          "sel canvas\n"
                                                                          ".setboolattr \"plGui\" true\n"
                                                                          ".setstringattr \"plGuiType\" \"Canvas\"\n"
                                                                          "sel ..\n")));
    this->loaderServer->OpenProgressIndicator();
    Graphics::Entity* canvas = this->Window()->GetCanvas()->GetGraphicsEntity();
    ASSERT_NE(nullptr, canvas);
    // A maximum of 4 with progress 1 is the fraction 0.25. The draw sets the canvas's entity time
    // to that fraction in seconds by placing its activation time 0.25 s before the graphics
    // server's time.
    this->loaderServer->SetMaxProgressValue(4);
    this->loaderServer->AdvanceProgress(1);
    this->loaderServer->UpdateProgressIndicator();
    EXPECT_DOUBLE_EQ(canvas->GetActivationTime() + 0.25, this->graphicsServer->GetTime());
    EXPECT_DOUBLE_EQ(0.25, canvas->GetEntityTime());
    // the camera sees the window and its light, and they see the camera
    Graphics::CameraEntity* camera = this->Window()->GetCameraEntity();
    Graphics::LightEntity* light = this->uiServer->GetLightEntity();
    // The camera holds the canvas first and the light second. Each of them links back to the
    // camera once, and the canvas also has the light as its light link.
    ASSERT_EQ(2, camera->GetNumLinks(Graphics::Entity::CameraLink));
    EXPECT_EQ(canvas, camera->GetLinkAt(Graphics::Entity::CameraLink, 0));
    EXPECT_EQ(light, camera->GetLinkAt(Graphics::Entity::CameraLink, 1));
    EXPECT_EQ(1, canvas->GetNumLinks(Graphics::Entity::CameraLink));
    EXPECT_EQ(1, light->GetNumLinks(Graphics::Entity::CameraLink));
    EXPECT_EQ(light, canvas->GetLinkAt(Graphics::Entity::LightLink, 0));

    // a second draw links them once, not twice
    this->loaderServer->AdvanceProgress(5);
    this->loaderServer->UpdateProgressIndicator();
    EXPECT_DOUBLE_EQ(1.0, canvas->GetEntityTime()) << "the bar's time stops at 1 s";
    EXPECT_EQ(2, camera->GetNumLinks(Graphics::Entity::CameraLink));
    this->loaderServer->CloseProgressIndicator();
    // Closing the indicator takes away the light's light links.
    EXPECT_EQ(0, light->GetNumLinks(Graphics::Entity::LightLink));
}

// A progress frame presents immediately and then turns immediate presenting off again. When the
// render path has a "loading" section, the progress frame renders only that section. Afterwards
// the scene server's section is "default" again, so ordinary frames are unaffected.
TEST_F(LoaderServerTest, ALoadingFrameDrawsTheLoadingSectionWhenThereIsOneAndPresentsAtOnce)
{
    nTestGfxServer* gfx = static_cast<nTestGfxServer*>(nGfxServer2::Instance());
    nSceneServer* sceneServer = nSceneServer::Instance();
    // Each call starts from an empty clear list and an empty present list, so the checks after it
    // see only one progress frame.
    const auto frame = [&]() {
        TakeClears();
        gfx->presents.clear();
        this->loaderServer->UpdateProgressIndicator();
    };
    this->loaderServer->OpenProgressIndicator();

    // a render path without the section: the frame is an ordinary one
    frame();
    // The single clear shows the default section ran. The single true in presents is the immediate
    // present of the loading frame.
    EXPECT_EQ(std::vector<std::string>{"Clear 7 0 0 0.25 1 1 0"}, TakeClears());
    EXPECT_EQ(std::vector<bool>{true}, gfx->presents) << "a loading frame does not wait for the refresh";
    EXPECT_FALSE(gfx->GetPresentImmediate()) << "other frames wait again";
    EXPECT_STREQ("default", sceneServer->GetRenderSection().Get());

    // with it, the loading frames draw only that one; other frames the default
    std::string renderPath = testenv::ReadFile(nFileServer2::Instance()->ManglePath("home:renderpath.xml").Get());
    // Replacing from the closing tag to the end of the text puts the new section last and writes a
    // fresh closing tag. Anything after the old closing tag is dropped.
    renderPath.replace(renderPath.find("</RenderPath>"), std::string::npos,
                       "  <Section name=\"loading\"><Pass name=\"plain\" clearColor=\"1 0 0 1\"/></Section>\n"
                       "</RenderPath>\n");
    const std::string file = this->dataDir + "/loading.xml";
    ASSERT_TRUE(testenv::WriteFile(file, renderPath));
    // The render path is read when the scene server opens, so it must be closed and reopened to
    // pick up the new file.
    sceneServer->Close();
    sceneServer->SetRenderPathFilename(file.c_str());
    ASSERT_TRUE(sceneServer->Open());
    frame();
    // The clear now comes from the loading section's one pass and no longer from the default
    // section.
    EXPECT_EQ(std::vector<std::string>{"Clear 1 1 0 0 1 1 0"}, TakeClears());
    EXPECT_EQ(std::vector<bool>{true}, gfx->presents);
    EXPECT_STREQ("default", sceneServer->GetRenderSection().Get());
    // An ordinary frame driven straight through the scene server still clears with the default
    // section. Its present is not immediate, which appends false after the loading frame's true.
    ASSERT_TRUE(sceneServer->BeginScene(matrix44()));
    sceneServer->EndScene();
    sceneServer->RenderScene();
    sceneServer->PresentScene();
    EXPECT_EQ(std::vector<std::string>{"Clear 7 0 0 0.25 1 1 0"}, TakeClears());
    EXPECT_EQ((std::vector<bool>{true, false}), gfx->presents);
    this->loaderServer->CloseProgressIndicator();
}
