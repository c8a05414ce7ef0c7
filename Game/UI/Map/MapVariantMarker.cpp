/*
 * Fits a map marker to the camera's zoom each frame and passes the zoom fraction to its entries,
 * which switch their objects on or off. Awake has to run first, because LateUpdate relies on the
 * base position, camera and entry list it prepares.
 */
#include "Game/UI/Map/MapVariantMarker.h"

#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/Map/MapCameraSettings.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
MarkerEntry* MarkerEntry::New(VantoEngine::GameObject* target, float threshold)
{
    auto* entry = static_cast<MarkerEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->target = target;
    entry->zoomThreshold = threshold;
    return entry;
}

void MarkerEntry::UpdateVisibility(float fraction)
{
    // With a threshold of 0.5, a fraction of 0.49 shows the target and 0.5 hides it. A threshold
    // of 0 leaves whatever SetShown last set.
    if (zoomThreshold > 0.0f)
        SetShown(fraction < zoomThreshold);
}

void MarkerEntry::SetShown(bool shown)
{
    // The state is recorded even when the target is gone.
    state = shown ? kShown : kHidden;
    if (VantoEngine::IsAlive(target) && target->get_activeSelf() != shown)
        target->SetActive(shown);
}

void MapVariantMarker::Awake()
{
    if (entries == nullptr)
        entries = scriptrt::List<MarkerEntry*>::New();
    // Taken before LateUpdate overwrites the local position. Scaling the current position instead
    // would compound: a base of 2 at distance 10 must give 20 on every frame, not 200 on the
    // second.
    baseLocalPosition = get_transform()->get_localPosition();
    camera = GameSession::GetLiveMapCamera();
}

void MapVariantMarker::LateUpdate()
{
    if (!VantoEngine::IsAlive(camera))
        return;
    const float distance = camera->GetZoomDistance();
    const float fraction = camera->GetZoomFraction();
    VantoEngine::Transform* transform = get_transform();
    transform->set_localPosition(baseLocalPosition * distance);
    MapCameraSettings* settings = camera->GetActiveSettings();
    const float scale = settings != nullptr ? settings->EvaluateGuiScale(fraction) : 1.0f;
    transform->set_localScale({scale, scale, scale});
    for (int32_t i = 0; i < entries->Count(); ++i)
        if (MarkerEntry* entry = (*entries)[i])
            entry->UpdateVisibility(fraction);
}

MarkerEntry* MapVariantMarker::FindEntry(VantoEngine::GameObject* target) const
{
    // The list may still be null before Awake, and it may hold null entries, so both are checked.
    for (int32_t i = 0; entries != nullptr && i < entries->Count(); ++i)
        if (MarkerEntry* entry = (*entries)[i]; entry != nullptr && entry->target == target)
            return entry;
    return nullptr;
}

SCRIPTRT_CLASS(MarkerEntry, "Game.dll", "Game", "MarkerEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("target", &MarkerEntry::target);
    c.AddField("zoomThreshold", &MarkerEntry::zoomThreshold);
}

SCRIPTRT_CLASS(MapVariantMarker, "Game.dll", "Game", "MapVariantMarker", VantoEngine::NovaBehaviour)
{
    using Self = MapVariantMarker;
    c.AddField("entries", &Self::entries);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::LateUpdate>("LateUpdate");
}
} // namespace Game
