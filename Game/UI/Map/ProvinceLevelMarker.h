#pragma once

// The map marker over a province with a chain of levels: shown in the current level's colour while a
// later level exists; hovering shows the level's name and what the rest of the chain costs; a tap asks
// whether to complete the chain, and confirming makes the owner pay the whole remaining cost and moves
// the province to the last level. Unlike a marker that completes first and lets the payment fall where
// it may, the confirm is greyed with the reason while the owner's money does not cover the whole
// chain, and the completion itself checks again and refuses, changing nothing (see ProvinceLevelRecord).
// Main thread only.

#include "Game/UI/Map/MapPointerTarget.h"

namespace VantoEngine
{
class GameObject;
class Sprite;
} // namespace VantoEngine

namespace Game
{
class FilledSpriteQuad;
class ProvinceLevelRecord;

class ProvinceLevelMarker : public MapPointerTarget
{
    SCRIPTRT_MANAGED_CLASS(ProvinceLevelMarker)
public:
    // Scene data.
    VantoEngine::GameObject* markerObject = nullptr;
    FilledSpriteQuad* colourTarget = nullptr;
    VantoEngine::Sprite* costIcon = nullptr;
    // The card units from the name down to the marker's lowest edge, and the card's lift above the map.
    float drop = 0.0f;
    float baseLift = 0.0f;
    // State.
    scriptrt::String* levelText = nullptr; // the level line's format, read on first hover
    scriptrt::String* costText = nullptr;
    ProvinceLevelRecord* record = nullptr;

    void SetRecord(ProvinceLevelRecord* value);
    ProvinceLevelRecord* GetRecord() const { return record; }
    void Refresh();
    // Taps are pressed on release, as on every marker the map highlights.
    bool IsHighlighted() override { return true; }
    void OnPress() override { OnClick(); }
    void OnHoverEnter() override { OnHover(); }
    void OnHoverExit() override { OnHoverEnd(); }
    // The completion question with the whole chain's cost; nothing without a record, at the last level
    // or without an owner.
    void OnClick();
    void OnConfirm();
    void OnHover();
    void OnHoverEnd();

    static void SetActiveIfChanged(VantoEngine::GameObject* gameObject, bool active);
    // The marker raised for the camera's pitch (LiftBelowName), its place on the card otherwise kept.
    void FitLift(float pitch);
};
} // namespace Game
