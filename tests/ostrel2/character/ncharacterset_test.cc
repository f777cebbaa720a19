/*
 * Checks the character set classes. nCharacterSet keeps named clip weights and a fade-in time.
 * nCharacter3Set maps skin and variation names to indices and can load a skin-list XML file that
 * decides which skins are visible and which variation is current. nSkinList is the parser behind
 * that file. CharacterSetTest writes list.xml into its own folder, assigned as "lists:", calls
 * LoadSkinList with the three skin paths and reads visibility back by index.
 */
#include "character/ncharacter3set.h"
#include "character/nskinlist.h"
#include "support/kernelfoldertest.h"

#include <string>

namespace
{
// Copies the literals into an nArray in the given order.
nArray<nString> Names(std::initializer_list<const char*> names)
{
    nArray<nString> result;
    for (const char* n : names)
    {
        result.Append(n);
    }
    return result;
}

/// a character of three skins and two variations, skins body, head and
/// cape from the object files skins/human/body/skin.o2,
/// skins/human/head/skin.o2 and skins/extra/cape/red.o2
class CharacterSetTest : public KernelFolderTest
{
protected:
    CharacterSetTest() : KernelFolderTest("charset") {}

    void SetUp() override
    {
        KernelFolderTest::SetUp();
        // Makes "lists:list.xml" resolve to the file Load writes into the test folder.
        this->fs->SetAssign("lists", this->dir.c_str());
        this->set = new nCharacter3Set;
        // Skin indices follow this order, body 0, head 1 and cape 2, and variations slim 0 and
        // heavy 1.
        this->set->Init(Names({"body", "head", "cape"}), Names({"slim", "heavy"}));
    }
    void TearDown() override
    {
        this->set->Release();
        KernelFolderTest::TearDown();
    }

    /// writes the skin list and loads it into the set; what was printed
    /// goes to out
    bool Load(const std::string& contents, std::string* out = nullptr)
    {
        // Stdout is captured around the load, so refusal messages can be checked.
        EXPECT_TRUE(testenv::WriteFile(this->At("list.xml"), contents));
        testing::internal::CaptureStdout();
        const bool loaded = this->set->LoadSkinList(this->paths, "lists:list.xml");
        const std::string printed = testing::internal::GetCapturedStdout();
        if (out)
        {
            *out = printed;
        }
        return loaded;
    }

    std::vector<bool> Visible() const
    {
        std::vector<bool> v;
        for (int i = 0; i < this->set->GetNumAvailableSkins(); i++)
        {
            v.push_back(this->set->IsSkinVisibleAt(i));
        }
        return v;
    }

    nCharacter3Set* set = nullptr;
    // Each path sits at the index of the skin it belongs to. A listed human/head/skin therefore
    // makes skin 1 visible.
    nArray<nString> paths = Names({"human/body/skin", "human/head/skin", "extra/cape/red"});
};
}

TEST(CharacterClipRequestTest, WeightedClipsByName)
{
    nCharacterSet* set = new nCharacterSet;
    EXPECT_EQ(1.0f, set->GetFadeInTime());
    EXPECT_EQ(0, set->GetNumClips());
    EXPECT_FALSE(set->IsDirty());

    // A weight above 1 and a weight of 0 are both accepted. Only negative and non-finite weights
    // are refused below.
    EXPECT_TRUE(set->AddClip("walk", 2.0f));
    EXPECT_TRUE(set->AddClip("wave", 0.0f));
    set->SetFadeInTime(0.3f);
    set->SetDirty(true);
    ASSERT_EQ(2, set->GetNumClips());
    EXPECT_EQ(nString("wave"), set->GetClipNameAt(1));
    EXPECT_EQ(2.0f, set->GetClipWeightAt(0));
    EXPECT_TRUE(set->IsDirty());

    // weights the blend cannot use are refused
    for (float bad : {-1.0f, NAN, INFINITY})
    {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(set->AddClip("limp", bad));
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("clip 'limp' refused")) << bad;
    }
    EXPECT_EQ(2, set->GetNumClips());

    set->ClearClips();
    EXPECT_EQ(0, set->GetNumClips());
    set->Release();
}

TEST_F(CharacterSetTest, SkinsAndVariationsByName)
{
    nCharacter3Set* fresh = new nCharacter3Set;
    // Until Init a set is not valid, has no current variation (−1) and treats any skin index as
    // out of range.
    EXPECT_FALSE(fresh->IsValid());
    EXPECT_EQ(-1, fresh->GetCurrentVariation());
    EXPECT_EQ(1.0f, fresh->GetFadeInTime());
    EXPECT_OSTREL_FATAL(fresh->IsSkinVisibleAt(0), "index < this->numAvailableSkins");
    fresh->Release();

    EXPECT_TRUE(set->IsValid());
    EXPECT_EQ(std::vector<bool>({false, false, false}), this->Visible());
    EXPECT_EQ(2, set->GetSkinIndexByName("cape"));
    // Skin names match case-sensitively.
    EXPECT_EQ(-1, set->GetSkinIndexByName("Cape"));
    set->SetSkinVisible("head", true);
    set->SetSkinVisibleAt(2, true);
    // The last call for a skin wins, so the cape ends hidden.
    set->SetSkinVisible("cape", false);
    EXPECT_EQ(std::vector<bool>({false, true, false}), this->Visible());

    set->SetVariation("heavy");
    EXPECT_EQ(1, set->GetCurrentVariation());
    // An unknown variation name clears the selection to −1 rather than keeping heavy.
    set->SetVariation("giant");
    EXPECT_EQ(-1, set->GetCurrentVariation());
    EXPECT_EQ(nString("slim"), set->GetAvailableVariationAt(0));

    EXPECT_OSTREL_FATAL(set->SetSkinVisible("tail", true), "nCharacterSet3: invalid skin name: tail");
    EXPECT_OSTREL_FATAL(set->SetSkinVisibleAt(3, true), "\\(index >= 0\\) && \\(index < this->numAvailableSkins\\)");

    // Init again starts over
    set->Init(Names({"body"}), Names({}));
    EXPECT_EQ(1, set->GetNumAvailableSkins());
    EXPECT_EQ(0, set->GetNumAvailableVariations());
    EXPECT_FALSE(set->IsSkinVisibleAt(0));
}

TEST_F(CharacterSetTest, SkinListShowsExactlyTheListedSkins)
{
    // The cape is made visible beforehand, so the result shows that skins missing from the list
    // get hidden.
    set->SetSkinVisibleAt(2, true);
    set->SetVariation("slim");
    std::string out;
    ASSERT_TRUE(this->Load("<?xml version=\"1.0\"?>\n"
                           "<skins>\n"
                           "  <human><body><skin/></body></human>\n"
                           "  <human><head><skin color=\"pale\"/><ignored/></head><ignored/></human>\n"
                           "</skins>\n"
                           "<variation><heavy/><slim/></variation>\n",
                           &out));
    EXPECT_EQ("", out);
    EXPECT_EQ(std::vector<bool>({true, true, false}), this->Visible());
    // Of the variation entries heavy, index 1, becomes current. Attributes and extra tags in the
    // list change nothing and print nothing.
    EXPECT_EQ(1, set->GetCurrentVariation());

    // only the three parts count, and they must match exactly
    ASSERT_TRUE(this->Load("<skins><extra><cape><red/></cape></extra><human><body><Skin/></body></human></skins>"));
    EXPECT_EQ(std::vector<bool>({false, false, true}), this->Visible());
    EXPECT_EQ(1, set->GetCurrentVariation());

    // an unknown variation selects none, an unknown skin is only reported
    ASSERT_TRUE(this->Load("<skins><human><tail><skin/></tail></human></skins><variation><giant/></variation>", &out));
    EXPECT_EQ(std::vector<bool>({false, false, false}), this->Visible());
    EXPECT_EQ(-1, set->GetCurrentVariation());
    EXPECT_NE(std::string::npos, out.find("names the unknown variation 'giant'")) << out;
    EXPECT_NE(std::string::npos, out.find("names the unknown skin 'human/tail/skin'")) << out;
}

TEST_F(CharacterSetTest, SkinEntryWithoutItsThreeNamesEmptiesTheList)
{
    set->SetSkinVisibleAt(0, true);
    set->SetVariation("slim");
    const struct
    {
        const char* list;
        const char* message;
    } cases[] = {
        {"<skins><human><body><skin/></body></human><human><head/></human></skins><variation><heavy/></variation>",
         "the skin entry 'human' lacks its third name"},
        {"<variation><heavy/></variation><skins><cape/></skins>", "the skin entry 'cape' lacks its second name"},
    };
    for (const auto& c : cases)
    {
        set->SetSkinVisibleAt(0, true);
        std::string out;
        // The load still reports success, but every skin is hidden and the list's variation is not
        // applied, so slim (0) stays current.
        EXPECT_TRUE(this->Load(c.list, &out)) << c.list;
        EXPECT_NE(std::string::npos, out.find(c.message)) << out;
        // every skin goes, the variation stays
        EXPECT_EQ(std::vector<bool>({false, false, false}), this->Visible());
        EXPECT_EQ(0, set->GetCurrentVariation());
    }
}

TEST_F(CharacterSetTest, BrokenSkinListsChangeNothing)
{
    set->SetSkinVisibleAt(1, true);
    set->SetVariation("heavy");
    const struct
    {
        std::string list;
        const char* message;
    } cases[] = {
        {"", "is not well-formed XML"},
        {"<skins><human><body><skin/></body></human>", "is not well-formed XML"},
        {"plain text", "is not well-formed XML"},
        {"<variation><slim/></variation>", "has no skins element"},
        {"<!--skins--><list><skins/></list>", "has no skins element"},
        {std::string(5000, '<'), "has more than 4096 tags"},
        {"<skins>" + std::string(300 * 1024, ' ') + "</skins>",
         "bytes long, more than the 262144 a skin list may have"},
    };
    for (const auto& c : cases)
    {
        std::string out;
        EXPECT_FALSE(this->Load(c.list, &out)) << c.list.substr(0, 60);
        EXPECT_NE(std::string::npos, out.find(c.message)) << out;
        EXPECT_NE(std::string::npos, out.find("list.xml")) << out;
        EXPECT_EQ(std::vector<bool>({false, true, false}), this->Visible());
        EXPECT_EQ(1, set->GetCurrentVariation());
    }

    testing::internal::CaptureStdout();
    EXPECT_FALSE(set->LoadSkinList(this->paths, "lists:missing.xml"));
    EXPECT_NE(std::string::npos,
              testing::internal::GetCapturedStdout().find("skin list 'lists:missing.xml' does not exist"));
    EXPECT_EQ(std::vector<bool>({false, true, false}), this->Visible());

    nCharacter3Set* fresh = new nCharacter3Set;
    // Loading into a set that was never initialised fails its validity check fatally.
    EXPECT_OSTREL_FATAL(fresh->LoadSkinList(this->paths, "lists:list.xml"), "this->IsValid\\(\\)");
    fresh->Release();
}

TEST_F(CharacterSetTest, SkinListNamesAndPaths)
{
    nSkinList list;
    const std::string text = "<skins><a><b><c/></b></a><d><e><f/></e></d></skins>";
    ASSERT_TRUE(list.Parse("x.xml", text.c_str(), int(text.size())));
    // GetSkins lists every name of every entry, each followed by a space, and Lists matches only a
    // whole three-part path.
    EXPECT_EQ(nString("a b c d e f "), list.GetSkins());
    EXPECT_EQ(nString(""), list.GetVariation());
    EXPECT_TRUE(list.Lists("d/e/f"));
    EXPECT_FALSE(list.Lists("b/c/d"));
    EXPECT_FALSE(list.Lists("a/b"));
    EXPECT_FALSE(list.Lists("x/a/b/c"));
    const nArray<nString> paths = list.GetSkinPaths();
    ASSERT_EQ(2, paths.Size());
    EXPECT_EQ(nString("a/b/c"), paths[0]);

    // an empty skins element lists nothing and is no error
    ASSERT_TRUE(list.Parse("x.xml", "<skins/>", 8));
    EXPECT_TRUE(list.GetSkins().IsEmpty());
}
