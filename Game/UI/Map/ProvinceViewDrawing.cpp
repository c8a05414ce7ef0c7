// The drawing half of the province view: its renderers and property block, the tags and collider the
// camera's casts find, and the twin copy beyond the east-west seam.

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/MapExtent.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Provinces/ProvinceLevelRecords.h"
#include "Game/Rules/Separatism/SeparatismManager.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Map/MapNames.h"
#include "Game/UI/Map/ProvinceLevelMarker.h"
#include "Game/UI/Map/ProvinceMarker.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/MaterialPropertyBlock.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/BoxCollider.h"
#include "ScriptingAPI/Physics/Collider.h"

namespace Game
{
namespace
{
constexpr auto kNoShadows = static_cast<VantoEngine::Rendering::ShadowCastingMode>(0);

void SwitchShadowsOff(VantoEngine::Renderer* renderer)
{
    renderer->set_receiveShadows(false);
    renderer->set_shadowCastingMode(kNoShadows);
}

void SetEnabled(VantoEngine::Renderer* renderer, bool enabled)
{
    if (renderer->get_enabled() != enabled)
        renderer->set_enabled(enabled);
}
} // namespace

void ProvinceView::SetUpDrawing()
{
    const char* const names[PropertyCount] = {MapNames::kMainColourProperty, MapNames::kSecondaryColourProperty,
                                              MapNames::kFirstEffectProperty, MapNames::kSecondEffectProperty};
    for (int32_t i = 0; i < PropertyCount; ++i)
        propertyIds[i] = VantoEngine::Shader::PropertyToID(scriptrt::StringNew(names[i]));
    scriptrt::String* const tag = scriptrt::StringNew(MapNames::kProvinceTag);
    get_gameObject()->set_tag(tag);
    VantoEngine::Transform* transform = get_transform();
    setUpPosition = transform->get_position();
    meshFilter = GetComponent<VantoEngine::MeshFilter>();
    setUpTransform = transform->get_localToWorldMatrix();
    propertyBlock = VantoEngine::MaterialPropertyBlock::New();
    SwitchShadowsOff(mainRenderer);
    boundsCentre = mainRenderer->get_bounds().get_center();
    childRenderers->Clear();
    borderRenderer = nullptr;
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
    {
        VantoEngine::Transform* child = transform->GetChild(i);
        child->get_gameObject()->set_tag(tag);
        if (auto* renderer = child->GetComponent<VantoEngine::Renderer>())
        {
            childRenderers->Add(renderer);
            SwitchShadowsOff(renderer);
            if (i == 0)
                borderRenderer = renderer;
        }
        if (child->get_childCount() > 0)
        {
            if (auto* inner = child->GetChild(0)->GetComponent<VantoEngine::Renderer>())
                SwitchShadowsOff(inner);
        }
    }
    // The border is drawn by its own renderer (switched with the owner), not with the fill's block.
    if (shownWithoutOwner)
        borderRenderer = nullptr;
    else if (childRenderers->Count() > 0)
        childRenderers->RemoveAt(0);
    if (GetComponent<VantoEngine::Collider>() == nullptr)
        get_gameObject()->AddComponent<VantoEngine::BoxCollider>();
}

VantoEngine::Vector3 ProvinceView::GetBoundsMin() const
{
    return VantoEngine::IsAlive(mainRenderer) ? mainRenderer->get_bounds().get_min() : boundsCentre;
}

VantoEngine::Vector3 ProvinceView::GetBoundsMax() const
{
    return VantoEngine::IsAlive(mainRenderer) ? mainRenderer->get_bounds().get_max() : boundsCentre;
}

void ProvinceView::ApplyColors(bool force)
{
    const bool owned = province != nullptr && province->GetOwner() != nullptr;
    const bool visible = owned || shownWithoutOwner;
    const bool drawn = VantoEngine::IsAlive(mainRenderer);
    if (drawn)
        SetEnabled(mainRenderer, visible);
    const bool changed = appliedMainColour != currentMainColour || appliedSecondaryColour != requestedSecondaryColour ||
                         appliedEffectA != currentEffectA || appliedEffectB != currentEffectB;
    if (changed)
    {
        appliedMainColour = currentMainColour;
        appliedSecondaryColour = requestedSecondaryColour;
        appliedEffectA = currentEffectA;
        appliedEffectB = currentEffectB;
    }
    if (ProvinceMarker* shown = GetMarker(); shown != nullptr && !owned && !shownWithoutOwner)
        shown->SetVisible(false);
    if (!drawn)
        return;
    // Values taken while hidden are drawn once the view shows again, not left for a forced apply.
    if (changed && !visible)
        blockStale = true;
    const bool write = visible && (changed || force || blockStale);
    if (write)
    {
        blockStale = false;
        propertyBlock->Clear();
        if (!owned)
            SetBaseColor(kUnownedColour.r, kUnownedColour.g, kUnownedColour.b, true);
        propertyBlock->SetColor(propertyIds[MainColourProperty], appliedMainColour);
        propertyBlock->SetColor(propertyIds[SecondaryColourProperty], appliedSecondaryColour);
        propertyBlock->SetFloat(propertyIds[FirstEffectProperty], appliedEffectA);
        propertyBlock->SetFloat(propertyIds[SecondEffectProperty], appliedEffectB);
        mainRenderer->SetPropertyBlock(propertyBlock);
        ++blockWrites;
    }
    for (int32_t i = 0; i < childRenderers->Count(); ++i)
    {
        VantoEngine::Renderer* child = (*childRenderers)[i];
        if (child == nullptr)
            continue;
        SetEnabled(child, visible);
        if (write && !noChildBlocks)
            child->SetPropertyBlock(propertyBlock);
    }
    if (borderRenderer != nullptr)
        SetEnabled(borderRenderer, owned);
}

void ProvinceView::CreateMarker()
{
    if (key == nullptr || key->Length() == 0)
        return;
    MakeMarker();
    if (IsTwinCopy() || !VantoEngine::IsAlive(mainRenderer))
        return;
    MapExtent* extent = MapExtent::GetInstance();
    if (!VantoEngine::IsAlive(extent))
        return;
    if (const int32_t side = extent->GetEdgeBand(*this); side != 0)
        CreateTwin(side);
}

void ProvinceView::MakeMarker()
{
    // Made once. A marker on the view's own object is the stand-in a world description places for runs
    // without a drawn map (the map modes paint marked views only); the card replaces it where there is
    // one to make, or it would scale and tilt the province itself once shown.
    ProvinceMarker* existing = GetMarker();
    if (existing != nullptr && existing->get_gameObject() != get_gameObject())
        return;
    GameSession* session = GameSession::GetCurrent();
    PanelManager* panels = PanelManager::GetInstance();
    if (session == nullptr || !VantoEngine::IsAlive(session->provinceMarkerPrefab) || panels == nullptr)
        return;
    // At once: the twin about to be copied from this object must not carry it along.
    if (existing != nullptr)
        VantoEngine::Object::DestroyImmediate(existing);
    auto* made = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(session->provinceMarkerPrefab);
    SetMarker(made->GetComponent<ProvinceMarker>());
    VantoEngine::Transform* transform = made->get_transform();
    transform->SetParent(panels->get_transform(), false);
    const VantoEngine::Vector3 anchor = GetAnchorPosition();
    transform->set_localPosition({anchor.x, anchor.z, 0.0f});
    transform->set_localRotation(VantoEngine::Quaternion::get_identity());
    marker->SetProvinceView(this);
    marker->SetVisible(false);
    // A label made after the level records were (a map built into a running game) takes its record.
    const SeparatismManager* provinces = session->GetProvinceManager();
    const ProvinceLevelRecords* levels =
        VantoEngine::IsAlive(const_cast<SeparatismManager*>(provinces)) ? provinces->GetLevelRecords() : nullptr;
    if (levels != nullptr && VantoEngine::IsAlive(marker->levelMarker))
        marker->levelMarker->SetRecord(levels->Find(province));
    if (province != nullptr && province->GetInfo() != nullptr)
        made->set_name(IsTwinCopy()
                           ? scriptrt::StringConcat(province->GetName(), scriptrt::StringNew(MapNames::kCopySuffix))
                           : province->GetName());
    made->SetActive(true);
    // A view on screen already (a map that outlived its scene: a loaded game) hears no became-visible
    // for a marker made again. Its renderer joins the visibility pass anew, which shows the marker at the
    // next frame as it shows every new one: the names enter the font texture at the same point of the
    // frame in every run, whatever frame the load ended in.
    if (onScreen && VantoEngine::IsAlive(mainRenderer))
    {
        mainRenderer->set_enabled(false);
        mainRenderer->set_enabled(true);
    }
}

void ProvinceView::CreateTwin(int32_t side)
{
    MapExtent* extent = MapExtent::GetInstance();
    const float width = extent->GetWidth();
    VantoEngine::Transform* transform = get_transform();
    const VantoEngine::Vector3 offset = transform->get_right() * (side == 1 ? -width : width);
    s_MakingTwin = true;
    auto* copyObject = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(get_gameObject());
    s_MakingTwin = false;
    VantoEngine::Transform* copyTransform = copyObject->get_transform();
    copyTransform->SetParent(transform->get_parent(), false);
    copyTransform->set_position(transform->get_position() + offset);
    copyTransform->set_rotation(transform->get_rotation());
    copyTransform->set_localScale(transform->get_localScale());
    copyObject->set_name(scriptrt::StringNew(MapNames::kCopyName));
    auto* copy = copyObject->GetComponent<ProvinceView>();
    copy->mainRenderer = nullptr;
    copy->SetUp();
    copy->key = key;
    copy->markerOffsetX = markerOffsetX;
    copy->markerOffsetY = markerOffsetY;
    copy->SetProvince(province);
    // The instance still names this view's marker; the copy gets its own.
    copy->marker = nullptr;
    copy->CreateMarker();
    if (ProvinceMarker* copyMarker = copy->GetMarker(); copyMarker != nullptr && province != nullptr)
    {
        Nation* owner = province->GetOwner();
        ProvinceMarker::UpdateOwner(copyMarker, owner != nullptr && owner->GetCapitalView() == this, owner,
                                    province->GetInfo());
        if (ProvinceMarker* own = GetMarker())
        {
            VantoEngine::Transform* copyTransform = copyMarker->get_transform();
            VantoEngine::Vector3 position = copyTransform->get_localPosition();
            position.y = own->get_transform()->get_localPosition().y;
            copyTransform->set_localPosition(position);
        }
    }
    twinCopy = copy;
    mainView = nullptr;
    copy->twinCopy = nullptr;
    copy->mainView = this;
    // Once, with the rankings, as a full registration lists it.
    if (MapModeController* controller = MapModeController::GetCurrent())
        controller->RegisterView(copy, true);
    // Colours painted before the copy existed show on it too.
    copy->baseColour = baseColour;
    copy->selectionColour = selectionColour;
    copy->secondaryColour = secondaryColour;
    copy->secondaryShown = secondaryShown;
    copy->requestedSecondaryColour = requestedSecondaryColour;
    copy->currentMainColour = currentMainColour;
    copy->currentEffectA = currentEffectA;
    copy->currentEffectB = currentEffectB;
    copy->CountColourWrite();
    copy->ApplyColors(true);
}
} // namespace Game
