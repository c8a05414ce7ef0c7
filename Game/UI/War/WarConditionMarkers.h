#pragma once

// The pieces of a war card's condition tree: a group node for each bracket of the condition list, a
// leaf for each condition, and the connector icon between two members of a group, whose sprite shows
// how they combine. Nodes and leaves follow their token's result as it changes (their icon only, no
// rebuild). Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Sprite;
namespace UI
{
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ConditionToken;

class WarConditionGroupMarker : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WarConditionGroupMarker)
public:
    // Scene data.
    VantoEngine::Sprite* holdsSprite = nullptr;
    VantoEngine::Sprite* failsSprite = nullptr;
    // State.
    ConditionToken* entry = nullptr;
    VantoEngine::UI::Image* image = nullptr;

    // Engine messages.
    void Awake();
    void OnDestroy();

    // Only the first call binds.
    void Set(ConditionToken* token);
    void SetState(bool holds);
};

class WarConditionMarker : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WarConditionMarker)
public:
    // Scene data.
    VantoEngine::UI::Text* label = nullptr;
    VantoEngine::UI::Image* image = nullptr;
    VantoEngine::Sprite* holdsSprite = nullptr;
    VantoEngine::Sprite* failsSprite = nullptr;
    // State.
    ConditionToken* entry = nullptr;

    // Engine messages.
    void OnDestroy();

    void Set(ConditionToken* token);
    void Refresh();
    VantoEngine::Sprite* GetSprite(bool holds) const { return holds ? holdsSprite : failsSprite; }
    // The icon only.
    void SetState(bool holds);

private:
    void Unsubscribe();
};

// The connector between two members of a group: its image shows the kind's sprite.
class WarConditionConnector : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WarConditionConnector)
public:
    // Scene data.
    VantoEngine::UI::Image* image = nullptr;
};

// One connector kind's sprite.
class WarConnectorSprite : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarConnectorSprite)
public:
    static WarConnectorSprite* New(int32_t kind, VantoEngine::Sprite* sprite);

    int32_t kind = 0;
    VantoEngine::Sprite* sprite = nullptr;
};
} // namespace Game
