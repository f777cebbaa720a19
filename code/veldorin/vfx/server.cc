//------------------------------------------------------------------------------
//  vfx/server.cc
//------------------------------------------------------------------------------
#include "vfx/server.h"
#include "mathlib/nmath.h"
#include "message/server.h"

VL_IMPLEMENT_FACTORY(VFX::Server, Foundation::RefCounted)

namespace VFX
{
VL_IMPLEMENT_SINGLETON(VFX::Server)

Server::Server() :
    isOpen(false),
    time(0.0),
    effects(256, 256)
{
    N_SINGLETON_CONSTRUCT(VFX::Server);
    // The handler exists from construction, so GetEffectHandler is valid before Open, but it
    // receives broadcasts only once registered in Open.
    this->effectHandler = EffectHandler::Create();
}

Server::~Server()
{
    if (this->isOpen)
    {
        this->Close();
    }
    N_SINGLETON_DESTRUCT(VFX::Server);
}

bool Server::Open()
{
    n_assert(!this->isOpen);
    // the kernel may come after the server's construction
    this->watchNumEffects.Initialize("vfxNumEffects", nArg::Int);
    Message::Server::Instance()->RegisterPort(this->effectHandler);
    this->isOpen = true;
    return true;
}

void Server::Close()
{
    n_assert(this->isOpen);
    // The handler is unregistered first, so no effect messages arrive while effects are being
    // dropped.
    Message::Server::Instance()->UnregisterPort(this->effectHandler);
    for (int i = 0; i < this->effects.Size(); i++)
    {
        if (!this->effects[i]->IsFinished())
        {
            // Unfinished effects are deactivated before clearing, so graphics effects take their
            // entities out of the level.
            this->effects[i]->OnDeactivate();
        }
    }
    this->effects.Clear();
    // The bank goes too, so a reopened server needs OpenEffectBank again for template effects.
    this->CloseEffectBank();
    this->isOpen = false;
}

bool Server::OpenEffectBank(const nString& fileName)
{
    // Opening a second bank without closing the first asserts.
    n_assert(!this->effectBank.isvalid());
    this->effectBank = Bank::Create();
    this->effectBank->SetFilename(fileName);
    // Bank::Open is fatal on failure, so this returns true whenever it returns.
    return this->effectBank->Open();
}

void Server::CloseEffectBank()
{
    if (this->effectBank.isvalid())
    {
        this->effectBank->Close();
        this->effectBank = 0;
    }
}

void Server::AttachEffect(Effect* effect)
{
    n_assert(0 != effect);
    // The effect starts before it is stored, so one without a delay is already Playing once
    // attached; one attached during OnFrame's loop lies past numEffects and waits for the next
    // frame.
    effect->OnStart();
    this->effects.Append(effect);
}

void Server::RemoveEffect(Effect* effect)
{
    n_assert(0 != effect);
    const int index = this->effects.FindIndex(effect);
    // An effect the server does not hold is left untouched, not even deactivated.
    if (-1 == index)
    {
        return;
    }
    // the array may hold the last reference
    Ptr<Effect> keep(effect);
    // Finished effects were already deactivated, so OnDeactivate is not repeated.
    if (!effect->IsFinished())
    {
        effect->OnDeactivate();
    }
    this->effects.Erase(index);
}

GraphicsEffect* Server::FindEffect(const nString& name) const
{
    return this->effectBank.isvalid() ? this->effectBank->FindEffect(name) : 0;
}

GraphicsEffect* Server::CreateEffect(const nString& name, const matrix44& transform)
{
    return this->effectBank.isvalid() ? this->effectBank->CreateEffect(name, transform) : 0;
}

ShakeEffect* Server::CreateShakeEffect(const matrix44& transform, float range, float duration, float intensity)
{
    ShakeEffect* effect = ShakeEffect::Create();
    effect->SetTransform(transform);
    effect->SetRange(range);
    effect->SetDuration(duration);
    effect->SetIntensity(intensity);
    return effect;
}

void Server::HandlePendingMessages()
{
    this->effectHandler->HandlePendingMessages();
}

void Server::OnFrame()
{
    // an effect's frame may attach new effects (they wait for the next
    // frame) or remove others
    const int numEffects = this->effects.Size();
    // The second bound guards against effects removed during the loop shrinking the array below
    // numEffects.
    for (int i = 0; (i < numEffects) && (i < this->effects.Size()); i++)
    {
        if (!this->effects[i]->IsFinished())
        {
            this->effects[i]->OnFrame();
        }
    }
    // drop the finished ones in one pass, keeping the order of the others
    int kept = 0;
    // For example, [A, B finished, C] moves C into slot 1, kept becomes 2 and one slot is trimmed
    // from the end.
    for (int i = 0; i < this->effects.Size(); i++)
    {
        if (!this->effects[i]->IsFinished())
        {
            if (kept != i)
            {
                this->effects[kept] = this->effects[i];
            }
            kept++;
        }
    }
    // Erasing from the end means nothing has to shift.
    while (this->effects.Size() > kept)
    {
        this->effects.Erase(this->effects.Size() - 1);
    }
    // The watched value is set up in Open, so it is updated only while the server is open.
    if (this->isOpen)
    {
        this->watchNumEffects = this->effects.Size();
    }
}

float Server::ComputeShakeIntensity(const vector3& position) const
{
    float sum = 0.0f;
    for (int i = 0; i < this->effects.Size(); i++)
    {
        Effect* effect = this->effects[i].get();
        // Waiting and finished shake effects add nothing.
        if (!effect->IsA(&ShakeEffect::RTTI) || !effect->IsPlaying())
        {
            continue;
        }
        const ShakeEffect* shake = static_cast<const ShakeEffect*>(effect);
        const float d = (effect->GetTransform().Translation() - position).Len();
        // A range of 0 or less never passes this test, so the division below never divides by 0.
        if (d < shake->GetRange())
        {
            // Shake falls off linearly with distance; with a range of 10 at a distance of 4 it
            // adds 0.6 times the current intensity, and overlapping shakes add up past any single
            // intensity.
            sum += (1.0f - n_clamp(d / shake->GetRange(), 0.0f, 1.0f)) * shake->GetCurrentIntensity();
        }
    }
    // The result is 0 when no playing shake effect is in range.
    return sum;
}
}
