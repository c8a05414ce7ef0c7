/*
 * Keeps the icons and labels of a condition tree in step with their tokens. Set stores a token,
 * registers the marker on the token's state and pushes the current result at once. Later changes
 * arrive through the two callbacks below, which end in SetState and swap one sprite. OnDestroy
 * takes the registration back, so a state does not call a destroyed marker. The class
 * registrations at the end name the fields and engine messages for the script runtime.
 */
#include "Game/UI/War/WarConditionMarkers.h"

#include "Game/Diplomacy/Wars/Actions/ConditionList.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// The listener is the same pointer that Set passed as this, and the cast is unchecked. Register
// this function for group markers only; leaves have their own below.
void GroupResultChanged(scriptrt::ManagedObject* listener, bool holds)
{
    static_cast<WarConditionGroupMarker*>(listener)->SetState(holds);
}

void LeafResultChanged(scriptrt::ManagedObject* listener, bool holds)
{
    static_cast<WarConditionMarker*>(listener)->SetState(holds);
}

void ShowSprite(VantoEngine::UI::Image* image, VantoEngine::Sprite* sprite)
{
    // A result that leaves the sprite unchanged does not touch the image, and a missing or
    // destroyed image is skipped.
    if (VantoEngine::IsAlive(image) && image->get_sprite() != sprite)
        image->set_sprite(sprite);
}
} // namespace

void WarConditionGroupMarker::Awake()
{
    image = get_gameObject()->GetComponent<VantoEngine::UI::Image>();
}

// Later calls return early, so there is one registration for OnDestroy to remove. Awake must have
// fetched the image first: without it the initial SetState shows nothing until the next change.
void WarConditionGroupMarker::Set(ConditionToken* token)
{
    if (entry != nullptr || token == nullptr)
        return;
    entry = token;
    entry->GetState()->AddResultChanged(this, &GroupResultChanged);
    SetState(entry->GetState()->GetResult());
}

void WarConditionGroupMarker::SetState(bool holds)
{
    ShowSprite(image, holds ? holdsSprite : failsSprite);
}

void WarConditionGroupMarker::OnDestroy()
{
    if (entry != nullptr)
        entry->GetState()->RemoveResultChanged(this, &GroupResultChanged);
    entry = nullptr;
}

void WarConditionMarker::Set(ConditionToken* token)
{
    // A leaf can be bound again. The old token has to be released first, or its changes would go
    // on driving this icon. Passing null just unbinds: Refresh then returns early and the last
    // label and icon stay.
    Unsubscribe();
    entry = token;
    if (entry != nullptr)
        entry->GetState()->AddResultChanged(this, &LeafResultChanged);
    Refresh();
}

void WarConditionMarker::Refresh()
{
    if (entry == nullptr)
        return;
    ConditionTokenState* state = entry->GetState();
    if (VantoEngine::IsAlive(label))
        label->set_text(state->GetDisplayText() != nullptr ? state->GetDisplayText() : scriptrt::StringNew(""));
    SetState(state->GetResult());
}

void WarConditionMarker::SetState(bool holds)
{
    ShowSprite(image, GetSprite(holds));
}

void WarConditionMarker::Unsubscribe()
{
    if (entry != nullptr)
        entry->GetState()->RemoveResultChanged(this, &LeafResultChanged);
    // With the entry cleared, a second call does nothing, so Set and OnDestroy can both come
    // through here.
    entry = nullptr;
}

void WarConditionMarker::OnDestroy()
{
    Unsubscribe();
}

WarConnectorSprite* WarConnectorSprite::New(int32_t kind, VantoEngine::Sprite* sprite)
{
    auto* made = static_cast<WarConnectorSprite*>(scriptrt::ObjectNew(StaticClass()));
    made->kind = kind;
    made->sprite = sprite;
    return made;
}

// entry and image are not registered here: Set and Awake fill them at run time.
SCRIPTRT_CLASS(WarConditionGroupMarker, "Game.dll", "Game", "WarConditionGroupMarker", VantoEngine::NovaBehaviour)
{
    using Self = WarConditionGroupMarker;
    c.AddField("holdsSprite", &Self::holdsSprite);
    c.AddField("failsSprite", &Self::failsSprite);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}

SCRIPTRT_CLASS(WarConditionMarker, "Game.dll", "Game", "WarConditionMarker", VantoEngine::NovaBehaviour)
{
    using Self = WarConditionMarker;
    c.AddField("label", &Self::label);
    c.AddField("image", &Self::image);
    c.AddField("holdsSprite", &Self::holdsSprite);
    c.AddField("failsSprite", &Self::failsSprite);
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}

SCRIPTRT_CLASS(WarConditionConnector, "Game.dll", "Game", "WarConditionConnector", VantoEngine::NovaBehaviour)
{
    c.AddField("image", &WarConditionConnector::image);
}

SCRIPTRT_CLASS(WarConnectorSprite, "Game.dll", "Game", "WarConnectorSprite", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("kind", &WarConnectorSprite::kind);
    c.AddField("sprite", &WarConnectorSprite::sprite);
}
} // namespace Game
