#pragma once

// The rows of the scenario event window's block between its text and its options: a subject line (a
// nation's or a record's name beside its flag or icon), a level line (a current and a target level in
// its format), a relation row (a subject nation's relation to the event's nation; tapped, the map's
// camera goes to that nation's capital) and a record's effect row (its icon and its effects' icons).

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
class EffectIconRow;
class ItemNode;
class Nation;

class EventSubjectRow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(EventSubjectRow)
public:
    // Scene data.
    VantoEngine::UI::Image* icon = nullptr;
    VantoEngine::UI::Text* nameText = nullptr;
    // State.
    Nation* nation = nullptr;

    // The icon hides when there is none, rather than show a white box.
    void Set(scriptrt::String* text, VantoEngine::Sprite* sprite, Nation* shownNation);
};

class LevelPairLabel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(LevelPairLabel)
public:
    // Scene data: the text key of "{0}" (current) and "{1}" (target).
    scriptrt::String* format = nullptr;
    VantoEngine::UI::Text* label = nullptr;

    void SetValues(int32_t current, int32_t target);
};

class NationRelationRow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationRelationRow)
public:
    // Scene data.
    VantoEngine::UI::Image* flag = nullptr;
    VantoEngine::UI::Text* nameText = nullptr;
    VantoEngine::UI::Text* valueText = nullptr;
    // State.
    Nation* nation = nullptr;

    // The nation's flag and name and its relation to the target (empty without the session's relations).
    void Set(Nation* target, Nation* shown);
    void OnClick();
};

class RecordEffectRow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RecordEffectRow)
public:
    // Scene data.
    VantoEngine::UI::Image* icon = nullptr;
    EffectIconRow* effects = nullptr;

    void Set(ItemNode* record);
};

// The record's icon, or none.
VantoEngine::Sprite* RecordIcon(const ItemNode* record);
// The map's camera to the nation's capital, when the nation, its capital's view and the camera exist.
void FocusNationCapital(Nation* nation);
} // namespace Game
