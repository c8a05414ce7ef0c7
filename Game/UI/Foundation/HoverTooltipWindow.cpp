/*
 * Runs one shared tooltip window as a four-state cycle: hidden, showing, shown, hiding. The static
 * calls forward a holder's requests to the current instance and record whose text was last asked
 * for. Requests start the tween forward or in reverse, and the tween's finish call completes each
 * fade, so the cycle stalls without it. A text that arrives while another is up waits in the
 * pending fields until the fade-out ends.
 */
#include "Game/UI/Foundation/HoverTooltipWindow.h"

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/HoverTooltip.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTween.h"
#include "Packages/WidgetKit/KitWidget.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Input/Input.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
HoverTooltipWindow* HoverTooltipWindow::instance = nullptr;
// The holder last asked for, which may differ from the one whose text is still fading out on the
// label.
HoverTooltip* HoverTooltipWindow::owner = nullptr;

void HoverTooltipWindow::Start()
{
    state = kHidden;
    tween->get_gameObject()->SetActive(false);
    GameWindowBase::ApplyUIFont(get_transform());
}

void HoverTooltipWindow::Update()
{
    if (state != kShown)
        return;
    const VantoEngine::Vector3 pointer = VantoEngine::Input::get_mousePosition();
    const VantoEngine::Vector3 moved = pointer - shownAt;
    // Squared lengths spare a root, and the distance itself still counts as near: with 100, a move
    // of 70.75 on both axes gives about 10011 against 10000 and hides.
    if (VantoEngine::Vector3::SqrMagnitude(moved) > kHideDistance * kHideDistance)
        HideWindow();
}

void HoverTooltipWindow::Show(HoverTooltip* holder, scriptrt::String* text)
{
    if (!VantoEngine::IsAlive(instance))
        return;
    instance->ShowText(text);
    owner = holder;
}

void HoverTooltipWindow::UpdateText(HoverTooltip* holder, scriptrt::String* text)
{
    // The owner changes as soon as a new text is requested, so the state test is what keeps its
    // refills off the former text during the fade-out.
    if (!VantoEngine::IsAlive(instance) || !VantoEngine::Object::op_Equality(holder, owner) ||
        instance->state != kShown)
        return;
    instance->label->set_text(text);
}

void HoverTooltipWindow::Hide()
{
    if (!VantoEngine::IsAlive(instance))
        return;
    instance->HideWindow();
    owner = nullptr;
}

void HoverTooltipWindow::ShowText(scriptrt::String* text)
{
    if (state == kShowing || state == kShown)
    {
        // The label keeps the old text while it fades; OnTweenFinished brings up the pending one.
        HideWindow();
        pendingText = text;
        pendingShow = true;
        return;
    }
    // A text shown now supersedes one still waiting for the fade-out: left waiting, it would come up
    // after this one hides, for a widget the pointer has left.
    pendingShow = false;
    pendingText = nullptr;
    // The text goes in before placing, because the placement measures the printed label.
    label->set_text(text);
    PlaceAtPointer();
    tween->get_gameObject()->SetActive(true);
    tween->PlayForward();
    state = kShowing;
    shownAt = VantoEngine::Input::get_mousePosition();
}

void HoverTooltipWindow::HideWindow()
{
    // A window already hiding or hidden is left alone, so repeated calls do not restart the fade.
    if (state != kShowing && state != kShown)
        return;
    tween->PlayReverse();
    state = kHiding;
}

void HoverTooltipWindow::HideIfShown()
{
    if (state == kShown)
        HideWindow();
}

// Both directions end here; the state tells which fade has finished.
void HoverTooltipWindow::OnTweenFinished()
{
    if (state == kHiding)
    {
        state = kHidden;
        // Deactivated before the pending text is shown, since ShowText activates the same object
        // again.
        tween->get_gameObject()->SetActive(false);
        if (pendingShow)
        {
            pendingShow = false;
            ShowText(pendingText);
        }
    }
    else if (state == kShowing)
    {
        state = kShown;
    }
}

void HoverTooltipWindow::PlaceAtPointer()
{
    const auto screenWidth = static_cast<float>(VantoEngine::Screen::get_width());
    const auto screenHeight = static_cast<float>(VantoEngine::Screen::get_height());
    const VantoEngine::Vector3 pointer = VantoEngine::Input::get_mousePosition();
    VantoEngine::Transform* labelPlace = label->get_transform();
    const VantoEngine::Vector3 at = labelPlace->get_localPosition();
    const VantoEngine::Vector3 scale = labelPlace->get_localScale();
    const VantoEngine::Vector2 printed = label->get_printedSize();
    const VantoEngine::Vector4 border = background->get_border(); // left, bottom, right, top
    // With a centred label at scale one and equal borders, the border terms cancel, leaving the
    // printed width plus the padding.
    const float width = scale.x * printed.x + border.x + border.z + 2.0f * (at.x - border.x) + kPadding;
    const float height = scale.y * printed.y + border.y + border.w + 2.0f * (-at.y - border.y) + kPadding;
    float x = pointer.x + width / 2.0f;
    float y = pointer.y + height / 2.0f;
    // The right and top tests use half the size, the left and bottom ones the whole: a window near the
    // left or bottom edge keeps a margin of half its size.
    if (x + width / 2.0f > screenWidth)
        x = screenWidth - width / 2.0f;
    // For a width of 200 and the pointer at 0, x starts at 100, fails this test and becomes 200.
    if (x - width < 0.0f)
        x = width;
    if (y + height / 2.0f > screenHeight)
        y = screenHeight - height / 2.0f;
    if (y - height < 0.0f)
        y = height;
    // Pointer coordinates start at the screen's corner, local ones at its centre: on a 1000-wide
    // screen, x 900 becomes 400.
    tween->get_transform()->set_localPosition({x - screenWidth * 0.5f, y - screenHeight * 0.5f, pointer.z});
    // The background is the window: it takes the size it was placed for, around the label.
    background->set_size({width, height});
}

scriptrt::String* HoverTooltipWindow::GetLabelText()
{
    return label->get_text();
}

void HoverTooltipWindow::SetLabelText(scriptrt::String* text)
{
    label->set_text(text);
}

SCRIPTRT_CLASS(HoverTooltipWindow, "Game.dll", "Game", "HoverTooltipWindow", VantoEngine::NovaBehaviour)
{
    using Self = HoverTooltipWindow;
    c.AddField("tween", &Self::tween);
    c.AddField("label", &Self::label);
    c.AddField("background", &Self::background);
    c.AddStaticField("instance", &Self::instance);
    c.AddStaticField("owner", &Self::owner);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update");
    // The tween's stored listener finds this method by its name string, so the two must stay the
    // same.
    c.AddMethod<&Self::OnTweenFinished>("OnTweenFinished");
}
} // namespace Game
