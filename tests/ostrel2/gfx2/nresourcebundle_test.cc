// Resource bundles ("ORB0") on the null device: the table, entries found
// loaded, entries refused with their warnings, files refused whole.
#include "d3d9test.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nresourcebundle.h"

#include <string>
#include <vector>

namespace
{
// One row of the bundle table as the test writes it. type is a four-character code, name is padded
// to 32 bytes, and offset and size locate the entry's bytes in the file.
struct BundleEntry
{
    std::string type;
    std::string name;
    int offset;
    int size;
    int flags;
};

/// four characters stored as the bundle stores four-character codes
std::string Code(const std::string& fourChars)
{
    // Reverses the characters, so "ORB0" is written as "0BRO". The "short.orb" case below writes
    // only the first three of those bytes.
    return std::string(fourChars.rbegin(), fourChars.rend());
}

std::string U32(uint32_t v)
{
    // Little-endian: 0x01020304 becomes the bytes 04 03 02 01.
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

/// the table, then `data` from offset 8 + 48 x entries on
std::string Bundle(const std::vector<BundleEntry>& entries, const std::string& data = std::string(64, 'd'),
                   const std::string& magic = "ORB0")
{
    // An 8-byte header: the magic code, then the entry count.
    std::string out = Code(magic) + U32(uint32_t(entries.size()));
    for (const BundleEntry& e : entries)
    {
        std::string name = e.name;
        // Pads short names with zero bytes and cuts longer ones, so every row is 4 + 32 + 4 + 4 +
        // 4 = 48 bytes.
        name.resize(32, '\0');
        out += Code(e.type) + name + U32(uint32_t(e.offset)) + U32(uint32_t(e.size)) + U32(uint32_t(e.flags));
    }
    // The data follows the table directly, so with n entries it starts at 8 + 48 × n. The default
    // 64 'd' bytes give the entries something to point into.
    return out + data;
}

class BundleTest : public D3D9Test
{
protected:
    // The display is opened for every test, before any bundle or mesh is made.
    void SetUp() override
    {
        D3D9Test::SetUp();
        this->dir = testenv::MakeTempDir("bundles");
        ASSERT_TRUE(this->gfx->OpenDisplay());
    }
    void TearDown() override
    {
        // Releases everything the test made through Bundle and LoadedMesh, before the display
        // closes.
        for (nResource* r : this->keep)
        {
            r->Release();
        }
        this->gfx->CloseDisplay();
        D3D9Test::TearDown();
    }

    // Writes bytes to a file and makes a bundle resource named by that path. The fixture keeps it
    // and releases it in TearDown, so tests never release it themselves.
    nResourceBundle* Bundle(const std::string& name, const std::string& bytes)
    {
        const std::string path = this->dir + "/" + name;
        EXPECT_TRUE(testenv::WriteFile(path, bytes));
        auto* bundle = static_cast<nResourceBundle*>(
            this->resourceServer->NewResource("nresourcebundle", path.c_str(), nResource::Bundle));
        bundle->SetFilename(path.c_str());
        this->keep.push_back(bundle);
        return bundle;
    }

    /// a loaded mesh of that name
    nMesh2* LoadedMesh(const char* name)
    {
        // A coordinate-only mesh of 3 vertices and 3 indices, loaded without a file name being
        // set.
        nMesh2* mesh = this->gfx->NewMesh(name);
        mesh->SetVertexComponents(nMesh2::Coord);
        mesh->SetNumVertices(3);
        mesh->SetNumIndices(3);
        EXPECT_TRUE(mesh->Load());
        this->keep.push_back(mesh);
        return mesh;
    }

    std::string dir;
    std::vector<nResource*> keep;
};
}

TEST_F(BundleTest, AnEntryAlreadyLoadedIsOnlyReferencedUntilTheBundleUnloads)
{
    nMesh2* cube = this->LoadedMesh("cube");
    // The mesh's count before the bundle exists, to show that the bundle adds exactly one
    // reference and later takes it back.
    const int countBefore = cube->GetRefCount();
    // With a single table row, the entry's data starts right after it, at byte 56.
    const int entryData = 8 + 48;
    nResourceBundle* b = this->Bundle("one.orb", ::Bundle({{"MESH", "cube", entryData, 64, nMesh2::UsageStatic}}));
    EXPECT_TRUE(b->Load());
    EXPECT_EQ(nResource::Valid, b->GetState());
    ASSERT_EQ(1, b->GetNumResources());
    EXPECT_EQ(cube, b->GetResourceAt(0));
    EXPECT_EQ(countBefore + 1, cube->GetRefCount());
    // One mesh in the server means the bundle reused "cube" rather than creating another mesh.
    EXPECT_EQ(1, this->resourceServer->GetNumResources(nResource::Mesh)) << "the entry found the mesh by name";
    EXPECT_EQ(std::string::npos, this->log->text.find("WARNING"));

    // Unloading empties the bundle's list and drops its reference, but the mesh itself stays
    // loaded.
    b->Unload();
    EXPECT_EQ(nResource::Unloaded, b->GetState());
    EXPECT_EQ(0, b->GetNumResources());
    EXPECT_EQ(countBefore, cube->GetRefCount());
    EXPECT_TRUE(cube->IsLoaded());
}

TEST_F(BundleTest, EntriesThatCannotBeLoadedAreWarnedAboutAndTheWalkGoesOn)
{
    this->LoadedMesh("kept");
    // With six rows, the data starts at 8 + 48 × 6 = 296.
    const int data = 8 + 48 * 6;
    // The rows are an unknown type, three packed entries whose 16 'd' bytes the bundler fails to
    // load, a mesh whose range runs past the 64 data bytes (60 + 16 = 76), and the already loaded
    // "kept".
    nResourceBundle* b = this->Bundle("mixed.orb", ::Bundle({
                                                       {"SND ", "noise", data, 4, 0},
                                                       {"MESH", "packed", data, 16, 0},
                                                       {"TXTR", "packedtex", data, 16, 0},
                                                       {"MANI", "packedanim", data, 16, 0},
                                                       {"MESH", "beyond", data + 60, 16, 0},
                                                       {"MESH", "kept", data, 16, 0},
                                                   }));
    EXPECT_TRUE(b->Load());
    const std::string& log = this->log->text;
    // Each refused entry leaves its own line in the log, while the load as a whole still succeeds.
    for (const char* line :
         {"WARNING: Failed to load resource 'noise'\n", "nResourceBundler: failed to load mesh data 'packed'!\n",
          "WARNING: Failed to load resource 'packed'\n", "nResourceBundler: failed to load texture data 'packedtex'!\n",
          "nResourceBundler: failed to load anim data 'packedanim'!\n", "WARNING: Failed to load resource 'beyond'\n"})
    {
        EXPECT_NE(std::string::npos, log.find(line)) << line << log;
    }
    // the refused entries left nothing behind; the loaded one is held
    ASSERT_EQ(1, b->GetNumResources());
    EXPECT_EQ(1, this->resourceServer->GetNumResources(nResource::Mesh));
    EXPECT_EQ(0, this->resourceServer->GetNumResources(nResource::Animation));
    EXPECT_EQ(std::string("kept"), b->GetResourceAt(0)->GetName());
}

TEST_F(BundleTest, ABrokenFileIsRefusedWholeAndTheBundleStaysUnloaded)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The cases are a wrong magic, a 3-byte file, an empty file, a count of 2 with only one
    // 48-byte row, and a count of 0xffffffff with no rows at all.
    const Case cases[] = {
        {"magic.orb", ::Bundle({}, "", "ORB1"), "nResourceBundle: magic number mismatch in file '"},
        {"short.orb", "0BR", "nResourceBundle: magic number mismatch in file '"},
        {"empty.orb", "", "nResourceBundle: magic number mismatch in file '"},
        {"count.orb", Code("ORB0") + U32(2) + std::string(48, 'x'), "is truncated"},
        {"huge.orb", Code("ORB0") + U32(0xffffffffu), "is truncated"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears the log so each case's message and name are searched for only in its own output.
        this->log->text.clear();
        nResourceBundle* b = this->Bundle(c.name, c.bytes);
        EXPECT_FALSE(b->Load());
        // A refused file leaves the bundle Unloaded, unlike the missing file in the next test.
        EXPECT_EQ(nResource::Unloaded, b->GetState());
        EXPECT_NE(std::string::npos, this->log->text.find(c.message)) << this->log->text;
        // The message must also name the file.
        EXPECT_NE(std::string::npos, this->log->text.find(c.name)) << this->log->text;
    }
}

TEST_F(BundleTest, AMissingFileLeavesAnEmptyValidBundle)
{
    // Made directly rather than through Bundle, which would write the file. It is still kept so
    // TearDown releases it.
    auto* b = static_cast<nResourceBundle*>(
        this->resourceServer->NewResource("nresourcebundle", "missing", nResource::Bundle));
    this->keep.push_back(b);
    b->SetFilename((this->dir + "/missing.orb").c_str());
    // A file that cannot be found makes Load answer false, yet the bundle ends Valid and empty.
    EXPECT_FALSE(b->Load());
    EXPECT_EQ(nResource::Valid, b->GetState());
    EXPECT_EQ(0, b->GetNumResources());
    b->Unload();
}
