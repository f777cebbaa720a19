#ifndef TESTS_VELDORIN_FOUNDATION_DATATREE_H
#define TESTS_VELDORIN_FOUNDATION_DATATREE_H
//------------------------------------------------------------------------------
//  A small project folder for tests that open the foundation server: the
//  start-up script and, where a test wants them, archives.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"
#include "support/ostrel2/engineworld.h"
#include "support/testenv.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>

namespace datatree
{
const char* const kVendor = "t81m6 software";
const char* const kApp = "Kryvane Episode I";

/// prints one line per step, so a test can read the order from the log
const char* const kStartupScript =
    "puts \"startup.tcl ran\"\n"
    "proc OnStartup {} { puts \"OnStartup ran\" }\n"
    "proc OnShutdown {} { puts \"OnShutdown ran\" }\n";

/// "OnStartup" as the worlds that open a display define it: "textures"
/// names the home's folder of them (WriteHomeTextures), as in the game
const char* const kOnStartup = "proc OnStartup {} { /sys/servers/file2.setassign textures home:textures/ }\n";

/// writes the window icon the display asks for when it opens, as the game's
/// data has it, into the home's folder of textures
inline void WriteHomeTextures(const std::string& home)
{
    const bool written = engineworld::WriteTextures(home + "/textures");
    n_assert2(written, "the test home takes the window icon");
}

/// the render path of the graphics layer's tests: one lit pass
inline std::string RenderPathXml()
{
    return engineworld::LitShapesRenderPath();
}

/// the script line that makes the scene server read a render path file
inline std::string UseRenderPath(const std::string& fileName)
{
    return "/sys/servers/scene.setrenderpathfilename \"" + fileName + "\"";
}

/// an object file ("o2") of the Tcl server: an object of the class, its
/// body the script lines run with it as the working object
inline std::string ObjectFile(const char* className, const std::string& body = "")
{
    return std::string("# ---\n# $parser:ntclserver$ $class:") + className + "$\n# ---\n" + body + "# ---\n# Eof\n";
}

/// the log file the foundation server writes for a window title
inline std::string LogPath(const std::string& title)
{
    return std::string(getenv("XDG_DATA_HOME")) + "/PellamLabs/Ostrel2/" + title + ".log";
}

/// a fresh project folder holding data/scripts/startup.tcl (none when the
/// script is null)
inline std::string MakeHome(const char* startupScript = kStartupScript)
{
    std::string home = testenv::MakeTempDir("home");
    if (startupScript)
    {
        testenv::WriteFile(home + "/data/scripts/startup.tcl", startupScript);
    }
    return home;
}

/// a fresh project folder whose start-up defines the procedures the
/// foundation and graphics layers call: "OnStartup" as kOnStartup (the
/// textures written), "OnGraphicsStartup" names the test render path
/// (written to "home:renderpath.xml"), the others are empty; followed by
/// the further procedures given
inline std::string MakeRenderPathHome(const std::string& moreProcs = "")
{
    const std::string home = MakeHome((std::string(kOnStartup) + "proc OnShutdown {} {}\n"
                                       "proc OnGraphicsStartup {} { " +
                                       UseRenderPath("home:renderpath.xml") + " }\nproc OnGraphicsShutdown {} {}\n" +
                                       moreProcs)
                                          .c_str());
    testenv::WriteFile(home + "/renderpath.xml", RenderPathXml());
    WriteHomeTextures(home);
    return home;
}

/// the bytes of an archive whose root takes the archive's own name; files
/// are given by their path inside the archive ("scripts/startup.tcl")
inline std::string OpkImage(const std::map<std::string, std::string>& files)
{
    auto u32 = [](std::string& out, uint32_t v) {
        for (int i = 0; i < 4; i++)
        {
            out.push_back(char((v >> (8 * i)) & 0xff));
        }
    };
    auto u16 = [](std::string& out, uint16_t v) {
        out.push_back(char(v & 0xff));
        out.push_back(char(v >> 8));
    };
    auto dirBegin = [&](std::string& toc, const std::string& name) {
        u32(toc, 0x4449525F);  // DIR_
        u32(toc, uint32_t(name.size() + 2));
        u16(toc, uint16_t(name.size()));
        toc += name;
    };
    auto dirEnd = [&](std::string& toc) {
        u32(toc, 0x44454E44);  // DEND
        u32(toc, 0);
    };

    std::string toc;
    std::string data;
    dirBegin(toc, "<noname>");
    std::string openDir;  // one folder level is enough for the tests
    for (const auto& file : files)
    {
        const size_t slash = file.first.find('/');
        const std::string dir = (slash == std::string::npos) ? "" : file.first.substr(0, slash);
        const std::string name = (slash == std::string::npos) ? file.first : file.first.substr(slash + 1);
        if (dir != openDir)
        {
            if (!openDir.empty())
            {
                dirEnd(toc);
            }
            if (!dir.empty())
            {
                dirBegin(toc, dir);
            }
            openDir = dir;
        }
        u32(toc, 0x46494C45);  // FILE
        u32(toc, uint32_t(name.size() + 10));
        u32(toc, uint32_t(data.size()));
        u32(toc, uint32_t(file.second.size()));
        u16(toc, uint16_t(name.size()));
        toc += name;
        data += file.second;
    }
    if (!openDir.empty())
    {
        dirEnd(toc);
    }
    dirEnd(toc);

    std::string image;
    u32(image, 0x4F504B30);  // OPK0
    u32(image, 4);
    u32(image, uint32_t(12 + toc.size()));
    image += toc;
    u32(image, 0x44415441);  // DATA
    u32(image, uint32_t(data.size()));
    image += data;
    return image;
}

/// lines of text that start with one of the prefixes, in order
inline std::string LinesStartingWith(const std::string& text, std::initializer_list<const char*> prefixes)
{
    std::string result;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        for (const char* prefix : prefixes)
        {
            if (line.compare(0, strlen(prefix), prefix) == 0)
            {
                result += line + "\n";
                break;
            }
        }
        start = end + 1;
    }
    return result;
}
}
#endif
