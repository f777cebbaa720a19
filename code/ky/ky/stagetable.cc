//------------------------------------------------------------------------------
//  ky/stagetable.cc
//------------------------------------------------------------------------------
#include "ky/stagetable.h"

#include "kernel/ntypes.h"

namespace
{
typedef StageTable::Stage Stage;
typedef StageTable::Tuning Tuning;

// Row i is the stage that At(i) returns, so "stage1" must stay first and the rows must stay in
// play order. Each row's next names the following row, and the last row's next is null. Only the
// first numRespawnPoints entries of respawnPoints are set; stages 3, 7 and 8 use all four. The
// last braces fill PostEffects in its field order, starting with saturation and balance.
const Stage Stages[StageTable::NumStages] = {
    {"stage1", "Level 1: Training\nKill 10 enemies", 10, "stage2", "Respawn", 1,
     {vector3(-40.0f, 0.0f, -100.0f)},
     {0.0f, vector4(1.0f, 0.6f, 0.0f, 1.0f), 1.0f, 1.0f, 1.0f, vector4(100.0f, 346.63f, 0.0f, 0.0f), 0.02f, 10.0f,
      25.0f}},
    {"stage2", "Level 2: First Invasion\nKill'em All!", 20, "stage3", "Respawn", 2,
     {vector3(-20.0f, 0.0f, -100.0f), vector3(20.0f, 0.0f, -100.0f)},
     {1.0f, vector4(0.62f, 1.0f, 0.68f, 1.0f), 1.0f, 1.0f, 1.0f, vector4(100.0f, 151.12f, 0.0f, 0.0f), 0.02f, 10.0f,
      25.0f}},
    {"stage3", "Level 3: The Lost Station\nKill'em All!", 30, "stage4", "Respawn", 4,
     {vector3(150.0f, 0.0f, 650.0f), vector3(-150.0f, 0.0f, 650.0f), vector3(150.0f, 0.0f, 350.0f),
      vector3(-150.0f, 0.0f, 350.0f)},
     {0.0f, vector4(0.53f, 0.63f, 1.0f, 1.0f), 1.0f, 0.5f, 0.7f, vector4(100.0f, 346.63f, 0.0f, 0.0f), 0.02f, 10.0f,
      25.0f}},
    {"stage4", "Level 4: Deadly Ghost\nKill'em All!", 30, "stage5", "RespawnAI", 2,
     {vector3(-50.0f, 0.0f, -100.0f), vector3(50.0f, 0.0f, -100.0f)},
     {0.51f, vector4(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 0.9f, 0.0f, vector4(100.0f, 140.56f, 0.0f, 0.0f), 0.06f, 42.29f,
      25.0f}},
    {"stage5", "Level 5: The Guard\nKill'em All!", 30, "stage6", "RespawnAI", 2,
     {vector3(-50.0f, 0.0f, -100.0f), vector3(50.0f, 0.0f, -100.0f)},
     {0.31f, vector4(1.0f, 0.63f, 0.5f, 1.0f), 1.0f, 1.0f, 1.0f, vector4(100.0f, 151.0f, 0.0f, 0.0f), 0.0f, 10.0f,
      25.0f}},
    {"stage6", "Level 6: Maze\nKill'em All!", 30, "stage7", "RespawnAI", 2,
     {vector3(-40.0f, 0.0f, 0.0f), vector3(-20.0f, 0.0f, 0.0f)},
     {0.45f, vector4(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 1.0f, 1.0f, vector4(100.0f, 212.22f, 0.0f, 0.0f), 0.02f, 10.0f,
      25.0f}},
    {"stage7", "Level 7: Invisible\nKill'em All!", 30, "stage8", "Respawn", 4,
     {vector3(150.0f, 0.0f, 100.0f), vector3(-150.0f, 0.0f, 100.0f), vector3(150.0f, 0.0f, -100.0f),
      vector3(-150.0f, 0.0f, -100.0f)},
     {1.0f, vector4(0.34f, 0.6f, 1.0f, 1.0f), 1.0f, 0.7f, 0.8f, vector4(100.0f, 200.0f, 0.0f, 0.0f), 0.0f, 10.0f,
      25.0f}},
    {"stage8", "Level 8: The Lost Station 2\nKill'em All!", 30, "stage9", "Respawn", 4,
     {vector3(150.0f, 0.0f, 650.0f), vector3(-150.0f, 0.0f, 650.0f), vector3(150.0f, 0.0f, 350.0f),
      vector3(-150.0f, 0.0f, 350.0f)},
     {0.0f, vector4(1.0f, 0.63f, 0.53f, 1.0f), 1.0f, 0.5f, 0.7f, vector4(100.0f, 346.63f, 0.0f, 0.0f), 0.02f, 10.0f,
      25.0f}},
    {"stage9", "Level 9: Sanctuary Of Grey\nKill'em All!", 30, "stage10", "RespawnAI", 2,
     {vector3(-40.0f, 0.0f, 0.0f), vector3(-20.0f, 0.0f, 0.0f)},
     {0.0f, vector4(0.87f, 0.87f, 0.87f, 1.0f), 1.0f, 1.0f, 1.0f, vector4(100.0f, 151.12f, 0.0f, 0.0f), 0.02f, 10.0f,
      25.0f}},
    {"stage10", "Level 10: Strange Planets\nKill'em All!", 40, nullptr, "RespawnAI", 2,
     {vector3(-40.0f, 0.0f, 0.0f), vector3(-20.0f, 0.0f, 0.0f)},
     {0.49f, vector4(0.76f, 0.85f, 1.0f, 1.0f), 0.2f, 0.1f, 0.1f, vector4(100.0f, 126.68f, 0.0f, 0.0f), 0.02f, 10.0f,
      25.0f}},
};

/// a damage sphere with fall-off, nothing else
Tuning Sphere(const char* level, const char* entity, int health, float radius, float strength)
{
    // Every row built here keeps the base damage at -10 and turns the box and turn-gain changes
    // off with default vectors. For example, Sphere("stage7", "DC0", 7000, 200.0f, 30.0f) gives
    // health 7000, radius 200 and strength 30.
    return {level, entity, health, true, radius, strength, -10.0f, false, vector3(), false, vector3()};
}

// A level can have several rows, one per named entity; stage7 has four and stage10 has two. Health
// 0 leaves the entity's health as it is. The stage5 Guard row is the only one written out in full:
// it changes the box size and the turn gains and leaves out the sphere.
const Tuning Tunings[] = {
    Sphere("stage4", "Ghost", 0, 200.0f, 10.0f),
    {"stage5", "Guard", 0, false, 0.0f, 0.0f, 0.0f, true, vector3(2500.0f, 1500.0f, 2500.0f), true,
     vector3(1.0f, 1.0f, 0.0f)},
    Sphere("stage7", "DC0", 7000, 200.0f, 30.0f),
    Sphere("stage7", "DC2", 7000, 200.0f, 30.0f),
    Sphere("stage7", "DC5", 7000, 200.0f, 30.0f),
    Sphere("stage7", "DC7", 7000, 200.0f, 30.0f),
    Sphere("stage8", "BladeBigR", 25000, 120.0f, 10.0f),
    Sphere("stage9", "Ghost", 0, 200.0f, 10.0f),
    Sphere("stage10", "Ghost0", 0, 200.0f, 10.0f),
    Sphere("stage10", "Ghost1", 0, 200.0f, 10.0f),
};

// The count comes from the array's size, so adding or removing a row updates NumTunings(); it is
// 10 now.
const int NumTuningRows = int(sizeof(Tunings) / sizeof(Tunings[0]));
}

//------------------------------------------------------------------------------
const StageTable::Stage* StageTable::Find(const nString& level)
{
    // The search is linear over the ten rows and compares the nString with each row's C string. It
    // returns the first match.
    for (const Stage& stage : Stages)
    {
        if (level == stage.level)
        {
            // The pointer points into the static table and stays valid for the whole run.
            return &stage;
        }
    }
    // Any level name that is not one of the stage names, such as a menu level, gets null here.
    return nullptr;
}

//------------------------------------------------------------------------------
const StageTable::Stage& StageTable::At(int index)
{
    // Index 0 is "stage1" and index 9 is "stage10".
    n_assert2(index >= 0 && index < NumStages, "a stage of the table");
    return Stages[index];
}

//------------------------------------------------------------------------------
int StageTable::NumTunings()
{
    return NumTuningRows;
}

//------------------------------------------------------------------------------
const StageTable::Tuning& StageTable::TuningAt(int index)
{
    // Valid indices run from 0 to NumTunings() - 1, in the order the rows are listed above.
    n_assert2(index >= 0 && index < NumTuningRows, "a tuning of the table");
    return Tunings[index];
}

//------------------------------------------------------------------------------
const char* StageTable::ClosingMessage()
{
    // The string is a literal with static storage, so callers may keep the pointer. The newline
    // splits it into two lines of text.
    return "Well Done! That's The End Of Kryvane Episode I!\nWelcome to www.t81m6-software.example";
}
