//------------------------------------------------------------------------------
//  Text shape node: where its label lands on the screen, its alignment,
//  shared fonts, and labels it cannot print.
//------------------------------------------------------------------------------
#include "scenetest.h"

#include "resource/nresourceserver.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "scene/ntextshapenode.h"
#include "support/capturelog.h"
#include "support/cmdcall.h"

#include <map>

using cmdcall::Call;

namespace
{
/// the tool attributes of a label, by name; a test drops or changes some
struct Label
{
    // Each field feeds the attribute of the same meaning in NewLabel. The defaults are the ones
    // the other tests expect: Left and Top give the flags 10, and Arial at height 12 with these
    // weight and style values is the font named Arial_12_3_010.
    std::string text = "Hello";
    // The alpha is not 1 on purpose for the frame test, which expects the printed colour to carry
    // alpha 1 whatever the label's alpha.
    vector4 color = vector4(0.25f, 0.5f, 0.75f, 0.1f);
    std::string hAlign = "Left";
    std::string vAlign = "Top";
    std::string typeFace = "Arial";
    // The failing-font case raises this to 100000, which the font refuses as out of range.
    int height = 12;
    std::string weight = "Bold";
    bool italic = false;
    // The font-sharing test checks that underline and anti-aliasing reach the font description.
    // Turning italic on changes the font name's last field from 010 to 110.
    bool underline = true;
    bool antiAliased = false;
    /// no file: the face comes from the system's fonts
    std::string filePath;
    /// a name not to set
    std::string missing;
};

// SetUp writes the mesh plate.o3d2 for the tests that call setmesh, and reopens the render path
// with the solid pass.
class TextShapeTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        WriteMesh("plate.o3d2", TwoGroups());
        Reopen(RenderPathXml(SolidPass));
    }

    // Creates a text shape node at the path with the solid shader, then sets each label attribute
    // from the Label. The attribute whose name equals label.missing is skipped, so a test can
    // leave exactly one attribute out.
    nTextShapeNode* NewLabel(const char* path, const Label& label = Label())
    {
        nTextShapeNode* node = static_cast<nTextShapeNode*>(ks->New("ntextshapenode", path));
        node->SetShader("solid");
        // The lambdas capture node and label by reference. That holds only because the map is used
        // within this call. std::map calls the setters in key order, not in the order they are
        // listed.
        const std::map<std::string, std::function<void()>> setters = {
            {"plGuiText", [&] { node->SetStringAttr("plGuiText", label.text.c_str()); }},
            {"plGuiColor", [&] { node->SetVector4Attr("plGuiColor", label.color); }},
            {"plGuiHAlignment", [&] { node->SetStringAttr("plGuiHAlignment", label.hAlign.c_str()); }},
            {"plGuiVAlignment", [&] { node->SetStringAttr("plGuiVAlignment", label.vAlign.c_str()); }},
            {"plGuiTypeFace", [&] { node->SetStringAttr("plGuiTypeFace", label.typeFace.c_str()); }},
            {"plGuiHeight", [&] { node->SetIntAttr("plGuiHeight", label.height); }},
            {"plGuiWeight", [&] { node->SetStringAttr("plGuiWeight", label.weight.c_str()); }},
            {"plGuiItalic", [&] { node->SetBoolAttr("plGuiItalic", label.italic); }},
            {"plGuiUnderline", [&] { node->SetBoolAttr("plGuiUnderline", label.underline); }},
            {"plGuiAntiAliased", [&] { node->SetBoolAttr("plGuiAntiAliased", label.antiAliased); }},
            {"plGuiFilePath", [&] { node->SetStringAttr("plGuiFilePath", label.filePath.c_str()); }},
        };
        for (const auto& setter : setters)
        {
            if (setter.first != label.missing)
            {
                setter.second();
            }
        }
        return node;
    }
};
}

// Three labels with the same local box are placed under different parents. The third case shows
// that a plain scene node between the label and a transform node stops the transform's offset.
// That label lands where the unparented one does, at (0,0)-(1,1), while the one directly under
// /usr/moved shifts by 0.5.
TEST_F(TextShapeTest, TheLabelBoxMapsToItsScreenRectangleThroughTransformParentsOnly)
{
    ks->New("ntransformnode", "/usr/moved");
    static_cast<nTransformNode*>(ks->Lookup("/usr/moved"))->SetPosition(vector3(2.0f, 0.0f, 0.0f));
    ks->New("nscenenode", "/usr/moved/plain");
    struct Case
    {
        const char* path;
        rectangle expected;
    };
    const Case cases[] = {
        {"/usr/label", rectangle(0.0f, 0.0f, 1.0f, 1.0f)},
        {"/usr/moved/label", rectangle(0.5f, 0.0f, 1.5f, 1.0f)},
        {"/usr/moved/plain/label", rectangle(0.0f, 0.0f, 1.0f, 1.0f)},
    };
    for (const Case& c : cases)
    {
        nTextShapeNode* node = NewLabel(c.path);
        node->SetLocalBox(bbox3(vector3(0.0f, 0.0f, 0.0f), vector3(2.0f, 1.5f, 0.0f)));
        // LoadResources succeeds with no mesh named, as long as the font loads.
        EXPECT_TRUE(node->LoadResources()) << "no mesh named; the font loads";
        ASSERT_NE(nullptr, node->GetFont());
        nRenderContext ctx;
        // InScene wraps the geometry calls in a scene. gfx->texts records every printed label, so
        // back() is this case's label.
        InScene([&] {
            node->ApplyGeometry(sceneServer);
            node->RenderGeometry(sceneServer, &ctx);
        });
        ASSERT_FALSE(gfx->texts.empty()) << c.path;
        const rectangle& r = gfx->texts.back().rect;
        EXPECT_NEAR(c.expected.Left(), r.Left(), 0.0001f) << c.path;
        EXPECT_NEAR(c.expected.Top(), r.Top(), 0.0001f) << c.path;
        EXPECT_NEAR(c.expected.Right(), r.Right(), 0.0001f) << c.path;
        EXPECT_NEAR(c.expected.Bottom(), r.Bottom(), 0.0001f) << c.path;
    }
}

TEST_F(TextShapeTest, TheAlignmentsReplaceTheDefaultFlags)
{
    // Before LoadResources the node holds default flags of 100. After loading, the alignment
    // attributes replace them completely.
    EXPECT_EQ(100, NewLabel("/usr/new")->GetTextFlags()) << "Center, VCenter and NoClip until loaded";
    struct Case
    {
        const char* hAlign;
        const char* vAlign;
        int flags;
    };
    // An unknown name such as Middle, and empty names, still load and simply contribute their own
    // value. Two empty names leave the flags at 0, with none of the defaults kept.
    const Case cases[] = {
        {"Left", "Top", 10},   {"Right", "Bottom", 17}, {"Center", "VCenter", 36},
        {"Middle", "Top", 2},  {"", "", 0},
    };
    // Each node stays alive, so each one needs its own path; n numbers them label0 to label4.
    int n = 0;
    for (const Case& c : cases)
    {
        Label label;
        label.hAlign = c.hAlign;
        label.vAlign = c.vAlign;
        nTextShapeNode* node = NewLabel(("/usr/label" + std::to_string(n++)).c_str(), label);
        // The return value is not checked; only the flags that result matter here.
        node->LoadResources();
        EXPECT_EQ(c.flags, node->GetTextFlags()) << c.hAlign << " " << c.vAlign;
    }
}

// The three labels are: a with the defaults, b with a different font file, and c italic.
TEST_F(TextShapeTest, EqualFontDescriptionsShareOneFontNamedByThem)
{
    Label italic;
    italic.italic = true;
    Label otherFile;
    otherFile.filePath = "fonts:other.ttf";
    nTextShapeNode* a = NewLabel("/usr/a");
    nTextShapeNode* b = NewLabel("/usr/b", otherFile);
    nTextShapeNode* c = NewLabel("/usr/c", italic);
    for (nTextShapeNode* node : {a, b, c})
    {
        node->LoadResources();
    }
    nResourceServer* rs = nResourceServer::Instance();
    // The font resource is found by its description name, which has no part for the file path.
    nFont2* shared = static_cast<nFont2*>(rs->FindResource("Arial_12_3_010", nResource::Font));
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(shared, a->GetFont());
    EXPECT_EQ(shared, b->GetFont()) << "the file is no part of the name";
    // a and b hold one reference each; c holds its own, separately named font.
    EXPECT_EQ(2, shared->GetRefCount());
    EXPECT_EQ(nFontDesc::Bold, shared->GetFontDesc().GetWeight());
    EXPECT_EQ(12, shared->GetFontDesc().GetHeight());
    EXPECT_TRUE(shared->GetFontDesc().GetUnderline());
    EXPECT_FALSE(shared->GetFontDesc().GetAntiAliased());
    EXPECT_EQ(c->GetFont(), rs->FindResource("Arial_12_3_110", nResource::Font));

    // Unloading drops a's font pointer and its reference, leaving only b's.
    a->UnloadResources();
    EXPECT_EQ(nullptr, a->GetFont());
    EXPECT_EQ(1, shared->GetRefCount());
}

TEST_F(TextShapeTest, AFrameSetsTheFontPrintsAtOnceInFullColourAndDrawsTheMesh)
{
    nTextShapeNode* node = NewLabel("/usr/label");
    Call(node, "setmesh", {"meshes:plate.o3d2"});
    nRenderContext ctx;
    ctx.SetRootNode(node);
    Frame({&ctx});
    // the text: "Text <text>|<colour>|<rectangle>|<flags>|<font set>"
    const std::vector<std::string> lines = RenderLines({"Text ", "DrawIndexedNS"});
    ASSERT_EQ(2u, lines.size());
    // The colour is printed with alpha 1 even though the label's alpha is 0.1.
    EXPECT_EQ(0u, lines[0].find("Text Hello|0.25 0.5 0.75 1|")) << "alpha 1: " << lines[0];
    // The flags 10 come from Left and Top, followed by the name of the label's font.
    EXPECT_NE(std::string::npos, lines[0].find("|10|Arial_12_3_010")) << "the label's font: " << lines[0];
    ASSERT_EQ(1u, gfx->texts.size());
    EXPECT_TRUE(gfx->texts[0].immediate) << "drawn at once";
    EXPECT_EQ(0u, lines[1].find("DrawIndexedNS ")) << lines[1];
}

// Each case spoils one part of the label, then loads and renders two frames. The message must
// appear exactly once across both frames. No text may be printed, while the mesh is still drawn in
// each frame.
TEST_F(TextShapeTest, LabelsItCannotPrintAreReportedAndDrawTheMeshOnly)
{
    struct Case
    {
        const char* what;
        std::function<void(Label&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"a missing text", [](Label& l) { l.missing = "plGuiText"; },
         "nTextShapeNode: '/usr/label' has no string attribute 'plGuiText', the text is not drawn\n"},
        {"a missing height", [](Label& l) { l.missing = "plGuiHeight"; },
         "nTextShapeNode: '/usr/label' has no int attribute 'plGuiHeight', the text is not drawn\n"},
        {"an unknown weight", [](Label& l) { l.weight = "Heavy"; },
         "nTextShapeNode: '/usr/label' names the font weight 'Heavy', which is none of Thin, Light, Normal, Bold, "
         "ExtraBold; the text is not drawn\n"},
        {"an empty weight", [](Label& l) { l.weight = ""; },
         "nTextShapeNode: '/usr/label' names the font weight '', which is none of Thin, Light, Normal, Bold, "
         "ExtraBold; the text is not drawn\n"},
        {"a font that does not load", [](Label& l) { l.height = 100000; },
         "nD3D9Font: 'Arial': font height out of range\nnMeshNode: Error loading font 'Arial_100000_3_010'\n"},
    };
    for (const Case& c : cases)
    {
        Label label;
        c.change(label);
        nTextShapeNode* node = NewLabel("/usr/label", label);
        Call(node, "setmesh", {"meshes:plate.o3d2"});
        nRenderContext ctx;
        ctx.SetRootNode(node);
        testenv::CaptureLog log;
        ks->SetLogHandler(&log);
        // Clearing the render log first means the two counts below cover only this case's frames.
        ClearRenderLog();
        EXPECT_FALSE(node->LoadResources()) << c.what;
        Frame({&ctx});
        Frame({&ctx});
        ks->SetLogHandler(nullptr);

        EXPECT_EQ(c.message, log.text) << c.what << ": once";
        EXPECT_EQ(nullptr, node->GetFont()) << c.what;
        EXPECT_TRUE(RenderLines({"Text"}).empty()) << c.what;
        EXPECT_EQ(2u, RenderLines({"DrawIndexedNS"}).size()) << c.what << ": the mesh in both frames";
        // This checks the name of the failing font after every case, so a font that failed to load
        // must not stay registered as a resource.
        EXPECT_EQ(nullptr, nResourceServer::Instance()->FindResource("Arial_100000_3_010", nResource::Font))
            << c.what << ": a font that failed is released";
        // Releasing the node frees /usr/label for the next case.
        node->Release();
    }
}
