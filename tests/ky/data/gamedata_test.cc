//------------------------------------------------------------------------------
//  The game's data as the program finds it: every name that the world
//  database, the tables, the object files and the skin give exists in the
//  tree, the database's columns are attribute ids of the types the data
//  tool wrote, and the program's start-up finds its data and loads its
//  levels without a warning.
//------------------------------------------------------------------------------
#include "application/app.h"
#include "application/frameworkclasses.h"
#include "application/gamestatehandler.h"
#include "attr/attributeid.h"
#include "audio3/naudioserver3.h"
#include "audio3/nsound3.h"
#include "db/attribute.h"
#include "file/nfileserver2.h"
#include "foundation/factory.h"
#include "gui/nguiresource.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "kernel/nkernelserver.h"
#include "ky/kyclasses.h"
#include "kydata/attributeschema.h"
#include "script/nscriptserver.h"
#include "support/ostrel2/engineworld.h"
#include "support/testenv.h"
#include "xml/nxmlspreadsheet.h"
#include "xml/nxmltable.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace
{
/// the names the game's code asks the data for
const char* const GameSounds[] = {"ShipExplode", "MGFire", "Ric", "RLFire", "RExplode", "ShipFly", "Music0",
                                  "Music1", "Music2", "Music3", "Music4", "Music5", "Music6"};
const char* const GameEffects[] = {"examples/ShipExpl", "examples/BigExpl", "examples/ChaingunShot",
                                   "examples/ChaingunRicochet", "examples/RocketExpl"};
const char* const GameTemplates[][2] = {
    {"Respawn", "Respawn"}, {"RespawnAI", "RespawnAI"}, {"EnemyChRl", "EnemyChRl"}, {"Rocket", "Rocket"}};
const char* const GameLevels[] = {"stageMenu", "test",   "stage1", "stage2", "stage3", "stage4",
                                  "stage5",    "stage6", "stage7", "stage8", "stage9", "stage10"};

/// the entities a stage's load and its play look up by name: the player's
/// ship and the world camera (the HUD, the player's death), and the stage's
/// special entities that the level manager tunes
const struct
{
    const char* level;
    std::vector<const char*> names;
} StageEntities[] = {
    {"stage1", {}},
    {"stage2", {}},
    {"stage3", {}},
    {"stage4", {"Ghost"}},
    {"stage5", {"Guard"}},
    {"stage6", {"Mine"}},
    {"stage7", {"DC0", "DC2", "DC5", "DC7"}},
    {"stage8", {"BladeBigR"}},
    {"stage9", {"Ghost"}},
    {"stage10", {"Ghost0", "Ghost1", "MechPlanetR", "MechPlanetB"}},
};

/// the categories the world loader takes in itself, without a blueprint
bool IsLoaderCategory(const std::string& category)
{
    return category == ".Levels" || category == "_Environment";
}

/// a world database row: column -> text of the non-empty cells
typedef std::map<std::string, std::string> Row;

std::vector<Row> ReadRows(const std::string& dbPath, const char* sql)
{
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK)
    {
        while (sqlite3_step(stmt) == SQLITE_ROW)
        {
            Row row;
            for (int c = 0; c < sqlite3_column_count(stmt); c++)
            {
                const unsigned char* text = sqlite3_column_text(stmt, c);
                if (text)
                {
                    row[sqlite3_column_name(stmt, c)] = reinterpret_cast<const char*>(text);
                }
            }
            rows.push_back(row);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

/// the values of one quoted command argument in an object file's text
/// (".setmesh "meshes:a.ovx2"" gives meshes:a.ovx2)
std::vector<std::string> QuotedArgs(const std::string& text, const std::string& command, int index)
{
    std::vector<std::string> values;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        const size_t at = line.find("." + command + " ");
        if (at == std::string::npos)
        {
            continue;
        }
        std::vector<std::string> quoted;
        for (size_t open = line.find('"', at); open != std::string::npos; open = line.find('"', open + 1))
        {
            const size_t close = line.find('"', open + 1);
            quoted.push_back(line.substr(open + 1, close - open - 1));
            open = close;
        }
        if (index < int(quoted.size()))
        {
            values.push_back(quoted[size_t(index)]);
        }
    }
    return values;
}

/// the engine with the program's start-up script run on the project
/// folder: the assigns are the program's
class GameDataTest : public ::testing::Test
{
protected:
    void Start(std::initializer_list<nServerTable::Slot> slots)
    {
        this->world.Start(slots);
        nFileServer2* fs = nFileServer2::Instance();
        fs->SetAssign("home", (testenv::SourceDir() + "/").c_str());
        fs->SetAssign("proj", (testenv::SourceDir() + "/").c_str());
        nScriptServer* script = this->world.Get<nScriptServer>(nServerTable::Script);
        nString result;
        ASSERT_TRUE(script->RunScript("home:data/scripts/startup.tcl", result)) << result.Get();
        ASSERT_TRUE(script->Run("OnStartup", result)) << result.Get();
    }

    bool Exists(const std::string& path) const { return nFileServer2::Instance()->FileExists(path.c_str()); }

    /// the first table of a spreadsheet as rows of column title -> cell
    std::vector<Row> ReadTable(const char* fileName)
    {
        std::vector<Row> rows;
        nXmlSpreadSheet sheet;
        sheet.SetFilename(fileName);
        if (!sheet.Open() || sheet.NumTables() < 1)
        {
            return rows;
        }
        nXmlTable* table = sheet.GetTableAt(0);
        for (int r = 1; r < table->NumRows(); r++)
        {
            Row row;
            for (int c = 0; c < table->NumColumns(); c++)
            {
                row[table->Cell(0, c).Get()] = table->Cell(r, c).Get();
            }
            rows.push_back(row);
        }
        sheet.Close();
        return rows;
    }

    /// a graphics resource ("ships/player/model"): its object file exists,
    /// loads, holds the node path, and every mesh and texture it names exists
    void CheckGraphics(const std::string& resource, const std::string& who)
    {
        const size_t first = resource.find('/');
        ASSERT_NE(std::string::npos, first) << who << ": '" << resource << "'";
        const size_t second = resource.find('/', first + 1);
        const std::string object = resource.substr(0, second);
        const std::string file = "gfxlib:" + object + ".o2";
        ASSERT_TRUE(this->Exists(file)) << who << ": " << file;
        if (this->checkedObjects.insert(resource).second)
        {
            nKernelServer* ks = nKernelServer::Instance();
            ks->PushCwd(ks->Lookup("/"));
            nRoot* root = static_cast<nRoot*>(ks->Load(file.c_str()));
            ks->PopCwd();
            ASSERT_NE(nullptr, root) << who << ": " << file << "\n" << this->world.Log().text;
            if (second != std::string::npos)
            {
                EXPECT_NE(nullptr, root->Find(resource.substr(second + 1).c_str())) << who << ": " << resource;
            }
            root->Release();
            const std::string text = testenv::ReadFile(nFileServer2::Instance()->ManglePath(file.c_str()).Get());
            for (const std::string& mesh : QuotedArgs(text, "setmesh", 0))
            {
                EXPECT_TRUE(this->Exists(mesh)) << file << " names " << mesh;
            }
            for (const std::string& texture : QuotedArgs(text, "settexture", 1))
            {
                EXPECT_TRUE(this->Exists(texture)) << file << " names " << texture;
            }
        }
    }

    engineworld::World world;
    std::set<std::string> checkedObjects;
};
}

TEST_F(GameDataTest, EveryNameTheDataGivesExists)
{
    // animators name their channels through the variable server
    this->Start({nServerTable::Script, nServerTable::Variable});
    const std::string db = nFileServer2::Instance()->ManglePath("export:db/world.db3").Get();
    const std::vector<Row> rows = ReadRows(db, "SELECT * FROM _Entities");
    ASSERT_FALSE(rows.empty()) << db;

    // the blueprints of the categories, and the properties they name are
    // classes the program makes
    Foundation::Factory* factory = Foundation::Factory::Instance();
    FrameworkClasses(factory);
    KyClasses(factory);
    const std::string blueprints = testenv::ReadFile(testenv::SourceDir() + "/data/tables/blueprints.xml");
    std::set<std::string> categories;
    for (size_t at = blueprints.find("<Entity type=\""); at != std::string::npos;
         at = blueprints.find("<Entity type=\"", at + 1))
    {
        const size_t start = at + 14;
        categories.insert(blueprints.substr(start, blueprints.find('"', start) - start));
    }
    for (size_t at = blueprints.find("<Property type=\""); at != std::string::npos;
         at = blueprints.find("<Property type=\"", at + 1))
    {
        const size_t start = at + 16;
        const std::string property = "Properties::" + blueprints.substr(start, blueprints.find('"', start) - start);
        EXPECT_TRUE(factory->Has(property.c_str())) << "blueprints.xml names " << property;
    }

    std::set<std::pair<std::string, std::string>> templates;
    for (const Row& row : rows)
    {
        const std::string who = row.at("_Category") + " " + (row.count("Id") ? row.at("Id") : row.at("GUID"));
        templates.insert({row.at("_Category"), row.count("Id") ? row.at("Id") : ""});
        if (!IsLoaderCategory(row.at("_Category")))
        {
            EXPECT_TRUE(categories.count(row.at("_Category"))) << who << ": no blueprint";
        }
        if (row.count("Graphics"))
        {
            this->CheckGraphics(row.at("Graphics"), who);
        }
        if (row.count("Physics"))
        {
            EXPECT_TRUE(this->Exists("physics:" + row.at("Physics") + ".xml")) << who;
        }
    }
    for (const auto& t : GameTemplates)
    {
        EXPECT_TRUE(templates.count({t[0], t[1]})) << "template " << t[0] << "/" << t[1];
    }
    for (const char* level : GameLevels)
    {
        EXPECT_TRUE(templates.count({".Levels", level})) << "level " << level;
    }

    // the tables the framework reads, through the engine's own reader
    std::set<std::string> sounds;
    for (const Row& row : this->ReadTable("data:tables/sound.xml"))
    {
        sounds.insert(row.at("Name"));
        EXPECT_TRUE(this->Exists("sound:" + row.at("File"))) << row.at("Name");
    }
    for (const char* name : GameSounds)
    {
        EXPECT_TRUE(sounds.count(name)) << "sound " << name;
    }
    std::set<std::string> effects;
    for (const Row& row : this->ReadTable("data:tables/effects.xml"))
    {
        effects.insert(row.at("Name"));
        EXPECT_GT(atof(row.at("Timeout").c_str()), 0.0) << row.at("Name");
        this->CheckGraphics(row.at("File"), row.at("Name"));
    }
    for (const char* name : GameEffects)
    {
        EXPECT_TRUE(effects.count(name)) << "effect " << name;
    }
    EXPECT_FALSE(this->ReadTable("data:tables/anims.xml").empty());

    // the loading screen and its message
    this->CheckGraphics("gui/progressbar", "the loading screen");
    EXPECT_TRUE(this->Exists("data:messageoftheday.txt"));

    // every material a composite names is in the material table
    std::set<std::string> materials;
    for (const Row& row : this->ReadTable("data:tables/materials.xml"))
    {
        materials.insert(row.at("Name"));
    }
    for (const Row& row : rows)
    {
        if (!row.count("Physics"))
        {
            continue;
        }
        const std::string xml = testenv::ReadFile(
            nFileServer2::Instance()->ManglePath(("physics:" + row.at("Physics") + ".xml").c_str()).Get());
        for (size_t at = xml.find(" mat=\""); at != std::string::npos; at = xml.find(" mat=\"", at + 1))
        {
            const std::string mat = xml.substr(at + 6, xml.find('"', at + 6) - at - 6);
            EXPECT_TRUE(materials.count(mat)) << row.at("Physics") << " names material " << mat;
        }
    }
}

TEST_F(GameDataTest, EveryStageHoldsTheEntitiesItsPlayLooksUp)
{
    this->Start({nServerTable::Script});
    const std::string db = nFileServer2::Instance()->ManglePath("export:db/world.db3").Get();
    const std::vector<Row> rows = ReadRows(db, "SELECT * FROM _Entities WHERE _Type='INSTANCE'");
    ASSERT_FALSE(rows.empty()) << db;
    for (const auto& stage : StageEntities)
    {
        std::map<std::string, int> named;
        std::map<std::string, std::string> categoryOf;
        int lights = 0;
        std::string focus;
        for (const Row& row : rows)
        {
            if (row.at("_Level") != stage.level)
            {
                continue;
            }
            if (row.count("Name"))
            {
                named[row.at("Name")]++;
                categoryOf[row.at("Name")] = row.at("_Category");
            }
            if (row.count("CameraFocus") && row.at("CameraFocus") == "true")
            {
                focus += (focus.empty() ? "" : " ") + (row.count("Name") ? row.at("Name") : "?");
            }
            lights += row.count("LightType") ? 1 : 0;
        }
        // the HUD reads exactly one player; the player's death hands the
        // view to the world camera
        EXPECT_EQ(1, named["Player"]) << stage.level;
        // every stage is won by shooting: the fixed side and top views carry no weapons
        EXPECT_EQ("Player", categoryOf["Player"]) << stage.level;
        EXPECT_EQ(1, named["WorldCamera"]) << stage.level;
        EXPECT_EQ("Camera", categoryOf["WorldCamera"]) << stage.level;
        // one camera shows the level: the chase camera behind the player
        EXPECT_EQ("Player", focus) << stage.level;
        // the shapes are lit by one light: a second light's pass would draw
        // over the first
        EXPECT_EQ(1, lights) << stage.level;
        for (const char* name : stage.names)
        {
            EXPECT_GE(named[name], 1) << stage.level << " has no entity named " << name;
        }
    }
}

TEST_F(GameDataTest, RocketsOutrunTheShipThatFiresThem)
{
    this->Start({nServerTable::Script});
    const std::string db = nFileServer2::Instance()->ManglePath("export:db/world.db3").Get();
    const std::vector<Row> rows = ReadRows(db, "SELECT * FROM _Entities WHERE _Type='TEMPLATE' AND _Category='Rocket'");
    ASSERT_EQ(1u, rows.size()) << db;
    ASSERT_TRUE(rows[0].count("MaxVelocity"));
    // a held thrust key settles at ten times the ship's default top speed of 2.5;
    // a slower rocket is overtaken and hits its own ship
    EXPECT_GT(std::stof(rows[0].at("MaxVelocity")), 10.0f * 2.5f);
}

TEST_F(GameDataTest, DatabaseColumnsAreAttributesOfTheirTypes)
{
    // what the data tool writes each column as is what the program reads
    const int types[] = {nVariant::Bool, nVariant::Int, nVariant::Float, nVariant::String,
                         nVariant::Vector3, nVariant::Vector4, nVariant::Matrix44};
    for (const kydata::AttributeSchema::Entry& entry : kydata::AttributeSchema::Entries())
    {
        const Attr::AttributeID id = Attr::AttributeID::FindByName(entry.name);
        ASSERT_TRUE(id.IsValid()) << entry.name << " is no attribute of the program";
        EXPECT_EQ(types[entry.type], id.GetType()) << entry.name;
    }

    // and every stored text reads back as itself
    this->Start({nServerTable::Script});
    const std::string db = nFileServer2::Instance()->ManglePath("export:db/world.db3").Get();
    for (const Row& row : ReadRows(db, "SELECT * FROM _Entities"))
    {
        for (const auto& cell : row)
        {
            const Attr::AttributeID id = Attr::AttributeID::FindByName(cell.first.c_str());
            ASSERT_TRUE(id.IsValid()) << cell.first;
            Db::Attribute attr(id);
            attr.SetFromString(cell.second.c_str());
            EXPECT_EQ(cell.second, attr.AsString().Get()) << cell.first;
        }
    }
}

TEST_F(GameDataTest, TheSkinHasEveryBrushTheGameAndTheWidgetsName)
{
    // the audio layer opens the engine's audio server before the GUI
    this->Start({nServerTable::Script, nServerTable::Gui, nServerTable::Resource, nServerTable::Audio});
    ASSERT_TRUE(this->world.OpenDisplay());
    nAudioServer3* audio = this->world.Get<nAudioServer3>(nServerTable::Audio);
    ASSERT_TRUE(audio->Open());
    nGuiServer* gui = this->world.Get<nGuiServer>(nServerTable::Gui);
    gui->SetRootPath("/res/gui");
    gui->SetDisplaySize(1024, 768);
    ASSERT_TRUE(gui->Open()) << this->world.Log().text;
    nGuiSkin* skin = gui->GetSkin();
    ASSERT_NE(nullptr, skin) << "OnGuiServerOpen sets the skin";
    EXPECT_EQ(skin, gui->GetSystemSkin());

    std::vector<std::string> brushes = {"leftlogo", "rightlogo", "playerHealth", "enemyHealth", "titlebar",
                                        "window", "list_background", "list_selection", "textcursor",
                                        "slidertrack", "sliderhori_bg", "slidervert_bg", "pink"};
    for (const char* control : {"button", "menu", "tabbutton", "textentry", "close", "size", "arrowleft",
                                "arrowright", "arrowup", "arrowdown", "sliderknobhori", "sliderknobvert",
                                "syswindow", "console", "hidegui", "quit", "texbrowser", "gfxbrowser",
                                "dbgwindow", "charwindow", "contrwindow", "disp", "hardpoint", "savewindow"})
    {
        for (const char* state : {"_n", "_p", "_h"})
        {
            brushes.push_back(std::string(control) + state);
        }
    }
    for (const std::string& name : brushes)
    {
        nGuiResource* brush = skin->FindBrush(name.c_str());
        ASSERT_NE(nullptr, brush) << "brush " << name;
        EXPECT_TRUE(this->Exists(brush->GetTextureName().Get())) << name << ": " << brush->GetTextureName().Get();
    }
    // the colour labels of the HUD load these by name
    for (const char* texture : {"playerhealth", "enemyhealth"})
    {
        EXPECT_TRUE(this->Exists(std::string(skin->GetTexturePrefix()) + texture + skin->GetTexturePostfix()))
            << texture;
    }
    // the widgets' click
    nSound3* click = skin->GetSound("ButtonClick");
    ASSERT_NE(nullptr, click);
    EXPECT_STREQ("sound:gui/click.wav", click->GetFilename().Get());
    EXPECT_EQ(nResource::Valid, click->GetState());
    EXPECT_FLOAT_EQ(0.5f, skin->GetSoundVolume("ButtonClick"));
    gui->Close();
    audio->Close();
}

TEST(ShaderData, TheFacetsShaderIsTheHullShaderWithTheNormalsOfTheFaces)
{
    // the two draw the same picture of a rock only while their arithmetic
    // is the same: facets.fx is hull.fx but for where a pixel's normal and
    // position come from
    auto body = [](const std::string& file) {
        const std::string text = testenv::ReadFile(testenv::SourceDir() + "/data/shaders/" + file);
        const size_t start = text.find("#include");
        return start == std::string::npos ? std::string() : text.substr(start);
    };
    std::string hull = body("hull.fx");
    const std::string facets = body("facets.fx");
    ASSERT_FALSE(facets.empty());
    const std::pair<const char*, const char*> differences[] = {
        {"technique tHull", "technique tFacets"},
        {"            in vec3 NORMAL;\n", ""},
        {"            out vec3 worldPos;\n            out vec3 worldNormal;\n", "            out vec3 eyeToPos;\n"},
        {"                worldPos = (Model * POSITION).xyz;\n                worldNormal = mat3(Model) * NORMAL;\n",
         "                eyeToPos = (Model * POSITION).xyz - EyePos.xyz;\n"},
        {"            in vec3 worldPos;\n            in vec3 worldNormal;\n            in vec2 uv;\n"
         "            void main()\n            {\n",
         "            in vec3 eyeToPos;\n            in vec2 uv;\n            void main()\n            {\n"
         "                vec3 worldPos = EyePos.xyz + eyeToPos;\n"},
        {"                vec3 n = normalize(worldNormal);\n",
         "                vec3 n = normalize(cross(dFdx(eyeToPos), dFdy(eyeToPos)));\n"
         "                n = dot(n, eyeToPos) > 0.0 ? -n : n;\n"},
    };
    for (const auto& d : differences)
    {
        const size_t at = hull.find(d.first);
        ASSERT_NE(std::string::npos, at) << d.first;
        hull.replace(at, strlen(d.first), d.second);
        EXPECT_EQ(std::string::npos, hull.find(d.first)) << d.first << " once";
    }
    EXPECT_EQ(hull, facets);
}
