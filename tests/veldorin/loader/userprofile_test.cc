//------------------------------------------------------------------------------
//  Loader::UserProfile and Loader::CharacterProfile: the profile's paths,
//  "profile.xml" on first and later opens, a damaged file, and the write
//  through a temporary file.
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "loader/characterprofile.h"
#include "loader/userprofile.h"
#include "support/veldorin/loadertest.h"
#include "support/testenv.h"

#include <unistd.h>

namespace
{
// The exact bytes a profile with no values is written as. The tests compare whole files against
// it.
const char* const kEmptyProfile = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Profile />\n";
}

class UserProfileTest : public LoaderTest
{
protected:
    /// a closed profile of that name
    static Ptr<Loader::UserProfile> MakeProfile(const char* name)
    {
        Ptr<Loader::UserProfile> profile = Loader::UserProfile::Create();
        profile->SetName(name);
        return profile;
    }
    // The real file behind the profile's "user:" path, with the fixture's userDir standing for
    // "user:".
    std::string ProfileFile(const char* name) const
    {
        return this->userDir + "/t81m6 software/Kryvane Episode I/profiles/" + name + "/profile.xml";
    }
};

TEST_F(UserProfileTest, PathsFollowTheVendorApplicationAndProfileName)
{
    Ptr<Loader::UserProfile> profile = MakeProfile("default");
    EXPECT_STREQ("user:t81m6 software/Kryvane Episode I", Loader::UserProfile::GetProfileRootDirectory().Get());
    EXPECT_STREQ("user:t81m6 software/Kryvane Episode I/profiles/default", profile->GetProfileDirectory().Get());
    EXPECT_STREQ("user:t81m6 software/Kryvane Episode I/profiles/default/world.db3",
                 profile->GetDatabasePath().Get());
    EXPECT_STREQ("user:t81m6 software/Kryvane Episode I/profiles/default/save",
                 profile->GetSaveGameDirectory().Get());
    // no extension is added to a saved game
    EXPECT_STREQ("user:t81m6 software/Kryvane Episode I/profiles/default/save/quick",
                 profile->GetSaveGamePath("quick").Get());
    // the loader server's profile is the default one
    EXPECT_STREQ("default", this->loaderServer->GetUserProfile()->GetName().Get());
}

// Opening a profile whose file does not exist still succeeds, with the stream at the "Profile"
// root. Close writes that empty root. Reopening and closing again leaves the file byte for byte
// the same. No "*.tmp*" file remains in the folder after a close.
TEST_F(UserProfileTest, FirstCloseWritesAnEmptyRootAndReopeningKeepsTheFile)
{
    Ptr<Loader::UserProfile> profile = MakeProfile("first");
    ASSERT_TRUE(profile->Open());
    EXPECT_TRUE(profile->IsOpen());
    EXPECT_STREQ("Profile", profile->GetStream().GetCurrentNodeName().Get());
    profile->Close();
    const std::string file = this->ProfileFile("first");
    EXPECT_EQ(kEmptyProfile, testenv::ReadFile(file));

    ASSERT_TRUE(profile->Open());
    EXPECT_STREQ("Profile", profile->GetStream().GetCurrentNodeName().Get());
    profile->Close();
    EXPECT_EQ(kEmptyProfile, testenv::ReadFile(file));
    const std::string folder = file.substr(0, file.rfind('/'));
    EXPECT_EQ(0, nFileServer2::Instance()->ListMatchingFiles(folder.c_str(), "*.tmp*").Size());

    // a profile destroyed while open still writes its file
    ASSERT_EQ(0, unlink(file.c_str()));
    ASSERT_TRUE(profile->Open());
    profile = 0;
    EXPECT_EQ(kEmptyProfile, testenv::ReadFile(file));
}

TEST_F(UserProfileTest, DamagedProfileIsSetAsideAndRecreatedWithAWarning)
{
    // Each case is a file that Open cannot use as a profile: markup that is not well formed, no
    // content at all, or a root other than "Profile".
    const struct
    {
        const char* what;
        const char* contents;
    } cases[] = {
        {"not well-formed", "<Profile><broken"},
        {"empty", ""},
        {"wrong root", "<Settings/>"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Every pass uses the same profile name. The ".bak" check therefore also shows that a
        // backup left by an earlier pass is replaced by the new damaged contents.
        const std::string file = this->ProfileFile("damaged");
        ASSERT_TRUE(testenv::WriteFile(file, c.contents));
        Ptr<Loader::UserProfile> profile = MakeProfile("damaged");
        this->TakeLog();
        // Open still succeeds on a damaged file. It logs a warning and starts from an empty
        // profile, which Close writes in place of the damaged file.
        ASSERT_TRUE(profile->Open());
        EXPECT_NE(std::string::npos, this->TakeLog().find("is not a valid profile, keeping it as"));
        profile->Close();
        EXPECT_EQ(kEmptyProfile, testenv::ReadFile(file));
        // nothing the user had is lost
        EXPECT_EQ(c.contents, testenv::ReadFile(file + ".bak"));

        // the next start finds a good file and says nothing
        ASSERT_TRUE(profile->Open());
        profile->Close();
        EXPECT_EQ(std::string::npos, this->TakeLog().find("not a valid profile"));
    }
}

// Close puts a new file at the profile's path instead of rewriting the existing one.
TEST_F(UserProfileTest, CloseReplacesTheFileInsteadOfWritingIntoIt)
{
    Ptr<Loader::UserProfile> profile = MakeProfile("linked");
    ASSERT_TRUE(profile->Open());
    profile->GetStream().SetString("volume", "7");
    profile->Close();
    const std::string file = this->ProfileFile("linked");
    const std::string written = testenv::ReadFile(file);
    ASSERT_NE(std::string::npos, written.find("volume=\"7\""));

    // a second name for the same file: writing in place would change it too
    const std::string other = file + ".old";
    // A hard link gives the same file a second name. If Close wrote into the file in place, the
    // contents under the ".old" name would change too. The check that ".old" still holds the first
    // write shows the path now names a different file, and no "*.tmp*" file is left behind.
    ASSERT_EQ(0, link(file.c_str(), other.c_str()));
    ASSERT_TRUE(profile->Open());
    profile->GetStream().SetString("volume", "3");
    profile->Close();
    EXPECT_NE(std::string::npos, testenv::ReadFile(file).find("volume=\"3\""));
    EXPECT_EQ(written, testenv::ReadFile(other));
    const std::string folder = file.substr(0, file.rfind('/'));
    EXPECT_EQ(0, nFileServer2::Instance()->ListMatchingFiles(folder.c_str(), "*.tmp*").Size());
}

// A character profile is stored as "<name>.xml" in the "character" folder of the default user
// profile, and an empty one is written like an empty user profile. Open refuses an empty name and
// names containing "..", a slash or a colon: it returns false and the profile stays closed.
TEST_F(UserProfileTest, CharacterProfileLivesInTheUserProfileAndRefusesPathNames)
{
    Ptr<Loader::CharacterProfile> character = this->loaderServer->CreateCharacterProfile();
    ASSERT_TRUE(character->Open("Hero"));
    character->Close();
    const std::string file =
        this->userDir + "/t81m6 software/Kryvane Episode I/profiles/default/character/Hero.xml";
    EXPECT_EQ(kEmptyProfile, testenv::ReadFile(file));

    for (const char* name : {"", "../escape", "a/b", "..", "c:x"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(character->Open(name));
        EXPECT_FALSE(character->IsOpen());
    }
}
