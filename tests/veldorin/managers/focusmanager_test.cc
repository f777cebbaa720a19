//------------------------------------------------------------------------------
//  Managers::FocusManager: requests taking effect at the next frame hook,
//  moving the foci along the entity list, the default camera.
//------------------------------------------------------------------------------
#include "support/veldorin/gametest.h"

#include "attr/attributes.h"
#include "managers/focusmanager.h"
#include "properties/cameraproperty.h"
#include "properties/inputproperty.h"
#include "properties/videocameraproperty.h"
#include "support/testenv.h"

namespace focustest
{
/// what a spy property records: "<entity>.<kind>+" on obtaining the focus,
/// "<entity>.<kind>-" on losing it
struct FocusRecorder
{
    // Sets the flag that the spy's HasInputFocus or HasCameraFocus reports back to the manager,
    // then logs "<name>.<kind>+". The tests read the entries through TakeLog as one
    // space-separated string, as in "player.input+ player.camera+".
    void Obtain(const char* kind)
    {
        this->hasFocus = true;
        this->log->push_back(this->name + "." + kind + "+");
    }
    void Lose(const char* kind)
    {
        this->hasFocus = false;
        this->log->push_back(this->name + "." + kind + "-");
    }

    std::string name;
    // Attach sets this to the fixture's log before the property reaches an entity; Obtain and Lose
    // write through it, so it must be set before any focus change.
    gametest::Log* log = nullptr;
    bool hasFocus = false;
};

// The focus callbacks only record, and HasInputFocus answers from the recorder, so the manager
// sees exactly the state the log shows.
class InputProp : public Properties::InputProperty
{
    VL_DECLARE_CLASS(InputProp)
public:
    virtual ~InputProp() {}
    void OnObtainInputFocus() override { this->rec.Obtain("input"); }
    void OnLoseInputFocus() override { this->rec.Lose("input"); }
    bool HasInputFocus() const override { return this->rec.hasFocus; }
    // the focus is the test's business here
    void OnDeactivate() override { Game::Property::OnDeactivate(); }

    FocusRecorder rec;
};

class CameraProp : public Properties::CameraProperty
{
    VL_DECLARE_CLASS(CameraProp)
public:
    virtual ~CameraProp() {}
    void OnObtainCameraFocus() override { this->rec.Obtain("camera"); }
    void OnLoseCameraFocus() override { this->rec.Lose("camera"); }
    bool HasCameraFocus() const override { return this->rec.hasFocus; }
    // Calls Game::Property's hooks directly, skipping the camera property's own activation steps,
    // so only the manager's requests move the camera focus in these tests.
    void OnActivate() override { Game::Property::OnActivate(); }
    void OnDeactivate() override { Game::Property::OnDeactivate(); }

    FocusRecorder rec;
};

/// a video camera, which the default camera focus prefers
class VideoCameraProp : public Properties::VideoCameraProperty
{
    VL_DECLARE_CLASS(VideoCameraProp)
public:
    virtual ~VideoCameraProp() {}
    void OnObtainCameraFocus() override { this->rec.Obtain("camera"); }
    void OnLoseCameraFocus() override { this->rec.Lose("camera"); }
    bool HasCameraFocus() const override { return this->rec.hasFocus; }
    void OnActivate() override { Game::Property::OnActivate(); }
    void OnDeactivate() override { Game::Property::OnDeactivate(); }

    FocusRecorder rec;
};
}
// These pair with the VL_DECLARE_CLASS lines above, naming each spy's parent class; Attach creates
// the spies through PROP::Create.
VL_IMPLEMENT_CLASS(focustest::InputProp, Properties::InputProperty)
VL_IMPLEMENT_CLASS(focustest::CameraProp, Properties::CameraProperty)
VL_IMPLEMENT_CLASS(focustest::VideoCameraProp, Properties::VideoCameraProperty)

namespace
{
class FocusManagerTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Only one FocusManager may exist at a time: MisuseEndsTheProgram expects a second Create
        // to end the program with "0 == Singleton".
        this->focusManager = Managers::FocusManager::Create();
        this->gameServer->AddManager(this->focusManager);
    }

    void TearDown() override
    {
        // Clears both foci before the manager goes, since removing a manager whose input focus is
        // still set ends the program ("inputFocusEntity.isvalid").
        this->focusManager->SetFocusEntity(0);
        this->focusManager = 0;
        GameTest::TearDown();
    }

    // The recorder gets the entity's name and the fixture's log before the property is attached,
    // so the first callback already logs correctly.
    template <class PROP> void Attach(Game::Entity* entity, const char* name)
    {
        Ptr<PROP> p = PROP::Create();
        p->rec.name = name;
        p->rec.log = &this->log;
        entity->AttachProperty(p);
    }

    /// an attached entity with the properties named: "input", "camera",
    /// "video"
    Ptr<Game::Entity> Make(const char* name, const std::vector<std::string>& props)
    {
        Ptr<Game::Entity> entity = Game::Entity::Create();
        entity->SetString(Attr::Name, name);
        // Properties are attached in list order. Any kind other than "input" or "camera" makes a
        // video camera, so "video" is only the convention the tests use.
        for (const std::string& kind : props)
        {
            if (kind == "input")
            {
                this->Attach<focustest::InputProp>(entity, name);
            }
            else if (kind == "camera")
            {
                this->Attach<focustest::CameraProp>(entity, name);
            }
            else
            {
                this->Attach<focustest::VideoCameraProp>(entity, name);
            }
        }
        this->entityManager->AttachEntity(entity);
        return entity;
    }

    std::string Name(Game::Entity* entity)
    {
        // A null entity prints "null", which is how Foci reports an unheld focus.
        return entity ? entity->GetString(Attr::Name).Get() : "null";
    }

    /// "<input focus>/<camera focus>"
    std::string Foci()
    {
        // For example "b/a" means b holds the input focus and a the camera focus.
        return this->Name(this->focusManager->GetInputFocusEntity()) + "/" +
               this->Name(this->focusManager->GetCameraFocusEntity());
    }

    Ptr<Managers::FocusManager> focusManager;
};
}

TEST_F(FocusManagerTest, ANewFocusIsSeenFromTheNextFrameOn)
{
    Ptr<Game::Entity> player = this->Make("player", {"input", "camera"});
    // The request is only queued: until OnFrame, no callback runs and both getters still return
    // null. The frame hook then grants input before camera.
    this->focusManager->SetFocusEntity(player);
    EXPECT_EQ("null/null", this->Foci());
    EXPECT_EQ(nullptr, this->focusManager->GetFocusEntity());
    EXPECT_EQ("", this->TakeLog());

    this->focusManager->OnFrame();
    EXPECT_EQ("player/player", this->Foci());
    EXPECT_EQ(player.get(), this->focusManager->GetFocusEntity());
    EXPECT_EQ("player.input+ player.camera+", this->TakeLog());

    // a later frame changes nothing
    this->focusManager->OnFrame();
    EXPECT_EQ("", this->TakeLog());
}

TEST_F(FocusManagerTest, ARequestTakesTheFocusAwayAtOnce)
{
    Ptr<Game::Entity> a = this->Make("a", {"input", "camera"});
    Ptr<Game::Entity> b = this->Make("b", {"input", "camera"});
    this->focusManager->SetFocusEntity(a);
    this->focusManager->OnFrame();
    this->TakeLog();

    // The old holder loses the focus at once ("a.input-"), so the input focus reads null until the
    // next frame hands it to b. The camera focus stays with a.
    this->focusManager->SetInputFocusEntity(b);
    EXPECT_EQ("a.input-", this->TakeLog());
    EXPECT_EQ("null/a", this->Foci());
    this->focusManager->OnFrame();
    EXPECT_EQ("b.input+", this->TakeLog());
    EXPECT_EQ("b/a", this->Foci());

    // the holder asked again loses and regains the focus
    this->focusManager->SetCameraFocusEntity(a);
    this->focusManager->OnFrame();
    EXPECT_EQ("a.camera- a.camera+", this->TakeLog());
}

TEST_F(FocusManagerTest, ANullRequestClearsEverythingForGood)
{
    Ptr<Game::Entity> a = this->Make("a", {"input", "camera"});
    this->focusManager->SetFocusEntity(a);
    this->focusManager->OnFrame();
    this->TakeLog();

    // Both foci are lost immediately, input before camera. The following frame grants nothing,
    // because the null request leaves no pending entity.
    this->focusManager->SetFocusEntity(0);
    EXPECT_EQ("a.input- a.camera-", this->TakeLog());
    this->focusManager->OnFrame();
    EXPECT_EQ("null/null", this->Foci());
    EXPECT_EQ("", this->TakeLog());
}

TEST_F(FocusManagerTest, TheNextEntityIsTheFirstAfterTheFocusThatCanTakeIt)
{
    // first and third take both foci, the second only the camera
    Ptr<Game::Entity> first = this->Make("first", {"camera", "input"});
    Ptr<Game::Entity> second = this->Make("second", {"camera"});
    Ptr<Game::Entity> third = this->Make("third", {"input", "camera"});
    this->entityManager->OnFrame();
    this->focusManager->SetFocusEntity(first);
    this->focusManager->OnFrame();

    // From first, the combined move skips second, which has no input property, and lands on third.
    // Both foci move together, so the search needs an entity that can take both.
    this->focusManager->SetFocusToNextEntity();
    this->focusManager->OnFrame();
    EXPECT_EQ("third/third", this->Foci());

    // wraps round past the end
    this->focusManager->SetFocusToNextEntity();
    this->focusManager->OnFrame();
    EXPECT_EQ("first/first", this->Foci());

    // The camera-only move accepts second, since it has a camera property; the input focus stays
    // on first.
    this->focusManager->SetCameraFocusToNextEntity();
    this->focusManager->OnFrame();
    EXPECT_EQ("first/second", this->Foci());

    // the input focus skips the entity without an input property
    this->focusManager->SetInputFocusToNextEntity();
    this->focusManager->OnFrame();
    EXPECT_EQ("third/second", this->Foci());

    // with a single candidate the circle ends at the reference itself
    this->entityManager->RemoveEntity(first);
    this->TakeLog();
    // With first removed, the search from third wraps all the way round to third itself, which
    // logs a loss and a regain of the same focus.
    this->focusManager->SetInputFocusToNextEntity();
    this->focusManager->OnFrame();
    EXPECT_EQ("third/second", this->Foci());
    EXPECT_EQ("third.input- third.input+", this->TakeLog());
}

TEST_F(FocusManagerTest, WithoutAFocusTheSearchStartsAfterTheFirstSlot)
{
    Ptr<Game::Entity> a = this->Make("a", {"input", "camera"});
    Ptr<Game::Entity> b = this->Make("b", {"input", "camera"});
    this->entityManager->OnFrame();
    // No entity holds a focus, so the search starts after the first slot: a is passed over and b
    // is chosen.
    this->focusManager->SetFocusToNextEntity();
    this->focusManager->OnFrame();
    EXPECT_EQ("b/b", this->Foci());
}

TEST_F(FocusManagerTest, MovingOnFromAnEntityThatLeftTheWorldDoesNothing)
{
    Ptr<Game::Entity> a = this->Make("a", {"input", "camera"});
    Ptr<Game::Entity> b = this->Make("b", {"input", "camera"});
    this->entityManager->OnFrame();
    this->focusManager->SetFocusEntity(a);
    this->focusManager->OnFrame();
    this->entityManager->RemoveEntity(a);
    this->entityManager->OnFrame();
    this->TakeLog();

    // The reference a is no longer in the entity list, so the move finds nothing. The foci still
    // read a/a, and no callback runs.
    this->focusManager->SetFocusToNextEntity();
    this->focusManager->OnFrame();
    EXPECT_EQ("a/a", this->Foci());
    EXPECT_EQ("", this->TakeLog());

    // an empty world has no next entity either
    this->focusManager->SetFocusEntity(0);
    this->entityManager->RemoveAllEntities();
    this->focusManager->SetFocusToNextEntity();
    this->focusManager->OnFrame();
    EXPECT_EQ("null/null", this->Foci());
}

TEST_F(FocusManagerTest, TheDefaultCameraPrefersAVideoCamera)
{
    Ptr<Game::Entity> plain = this->Make("plain", {"camera"});
    Ptr<Game::Entity> video = this->Make("video", {"video"});
    Ptr<Game::Entity> later = this->Make("later", {"video"});
    this->focusManager->SetCameraFocusEntity(plain);
    this->focusManager->OnFrame();
    this->TakeLog();

    // Returns true because a camera candidate exists. The old holder loses the focus at once, but
    // the getter keeps returning it until the frame hook.
    EXPECT_TRUE(this->focusManager->SetDefaultCameraFocusEntity());
    EXPECT_EQ("plain.camera-", this->TakeLog());
    // the current focus holds until the next frame hook
    EXPECT_EQ(plain.get(), this->focusManager->GetCameraFocusEntity());
    this->focusManager->OnFrame();
    // Among the candidates the first video camera wins: video is chosen over the plain camera and
    // over later, which was attached after it.
    EXPECT_EQ(video.get(), this->focusManager->GetCameraFocusEntity());
    EXPECT_EQ("video.camera+", this->TakeLog());

    this->entityManager->RemoveEntity(video);
    this->entityManager->RemoveEntity(later);
    this->focusManager->SetCameraFocusEntity(0);
    // With both video cameras gone, the default falls back to the plain camera property.
    EXPECT_TRUE(this->focusManager->SetDefaultCameraFocusEntity());
    this->focusManager->OnFrame();
    EXPECT_EQ(plain.get(), this->focusManager->GetCameraFocusEntity());
}

TEST_F(FocusManagerTest, NoCameraMeansNoDefault)
{
    // False both with no entities at all and with an entity that only has an input property.
    EXPECT_FALSE(this->focusManager->SetDefaultCameraFocusEntity());
    this->Make("blind", {"input"});
    EXPECT_FALSE(this->focusManager->SetDefaultCameraFocusEntity());
}

TEST_F(FocusManagerTest, MisuseEndsTheProgram)
{
    Ptr<Game::Entity> blind = this->Make("blind", {"input"});
    Ptr<Game::Entity> deaf = this->Make("deaf", {"camera"});
    Managers::FocusManager* fm = this->focusManager;
    // Each misuse ends the program at the frame hook that applies it: a camera focus on an entity
    // without a camera property, or an input focus on one without an input property.
    EXPECT_OSTREL_FATAL((fm->SetCameraFocusEntity(blind), fm->OnFrame()), "cameraProp");
    EXPECT_OSTREL_FATAL((fm->SetInputFocusEntity(deaf), fm->OnFrame()), "inputProp");
    // GetFocusEntity requires both foci to sit on the same entity; here they are split between
    // blind and deaf.
    EXPECT_OSTREL_FATAL((fm->SetInputFocusEntity(blind), fm->SetCameraFocusEntity(deaf), fm->OnFrame(),
                         fm->GetFocusEntity()),
                        "cameraFocusEntity == this->inputFocusEntity");
    // a focus still set when the manager goes
    EXPECT_OSTREL_FATAL((fm->SetInputFocusEntity(blind), fm->OnFrame(), this->focusManager = 0,
                         this->gameServer->RemoveManager(fm)),
                        "inputFocusEntity.isvalid");
    // Fatal because the fixture's manager from SetUp still exists.
    EXPECT_OSTREL_FATAL(Managers::FocusManager::Create(), "0 == Singleton");
}
