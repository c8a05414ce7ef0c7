/*
 * Fills, places and hides one shared tooltip whose lines and separators sit in pools and are
 * deactivated and reused instead of destroyed. A caller starts with ShowText, which clears the old
 * lines and sets the heading, then adds lines and separators, and last calls ShowAt. The text
 * helpers all end in AddColouredLine, which takes its line from TakeLine, so usedLineCount marks
 * how much of the pool belongs to the current fill. UpdateTooltipTimer then moves the panel to the
 * stored point, hides it once its anchor is gone, and records the mouse position the drag test
 * compares with.
 */
#include "Game/UI/Foundation/TooltipPanel.h"

#include <string>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Input/Input.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
constexpr VantoEngine::Vector3 kTooltipUnitScale{1.0f, 1.0f, 1.0f};

// The value line's format with the value text and the line text in place.
scriptrt::String* ValueLineText(std::u16string_view value, const scriptrt::String* text)
{
    return ScreenText::Fill(TooltipPanel::kValueLineFormat, value, ScreenText::Chars(text));
}

// Serves components and plain game objects alike, since both offer get_transform. A copy can come
// out inactive like its prefab, so each caller sets the active state itself. The scale is written
// after the parent, so it ends at one whatever reparenting did to it.
template <class T> T* Spawn(T* prefab, VantoEngine::Transform* parent)
{
    T* made = VantoEngine::Object::Instantiate<T>(&Checked::Ref(prefab, "the tooltip prefab"));
    made->get_transform()->SetParent(parent);
    made->get_transform()->set_localScale(kTooltipUnitScale);
    return made;
}
} // namespace

// s_Instance can outlive the panel it points to, so a destroyed panel is reported as null.
TooltipPanel* TooltipPanel::GetInstance()
{
    return VantoEngine::IsAlive(s_Instance) ? s_Instance : nullptr;
}

// The pools must exist before any fill indexes them, and the frame is cached because KeepOnScreen
// requires it.
void TooltipPanel::SetUp()
{
    NationComponent::SetUp();
    if (lines == nullptr)
        lines = scriptrt::List<TooltipLine*>::New();
    if (separators == nullptr)
        separators = scriptrt::List<VantoEngine::GameObject*>::New();
    s_Instance = this;
    Hide();
    frame = VantoEngine::CheckedCast<VantoEngine::RectTransform>(get_transform());
    if (PanelManager* panels = PanelManager::GetInstance())
        panels->SetTooltipPanel(this);
}

bool TooltipPanel::IsShown()
{
    return get_gameObject()->get_activeSelf();
}

void TooltipPanel::Hide()
{
    if (get_gameObject()->get_activeSelf())
        get_gameObject()->SetActive(false);
}

// A destroyed anchor reads as null here, while UpdateTooltipTimer looks at the raw pointer to tell
// a lost anchor from none at all.
VantoEngine::GameObject* TooltipPanel::GetAnchor() const
{
    return VantoEngine::IsAlive(anchor) ? anchor : nullptr;
}

// The button must be held, not pressed in this very frame, and the mouse must have left the
// position stored by the last UpdateTooltipTimer. A click, or a held but still mouse, is no drag.
bool TooltipPanel::IsDragging(VantoEngine::Vector3 mouse) const
{
    const auto left = static_cast<VantoEngine::KeyCode>(kLeftMouseKey);
    return VantoEngine::Input::GetKey(left) && !VantoEngine::Input::GetKeyDown(left) && mouse != lastMousePosition;
}

void TooltipPanel::ShowAt(VantoEngine::Vector3 position)
{
    if (usedLineCount <= 0 || IsDragging(VantoEngine::Input::get_mousePosition()))
        return;
    // Only stored here; the transform moves at the next KeepOnScreen.
    anchorPosition = position;
    if (!get_gameObject()->get_activeSelf())
        get_gameObject()->SetActive(true);
}

void TooltipPanel::ShowText(scriptrt::String* text)
{
    Clear();
    if (!VantoEngine::IsAlive(headerLine))
    {
        headerLine = Spawn(headerPrefab, get_transform());
        headerLine->get_transform()->SetAsFirstSibling();
    }
    // An empty text only hides the header, whose label keeps its previous text.
    const bool shown = text != nullptr && text->Length() > 0;
    headerLine->get_gameObject()->SetActive(shown);
    if (shown)
        Checked::Ref(headerLine->GetLabel(), "the header label").set_text(text);
}

// Leaves the header and the panel's own visibility alone. Setting the count to 0 makes TakeLine
// start again at the first pooled line.
void TooltipPanel::Clear()
{
    for (int32_t i = 0; i < lines->Count(); ++i)
        (*lines)[i]->get_gameObject()->SetActive(false);
    for (int32_t i = 0; i < separators->Count(); ++i)
        (*separators)[i]->SetActive(false);
    usedLineCount = 0;
}

// The first usedLineCount entries of the pool are the current fill, in call order. With 3 pooled
// lines and 2 in use the entry at index 2 is reused; with 3 in use a fourth is made.
TooltipLine* TooltipPanel::TakeLine()
{
    TooltipLine* line = nullptr;
    if (usedLineCount >= lines->Count())
    {
        line = Spawn(linePrefab, get_transform());
        lines->Add(line);
    }
    else
        line = (*lines)[usedLineCount];
    line->get_gameObject()->SetActive(true);
    ++usedLineCount;
    return line;
}

TooltipLine* TooltipPanel::AddLine(scriptrt::String* text, VantoEngine::Sprite* icon, bool marked)
{
    return AddColouredLine(text, icon, marked ? HighlightLineColor : NormalLineColor);
}

TooltipLine* TooltipPanel::AddColouredLine(scriptrt::String* text, VantoEngine::Sprite* icon, VantoEngine::Color colour)
{
    TooltipLine* line = TakeLine();
    VantoEngine::UI::Text& label = Checked::Ref(line->GetLabel(), "the line label");
    // Text and colour are written on every use, because a reused line still carries those of its
    // former fill.
    label.set_text(text);
    label.set_color(colour);
    if (VantoEngine::UI::Image* image = line->GetIcon(); VantoEngine::IsAlive(image))
    {
        // A destroyed sprite counts as no icon. Hiding the image object is enough, so its old
        // sprite stays set.
        const bool hasIcon = VantoEngine::IsAlive(icon);
        image->get_gameObject()->SetActive(hasIcon);
        if (hasIcon)
            image->set_sprite(icon);
    }
    return line;
}

TooltipLine* TooltipPanel::AddNumberLine(int32_t number, scriptrt::String* text, VantoEngine::Sprite* icon)
{
    return AddLine(ValueLineText(ScreenText::Utf16(std::to_string(number)), text), icon, false);
}

TooltipLine* TooltipPanel::AddValueLine(scriptrt::String* text, VantoEngine::Sprite* icon, bool isSigned,
                                        bool isPercent, scriptrt::String* numericFormat, float value)
{
    std::u16string valueText;
    // Signed wins over percent: with both flags set the value takes the plain number format.
    if (isSigned || !isPercent)
    {
        if (isSigned)
            valueText = ScreenText::Utf16(kSignedPrefix);
        scriptrt::AppendFormattedNumber(valueText, value, true, ScreenText::Chars(numericFormat));
    }
    else
        valueText = ScreenText::Chars(FormatPercent(numericFormat, value));
    return AddLine(ValueLineText(valueText, text), icon, false);
}

VantoEngine::GameObject* TooltipPanel::AddSeparator(TooltipLine* line)
{
    TooltipLine* target = line;
    if (target == nullptr && usedLineCount < lines->Count())
        target = (*lines)[usedLineCount];
    VantoEngine::GameObject* separator = nullptr;
    // An inactive separator left by an earlier fill is reused before another one is made.
    for (int32_t i = separators->Count() - 1; i >= 0 && separator == nullptr; --i)
        if (!(*separators)[i]->get_activeSelf())
            separator = (*separators)[i];
    if (separator == nullptr)
    {
        separator = Spawn(separatorPrefab, get_transform());
        separators->Add(separator);
    }
    separator->SetActive(true);
    if (target != nullptr)
        separator->get_transform()->SetSiblingIndex(target->get_transform()->GetSiblingIndex() + 1);
    return separator;
}

TooltipLine* TooltipPanel::GetFirstLine()
{
    return lines->Count() > 0 ? (*lines)[0] : nullptr;
}

TooltipLine* TooltipPanel::GetLastLine()
{
    return usedLineCount > 0 ? (*lines)[usedLineCount - 1] : nullptr;
}

// Treats the stored point as the panel's upper left corner. On a screen 800 wide, an unscaled 120
// by 40 panel at (790, 10) lands at (680, 40). anchorPosition itself is not changed, so every call
// corrects from the original point.
void TooltipPanel::KeepOnScreen()
{
    float x = anchorPosition.x;
    float y = anchorPosition.y;
    const VantoEngine::Rect rect = Checked::Ref(frame, "the tooltip frame").get_rect();
    float width = rect.get_width();
    if (Checked::Ref(GameSession::GetCurrent(), "the current game session").UsesTouchInput())
        width *= DisplaySettings::GetInstance()->GetUiScale();
    const auto screenWidth = static_cast<float>(VantoEngine::Screen::get_width());
    if (x + width > screenWidth)
        x = screenWidth - width;
    if (y - rect.get_height() < 0.0f)
        y = rect.get_height();
    get_transform()->set_position({x, y, anchorPosition.z});
}

void TooltipPanel::UpdateTooltipTimer()
{
    NationComponent::UpdateTooltipTimer();
    KeepOnScreen();
    const VantoEngine::Vector3 mouse = VantoEngine::Input::get_mousePosition();
    if (anchor != nullptr && !(VantoEngine::IsAlive(anchor) && anchor->get_activeInHierarchy()))
    {
        KeepOnScreen();
        if (!VantoEngine::IsAlive(anchor) || !anchor->get_activeSelf())
        {
            Hide();
            anchor = nullptr;
        }
        if (IsDragging(mouse))
        {
            Hide();
            anchor = nullptr;
        }
    }
    // Stored last, so the drag test above still compares with the previous call's position.
    lastMousePosition = mouse;
}

SCRIPTRT_CLASS(TooltipPanel, "Game.dll", "Game", "TooltipPanel", NationComponent)
{
    c.AddField("linePrefab", &TooltipPanel::linePrefab);
    c.AddField("headerPrefab", &TooltipPanel::headerPrefab);
    c.AddField("separatorPrefab", &TooltipPanel::separatorPrefab);
}
} // namespace Game
