//------------------------------------------------------------------------------
//  Animator test fixture.
//------------------------------------------------------------------------------
#include "animatortest.h"

#include "anim2/nanimationserver.h"

// Builds the animator fixture on top of the scene fixture. SetUp sends the kernel's log into a
// fresh capture log, which TakeLog reads and empties. TearDown hands logging back to the world's
// log before deleting the capture log, so the kernel is never left pointing at a freed handler.
// SetFloat reuses a context variable when one exists and adds one otherwise. WriteAnimation puts
// files in the test's folder.
void AnimatorTest::SetUp()
{
    SceneTest::SetUp();
    this->log = new testenv::CaptureLog;
    this->ks->SetLogHandler(this->log);
    this->animServer = this->world.Get<nAnimationServer>(nServerTable::Anim);
}

void AnimatorTest::TearDown()
{
    this->ks->SetLogHandler(&this->world.Log());
    SceneTest::TearDown();
    delete this->log;
}

void AnimatorTest::SetFloat(nRenderContext& ctx, const char* name, float val)
{
    const nVariable::Handle h = nVariableServer::Instance()->GetVariableHandle(name);
    nVariable* var = ctx.GetVariable(h);
    if (var)
    {
        var->SetFloat(val);
    }
    else
    {
        ctx.AddVariable(nVariable(h, val));
    }
}

std::string AnimatorTest::WriteAnimation(const char* fileName, const std::string& text)
{
    const std::string path = this->dir + fileName;
    EXPECT_TRUE(testenv::WriteFile(path, text));
    return path;
}

std::string AnimatorTest::TakeLog()
{
    // The text is copied before it is cleared, so each call returns only what was printed since
    // the previous call.
    std::string text = this->log->text;
    this->log->text.clear();
    return text;
}
