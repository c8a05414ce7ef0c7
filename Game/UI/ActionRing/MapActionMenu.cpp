/*
 * Opens a ring of buttons at a screen point, lays it out each frame and closes it. Start collects
 * the buttons and registers the ring, OpenAt resets the radius and shows the buttons, and Update
 * then either runs Layout again or closes the ring through HideAll. The closed flag steers this:
 * HideAll returns at once when it is set, and Layout then keeps the frame hidden and the buttons'
 * activity untouched. Positions and the radius are in screen units, while the frame, its padding
 * and the button extents are in canvas units, so the transform's lossy scale converts between
 * them.
 */
#include "Game/UI/ActionRing/MapActionMenu.h"

#include "Game/Data/FloatSettings.h"
#include "Game/Model/Base/ManagedListEdit.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/ActionRing/MapActionButton.h"
#include "Game/UI/ActionRing/ProvinceActionPanel.h"
#include "Game/UI/Foundation/DrawOrder.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Map/MapModeShortcut.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "ScriptingAPI/Settings/Time.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
scriptrt::List<MapActionMenu*>* MapActionMenu::s_Menus = nullptr;

namespace
{
constexpr float kPi = 3.1415927f;

void Forget(scriptrt::List<MapActionMenu*>* menus, const MapActionMenu* menu)
{
    // Walks from the end, so a removal shifts only entries already visited and duplicates go too;
    // a null list starts at -1 and the loop never runs.
    for (int32_t i = menus != nullptr ? menus->Count() - 1 : -1; i >= 0; --i)
        if ((*menus)[i] == menu)
            RemoveListItemAt(*menus, i);
}

} // namespace

bool MapActionMenu::IsMapModeAllowed()
{
    return MapModeShortcut::IsOrdinaryMode(MapModeShortcut::CurrentMode());
}

void MapActionMenu::OpenAt(float x, float y, float z)
{
    if (!IsMapModeAllowed())
        return;
    // Each opening grows out from the centre. The closed flag has to be cleared before the Layout
    // call below, which would otherwise keep the frame hidden.
    radius = 0.0f;
    closed = false;
    // The panel's fade holds the ring: it shows the ring again before the buttons are placed.
    if (VantoEngine::IsAlive(holder))
        holder->OnRingOpened();
    // Over the HUD's controls (the trays and bars by the right edge among them): the frame hides the map
    // and the HUD alike round the buttons.
    DrawOrder::BringToFront(get_transform());
    get_transform()->set_position({x, y, z});
    // Update compares the screen with this size; left at an older value, it would close the ring
    // on the next frame.
    openScreenWidth = VantoEngine::Screen::get_width();
    openScreenHeight = VantoEngine::Screen::get_height();
    if (VantoEngine::IsAlive(centreLabel))
    {
        Nation* focused = nullptr;
        if (const GameSession* session = GameSession::GetCurrent())
            if (MapCameraController* camera = session->GetMapCamera(); VantoEngine::IsAlive(camera))
                focused = camera->GetFocusedNation();
        centreLabel->set_text(focused != nullptr ? focused->GetDisplayName() : scriptrt::StringNew(""));
    }
    // Unscaled time lets the ring grow even while the time scale is zero.
    Layout(VantoEngine::Time::get_unscaledDeltaTime());
    for (int32_t i = 0; buttons != nullptr && i < buttons->Count(); ++i)
    {
        MapActionButton* button = (*buttons)[i];
        if (!VantoEngine::IsAlive(button))
            continue;
        // Activated before the refresh, so that a button that has never been active wakes before
        // its state is worked out; one that turns out not visible is deactivated again below.
        button->get_gameObject()->SetActive(true);
        button->Refresh();
        if (button->IsVisible())
            button->Show();
        else
            button->get_gameObject()->SetActive(false);
    }
    // Comes after the loop because the frame's reach depends on the number of visible buttons,
    // which the refreshes may have changed.
    KeepFrameOnScreen();
    if (!VantoEngine::IsAlive(settings))
        settings = NationComponent::GetSettings();
    if (settings != nullptr)
        settings->PlaySound(settings->GetOpenSound());
}

void MapActionMenu::Layout(float frameTime)
{
    const int32_t visible = buttons != nullptr ? buttons->Count() - CountHidden() : 0;
    // A ring with no button to show (a province with nothing to build) shows no frame either.
    if (VantoEngine::IsAlive(frame))
    {
        VantoEngine::GameObject* shown = frame->get_gameObject();
        const bool show = !closed && visible > 0;
        if (shown->get_activeSelf() != show)
            shown->SetActive(show);
    }
    if (buttons == nullptr)
        return;
    // The radius is in screen units, the buttons' and the frame's sizes in the canvas's.
    const float lossy = get_transform()->get_lossyScale().x;
    const float scale = lossy > 0.0f ? lossy : 1.0f;
    // Covers a share of the remaining distance per call: at speed 20 and a frame of 0.016 s the
    // share is 0.32, so a radius of 0 heading for 100 becomes 32. A share above 1 is clamped and
    // lands on the target.
    radius = VantoEngine::Mathf::Lerp(radius, GetTargetRadius(visible), frameTime * radiusSpeed);
    const VantoEngine::Vector3 centre = GetCentre();
    int32_t k = 0;
    for (int32_t i = 0; i < buttons->Count(); ++i)
    {
        MapActionButton* button = (*buttons)[i];
        if (!VantoEngine::IsAlive(button))
            continue;
        VantoEngine::GameObject* object = button->get_gameObject();
        // Without the test of closed, a button that HideAll has put away would be switched on
        // again by the next frame's layout, since its visible flag is still set.
        if (!closed && object->get_activeSelf() != button->IsVisible())
            object->SetActive(button->IsVisible());
        if (!button->IsVisible())
            continue;
        // Counted only for visible buttons, so hidden ones leave no gap. It starts at 1, which
        // puts the last visible button at the full turn, the top: three buttons stand at 120, 240
        // and 360 degrees.
        ++k;
        const float angle = static_cast<float>(k) / static_cast<float>(visible) * 2.0f * kPi;
        button->get_transform()->set_position({centre.x + VantoEngine::Mathf::Sin(angle) * radius,
                                               centre.y + VantoEngine::Mathf::Cos(angle) * radius, centre.z});
    }
    if (VantoEngine::IsAlive(frame))
    {
        // With a radius of 50 screen units, a scale of 2 and a padding of 30, the diameter is 2 *
        // (25 + 30) = 110 canvas units.
        const float diameter = 2.0f * (radius / scale + framePadding);
        frame->set_sizeDelta({diameter, diameter});
    }
}

float MapActionMenu::GetTargetRadius(int32_t visible)
{
    const float lossy = get_transform()->get_lossyScale().x;
    const float curve = radiusCurve != nullptr ? radiusCurve->Evaluate(static_cast<float>(visible)) : 0.0f;
    // Only the curve's value takes radiusScale, so the small-screen scale cannot pull the buttons
    // into each other. With a scale of 2, a clear radius of 40 becomes 80 and wins over a curve
    // value of 60.
    return VantoEngine::Mathf::Max(curve * radiusScale, GetClearRadius(visible) * (lossy > 0.0f ? lossy : 1.0f));
}

float MapActionMenu::GetClearRadius(int32_t visible) const
{
    // Returning here for no visible buttons also keeps the angle below from dividing by zero.
    if (visible <= 0 || buttonHalfWidth <= 0.0f)
        return 0.0f;
    struct Box
    {
        float xMin, yMin, xMax, yMax;
        bool Overlaps(const Box& other) const
        {
            // Strict comparisons: boxes that only touch along an edge count as clear.
            return xMin < other.xMax && other.xMin < xMax && yMin < other.yMax && other.yMin < yMax;
        }
    };
    // Without a label this stays a single point at the centre, and a button whose box has that
    // point inside it still counts as overlapping.
    Box label{0.0f, 0.0f, 0.0f, 0.0f};
    if (VantoEngine::IsAlive(centreLabel))
    {
        // The box takes the anchored position as the label's middle, measured from the ring's
        // centre, and sizeDelta as its full size. That holds for a label whose anchors and pivot
        // are all at the middle; another set-up would shift or resize the box.
        auto* rect = static_cast<VantoEngine::RectTransform*>(centreLabel->get_transform());
        const VantoEngine::Vector2 at = rect->get_anchoredPosition();
        const VantoEngine::Vector2 size = rect->get_sizeDelta();
        label = {at.x - size.x / 2.0f, at.y - size.y / 2.0f, at.x + size.x / 2.0f, at.y + size.y / 2.0f};
    }
    const auto buttonAt = [&](int32_t k, float r)
    {
        const float angle = static_cast<float>(k) / static_cast<float>(visible) * 2.0f * kPi;
        const float x = VantoEngine::Mathf::Sin(angle) * r;
        const float y = VantoEngine::Mathf::Cos(angle) * r;
        return Box{x - buttonHalfWidth, y + buttonBottom, x + buttonHalfWidth, y + buttonTop};
    };
    // Steps of two units: the rings hold a handful of buttons, so this stops within a few dozen steps.
    constexpr float kStep = 2.0f;
    constexpr float kLargest = 2048.0f;
    // Returns the first step that is clear. Two buttons reaching 50 units each way, with no label,
    // stand one above and one below the centre and first come apart at 50. If no step is clear,
    // the result is the upper limit.
    for (float r = 0.0f; r < kLargest; r += kStep)
    {
        bool clear = true;
        for (int32_t k = 1; k <= visible && clear; ++k)
        {
            const Box box = buttonAt(k, r);
            // The expression k % visible + 1 is the next button round the ring, with the last
            // wrapping to the first: 3 % 3 + 1 = 1. A lone button would be compared with itself
            // and never be clear, hence the test for 1.
            clear = !box.Overlaps(label) && (visible == 1 || !box.Overlaps(buttonAt(k % visible + 1, r)));
        }
        if (clear)
            return r;
    }
    return kLargest;
}

void MapActionMenu::KeepFrameOnScreen()
{
    if (!VantoEngine::IsAlive(frame) || buttons == nullptr)
        return;
    // The frame's reach once the radius has eased out for the buttons now shown, in screen units.
    const float scale = get_transform()->get_lossyScale().x;
    const float reach =
        GetTargetRadius(buttons->Count() - CountHidden()) + framePadding * (scale > 0.0f ? scale : 1.0f);
    // With a reach of 150 on a length of 1000, 40 moves to 150 and 950 to 850. On a length of 200
    // the frame cannot fit, so the centre goes to 100 and the clamp never sees a lower bound above
    // its upper one.
    const auto keep = [reach](float at, float length)
    { return length < 2.0f * reach ? length * 0.5f : VantoEngine::Mathf::Clamp(at, reach, length - reach); };
    VantoEngine::Vector3 centre = get_transform()->get_position();
    const VantoEngine::Vector3 kept{keep(centre.x, static_cast<float>(VantoEngine::Screen::get_width())),
                                    keep(centre.y, static_cast<float>(VantoEngine::Screen::get_height())), centre.z};
    if (kept.x == centre.x && kept.y == centre.y)
        return;
    get_transform()->set_position(kept);
    // The buttons shown at once go round the kept centre, not the tapped point.
    Layout(0.0f);
}

float MapActionMenu::GetFrameRadius() const
{
    if (!VantoEngine::IsAlive(frame))
        return 0.0f;
    // Reads back the diameter Layout last wrote, so while the ring is still easing this is the
    // present radius, not the target.
    return frame->get_sizeDelta().x * 0.5f * frame->get_lossyScale().x;
}

void MapActionMenu::HideAll()
{
    if (buttons == nullptr || closed)
        return;
    for (int32_t i = 0; i < buttons->Count(); ++i)
        if (VantoEngine::IsAlive((*buttons)[i]))
            (*buttons)[i]->Hide();
    // Set before the holder is told, so a HideAll called in answer to OnRingClosed returns at
    // once.
    closed = true;
    // At once with the buttons: while the camera moves no layout runs that would hide it.
    if (VantoEngine::IsAlive(frame))
        frame->get_gameObject()->SetActive(false);
    if (VantoEngine::IsAlive(holder))
        holder->OnRingClosed();
}

void MapActionMenu::CloseAll()
{
    // Counting down keeps the loop from skipping a ring should an entry leave the list while its
    // ring is being hidden.
    for (int32_t i = s_Menus != nullptr ? s_Menus->Count() - 1 : -1; i >= 0; --i)
        if (VantoEngine::IsAlive((*s_Menus)[i]))
            (*s_Menus)[i]->HideAll();
}

void MapActionMenu::CollectButtons()
{
    auto* found = GetComponentsInChildren<MapActionButton>(true);
    // A new list each time, so a second call does not enter a button twice. Buttons put under the
    // ring later stay out of the layout until this runs again.
    buttons = scriptrt::List<MapActionButton*>::New();
    for (int32_t i = 0; found != nullptr && static_cast<size_t>(i) < found->Length(); ++i)
    {
        MapActionButton* button = (*found)[i];
        button->menu = this;
        buttons->Add(button);
    }
}

int32_t MapActionMenu::CountHidden() const
{
    int32_t hidden = 0;
    for (int32_t i = 0; buttons != nullptr && i < buttons->Count(); ++i)
        if (VantoEngine::IsAlive((*buttons)[i]) && !(*buttons)[i]->IsVisible())
            ++hidden;
    return hidden;
}

VantoEngine::Vector3 MapActionMenu::GetCentre()
{
    return get_transform()->get_position();
}

// Writes only when the rule holds: a wide screen or a device without touch leaves radiusScale as
// it was and does not reset it to 1.
void MapActionMenu::ApplyScreenScale(bool touch, int32_t screenWidth)
{
    if (touch && screenWidth < smallScreenWidth)
        radiusScale = smallScreenScale;
}

void MapActionMenu::Start()
{
    // Has to come before HideAll below, which returns early on a null list and would leave the
    // ring marked open.
    CollectButtons();
    if (s_Menus == nullptr)
        s_Menus = scriptrt::List<MapActionMenu*>::New();
    // Removing first keeps a single entry per ring, even if Start runs again.
    Forget(s_Menus, this);
    s_Menus->Add(this);
    // Closed from the start even when the scene left it open: its buttons are hidden once.
    closed = false;
    HideAll();
    const GameSession* session = GameSession::GetCurrent();
    ApplyScreenScale(session != nullptr && session->UsesTouchInput(), VantoEngine::Screen::get_width());
}

void MapActionMenu::Update()
{
    const GameSession* session = GameSession::GetCurrent();
    MapCameraController* camera = session != nullptr ? session->GetMapCamera() : nullptr;
    // Without a live camera the ring is neither laid out nor closed; it stays as it stands.
    if (!VantoEngine::IsAlive(camera))
        return;
    // A new screen size moves the map under the ring as a camera move does: the ring no longer stands
    // round the point it was opened at.
    if (camera->IsDragMoving() || VantoEngine::Screen::get_width() != openScreenWidth ||
        VantoEngine::Screen::get_height() != openScreenHeight)
        HideAll();
    else
        Layout(VantoEngine::Time::get_unscaledDeltaTime());
}

void MapActionMenu::OnDestroy()
{
    // The static list outlives the ring, so the entry has to go with it or CloseAll would keep
    // meeting a dead ring.
    Forget(s_Menus, this);
}

SCRIPTRT_CLASS(MapActionMenu, "Game.dll", "Game", "MapActionMenu", VantoEngine::NovaBehaviour)
{
    using Self = MapActionMenu;
    c.AddField("radiusSpeed", &Self::radiusSpeed);
    c.AddField("radiusCurve", &Self::radiusCurve);
    c.AddField("smallScreenScale", &Self::smallScreenScale);
    c.AddField("smallScreenWidth", &Self::smallScreenWidth);
    c.AddField("frame", &Self::frame);
    c.AddField("framePadding", &Self::framePadding);
    c.AddField("centreLabel", &Self::centreLabel);
    c.AddField("holder", &Self::holder);
    c.AddField("buttonHalfWidth", &Self::buttonHalfWidth);
    c.AddField("buttonTop", &Self::buttonTop);
    c.AddField("buttonBottom", &Self::buttonBottom);
    c.AddField("radius", &Self::radius);
    c.AddField("closed", &Self::closed);
    c.AddField("openScreenWidth", &Self::openScreenWidth);
    c.AddField("openScreenHeight", &Self::openScreenHeight);
    c.AddField("buttons", &Self::buttons);
    c.AddField("radiusScale", &Self::radiusScale);
    c.AddField("settings", &Self::settings);
    c.AddStaticField("menus", &Self::s_Menus);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
