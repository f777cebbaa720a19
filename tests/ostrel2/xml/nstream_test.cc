/*
 * Exercises nStream, an XML reader and writer built on TinyXML. The tests cover writing a document
 * and reading it back, read-write updates, path lookup with a movable current node, and how bad
 * text, failed saves and bad files are reported. Streams name their files through the assign tmp:,
 * while the checks read the same files from the test folder on disk. Fatal errors are matched as
 * regular expressions, so their parentheses and dots are escaped. Tests that change process-wide
 * state (working folder, file size limit, signal handler, memory mapping) put it back before the
 * checks that depend on it.
 */
#include "xmltest.h"

#include "xml/nstream.h"

#include <csignal>
#include <cstring>
#include <sys/mman.h>
#include <sys/resource.h>
#include <tinyxml.h>
#include <unistd.h>

TEST_F(XmlTest, WrittenDocumentReadsBack)
{
    {
        nStream stream("tmp:profiles/default/profile.xml");
        ASSERT_TRUE(stream.Open(nStream::Write));
        // The file does not exist yet, so opening it for writing reports it as created.
        EXPECT_TRUE(stream.FileCreated());
        stream.BeginNode("Profile");
        stream.SetString("name", "default");
        stream.SetFloat("volume", 0.5f);
        // Floats are written with six decimals and vectors as comma-separated lists, as the checks
        // after the save show.
        stream.SetVector4("color", vector4(1.0f, 0.25f, -2.0f, 0.0f));
        stream.SetString("flag", "1");
        stream.SetString("upper", "TRUE");
        stream.SetString("count", "42");
        // These are stored as plain strings and read back below as bool, int and vector3.
        stream.SetString("pos", "1, 2\t3");
        stream.BeginNode("Level");
        stream.SetString("name", "stage1");
        stream.EndNode();
        stream.BeginNode("Level");
        stream.SetString("name", "stage2");
        stream.EndNode();
        stream.EndNode();
        EXPECT_EQ(0u, testenv::ReadFile(At("profiles/default/profile.xml")).size()) << "written only on close";
        // the destructor closes and saves, creating the folders
    }
    const std::string text = testenv::ReadFile(At("profiles/default/profile.xml"));
    EXPECT_EQ(0u, text.find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>")) << text;
    EXPECT_NE(std::string::npos, text.find("volume=\"0.500000\"")) << text;
    EXPECT_NE(std::string::npos, text.find("color=\"1.000000,0.250000,-2.000000,0.000000\"")) << text;

    nStream stream;
    // A default-constructed stream that gets its name from SetFilename opens the same way.
    stream.SetFilename("tmp:profiles/default/profile.xml");
    ASSERT_TRUE(stream.Open(nStream::Read));
    EXPECT_FALSE(stream.FileCreated());
    // After a read open, the cursor is on the root element.
    EXPECT_EQ("Profile", stream.GetCurrentNodeName());
    EXPECT_EQ("default", stream.GetString("name"));
    EXPECT_FLOAT_EQ(0.5f, stream.GetFloat("volume"));
    vector4 c = stream.GetVector4("color");
    EXPECT_FLOAT_EQ(0.25f, c.y);
    EXPECT_FLOAT_EQ(-2.0f, c.z);
    // The text "1, 2\t3" splits at the comma, the space and the tab, so z is 3.
    vector3 p = stream.GetVector3("pos");
    EXPECT_FLOAT_EQ(3.0f, p.z);
    EXPECT_TRUE(stream.GetBool("flag"));
    EXPECT_FALSE(stream.GetBool("upper")) << "only \"1\" and \"true\"";
    EXPECT_EQ(42, stream.GetInt("count"));
    EXPECT_TRUE(stream.HasAttr("count"));
    // Attribute names are matched case-sensitively.
    EXPECT_FALSE(stream.HasAttr("Count"));
    nArray<nString> attrs = stream.GetAttrs();
    nString joined = nString::Join(attrs, " ");
    // Names come back in the order they were written.
    EXPECT_EQ("name volume color flag upper count pos", joined);

    // the usual child loop ends with the parent current again
    std::string levels;
    if (stream.SetToFirstChild("Level"))
    {
        do
        {
            levels += stream.GetString("name").Get() + std::string(" ");
        } while (stream.SetToNextChild("Level"));
    }
    EXPECT_EQ("stage1 stage2 ", levels);
    EXPECT_EQ("Profile", stream.GetCurrentNodeName());
    // A failed first-child search also leaves the parent current.
    EXPECT_FALSE(stream.SetToFirstChild("Nothing"));
    EXPECT_EQ("Profile", stream.GetCurrentNodeName());
    EXPECT_TRUE(stream.Close());
    EXPECT_FALSE(stream.IsOpen());
}

TEST_F(XmlTest, ReadWriteCreatesOrUpdates)
{
    nStream stream("tmp:new/dir/settings.xml");
    // Neither the file nor its folders new/dir exist, so ReadWrite starts an empty document and
    // reports it as created.
    ASSERT_TRUE(stream.Open(nStream::ReadWrite));
    EXPECT_TRUE(stream.FileCreated());
    stream.BeginNode("Settings");
    stream.SetFloat("gamma", 1.0f);
    stream.Close();
    // Close saved the document and made the missing folders.
    ASSERT_TRUE(fs->FileExists("tmp:new/dir/settings.xml"));

    // opened again: the document is loaded, changed and saved
    ASSERT_TRUE(stream.Open(nStream::ReadWrite));
    // The second open loads the saved file with the cursor on its root Settings, so SetFloat
    // overwrites gamma there.
    EXPECT_FALSE(stream.FileCreated());
    EXPECT_EQ("Settings", stream.GetCurrentNodeName());
    stream.SetFloat("gamma", 2.0f);
    stream.BeginNode("Extra");
    stream.EndNode();
    stream.Close();

    ASSERT_TRUE(stream.Open(nStream::Read));
    EXPECT_FLOAT_EQ(2.0f, stream.GetFloat("gamma"));
    EXPECT_TRUE(stream.HasNode("Extra"));
    stream.Close();
}

TEST_F(XmlTest, BareFileNameSavesInTheWorkingFolder)
{
    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
    // The working folder becomes the test folder so the bare name resolves there; it is restored
    // before the file check.
    ASSERT_EQ(0, chdir(dir.c_str()));
    {
        nStream stream("bare.xml");
        // The result of Open is not checked; the file check below covers it.
        stream.Open(nStream::Write);
        stream.BeginNode("Bare");
        stream.Close();
    }
    ASSERT_EQ(0, chdir(cwd));
    EXPECT_TRUE(fs->FileExists(At("bare.xml").c_str())) << "no folder of the file's own name is made";
}

TEST_F(XmlTest, FindNodeWalksPaths)
{
    nStream stream("tmp:unused.xml");
    // OpenString parses this text in place of the file; the name tmp:unused.xml is kept but never
    // written, as the last check shows.
    ASSERT_TRUE(stream.OpenString("<RenderPath><Shaders><Shader name=\"a\"/><Shader name=\"b\"/></Shaders>"
                                  "<Section/>text</RenderPath>"));
    TiXmlNode* root = stream.FindNode("/RenderPath");
    ASSERT_NE(nullptr, root);
    EXPECT_STREQ("RenderPath", root->Value());
    EXPECT_TRUE(stream.HasNode("/RenderPath/Shaders/Shader"));
    // Relative to the current RenderPath, the path goes to Shaders, "." stays on Shaders, then
    // Shader, ".." back to Shaders, ".." back to RenderPath, then Section.
    EXPECT_TRUE(stream.HasNode("Shaders/./Shader/../../Section"));
    EXPECT_FALSE(stream.HasNode("/RenderPath/Nothing/Shader"));
    EXPECT_FALSE(stream.HasNode("/Other"));
    EXPECT_TRUE(stream.HasNode("text")) << "a child node is found by its value";

    stream.SetToNode("/RenderPath/Shaders");
    EXPECT_EQ("Shaders", stream.GetCurrentNodeName());
    // Without a name, SetToFirstChild and SetToNextChild take any child, and the final failed
    // SetToNextChild moves back to Shaders.
    ASSERT_TRUE(stream.SetToFirstChild());
    EXPECT_EQ("a", stream.GetString("name"));
    ASSERT_TRUE(stream.SetToNextChild());
    EXPECT_EQ("b", stream.GetString("name"));
    EXPECT_FALSE(stream.SetToNextChild());
    EXPECT_EQ("Shaders", stream.GetCurrentNodeName());
    EXPECT_TRUE(stream.SetToParent());
    EXPECT_EQ("RenderPath", stream.GetCurrentNodeName());
    // SetToNode also takes relative paths with "..", resolved from the current node.
    stream.SetToNode("Shaders/..");
    EXPECT_EQ("RenderPath", stream.GetCurrentNodeName());

    // RenderPath is the root element, so ".." from it points above the root and is fatal.
    EXPECT_OSTREL_FATAL(stream.FindNode(".."), "nStream::FindNode\\(\\.\\.\\): path points above root node!");
    EXPECT_OSTREL_FATAL(stream.SetToNode("/RenderPath/Missing"),
                        "nStream::SetToNode\\(/RenderPath/Missing\\): node to found!");
    // A missing attribute is fatal rather than read as an empty string.
    EXPECT_OSTREL_FATAL(stream.GetString("nothing"), "Stream: attribute 'nothing' doesn't exist on node 'RenderPath'!");
    stream.Close();
    EXPECT_FALSE(fs->FileExists("tmp:unused.xml")) << "string streams are never written";
}

TEST_F(XmlTest, SetToElementWalksElementsOnly)
{
    nStream stream("tmp:unused.xml");
    // The text has three top-level nodes: a comment, top, and a second skins element; inside top,
    // a text node comes before the nested skins.
    ASSERT_TRUE(stream.OpenString("<!--skins--><top>skins<skins><a/></skins></top><skins><b/></skins>"));
    // the comment and the text have the value "skins" but are no elements
    ASSERT_TRUE(stream.SetToElement("/skins"));
    ASSERT_TRUE(stream.SetToFirstChild());
    EXPECT_EQ("b", stream.GetCurrentNodeName());
    ASSERT_TRUE(stream.SetToElement("/top/skins/a"));
    EXPECT_EQ("a", stream.GetCurrentNodeName());
    // ".." from a goes to the skins inside top, not to the top-level one.
    ASSERT_TRUE(stream.SetToElement(".."));
    EXPECT_EQ("skins", stream.GetCurrentNodeName());

    // a miss, or a path above the top, leaves the cursor where it was
    for (const char* path : {"/nothing", "/top/none", "none", "../../..", "/"})
    {
        EXPECT_FALSE(stream.SetToElement(path)) << path;
        EXPECT_EQ("skins", stream.GetCurrentNodeName()) << path;
    }
    stream.Close();
}

TEST_F(XmlTest, OpenStringReportsBadText)
{
    nStream stream("tmp:s.xml");
    // An empty text counts as a parse failure.
    EXPECT_FALSE(stream.OpenString(""));
    EXPECT_TRUE(stream.IsOpen()) << "must still be closed";
    stream.Close();
    // Unbalanced tags fail the same way.
    EXPECT_FALSE(stream.OpenString("<a><b></a>"));
    stream.Close();
    EXPECT_TRUE(stream.OpenString("<a x=\"1\"/>"));
    // A string stream can be changed and read back in memory.
    stream.SetString("y", "2");
    EXPECT_EQ(2, stream.GetInt("y"));
    stream.Close();
}

TEST_F(XmlTest, TextEndingInsideACharacterIsNotReadPast)
{
    // each text ends with the lead byte of a longer character and sits
    // right before a page that cannot be read
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Two pages are mapped and the second is made unreadable, so any read past the first page
    // faults instead of going on.
    char* pages = static_cast<char*>(
        mmap(nullptr, size_t(2 * pageSize), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(MAP_FAILED, static_cast<void*>(pages));
    ASSERT_EQ(0, mprotect(pages + pageSize, size_t(pageSize), PROT_NONE));
    const std::string texts[] = {
        std::string("<?xml><S a=\"\"l=\"") + '\xe9',
        std::string("<a>") + '\xf0',
        std::string("<a b=\"") + '\xf4',
        std::string(1, '\xe2'),
    };
    for (const std::string& text : texts)
    {
        // Each text is copied flush against the unreadable page with no terminating zero, so
        // ParseDocument must stop at the given length; reading even one byte beyond it crashes the
        // test.
        char* at = pages + pageSize - long(text.size());
        memcpy(at, text.data(), text.size());
        TiXmlDocument doc;
        EXPECT_FALSE(nStream::ParseDocument(&doc, at, text.size())) << text;
    }
    munmap(pages, size_t(2 * pageSize));

    // the same through a file and through a string
    ASSERT_TRUE(testenv::WriteFile(At("cut.xml"), texts[0]));
    TiXmlDocument doc;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(nStream::LoadDocument(&doc, "tmp:cut.xml"));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("is not well-formed XML"));
    nStream stream("tmp:s.xml");
    EXPECT_FALSE(stream.OpenString(texts[0].c_str()));
    stream.Close();
}

TEST_F(XmlTest, FailedSaveKeepsTheOldFile)
{
    {
        // The destructor of the stream saves Old into keep.xml.
        nStream stream("tmp:keep.xml");
        ASSERT_TRUE(stream.Open(nStream::Write));
        stream.BeginNode("Old");
    }
    const std::string before = testenv::ReadFile(At("keep.xml"));
    ASSERT_NE(0u, before.size());

    TiXmlDocument doc;
    TiXmlElement* elm = new TiXmlElement("New");
    // A 4096-character attribute makes the document far larger than the 256-byte limit set below.
    elm->SetAttribute("text", std::string(4096, 'x').c_str());
    doc.LinkEndChild(elm);
    // a full disk: writes past 256 bytes fail
    struct rlimit oldLimit;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &oldLimit));
    struct rlimit small = oldLimit;
    small.rlim_cur = 256;
    // Past the file size limit the process gets SIGXFSZ, which would end it; with the signal
    // ignored, the write fails with an error instead.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    const bool saved = nStream::SaveDocument(&doc, "tmp:keep.xml");
    // The limit and the handler are restored right after the save and before any check, so a
    // failed check cannot leave them in place.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    // The failed save leaves the earlier bytes untouched.
    EXPECT_EQ(before, testenv::ReadFile(At("keep.xml")));
    EXPECT_EQ(0, fs->ListMatchingFiles(dir.c_str(), "*.tmp*").Size()) << "no temporary file is left";
    // With the limit lifted, the same document saves.
    EXPECT_TRUE(nStream::SaveDocument(&doc, "tmp:keep.xml"));
    EXPECT_NE(std::string::npos, testenv::ReadFile(At("keep.xml")).find("<New text=\"xxx"));
}

TEST_F(XmlTest, BadFilesAreFatalAndNameTheFile)
{
    ASSERT_TRUE(testenv::WriteFile(At("broken.xml"), "<Profile>\n  <Level name=\"x\">\n</Profile>\n"));
    nStream broken("tmp:broken.xml");
    // The parse error comes first, its detail matched by .*, and the read failure follows on the
    // next line.
    EXPECT_OSTREL_FATAL(broken.Open(nStream::Read),
                        "'tmp:broken.xml' is not well-formed XML: .*\nnStream::Open\\(\\) Failed to read file "
                        "'tmp:broken.xml'!");

    nStream missing("tmp:missing.xml");
    // A missing file gives only the read failure.
    EXPECT_OSTREL_FATAL(missing.Open(nStream::Read), "nStream::Open\\(\\) Failed to read file 'tmp:missing.xml'!");

    // the target is a folder: the save fails with the reason, and the
    // program goes on with the stream closed
    ASSERT_TRUE(fs->MakePath("tmp:taken.xml"));
    nStream s("tmp:taken.xml");
    s.Open(nStream::Write);
    s.BeginNode("X");
    testing::internal::CaptureStdout();
    // Close prints the reason to stdout and returns false instead of ending the program, and the
    // folder stays.
    EXPECT_FALSE(s.Close());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ("nStream::Close(): Failed to write file 'tmp:taken.xml' (is a folder)!\n", out);
    EXPECT_FALSE(s.IsOpen());
    EXPECT_TRUE(fs->DirectoryExists("tmp:taken.xml"));
}
