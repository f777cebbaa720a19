#ifndef TESTS_SUPPORT_VELDORIN_CHARACTERS_H
#define TESTS_SUPPORT_VELDORIN_CHARACTERS_H
//------------------------------------------------------------------------------
//  Animated characters for the framework's tests and benchmarks: "the
//  walker", a skinned character in one
//  object file: a skin animator (channel "time") over the joints hips,
//  spine (one unit up) and arm (half a unit beside the spine), with the
//  clips
//
//      idle01, walk01, walk02, run01   2 s each (two keys 1 s apart)
//      jump01                          1 s (two keys 0.5 s apart)
//
//  In every clip the spine rises from 1 to 2 units above the hips. walk01
//  has the event track "Step" (events at 0.5 and 1.5 s), jump01 the tracks
//  "Land" (at 0.25 s) and "Dust" (at 0.26 s); the events of Step and Land
//  lie at (0, 0, -1) in the character's space, Dust's at its origin. The
//  walker's table names the anim set "walker":
//
//      Idle   idle01
//      Walk   walk01;walk02      (either, at random)
//      Run    anim=run01;hotspot=0.4
//      Jump   jump01
//      Fly    fly01              (a clip the walker lacks)
//      Empty                     (no clip)
//------------------------------------------------------------------------------
#include "character/ncharacter3set.h"
#include "support/testenv.h"
#include "support/veldorin/datatree.h"
#include "support/workbook.h"

#include <cstdio>
#include <string>
#include <vector>

namespace characters
{
/// the walker's table
inline std::string WalkerTable()
{
    return workbook::Workbook({{"anims",
                                {{"Animation", "walker"},
                                 {"Idle", "idle01"},
                                 {"Walk", "walk01;walk02"},
                                 {"Run", "anim=run01;hotspot=0.4"},
                                 {"Jump", "jump01"},
                                 {"Fly", "fly01"},
                                 {"Empty", ""}}}});
}

/// the clips of the walker, in group order, and their key times
struct Clip
{
    const char* name;
    float keyTime;
};
const Clip WalkerClips[] = {{"idle01", 1.0f}, {"walk01", 1.0f}, {"walk02", 1.0f}, {"run01", 1.0f}, {"jump01", 0.5f}};
const int NumWalkerClips = 5;

/// the walker's animation ("oanim2"): nine curves per clip, the spine's
/// translation keyed
inline std::string WalkerAnimation()
{
    std::string text =
        "type oanim2\nnumgroups " + std::to_string(NumWalkerClips) + "\nnumkeys " + std::to_string(2 * NumWalkerClips) + "\n";
    char line[160];
    for (int g = 0; g < NumWalkerClips; g++)
    {
        snprintf(line, sizeof(line), "group 9 0 2 1 %g 0 repeat\n", WalkerClips[g].keyTime);
        text += line;
        text += "curve linear -1 0 0 0 0 0\ncurve quat -1 0 0 0 0 1\ncurve linear -1 0 1 1 1 0\n";
        text += "curve linear " + std::to_string(2 * g) + " 1 0 0 0 0\n";
        text += "curve quat -1 0 0 0 0 1\ncurve linear -1 0 1 1 1 0\n";
        text += "curve linear -1 0 0.5 1 0 0\ncurve quat -1 0 0 0 0 1\ncurve linear -1 0 1 1 1 0\n";
    }
    for (int g = 0; g < NumWalkerClips; g++)
    {
        text += "key 0 1 0 0\nkey 0 2 0 0\n";
    }
    return text;
}

/// the body of the walker's object file (a transform node) with its skin
/// animator "anim" reading the animation file
inline std::string WalkerBody(const std::string& animFile)
{
    std::string body = ".setlocalbox 0 1 0 0.5 1 0.5\n"
                       "new nskinanimator anim\n"
                       "sel anim\n"
                       ".setchannel \"time\"\n"
                       ".setanim \"" +
                       animFile +
                       "\"\n"
                       ".beginjoints 3\n"
                       ".setjoint 0 -1 0 0 0 0 0 0 1 1 1 1 \"hips\"\n"
                       ".setjoint 1 0 0 1 0 0 0 0 1 1 1 1 \"spine\"\n"
                       ".setjoint 2 1 0.5 0 0 0 0 0 1 1 1 1 \"arm\"\n"
                       ".endjoints\n"
                       ".beginclips " +
                       std::to_string(NumWalkerClips) + "\n";
    for (int g = 0; g < NumWalkerClips; g++)
    {
        body += ".setclip " + std::to_string(g) + " " + std::to_string(g) + " \"" + WalkerClips[g].name + "\"\n";
    }
    body += ".endclips\n"
            ".beginanimeventtracks 1 1\n"
            ".beginanimeventtrack 1 0 \"Step\" 2\n"
            ".setanimeevent 1 0 0 0.5 0 0 -1 0 0 0 1 1 1 1\n"
            ".setanimeevent 1 0 1 1.5 0 0 -1 0 0 0 1 1 1 1\n"
            ".endanimeventtrack 1 0\n"
            ".endanimeventtracks 1\n"
            ".beginanimeventtracks 4 2\n"
            ".beginanimeventtrack 4 0 \"Land\" 1\n"
            ".setanimeevent 4 0 0 0.25 0 0 -1 0 0 0 1 1 1 1\n"
            ".endanimeventtrack 4 0\n"
            ".beginanimeventtrack 4 1 \"Dust\" 1\n"
            ".setanimeevent 4 1 0 0.26 0 0 0 0 0 0 1 1 1 1\n"
            ".endanimeventtrack 4 1\n"
            ".endanimeventtracks 4\n"
            "sel ..\n";
    return body;
}

/// writes "<gfxlibDir>/<resource>.o2" and its animation file beside it;
/// the resource name is then usable as a graphics resource
inline bool WriteWalker(const std::string& gfxlibDir, const std::string& resource)
{
    const std::string animFile = resource + ".oanim2";
    return testenv::WriteFile(gfxlibDir + "/" + animFile, WalkerAnimation()) &&
           testenv::WriteFile(gfxlibDir + "/" + resource + ".o2",
                              datatree::ObjectFile("ntransformnode", WalkerBody("gfxlib:" + animFile)));
}

/// A character-3 character "hero" ("characters/hero/skeleton"): its
/// skeleton object holds the character node "hero" and its character-3
/// skin animator over the walker's joints; skins body/armor/mat,
/// body/armor/cloth and head/hair/short; the clips idle01 and walk01 (the
/// walker's animation, one file each); the default skin list shows
/// body/armor/mat, and the character set "default" body/armor/cloth and
/// head/hair/short. The three folders are "gfxlib:", "anims:" and "proj:".
inline bool WriteHero(const std::string& gfxlibDir, const std::string& animsDir, const std::string& projDir)
{
    const std::string skin = datatree::ObjectFile("ntransformnode", ".setlocalbox 0 1 0 0.5 1 0.5\n");
    const std::string hero = gfxlibDir + "/characters/hero/";
    std::string clip = "type oanim2\nnumgroups 1\nnumkeys 2\ngroup 9 0 2 1 1 0 repeat\n"
                       "curve linear -1 0 0 0 0 0\ncurve quat -1 0 0 0 0 1\ncurve linear -1 0 1 1 1 0\n"
                       "curve linear 0 1 0 0 0 0\ncurve quat -1 0 0 0 0 1\ncurve linear -1 0 1 1 1 0\n"
                       "curve linear -1 0 0.5 1 0 0\ncurve quat -1 0 0 0 0 1\ncurve linear -1 0 1 1 1 0\n"
                       "key 0 1 0 0\nkey 0 2 0 0\n";
    const std::string skeleton = "new ncharacter3node hero\n"
                                 "sel hero\n"
                                 "new ncharacter3skinanimator anim\n"
                                 "sel anim\n"
                                 ".setchannel \"time\"\n"
                                 ".beginjoints 3\n"
                                 ".setjoint 0 -1 0 0 0 0 0 0 1 1 1 1 \"hips\"\n"
                                 ".setjoint 1 0 0 1 0 0 0 0 1 1 1 1 \"spine\"\n"
                                 ".setjoint 2 1 0.5 0 0 0 0 0 1 1 1 1 \"arm\"\n"
                                 ".endjoints\n"
                                 "sel ..\n"
                                 "sel ..\n";
    return testenv::WriteFile(hero + "skins/body/armor/mat.o2", skin) &&
           testenv::WriteFile(hero + "skins/body/armor/cloth.o2", skin) &&
           testenv::WriteFile(hero + "skins/head/hair/short.o2", skin) &&
           testenv::WriteFile(hero + "skeleton.o2", datatree::ObjectFile("ntransformnode", skeleton)) &&
           testenv::WriteFile(hero + "skinlists/default.xml",
                              "<?xml version=\"1.0\"?>\n<skins><body><armor><cloth/></armor></body><head><hair><short/></hair></head></skins>\n") &&
           testenv::WriteFile(animsDir + "/characters/hero/animations/idle01.oanim2", clip) &&
           testenv::WriteFile(animsDir + "/characters/hero/animations/walk01.oanim2", clip) &&
           testenv::WriteFile(projDir + "/export/gfxlib/characters/hero/skinlists/_auto_default_.xml",
                              "<?xml version=\"1.0\"?>\n<skins><body><armor><mat/></armor></body></skins>\n");
}

/// which skins of a character-3 set are visible, in the character's order
inline std::vector<bool> VisibleSkins(nCharacterSet* set)
{
    nCharacter3Set* set3 = static_cast<nCharacter3Set*>(set);
    std::vector<bool> visible;
    for (int i = 0; i < set3->GetNumAvailableSkins(); i++)
    {
        visible.push_back(set3->IsSkinVisibleAt(i));
    }
    return visible;
}
}
#endif
