//------------------------------------------------------------------------------
//  Support for the fight's tests.
//------------------------------------------------------------------------------
#include "ky/ky/combattest.h"

#include "foundation/refcounted.h"

// Opens the combat world with its log routed into capture, then takes the log so the start-up
// lines are checked for undefined assigns and do not reach the test's first TakeLog.
void CombatTest::SetUp()
{
    this->Open(&this->capture, true);
    this->TakeLog();
}

void CombatTest::TearDown()
{
    this->Close();
    // Takes the log once more so lines written while closing are checked as well.
    this->TakeLog();
    // Every ref-counted object the test made must be released once the world is closed.
    EXPECT_EQ(0, Foundation::RefCounted::GetNumLiveObjects());
}

std::string CombatTest::TakeLog()
{
    // Copies the text and then clears it, so each call returns only what was logged since the last
    // call.
    std::string text = this->capture.text;
    this->capture.text.clear();
    // the world defines what the game's data defines
    EXPECT_EQ("", testenv::UndefinedAssigns(text)) << "undefined assigns in the fight world's log";
    return text;
}
