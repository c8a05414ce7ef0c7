#pragma once

// The tabs of the peace offer window, in their first form: a tab for one offer kind (its kind and
// looks from the scene, the window given when the window wakes, whether it looks selected) and the
// section of peace terms that lists the war manager's terms for its kind and runs the map pick of
// provinces for province terms. Their clicks, rows and picks come with their screen.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace Game
{
class GameWindowBase;
class NationComponent;
class PeaceTerm;

class PeaceOfferKindTab : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PeaceOfferKindTab)
public:
    // Scene data.
    int32_t offerKind = 0;
    VantoEngine::GameObject* selectedLook = nullptr;
    // State.
    GameWindowBase* window = nullptr;
    bool selected = false;

    int32_t GetOfferKind() const { return offerKind; }
    GameWindowBase* GetWindow() const { return window; }
    void SetWindow(GameWindowBase* value) { window = value; }
    bool IsSelected() const { return selected; }
};

class PeaceTermSection : public PeaceOfferKindTab
{
    SCRIPTRT_MANAGED_CLASS(PeaceTermSection)
public:
    // The pick modes: none, provinces for a term of kind 2 (map mode 7), for a term of kind 3 (map mode 9).
    static constexpr int32_t kNoPick = 0;

    // Scene data.
    VantoEngine::GameObject* termRowParent = nullptr;
    NationComponent* termRowTemplate = nullptr;
    // State.
    scriptrt::List<NationComponent*>* termRows = nullptr;
    int32_t savedMapMode = 0;
    int32_t pickMode = kNoPick;
    int32_t chosenTermCount = 0;
    PeaceTerm* pickTerm = nullptr;

    void Construct();

    int32_t GetPickMode() const { return pickMode; }
    void SetPickMode(int32_t value) { pickMode = value; }
    PeaceTerm* GetPickTerm() const { return pickTerm; }
    void SetPickTerm(PeaceTerm* value) { pickTerm = value; }
    bool IsPicking() const { return pickMode != kNoPick; }
    bool HasChosenTerms() const { return chosenTermCount > 0; }
    scriptrt::List<NationComponent*>* GetTermRows() const { return termRows; }
};
} // namespace Game
