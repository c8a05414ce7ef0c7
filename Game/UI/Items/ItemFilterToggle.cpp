/*
 * Binds one on/off control to a tag of an item list. SetValues, called directly or through Set,
 * stores the translated name, the tag and the list, and registers the toggle with that list. From
 * then on OnToggleChanged adds or removes the stored tag there, and FillTooltip shows the stored
 * name.
 */
#include "Game/UI/Items/ItemFilterToggle.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Items/ItemListView.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void ItemFilterToggle::SetUp()
{
    NationComponent::SetUp();
    // A toggle already assigned is kept; the component lookup only fills an empty field.
    if (toggle == nullptr)
        toggle = GetComponent<VantoEngine::UI::Toggle>();
}

void ItemFilterToggle::Set(ItemFilterDefinition* definition, ItemListView* view)
{
    if (definition == nullptr)
        return;
    // The catalogue names its icons; the toggle keeps the icon it was made with.
    SetValues(definition->nameKey, definition->tag, nullptr, view);
}

void ItemFilterToggle::SetValues(scriptrt::String* nameKey, int32_t filterTag, VantoEngine::Sprite* icon,
                                 ItemListView* view)
{
    nameText = TextTable::LookUp(nameKey);
    tag = filterTag;
    // A null icon leaves the current sprite alone, which Set relies on.
    if (icon != nullptr && iconImage != nullptr)
        iconImage->set_sprite(icon);
    targetView = view;
    if (view != nullptr)
        view->AddFilterToggle(this);
    if (label != nullptr)
        label->set_text(nameText);
}

void ItemFilterToggle::OnToggleChanged(bool on)
{
    // Without a list there is nothing to filter, so the change is ignored.
    if (toggle == nullptr || targetView == nullptr)
        return;
    if (on)
        targetView->AddFilter(tag);
    else
        targetView->RemoveFilter(tag);
}

bool ItemFilterToggle::FillTooltip()
{
    // Also the result before SetValues has run, as nameText starts out null.
    if (ScreenText::IsNullOrEmpty(nameText))
        return false;
    TooltipPanel* panel = GetTooltipPanel();
    if (!VantoEngine::IsAlive(panel))
        return false;
    panel->ShowText(scriptrt::StringNew(""));
    panel->AddLine(nameText, nullptr, false);
    return true;
}

SCRIPTRT_CLASS(ItemFilterToggle, "Game.dll", "Game", "ItemFilterToggle", NationComponent)
{
    using Self = ItemFilterToggle;
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("toggle", &Self::toggle);
    c.AddMethod<&Self::OnToggleChanged>("OnToggleChanged");
}
} // namespace Game
