/*
 * Gives a control its tooltip, fonts and click sounds, and holds helpers for text and child
 * objects. All controls share one tooltip panel, and the panel's anchor records which control it
 * currently serves; showing sets the anchor, while hiding, toggling, refreshing and disabling
 * consult it first. Pointer events take one of two paths: touch input toggles the tooltip, and a
 * mouse shows it on entering and starts a countdown on leaving. That countdown advances only
 * through UpdateTooltipTimer, which subtracts a frame's time at each call. Derived classes supply
 * richer content by overriding FillTooltip.
 */
#include "Game/UI/Foundation/NationComponent.h"

#include "Packages/TextMesh/MeshText.h"

#include <string>

#include "Game/Data/FloatSettings.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Map/MapModeFilter.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Settings/Time.h"
#include "ScriptingAPI/Text/Font.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"
#include "UILibrary/EventSystem/EventReceivers.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
using ScreenText::IsNullOrEmpty;

void NationComponent::SetUp()
{
    if (GameWindowBase* window = GetComponentInParent<GameWindowBase>())
        window->AddItem(this);
    TextTable* table = TextTable::GetInstance();
    // With no live text table, or with an empty key, the key itself becomes the tooltip text.
    tooltipText = VantoEngine::IsAlive(table) && !IsNullOrEmpty(tooltipKey) ? table->Get(tooltipKey) : tooltipKey;
    ApplySessionFont(get_transform(), false);
    EquipSoundControls(get_gameObject());
    // Adding a filter to an object that already carries one would stack filters at every re-run.
    MapModeFilter* existing = get_gameObject()->GetComponent<MapModeFilter>();
    mapModeFilter = VantoEngine::IsAlive(existing) ? existing : get_gameObject()->AddComponent<MapModeFilter>();
}

void NationComponent::DetachFromWindow()
{
    if (GameWindowBase* window = GetComponentInParent<GameWindowBase>())
        window->RemoveItem(this);
}

VantoEngine::Vector3 NationComponent::GetTooltipPosition()
{
    return get_transform()->get_position();
}

Nation* NationComponent::GetNation()
{
    return Checked::Ref(GetSelectedNation(), "the shown-nation reader").GetShownNation(usePlayerNation);
}

// FillTooltip returning true means the panel is already filled. On false the plain tooltip text is
// used, and if that is empty or tooltips are off, the method returns without placing or anchoring
// the panel.
void NationComponent::ShowTooltip()
{
    // A click that closed this one's window reaches it afterwards: off screen, nothing would ever take
    // its tooltip away.
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    if (!FillTooltip())
    {
        if (IsNullOrEmpty(tooltipText) || !AreTooltipsEnabled())
            return;
        // The text goes in as a line under an empty header: the panel never shows a header alone.
        panel.ShowText(nullptr);
        panel.AddLine(tooltipText, nullptr, false);
    }
    panel.ShowAt(GetTooltipPosition());
    // From here on this control owns the shared panel, and HideTooltip calls from other controls
    // leave it up.
    panel.SetAnchor(get_gameObject());
}

void NationComponent::HideTooltip()
{
    TooltipPanel* panel = GetTooltipPanel();
    if (!VantoEngine::IsAlive(panel))
        return;
    VantoEngine::GameObject* anchor = panel->GetAnchor();
    // Another live control may have taken the panel since, for example when the pointer moved from
    // A to B before A's countdown ran out: A's late hide must not remove B's tooltip. A missing or
    // destroyed anchor protects nothing, so then the panel is hidden.
    if (VantoEngine::IsAlive(anchor) && anchor != get_gameObject())
        return;
    panel->Hide();
    panel->SetAnchor(nullptr);
}

void NationComponent::ToggleTooltip()
{
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    // The anchor alone is not enough: a panel hidden while still anchored here counts as closed,
    // and the toggle shows it again.
    if (panel.GetAnchor() == get_gameObject() && panel.IsShown())
        HideTooltip();
    else
        ShowTooltip();
}

// Fills the panel again only if it is anchored to this control. A managed exception on the way is
// logged with this component as the argument and does not reach the caller.
void NationComponent::RefreshTooltip()
{
    try
    {
        TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
        if (panel.GetAnchor() == get_gameObject())
            ShowTooltip();
    }
    catch (const scriptrt::ManagedException&)
    {
        auto* args = scriptrt::NewArray<scriptrt::ManagedObject*>(1);
        (*args)[0] = this;
        VantoEngine::Debug::LogErrorFormat(scriptrt::StringNew(kRefreshFailedFormat), args);
    }
}

void NationComponent::OnPointerEnter(VantoEngine::UI::PointerEventData* data)
{
    // Under touch input an enter is a finger landing on the control, and toggles its tooltip. The
    // window's hovering mouse is the event system's mouse pointer (negative ids; fingers count from 0):
    // its enter is no tap, and a tooltip it opened would cover the control the click is aimed at.
    GameSession* session = GameSession::GetCurrent();
    // A missing session counts as touch, and HandlePointerEnter and HandlePointerExit decide the
    // same way; the three must agree, or the flag below would not match what the enter did.
    const bool touch = session == nullptr || session->UsesTouchInput();
    if (touch && data != nullptr && data->get_pointerId() < 0)
        return;
    // Under touch the flag makes OnPointerClick swallow the one click that follows. With a mouse
    // it stays false, so the first click reaches HandleClick.
    tapToggledOnEnter = touch;
    HandlePointerEnter();
}

void NationComponent::OnPointerExit(VantoEngine::UI::PointerEventData*)
{
    tapToggledOnEnter = false;
    HandlePointerExit();
}

void NationComponent::OnPointerClick(VantoEngine::UI::PointerEventData*)
{
    // A control that hears both the landing and the click of one tap would otherwise show its tooltip and
    // take it down again within the tap.
    if (tapToggledOnEnter)
    {
        tapToggledOnEnter = false;
        return;
    }
    HandleClick();
}

void NationComponent::HandlePointerEnter()
{
    GameSession* session = GameSession::GetCurrent();
    if (session == nullptr || session->UsesTouchInput())
    {
        ToggleTooltip();
        return;
    }
    hideCountdown = tooltipHideDelay;
    // Coming back before the countdown ends cancels it, so the tooltip stays up while the pointer
    // rests here.
    hideCountdownRunning = false;
    ShowTooltip();
}

void NationComponent::HandlePointerExit()
{
    GameSession* session = GameSession::GetCurrent();
    if (session == nullptr || session->UsesTouchInput())
        return;
    hideCountdown = tooltipHideDelay;
    // Leaving does not hide at once: the tooltip stays until UpdateTooltipTimer has used up the
    // delay. Showing it again below anchors the panel here, so the later hide is accepted.
    hideCountdownRunning = true;
    ShowTooltip();
}

// Does nothing under mouse input, where entering and leaving already drive the tooltip. Unlike the
// pointer handlers, it requires a current session.
void NationComponent::HandleTap()
{
    if (Checked::Ref(GameSession::GetCurrent(), "the current game session").UsesTouchInput())
        ToggleTooltip();
}

void NationComponent::UpdateTooltipTimer()
{
    GameSession* session = GameSession::GetCurrent();
    // With mobile timing the countdown never runs. Without a session the platform decides instead.
    if (session != nullptr ? session->UsesMobileTiming() : GameSession::IsMobilePlatform())
        return;
    if (!hideCountdownRunning)
        return;
    // With 0.05 left and frames of 0.02, the countdown goes 0.03, 0.01, -0.01 and hides on the
    // third call. Clearing the flag then keeps it from hiding again on later frames.
    hideCountdown -= VantoEngine::Time::get_deltaTime();
    if (hideCountdown <= 0.0f)
    {
        HideTooltip();
        hideCountdownRunning = false;
    }
}

void NationComponent::HandleDisable()
{
    TooltipPanel* panel = GetTooltipPanel();
    // The panel is separate from this object and would stay up after it is disabled. HideTooltip
    // alone would also hide an unanchored panel, so ownership is tested here first.
    if (VantoEngine::IsAlive(panel) && panel->GetAnchor() == get_gameObject() && !keepTooltipOnDisable)
        HideTooltip();
}

ShownNationInfo* NationComponent::GetSelectedNation()
{
    return Checked::Ref(GameSession::GetCurrent(), "the current game session").GetSelectedNation();
}

TooltipPanel* NationComponent::GetTooltipPanel()
{
    return TooltipPanel::GetInstance();
}

FloatSettings* NationComponent::GetSettings()
{
    GameSession* session = GameSession::GetCurrent();
    FloatSettings* settings = session != nullptr ? session->GetFloatSettings() : nullptr;
    // A destroyed settings object is returned as null, so callers need only a null test.
    return VantoEngine::IsAlive(settings) ? settings : nullptr;
}

void NationComponent::EquipSoundControls(VantoEngine::GameObject* root)
{
    // The calls below are static and do not use the settings object; its presence only decides
    // whether the sounds are added.
    if (GetSettings() == nullptr)
        return;
    FloatSettings::AddClickSoundsA(root);
    FloatSettings::AddClickSoundsB(root);
    FloatSettings::AddClickSoundsC(root);
}

bool NationComponent::AreTooltipsEnabled()
{
    // The player's tooltip option is read only under touch input; with a mouse tooltips are on
    // regardless of it.
    if (!Checked::Ref(GameSession::GetCurrent(), "the current game session").UsesTouchInput())
        return true;
    return DisplaySettings::GetInstance()->GetShowTooltips();
}

void NationComponent::ApplySessionFont(VantoEngine::Transform* transform, bool meshTextOnly)
{
    // Without a session there is no font to give, and the texts keep what they have.
    if (GameSession* session = GameSession::GetCurrent())
        ApplySessionFont(&Checked::Ref(transform, "the transform"), meshTextOnly, *session);
}

// Handles the object itself, then each child in turn by recursion, so the whole subtree is
// covered. With meshTextOnly set, the UI texts are passed over at every level.
void NationComponent::ApplySessionFont(VantoEngine::Transform* transform, bool meshTextOnly, GameSession& session)
{
    VantoEngine::GameObject* gameObject = transform->get_gameObject();
    if (!meshTextOnly)
        ApplyUiFontToObject(gameObject, session);
    Packages::TextMesh::MeshText::SetFontOnObject(gameObject, session.meshFontAsset);
    const int32_t count = transform->get_childCount();
    for (int32_t i = 0; i < count; ++i)
        ApplySessionFont(transform->GetChild(i), meshTextOnly, session);
}

void NationComponent::ApplyUiFontToObject(VantoEngine::GameObject* gameObject, const GameSession& session)
{
    scriptrt::TypedArray<VantoEngine::UI::Text*>* texts = gameObject->GetComponents<VantoEngine::UI::Text>();
    for (size_t i = 0; i < texts->Length(); ++i)
    {
        // A bitmap font was drawn for its label (digits, symbols): the session's font would lose its
        // glyphs, so such a label keeps its font and material.
        VantoEngine::Font* font = (*texts)[i]->get_font();
        // Only a live, non-dynamic font is kept; a text with no font at all gets the session's.
        if (VantoEngine::IsAlive(font) && !font->get_dynamic())
            continue;
        (*texts)[i]->set_font(session.uiFont);
        (*texts)[i]->set_material(session.uiFontMaterial);
    }
}

// Cuts at every separator and keeps empty pieces, so n separators give n + 1 lines. With a
// one-character separator S, "aSSb" gives "a", "" and "b".
scriptrt::TypedArray<scriptrt::String*>* NationComponent::SplitLines(scriptrt::String* text)
{
    const scriptrt::String& whole = Checked::Ref(text, "the text");
    const std::u16string separator = ScreenText::Utf16(kLineSeparator);
    const std::u16string_view chars(whole.Chars(), static_cast<size_t>(whole.Length()));
    std::vector<std::u16string_view> pieces;
    size_t start = 0;
    for (size_t at = chars.find(separator); at != std::u16string_view::npos; at = chars.find(separator, start))
    {
        pieces.push_back(chars.substr(start, at - start));
        // Searching resumes after the whole separator, so its characters are never matched twice.
        start = at + separator.size();
    }
    // The rest after the last separator is added even when empty, so the result has at least one
    // line.
    pieces.push_back(chars.substr(start));
    auto* lines = scriptrt::NewArray<scriptrt::String*>(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        (*lines)[i] = scriptrt::StringNewUTF16(pieces[i].data(), pieces[i].size());
    return lines;
}

// Scales a fraction to a percentage before formatting: 0.25 is formatted as 25 in the caller's
// numeric format, then set into the percent pattern.
scriptrt::String* NationComponent::FormatPercent(scriptrt::String* numericFormat, float value)
{
    std::u16string number;
    scriptrt::AppendFormattedNumber(number, static_cast<double>(value * 100.0f), true,
                                    ScreenText::Chars(numericFormat));
    return ScreenText::Fill(kPercentFormat, number);
}

void NationComponent::SetActiveIfChanged(VantoEngine::GameObject* gameObject, bool active)
{
    // Compares the object's own switch, not its state in the hierarchy: under an inactive parent,
    // an object already switched on is not set again. A null or destroyed object is ignored.
    if (VantoEngine::IsAlive(gameObject) && gameObject->get_activeSelf() != active)
        gameObject->SetActive(active);
}

// The copy ends up at the parent's origin, unrotated and at scale 1, whatever transform the prefab
// carried. The parent must exist, as its layer is read too.
VantoEngine::GameObject* NationComponent::InstantiateChild(VantoEngine::Transform* parent,
                                                           VantoEngine::GameObject* prefab)
{
    VantoEngine::GameObject* made = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(prefab);
    VantoEngine::Transform* transform = made->get_transform();
    transform->SetParent(parent, false);
    transform->set_localPosition({0.0f, 0.0f, 0.0f});
    transform->set_localRotation(VantoEngine::Quaternion::get_identity());
    transform->set_localScale({1.0f, 1.0f, 1.0f});
    // Only the copy's top object takes the parent's layer; its children keep the prefab's.
    made->set_layer(parent->get_gameObject()->get_layer());
    return made;
}

SCRIPTRT_CLASS(NationComponent, "Game.dll", "Game", "NationComponent", VantoEngine::NovaBehaviour)
{
    using Self = NationComponent;
    // Every method below is registered with these flags, as public and virtual.
    constexpr uint32_t kHook = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Interface(VantoEngine::UI::IPointerEnterReceiver::StaticClass());
    c.Interface(VantoEngine::UI::IPointerExitReceiver::StaticClass());
    c.Interface(VantoEngine::UI::IPointerClickReceiver::StaticClass());
    c.AddField("usePlayerNation", &Self::usePlayerNation);
    c.AddField("label", &Self::label);
    c.AddField("tooltipKey", &Self::tooltipKey);
    c.AddField("tooltipHideDelay", &Self::tooltipHideDelay);
    c.AddMethod<&Self::Awake>("Awake", kHook);
    c.AddMethod<&Self::Update>("Update", kHook);
    c.AddMethod<&Self::OnDisable>("OnDisable", kHook);
    c.AddMethod<&Self::OnPointerEnter>("OnPointerEnter", kHook);
    c.AddMethod<&Self::OnPointerExit>("OnPointerExit", kHook);
    c.AddMethod<&Self::OnPointerClick>("OnPointerClick", kHook);
}
} // namespace Game
