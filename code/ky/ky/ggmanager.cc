//------------------------------------------------------------------------------
//  ky/ggmanager.cc
//------------------------------------------------------------------------------
#include "ky/ggmanager.h"

#include "application/app.h"
#include "attr/attributes.h"
#include "game/entity.h"
#include "game/guitimesource.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "gui/nguiwindow.h"
#include "kernel/nkernelserver.h"
#include "ky/healthproperty.h"
#include "ky/levelmanager.h"
#include "managers/entitymanager.h"
#include "mathlib/rectangle.h"
#include "physics/contactpoint.h"
#include "physics/entity.h"
#include "physics/filterset.h"
#include "physics/server.h"

VL_IMPLEMENT_FACTORY(Managers::GGManager, Game::Manager)
N_IMPLEMENT_SINGLETON(Managers::GGManager)

namespace Managers
{
namespace
{
const char* const ExitPromptText = "Press 'Y' to exit game";
/// the target ray starts this far ahead of the player and reaches this far
const float RayStart = 5.0f;
const float RayLength = 2000.0f;
/// the target bar's colour shrinks by this per frame while nothing is aimed at
const float Fade = 0.95f;
/// below these colour lengths the percentage and then the bar go
const float TextGone = 0.5f;
const float BarGone = 0.01f;

/// the rectangle of a brush's size whose bottom-left corner is there
rectangle Above(float left, float bottom, const vector2& size)
{
    return rectangle(left, bottom - size.y, left + size.x, bottom);
}

nString Percent(int health)
{
    nString text;
    text.Format("%d%%", health);
    return text;
}

Properties::HealthProperty* HealthOf(Game::Entity* entity)
{
    return static_cast<Properties::HealthProperty*>(entity->FindProperty(&Properties::HealthProperty::RTTI));
}

/// a text label of the HUD's font, colour and no clipping, shown
nGuiTextLabel* NewTextLabel(const char* name, const rectangle& rect, nGuiTextLabel::Alignment align,
                            const vector4& color)
{
    nGuiTextLabel* label = nGuiNewWidget<nGuiTextLabel>("nguitextlabel", name);
    label->SetRect(rect);
    label->SetText("");
    label->SetFont("GuiDefault");
    label->SetAlignment(align);
    label->SetColor(color);
    label->SetClipping(false);
    label->Show();
    return label;
}

/// a bar of the texture and brush in the colour, shown and disabled
nGuiColorLabel* NewBar(const char* name, const rectangle& rect, const char* texture, const char* brush,
                       const vector4& color)
{
    nGuiColorLabel* bar = nGuiNewWidget<nGuiColorLabel>("nguicolorlabel", name);
    bar->SetRect(rect);
    bar->SetTextureName(texture);
    bar->SetColor(color);
    bar->SetDefaultBrush(brush);
    bar->SetPressedBrush(brush);
    bar->SetHighlightBrush(brush);
    bar->Show();
    bar->Disable();
    return bar;
}
}

//------------------------------------------------------------------------------
GGManager::GGManager() :
    exitPrompt(false),
    exitAfterText(false),
    textShowing(false),
    textColor(1.0f, 1.0f, 1.0f),
    // an untimed text shown before any timed one still runs out
    displayTime(5.0),
    elapsed(0.0)
{
    N_SINGLETON_CONSTRUCT(Managers::GGManager);
}

//------------------------------------------------------------------------------
/**
    The labels stay with the GUI server.
*/
GGManager::~GGManager()
{
    N_SINGLETON_DESTRUCT(Managers::GGManager);
}

//------------------------------------------------------------------------------
void GGManager::OnActivate()
{
    Game::Manager::OnActivate();
    this->CreateLabels();
}

//------------------------------------------------------------------------------
/**
    The plate and the message sit with their bottom edges at 0.88 of the
    screen height, the bars at 0.98 with their percentages at 0.93.
*/
void GGManager::CreateLabels()
{
    nGuiServer* gui = nGuiServer::Instance();
    nGuiWindow* root = gui->GetRootWindowPointer();
    n_assert2(root, "the HUD's labels go under the GUI's root window");
    const vector2 logo = gui->ComputeScreenSpaceBrushSize("leftlogo");
    const vector2 player = gui->ComputeScreenSpaceBrushSize("playerHealth");
    const vector2 enemy = gui->ComputeScreenSpaceBrushSize("enemyHealth");
    const vector4 textColor4(this->textColor.x, this->textColor.y, this->textColor.z, 1.0f);

    nKernelServer* kernel = nKernelServer::Instance();
    kernel->PushCwd(root);
    nGuiLabel* plate = nGuiNewWidget<nGuiLabel>("nguilabel", "GGLabel");
    plate->SetRect(Above(0.12f, 0.88f, logo));
    plate->SetDefaultBrush("rightlogo");
    plate->SetPressedBrush("rightlogo");
    plate->SetHighlightBrush("rightlogo");
    plate->Show();
    plate->Disable();
    this->logoLabel = plate;

    this->textLabel = NewTextLabel("GGTextLabel", Above(0.27f, 0.88f, logo), nGuiTextLabel::Left, textColor4);
    this->textLabel->Disable();
    this->playerHealthLabel = NewBar("playerHealthLabel", Above(0.02f, 0.98f, player), "playerhealth",
                                     "playerHealth", vector4(1.0f, 0.0f, 0.0f, 1.0f));
    this->playerHealthTextLabel =
        NewTextLabel("playerHealthTextLabel", Above(0.02f, 0.93f, player), nGuiTextLabel::Center, textColor4);
    this->enemyHealthLabel = NewBar("enemyHealthLabel", Above(0.09f, 0.98f, enemy), "enemyhealth", "enemyHealth",
                                    vector4(0.0f, 0.0f, 1.0f, 1.0f));
    this->enemyHealthTextLabel =
        NewTextLabel("enemyHealthTextLabel", Above(0.09f, 0.93f, enemy), nGuiTextLabel::Center, textColor4);
    kernel->PopCwd();
}

//------------------------------------------------------------------------------
void GGManager::ShowText(const nString& t, double time, const nString& next, bool exitAfter)
{
    this->text = t;
    if (time > 0.0)
    {
        this->displayTime = time;
    }
    if (this->logoLabel.isvalid())
    {
        this->logoLabel->Enable();
        this->textLabel->Enable();
        this->textLabel->SetText(t.Get());
    }
    this->textShowing = true;
    this->nextLevel = next;
    this->exitAfterText = exitAfter;
}

//------------------------------------------------------------------------------
void GGManager::ShowExitPrompt()
{
    this->ShowText(ExitPromptText, 0.0, nString(), false);
    this->exitPrompt = true;
}

//------------------------------------------------------------------------------
/**
    On the menu nothing changes and no text runs out. The menu reached at
    start has no level name (none was asked for): it is the menu too, so its
    exit prompt stays until it is answered.
*/
void GGManager::OnFrame()
{
    Game::Manager::OnFrame();
    if (LevelManager::Instance()->IsOnMenu())
    {
        return;
    }
    if (this->playerHealthLabel.isvalid())
    {
        this->playerHealthLabel->Enable();
        Ptr<Game::Entity> player = EntityManager::Instance()->GetEntityByName("Player", true);
        if (player.isvalid() && this->ShowPlayerHealth(player))
        {
            this->ShowTarget(player);
        }
        else
        {
            this->FadeTarget();
        }
    }
    this->RunText();
}

//------------------------------------------------------------------------------
bool GGManager::ShowPlayerHealth(Game::Entity* player)
{
    const Properties::HealthProperty* health = HealthOf(player);
    if (!health)
    {
        return false;
    }
    this->playerHealthTextLabel->SetText(Percent(health->health).Get());
    this->playerHealthLabel->SetColor(vector4(float(health->health) * 0.01f, 0.0f, 0.0f, 1.0f));
    return true;
}

//------------------------------------------------------------------------------
/**
    A hit on the player's own ship, or on a body whose entity has no health,
    leaves the display as it is.
*/
void GGManager::ShowTarget(Game::Entity* player)
{
    if (!HealthOf(player)->alive)
    {
        this->FadeTarget();
        return;
    }
    const matrix44& transform = player->GetMatrix44(Attr::Transform);
    const vector3 forward = transform.TransformDirection(vector3(0.0f, 0.0f, -1.0f));
    const Physics::FilterSet noFilter;
    const Physics::ContactPoint* contact = Physics::Server::Instance()->GetClosestContactAlongRay(
        transform.Translation() + forward * RayStart, forward * RayLength, noFilter);
    const Physics::Entity* physicsEntity = contact ? contact->GetEntity() : nullptr;
    if (!physicsEntity)
    {
        this->FadeTarget();
        return;
    }
    Ptr<Game::Entity> target = EntityManager::Instance()->GetEntityById(physicsEntity->GetUserData());
    if (!target.isvalid() || target.get() == player)
    {
        return;
    }
    const Properties::HealthProperty* health = HealthOf(target);
    if (!health)
    {
        return;
    }
    this->enemyHealthLabel->Enable();
    this->enemyHealthLabel->SetColor(vector4(0.0f, 0.0f, float(health->health) * 0.01f, 1.0f));
    this->enemyHealthTextLabel->SetText(Percent(health->health).Get());
}

//------------------------------------------------------------------------------
void GGManager::FadeTarget()
{
    const vector4 color = this->enemyHealthLabel->GetColor() * Fade;
    this->enemyHealthLabel->SetColor(color);
    const float length = color.Len();
    if (length < TextGone)
    {
        this->enemyHealthTextLabel->SetText("");
    }
    if (length < BarGone)
    {
        this->enemyHealthLabel->Disable();
    }
}

//------------------------------------------------------------------------------
/**
    The timer restarts only when a text runs out, so a text shown over
    another ends with the running period.
*/
void GGManager::RunText()
{
    if (!this->textShowing)
    {
        return;
    }
    this->elapsed += Game::GuiTimeSource::Instance()->GetFrameTime();
    if (this->elapsed >= this->displayTime)
    {
        this->EndText();
    }
}

//------------------------------------------------------------------------------
void GGManager::EndText()
{
    this->elapsed = 0.0;
    if (this->logoLabel.isvalid())
    {
        this->logoLabel->Disable();
        this->textLabel->Disable();
        this->textLabel->SetText("");
    }
    this->text.Clear();
    this->textShowing = false;
    if (this->exitAfterText)
    {
        Application::App::Instance()->RequestState("Exit");
    }
    if (this->nextLevel.IsValid())
    {
        const nString next = this->nextLevel;
        this->nextLevel.Clear();
        LevelManager::Instance()->SetLevel(next);
    }
    this->exitPrompt = false;
}
}
