//------------------------------------------------------------------------------
//  UI::ProgressBarWindow: the bar's values, the camera it holds while open,
//  the first line of the message of the day, and its canvas entity left to
//  the graphics server's clock.
//------------------------------------------------------------------------------
#include "uitest.h"
#include "graphics/server.h"
#include "support/testenv.h"
#include "ui/progressbarwindow.h"

using uitest::Box;
using uitest::Gui;
using uitest::Node;

// Fixture for the progress bar window tests; it inherits UiTest's world, so the UI server, the
// "data:" folder and the log capture are already set up.
class ProgressBarWindowTest : public UiTest
{
protected:
    // Creates the window without opening it or giving it an event handler, and records it in
    // `windows` so TearDown closes it if a test leaves it open.
    Ptr<UI::ProgressBarWindow> MakeWindow()
    {
        Ptr<UI::ProgressBarWindow> window = UI::ProgressBarWindow::Create();
        window->SetResourceName("gui/progressbar");
        this->windows.push_back(window.get());
        return window;
    }
};

// Open gives the window an active camera entity and a default maximum of 100. Close drops the
// camera. A second Open resets the maximum, the value and the text even though the window object
// is reused.
TEST_F(ProgressBarWindowTest, ReopeningResetsTheBarAndAdvancingStopsAtTheMaximum)
{
    Ptr<UI::ProgressBarWindow> window = this->MakeWindow();
    window->Open();
    ASSERT_NE(nullptr, window->GetCameraEntity());
    EXPECT_TRUE(window->GetCameraEntity()->IsActive());
    EXPECT_EQ(100, window->GetMaxProgressValue());
    window->SetMaxProgressValue(4);
    // Two advances of 3 would reach 6, but the value is held at the maximum of 4.
    window->AdvanceProgress(3);
    window->AdvanceProgress(3);
    EXPECT_EQ(4, window->GetProgressValue());
    window->SetText("Setup World...");
    // A zero maximum is fatal, and the fatal message must contain the failed check "v > 0".
    EXPECT_OSTREL_FATAL(window->SetMaxProgressValue(0), "v > 0");
    window->Close();
    EXPECT_EQ(nullptr, window->GetCameraEntity());

    // The maximum of 4 and the text set before closing must not survive the reopening.
    window->Open();
    EXPECT_EQ(100, window->GetMaxProgressValue());
    EXPECT_EQ(0, window->GetProgressValue());
    EXPECT_STREQ("", window->GetText().Get());
}

// Each Open reads "data:messageoftheday.txt" again and keeps only the part before the first '\n'.
// A '\r' before it is kept, and an empty file or an empty first line both give "".
TEST_F(ProgressBarWindowTest, TheMessageOfTheDayIsTheFilesFirstLine)
{
    // 1500 characters on one line; only the first 1023 are kept, as the last case expects.
    const std::string longLine(1500, 'x');
    const struct
    {
        const char* what;
        std::string file;
        std::string message;
    } cases[] = {
        {"two lines", "Fly safe!\nsecond line\n", "Fly safe!"},
        {"no line end", "Fly safe!", "Fly safe!"},
        {"a carriage return stays", "Fly safe!\r\nsecond\r\n", "Fly safe!\r"},
        {"empty", "", ""},
        {"an empty first line", "\nsecond line\n", ""},
        {"a long line", longLine + "\n", std::string(1023, 'x')},
    };
    // One window serves every case, so each Open must re-read the file rather than keep the
    // previous case's message.
    Ptr<UI::ProgressBarWindow> window = this->MakeWindow();
    for (const auto& c : cases)
    {
        // The file is rewritten in the fresh data folder the fixture assigned to "data:" before
        // each Open.
        ASSERT_TRUE(testenv::WriteFile(this->dataDir + "/messageoftheday.txt", c.file));
        window->Open();
        EXPECT_EQ(c.message, std::string(window->GetMessageOfTheDay().Get())) << c.what;
        window->Close();
    }
    // With the file removed, Open must still succeed, leave the message empty and write nothing to
    // the log.
    ASSERT_EQ(0, remove((this->dataDir + "/messageoftheday.txt").c_str()));
    window->Open();
    EXPECT_STREQ("", window->GetMessageOfTheDay().Get());
    EXPECT_EQ("", this->TakeLog()) << "a missing message says nothing";
}

// The canvas entity takes its activation time from the UI server's clock when the window opens.
// Its entity time then runs on the graphics server's clock: 50.25 - 50.0 gives 0.25, and the UI
// server's later 80.0 has no effect.
TEST_F(ProgressBarWindowTest, TheCanvasEntityRunsOnTheGraphicsClock)
{
    this->WriteScreen("gui/progressbar", Node("canvas", Gui("Canvas") + Box(-2, -1.5f, 2, 1.5f)));
    // `server` is the UI server, so this sets the clock the window uses when it activates its
    // entities.
    this->server->SetTime(50.0);
    Ptr<UI::ProgressBarWindow> window = this->MakeWindow();
    window->Open();
    Graphics::Entity* entity = window->GetCanvas()->GetGraphicsEntity();
    ASSERT_NE(nullptr, entity);
    EXPECT_EQ(50.0, entity->GetActivationTime()) << "activated on the GUI clock";
    // The graphics clock moves on a quarter second; setting the UI clock to 80 afterwards shows
    // the entity time ignores it.
    Graphics::Server::Instance()->SetTime(50.25);
    this->server->SetTime(80.0);
    EXPECT_DOUBLE_EQ(0.25, entity->GetEntityTime());
    // Occlusion queries are off for the canvas entity's render context.
    EXPECT_FALSE(entity->GetRenderContext().GetFlag(nRenderContext::DoOcclusionQuery));
}
