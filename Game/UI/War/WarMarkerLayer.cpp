/*
 * Keeps one map entry for each wanted nation, holding the label whose mark is on, and compares it
 * in LateUpdate with the label of the nation's present capital; Follow moves the mark when the two
 * differ. A stored null means wanted but with nowhere to show, so the nation still counts and is
 * looked at again next frame. Stored labels may have been destroyed in the meantime, so they pass
 * through LiveLabel before use.
 */
#include "Game/UI/War/WarMarkerLayer.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Map/FilledSpriteQuad.h"
#include "Game/UI/Map/ProvinceMarker.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
namespace
{
ProvinceMarker* LiveLabel(ProvinceMarker* label)
{
    return VantoEngine::IsAlive(label) && VantoEngine::IsAlive(label->warMarker) ? label : nullptr;
}
} // namespace

VantoEngine::GameObject* WarMarkerLayer::FindMarker(const Nation* nation) const
{
    ProvinceMarker* const* found = markers.Find(nation);
    ProvinceMarker* label = found != nullptr ? LiveLabel(*found) : nullptr;
    return label != nullptr ? label->warMarker->get_gameObject() : nullptr;
}

ProvinceMarker* WarMarkerLayer::CapitalLabel(const Nation* nation)
{
    const ProvinceView* capital = Nation::IsAlive(nation) ? nation->GetCapitalView() : nullptr;
    return capital != nullptr ? LiveLabel(capital->GetMarker()) : nullptr;
}

void WarMarkerLayer::Follow(const Nation* nation)
{
    ProvinceMarker* const* found = markers.Find(nation);
    ProvinceMarker* shown = found != nullptr ? LiveLabel(*found) : nullptr;
    ProvinceMarker* label = CapitalLabel(nation);
    if (shown != nullptr && shown != label)
        shown->ShowWarMarker(false);
    if (label != nullptr)
        label->ShowWarMarker(true);
    // Null is stored too, or the nation would drop out of the wanted ones while it has no capital
    // label.
    markers.Set(nation, label);
}

void WarMarkerLayer::SetMarker(Nation* nation, bool wanted)
{
    if (wanted)
    {
        Follow(nation);
        return;
    }
    if (ProvinceMarker* const* found = markers.Find(nation); found != nullptr && LiveLabel(*found) != nullptr)
        (*found)->ShowWarMarker(false);
    markers.Remove(nation);
}

void WarMarkerLayer::LateUpdate()
{
    // Follow sets only keys already in the map here, so no entry is added or removed during the
    // walk.
    for (const auto& [nation, label] : markers)
        if (label != CapitalLabel(nation))
            Follow(nation);
}

void WarMarkerLayer::OnDestroy()
{
    for (const auto& [nation, label] : markers)
        if (LiveLabel(label) != nullptr)
            label->ShowWarMarker(false);
    markers.Clear();
}

SCRIPTRT_CLASS(WarMarkerLayer, "Game.dll", "Game", "WarMarkerLayer", NationComponent)
{
    c.AddMethod<&WarMarkerLayer::LateUpdate>("LateUpdate");
    c.AddMethod<&WarMarkerLayer::OnDestroy>("OnDestroy");
}
} // namespace Game
