//------------------------------------------------------------------------------
//  The system information window: the folders, the engine time and the
//  resource counts, listed anew every frame.
//------------------------------------------------------------------------------
#include "toolwindowtest.h"

#include "file/nfileserver2.h"
#include "gui/nguisysteminfowindow.h"
#include "resource/nresourceserver.h"

// Adds nothing to the tool-window fixture, whose Open, Frame and Lines the test uses.
class GuiSystemInfoWindowTest : public GuiToolWindowTest
{
};

TEST_F(GuiSystemInfoWindowTest, ListsFoldersTimeAndResources)
{
    nFileServer2* files = nFileServer2::Instance();
    // textures and meshes are assigned through proj:, so their listed folders show the chain
    // resolved and without a trailing slash.
    files->SetAssign("proj", "/work/proj/");
    files->SetAssign("textures", "proj:export/textures/");
    files->SetAssign("meshes", "proj:export/meshes/");
    files->SetAssign("shaders", "/shaders/");
    nGuiSystemInfoWindow* w = this->Open<nGuiSystemInfoWindow>("nguisysteminfowindow");
    EXPECT_STREQ("System Information", w->GetTitle());
    EXPECT_EQ("TextView", Children(w));

    // The window prints the engine time with four decimals: 12.34567 shows as 12.3457.
    this->SetClock(12.34567);
    this->Frame(this->t += 0.1);
    nResourceServer* rs = nResourceServer::Instance();
    char textures[128];
    // Built with the window's own format because the count and size depend on the textures loaded
    // so far; bytes over 1048576 give MBytes to three decimals.
    snprintf(textures, sizeof(textures), "Number of Textures:\t%d (%.3f MBytes)", rs->GetNumResources(nResource::Texture),
             rs->GetResourceByteSize(nResource::Texture) / 1048576.0);
    // Fonts must already exist so the font line checks a real count.
    ASSERT_GT(rs->GetNumResources(nResource::Font), 0);
    const std::vector<std::string> expected = {
        "Home Directory:\t\t" + std::string(files->ManglePath("home:").Get()),
        "User Directory:\t\t" + std::string(files->ManglePath("user:").Get()),
        "Project Directory:\t/work/proj",
        "Texture Directory:\t/work/proj/export/textures",
        "Mesh Directory:\t\t/work/proj/export/meshes",
        "Shader Directory:\t/shaders",
        "Ostrel Time:\t\t12.3457",
        "Number of Meshes:\t" + std::to_string(rs->GetNumResources(nResource::Mesh)) + " (0.000 MBytes)",
        textures,
        "Number of Shaders:\t" + std::to_string(rs->GetNumResources(nResource::Shader)),
        "Number of Animations:\t0 (0.000 MBytes)",
        "Number of Fonts:\t" + std::to_string(rs->GetNumResources(nResource::Font)),
        "Num Sound Resources:\t0 (0.000 MBytes)",
        "Num Sound Instances:\t" + std::to_string(rs->GetNumResources(nResource::SoundInstance)),
    };
    // Fourteen lines: the folders first, then the time, then one line per resource kind.
    EXPECT_EQ(expected, Lines(w->GetTextView()));

    // every frame anew
    this->SetClock(20.0);
    this->Frame(this->t += 0.1);
    EXPECT_EQ("Ostrel Time:\t\t20.0000", Lines(w->GetTextView())[6]);
}
