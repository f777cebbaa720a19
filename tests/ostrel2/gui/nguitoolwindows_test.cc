//------------------------------------------------------------------------------
//  The tool windows together: each draws with the skin's brushes and the
//  texts it was built with, and closes as a window does.
//------------------------------------------------------------------------------
#include "toolwindowtest.h"

#include "gui/nguitextwindow.h"

TEST_F(GuiToolWindowTest, EveryToolWindowDrawsAndCloses)
{
    // The two arrays are parallel: entry i of titles is the title prefix expected of a window of
    // class i, so both must keep the same length and order.
    const char* classes[] = {"nguiconsolewindow",         "nguiwatcherwindow",
                             "nguisysteminfowindow",      "nguitextwindow",
                             "nguitexbrowserwindow",      "nguiadjustdisplaywindow",
                             "nguiscenecontrolwindow",    "nguicoloradjustwindow",
                             "nguigraphicsbrowserwindow", "nguihardpointsbrowserwindow",
                             "nguisettingsmanagementwindow", "nguisettingsfiledialog"};
    // Titles are checked only as prefixes of the window's title, so "Texture Browser (1 / " leaves
    // the rest of that title unchecked.
    const char* titles[] = {"Shell",
                            "Debug Watcher",
                            "System Information",
                            "NoTitle",
                            "Texture Browser (1 / ",
                            "Display Adjustments",
                            "Scene Control",
                            "Color Adjustment",
                            "Graphics Object Browser",
                            "Attach Object to Hardpoint - Browser",
                            "Settings Management",
                            "Please select a file"};
    for (size_t i = 0; i < sizeof(classes) / sizeof(classes[0]); i++)
    {
        nGuiClientWindow* w = this->Open<nGuiClientWindow>(classes[i]);
        // Half a second of GUI time and one render make the new window draw before its log lines
        // and draw list are checked.
        this->Frame(this->t += 0.5);
        this->Render();
        const std::string title = titles[i];
        // Only the first title.size() characters of the window's title are compared; for "Shell"
        // that is five.
        EXPECT_EQ(title, std::string(w->GetTitle()).substr(0, title.size())) << classes[i];
        // The title must also have been drawn as text, which shows as a "Text <title>" line in the
        // GUI log.
        EXPECT_FALSE(GuiLogLines("Text " + title).empty()) << classes[i];
        EXPECT_FALSE(this->Draws().empty()) << classes[i];

        // Close starts the fade-out. The kernel clock is then set one second later for each window
        // (11, 12, 13, ...), so it never runs backwards from one pass to the next.
        w->Close();
        // the fade-out runs on the kernel's clock
        this->SetClock(11.0 + double(i));
        // Two frames are needed: the first marks the closed window dismissed and the second
        // releases it, after which no window of the class is left.
        this->Frame(this->t += 1.0);
        this->Frame(this->t += 1.0);
        EXPECT_EQ(nullptr, this->gui->FindWindowByClass(classes[i], nullptr)) << classes[i];
    }
}
