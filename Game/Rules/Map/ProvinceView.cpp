#include "Game/Rules/Map/ProvinceView.h"

#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"

namespace Game
{
namespace
{
constexpr VantoEngine::Color kProvinceViewNoSecondary{0.0f, 0.0f, 0.0f, 0.0f};
} // namespace

void ProvinceView::Awake()
{
    SetUp();
}

void ProvinceView::OnDestroy()
{
    neighbours = scriptrt::List<ProvinceView*>::New();
}

void ProvinceView::SetUp()
{
    if (neighbours == nullptr)
        neighbours = scriptrt::List<ProvinceView*>::New();
    if (key == nullptr || key->Length() == 0)
    {
        get_gameObject()->SetActive(false);
        return;
    }
    if (MapModeController* controller = MapModeController::GetCurrent())
        controller->RegisterView(this, mainView == nullptr);
}

VantoEngine::Vector3 ProvinceView::GetAnchorPosition() const
{
    return boundsCentre + VantoEngine::Vector3{markerOffsetX, 0.0f, markerOffsetY} * kAnchorUnitsPerOffset;
}

ProvinceLabel* ProvinceView::GetLabel() const
{
    return VantoEngine::IsAlive(label) ? label : nullptr;
}

void ProvinceView::AddNeighbour(ProvinceView* view)
{
    if (view == nullptr || view == this)
        return;
    scriptrt::List<ProvinceView*>* list = GetNeighbours();
    for (int32_t i = 0; i < list->Count(); ++i)
    {
        if ((*list)[i] == view)
            return;
    }
    list->Add(view);
}

scriptrt::List<ProvinceView*>* ProvinceView::GetNeighbours()
{
    if (neighbours == nullptr)
        neighbours = scriptrt::List<ProvinceView*>::New();
    return neighbours;
}

void ProvinceView::SetBaseColor(float r, float g, float b)
{
    baseColour = {r, g, b, MapModeController::kDefaultAlpha};
}

void ProvinceView::SetSecondaryColor(float r, float g, float b)
{
    secondaryColour = {r, g, b, 1.0f};
}

void ProvinceView::SetSecondaryShown(bool shown)
{
    secondaryShown = shown;
    requestedSecondaryColour = shown ? secondaryColour : kProvinceViewNoSecondary;
}

SCRIPTRT_CLASS(ProvinceView, "Game.dll", "Game", "ProvinceView", VantoEngine::NovaBehaviour)
{
    c.AddField("key", &ProvinceView::key);
    c.AddField("markerOffsetX", &ProvinceView::markerOffsetX);
    c.AddField("markerOffsetY", &ProvinceView::markerOffsetY);
    c.AddField("boundsCentre", &ProvinceView::boundsCentre);
    c.AddField("gridColumn", &ProvinceView::gridColumn);
    c.AddField("gridRow", &ProvinceView::gridRow);
    c.AddField("warTrait", &ProvinceView::warTrait);
    c.AddField("neighbours", &ProvinceView::neighbours);
    c.AddField("shownWithoutOwner", &ProvinceView::shownWithoutOwner);
    c.AddField("label", &ProvinceView::label);
    constexpr uint32_t kRuntime = scriptrt::kFieldPublic | scriptrt::kFieldNotSerialized;
    c.AddField("linkedToCapital", &ProvinceView::linkedToCapital, kRuntime);
    c.AddField("province", &ProvinceView::province, kRuntime);
    c.AddField("mainView", &ProvinceView::mainView, kRuntime);
    c.AddMethod<&ProvinceView::Awake>("Awake");
    c.AddMethod<&ProvinceView::OnDestroy>("OnDestroy");
}
} // namespace Game
