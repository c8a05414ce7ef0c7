#pragma once

// The item tree's overview of the ladder: its stage cards, kept in step with the ladder's stages (the
// source: a stage source found on a named scene object) and bound to the player's levels and jobs.
// Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class ItemTreeWindow;
class StageCard;
class StageSource;

class StageCardList : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(StageCardList)
public:
    // A made card's object name: the prefab copy's name and the stage's key.
    static constexpr const char* kCardNameFormat = "{0} {1}";
    static constexpr const char* kNoSourceFormat = "The stage card list {0} names no source of stages.";
    static constexpr const char* kMissingSourceFormat = "The stage source {0} is missing or holds no stages.";

    // Scene data.
    scriptrt::List<StageCard*>* cards = nullptr;
    scriptrt::String* sourceName = nullptr; // the scene object that holds the stage source
    StageCard* cardPrefab = nullptr;        // a card made with only its index
    scriptrt::String* cardNameFormat = nullptr;
    float cardSpacing = 0.0f; // a made card's gap to the cards before it and to the page's edges

    void Construct();
    // Nothing without a session and its ladder; missing cards are dropped from the list.
    void Bind(ItemTreeWindow* owner);
    // The cards in step with the source's stages: a card of an index no stage has is destroyed, a stage
    // without a card gets one from the prefab; without stages every card is let go (not destroyed).
    // A made card goes right of the others, the page widened to hold it. A missing source is logged
    // and changes nothing.
    void Sync();
    // The stage source on the source object; null (logged) when there is none.
    StageSource* ResolveSource();

private:
    void PlaceMadeCard(StageCard* card);
};
} // namespace Game
