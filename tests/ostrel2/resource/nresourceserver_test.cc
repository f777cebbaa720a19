#include "kernel/nkernelserver.h"
#include "kernel/ostrel2package.h"
#include "resource/nresource.h"
#include "resource/nresourceserver.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <string>

//------------------------------------------------------------------------------
//  A resource that counts its loads and can be told to fail.
//------------------------------------------------------------------------------
class nTestResource : public nResource
{
public:
    int GetByteSize() override { return this->IsLoaded() ? 100 : 0; }
    void OnLost() override { this->SetState(Lost); }
    void OnRestored() override { this->SetState(Valid); }

    bool failLoad = false;
    int numLoads = 0;
    int numUnloads = 0;

protected:
    ~nTestResource() override
    {
        if (this->IsLoaded())
        {
            this->Unload();
        }
    }
    bool LoadResource() override
    {
        this->numLoads++;
        if (this->failLoad)
        {
            return false;
        }
        this->SetState(Valid);
        return true;
    }
    void UnloadResource() override
    {
        this->numUnloads++;
        this->SetState(Unloaded);
    }
};

N_IMPLEMENT_CLASS(nTestResource, "nresource")

namespace
{
void ResourceTestPackage(nKernelServer* ks)
{
    Ostrel2Package(ks);
    N_ADD_MODULE(ks, "ntestresource", nTestResource);
}

class ResourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->ks = new nKernelServer;
        this->ks->AddPackage(ResourceTestPackage);
        this->server = static_cast<nResourceServer*>(this->ks->New("nresourceserver", "/sys/servers/resource"));
    }
    void TearDown() override { delete this->ks; }

    nTestResource* New(const char* name, nResource::Type type)
    {
        return static_cast<nTestResource*>(this->server->NewResource("ntestresource", name, type));
    }

    nKernelServer* ks = nullptr;
    nResourceServer* server = nullptr;
};
}

TEST_F(ResourceTest, PoolsAreMadeInOrder)
{
    nRoot* rsrc = ks->Lookup("/sys/share/rsrc");
    ASSERT_NE(nullptr, rsrc);
    std::string names;
    for (nRoot* pool = rsrc->GetHead(); pool; pool = pool->GetSucc())
    {
        names += std::string(names.empty() ? "" : " ") + pool->GetName();
    }
    EXPECT_EQ("mesh tex shd anim sndrsrc sndinst font bundle db other", names);
    EXPECT_EQ(ks->Lookup("/sys/share/rsrc/db"), server->GetResourcePool(nResource::Database));
    EXPECT_EQ(ks->Lookup("/sys/share/rsrc/bundle"), server->GetResourcePool(nResource::Bundle));
    EXPECT_OSTREL_FATAL(server->GetResourcePool(nResource::Type(1024)), "expression: false");
    EXPECT_OSTREL_FATAL(server->NewResource("ntestresource", "x", nResource::InvalidResourceType),
                        "expression: nResource::InvalidResourceType != rsrcType");
    EXPECT_OSTREL_FATAL(ks->New("nresourceserver", "/sys/servers/resource2"), "expression: 0 == Singleton");
}

TEST_F(ResourceTest, ResourceNamesComeFromFileNames)
{
    const std::string longName(72, 'a');
    const std::string name200 = std::string(72, 'x') + longName + std::string(56, 'b');
    const struct
    {
        std::string in;
        std::string out;
    } cases[] = {
        {"tex:foo/bar.dds", "tex_foo_bar_dds"},
        {"a\\b*c?d\"e<f>g|h.i", "a_b_c_d_e_f_g_h_i"},
        {"world", "world"},
        {name200, name200.substr(72)},
        {"", "unique0"},
        {"", "unique1"},
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.out.c_str(), server->MakeResourceName(c.in.c_str()).Get()) << c.in;
    }
}

TEST_F(ResourceTest, EqualNamesShareOneResource)
{
    nTestResource* a = this->New("tex:foo/bar.dds", nResource::Texture);
    nTestResource* b = this->New("tex:foo/bar.dds", nResource::Texture);
    EXPECT_EQ(a, b);
    EXPECT_EQ(2, a->GetRefCount());
    EXPECT_EQ(ks->Lookup("/sys/share/rsrc/tex/tex_foo_bar_dds"), a);
    EXPECT_EQ(a, server->FindResource("tex:foo/bar.dds", nResource::Texture));
    EXPECT_EQ(nullptr, server->FindResource("tex:foo/bar.dds", nResource::Mesh));
    EXPECT_EQ(2, a->GetRefCount());

    // the same name in another pool and empty names are separate objects
    nTestResource* mesh = this->New("tex:foo/bar.dds", nResource::Mesh);
    EXPECT_NE(a, mesh);
    nTestResource* u0 = this->New("", nResource::Other);
    nTestResource* u1 = this->New("", nResource::Other);
    EXPECT_STREQ("unique0", u0->GetName());
    EXPECT_STREQ("unique1", u1->GetName());
    EXPECT_LT(a->GetUniqueId(), mesh->GetUniqueId());
    EXPECT_EQ(2, server->GetNumResources(nResource::Other));

    a->Release();
    b->Release();
    EXPECT_EQ(nullptr, server->FindResource("tex:foo/bar.dds", nResource::Texture));
    EXPECT_EQ(0, server->GetNumResources(nResource::Texture));
}

TEST_F(ResourceTest, LoadAndUnloadFollowTheState)
{
    nTestResource* res = this->New("r", nResource::Other);
    res->SetFilename("data:r.bin");
    EXPECT_STREQ("data:r.bin", res->GetFilename().Get());
    EXPECT_TRUE(res->IsUnloaded());
    EXPECT_TRUE(res->Load());
    EXPECT_TRUE(res->IsLoaded());
    // a loaded, lost or empty resource does not load again
    for (nResource::State s : {nResource::Valid, nResource::Lost, nResource::Empty})
    {
        res->SetState(s);
        EXPECT_TRUE(res->Load());
        EXPECT_EQ(s, res->GetState());
    }
    EXPECT_EQ(1, res->numLoads);
    res->Unload();
    res->Unload();
    EXPECT_EQ(1, res->numUnloads);
    EXPECT_FALSE(res->CanLoadAsync());
    EXPECT_OSTREL_FATAL(res->Load(nullptr, 0, 0), "nResource::Load\\(file, offset, length\\) not implemented yet!");

    res->failLoad = true;
    EXPECT_FALSE(res->Load());
    EXPECT_TRUE(res->IsUnloaded());
    res->Release();
}

TEST_F(ResourceTest, PoolOperationsWalkTheMaskedPools)
{
    nTestResource* tex = this->New("t", nResource::Texture);
    nTestResource* bundle = this->New("b", nResource::Bundle);
    nTestResource* font = this->New("f", nResource::Font);
    nTestResource* broken = this->New("x", nResource::Font);
    broken->failLoad = true;
    for (nTestResource* r : {tex, bundle, font})
    {
        r->Load();
    }

    // bundles go with textures when unloading and loading, not when lost
    server->OnLost(nResource::Texture);
    EXPECT_EQ(nResource::Lost, tex->GetState());
    EXPECT_EQ(nResource::Valid, bundle->GetState());
    server->OnRestored(nResource::Texture);
    EXPECT_EQ(nResource::Valid, tex->GetState());
    server->UnloadResources(nResource::Texture);
    EXPECT_TRUE(tex->IsUnloaded());
    EXPECT_TRUE(bundle->IsUnloaded());
    EXPECT_TRUE(font->IsLoaded());
    EXPECT_TRUE(server->LoadResources(nResource::Texture));
    EXPECT_TRUE(bundle->IsLoaded());

    // every Unloaded resource is tried; loaded ones are left alone
    EXPECT_FALSE(server->LoadResources(nResource::Font | nResource::Texture));
    EXPECT_EQ(1, broken->numLoads);
    EXPECT_EQ(1, font->numLoads);
    EXPECT_EQ(200, server->GetResourceByteSize(nResource::Font) + server->GetResourceByteSize(nResource::Bundle));

    // the server's end unloads everything but leaves the pools
    server->Release();
    EXPECT_TRUE(font->IsUnloaded());
    EXPECT_TRUE(tex->IsUnloaded());
    EXPECT_EQ(font, ks->Lookup("/sys/share/rsrc/font/f"));
    for (nTestResource* r : {tex, bundle, font, broken})
    {
        r->Release();
    }
}
