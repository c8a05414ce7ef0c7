// The map's pick operations (a province one nation would take from another or give up, one or more
// nations) and the province tests behind cession and protection.

#include <algorithm>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"

namespace Game
{
namespace
{
// Passes on only red, green and blue, so the 0.95 alpha of the palette constants never reaches the
// view.
void PickFill(ProvinceView& view, const VantoEngine::Color& colour)
{
    view.SetBaseColor(colour.r, colour.g, colour.b);
}

// The selected province blue, highlighted and the pick's answer; any other choosable one green.
void PickChooseColour(ProvinceView& view, Province* province, Province* selected, Province*& result)
{
    // The caller's rule has already found the province choosable and non-null. A null selection
    // therefore matches nothing, and a selected province that fails the rule never gets here,
    // which leaves the pick's answer null.
    if (province == selected)
    {
        PickFill(view, MapModeController::kBlue);
        view.Highlight();
        // Several views may show the selected province, such as a main view and its twin copy.
        // Each is coloured and stores the same pointer, so the view order does not matter.
        result = selected;
        return;
    }
    view.Unhighlight();
    PickFill(view, MapModeController::kGreen);
}

// Compares pointers, so an owner of null is found only in a list that holds null.
bool PickListHolds(const GameList<Nation*>& list, const Nation* nation)
{
    return std::find(list.begin(), list.end(), nation) != list.end();
}

// The walk shared by the three province picks. The rule receives the view, its province (which may
// be null) and the slot for the answer, and it decides the colour.
template <class Rule>
Province* PickProvince(const GameList<ProvinceView*>& views, const Nation* actor, const Nation* second, Rule rule)
{
    // Tested before any view is touched, so a pick without one of its nations leaves the earlier
    // colours, stripes and highlights standing.
    if (!Nation::IsAlive(actor) || !Nation::IsAlive(second))
        return nullptr;
    Province* result = nullptr;
    for (ProvinceView* view : views)
    {
        if (view == nullptr)
            continue;
        // Cleared ahead of the rule, because a rule may return early or only add marks. Without
        // this the marks of the previous pick would stay on the map.
        view->SetSecondaryShown(false);
        view->Unhighlight();
        rule(*view, view->GetProvince(), result);
    }
    return result;
}
} // namespace

Province* MapModeController::PickBorderProvince(Nation* actor, Nation* target, Province* selected)
{
    // The pointer is null only when the actor fails the same test PickProvince makes first, and
    // then the rule that dereferences it never runs.
    const GameList<ProvinceView*>* actorViews = Nation::IsAlive(actor) ? &actor->GetProvinceViews() : nullptr;
    return PickProvince(views, actor, target,
                        [&](ProvinceView& view, Province* province, Province*& result)
                        {
                            if (province == nullptr)
                                return;
                            const bool listed = IsListedBy(actor, province->GetInfo());
                            const bool owned = province->GetOwner() == target;
                            // The border test comes last because it searches the neighbour lists
                            // of the actor's views, while the two flags are already known.
                            if (!listed && owned && BordersAny(&view, *actorViews))
                            {
                                PickChooseColour(view, province, selected, result);
                                return;
                            }
                            // A target province that the actor lists is not offered here even when
                            // it borders the actor. The stripe sets it apart from the plain red
                            // ones; PickListedProvince is the pick that offers it.
                            if (listed && owned)
                            {
                                view.SetSecondaryColor(kBlue.r, kBlue.g, kBlue.b);
                                view.SetSecondaryShown(true);
                            }
                            PickFill(view, kRed);
                        });
}

Province* MapModeController::PickListedProvince(Nation* actor, Nation* target, Province* selected)
{
    return PickProvince(views, actor, target,
                        [&](ProvinceView& view, Province* province, Province*& result)
                        {
                            if (province == nullptr)
                                return;
                            if (IsListedBy(actor, province->GetInfo()) && province->GetOwner() == target)
                                PickChooseColour(view, province, selected, result);
                            else
                                PickFill(view, kRed);
                        });
}

Province* MapModeController::PickCedableProvince(Nation* actor, Nation* other, Province* selected)
{
    return PickProvince(views, actor, other,
                        [&](ProvinceView& view, Province* province, Province*& result)
                        {
                            // No null test is needed: CanCede is false without a province, so such
                            // a view turns red, whereas the other two picks leave its colour
                            // alone.
                            if (CanCede(actor, other, province))
                                PickChooseColour(view, province, selected, result);
                            else
                                PickFill(view, kRed);
                        });
}

GameList<Nation*>& MapModeController::PickNations(const GameList<Nation*>& fixedSide, Province* clicked,
                                                  GameList<Nation*>& chosen, int32_t limit)
{
    // Toggled before the walk, so the colours painted below already show the new choice.
    if (clicked != nullptr && !PickListHolds(fixedSide, clicked->GetOwner()))
        ToggleNation(clicked->GetOwner(), chosen, limit);
    for (ProvinceView* view : views)
    {
        Province* province = view != nullptr ? view->GetProvince() : nullptr;
        // Skipped before the clearing, so a view without a province keeps its stripe, highlight
        // and colour.
        if (province == nullptr)
            continue;
        view->SetSecondaryShown(false);
        view->Unhighlight();
        const Nation* owner = province->GetOwner();
        if (PickListHolds(fixedSide, owner))
            PickFill(*view, kGrey);
        else
            PickFill(*view, PickListHolds(chosen, owner) ? kBlue : kGreen);
        // Follows the Unhighlight above and does not depend on the choice: a clicked province of
        // the fixed side is grey and still highlighted.
        if (province == clicked)
            view->Highlight();
    }
    return chosen;
}

void MapModeController::ToggleNation(Nation* nation, GameList<Nation*>& list, int32_t limit)
{
    if (!Nation::IsAlive(nation))
        return;
    // Removal precedes both limit tests, so a nation can leave a full list, and under limit 1 a
    // second click on the chosen nation empties the list.
    if (const auto at = std::find(list.begin(), list.end(), nation); at != list.end())
    {
        list.erase(at);
        return;
    }
    // Emptying the list first lets the newcomer pass the size test below, which would otherwise
    // turn it away.
    if (limit == 1)
        list.clear();
    // With limit 3 and three nations listed, 3 >= 3 drops the fourth; a limit of 0 or less skips
    // the test.
    if (limit > 0 && static_cast<int32_t>(list.size()) >= limit)
        return;
    list.push_back(nation);
}

bool MapModeController::CanCede(const Nation* actor, const Nation* other, const Province* province)
{
    // The null test must stay first, since the later terms dereference the province.
    if (province == nullptr || !Nation::IsAlive(actor) || province->GetOwner() != actor || province->IsCapital() ||
        IsProtected(actor, province))
        return false;
    return IsListedBy(other, province->GetInfo());
}

bool MapModeController::HasCedableProvince(const Nation* actor, const Nation* other)
{
    // ClaimsAnyProvinceOf rules out a nation without a claim on the actor before the actor's
    // provinces are walked.
    const NationDefinition* definition = Nation::IsAlive(other) ? other->GetDefinition() : nullptr;
    if (definition == nullptr || !Nation::IsAlive(actor) || !definition->ClaimsAnyProvinceOf(actor))
        return false;
    for (const Province* province : actor->GetProvinces())
    {
        // CanCede makes the claim test too, but only after looking for protecting orders. Asking
        // first spares the unclaimed provinces that search.
        if (province != nullptr && IsListedBy(other, province->GetInfo()) && CanCede(actor, other, province))
            return true;
    }
    return false;
}

bool MapModeController::BordersAny(const ProvinceView* view, const GameList<ProvinceView*>& views)
{
    if (view == nullptr)
        return false;
    // Neighbours are matched by pointer, so a twin has to be exchanged for its main view before
    // the search.
    if (view->GetMainView() != nullptr)
        view = view->GetMainView();
    for (const ProvinceView* candidate : views)
    {
        scriptrt::List<ProvinceView*>* neighbours = candidate != nullptr ? candidate->neighbours : nullptr;
        if (neighbours == nullptr)
            continue;
        for (int32_t i = 0; i < neighbours->Count(); ++i)
        {
            if ((*neighbours)[i] == view)
                return true;
        }
    }
    return false;
}
} // namespace Game
