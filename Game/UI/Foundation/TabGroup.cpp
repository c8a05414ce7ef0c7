#include "Game/UI/Foundation/TabGroup.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TabGroupPage.h"
#include "Packages/WidgetKit/KitWidget.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void TabClicked(TabEntry* tab)
{
    tab->OnClick();
}

VantoEngine::UI::Button* TabButtonOf(WidgetKit::KitWidget& widget)
{
    VantoEngine::Transform* tab = widget.get_transform()->get_parent();
    return tab != nullptr ? tab->get_gameObject()->GetComponent<VantoEngine::UI::Button>() : nullptr;
}
} // namespace

void TabEntry::Init()
{
    if (VantoEngine::IsAlive(widget))
        if (VantoEngine::UI::Button* button = TabButtonOf(*widget))
            button->get_onClick()->AddListener(VantoEngine::EventAction<>::FromFunction<&TabClicked>(this));
    if (!ScreenText::IsNullOrEmpty(textKey))
        text = TextTable::LookUp(textKey);
}

void TabEntry::OnClick()
{
    if (VantoEngine::IsAlive(owner))
        owner->Select(page);
}

void TabGroup::Construct()
{
    tabs = scriptrt::List<TabEntry*>::New();
}

void TabGroup::Start()
{
    if (tabs == nullptr || tabs->Count() == 0)
        return;
    for (int32_t i = 0; i < tabs->Count(); ++i)
    {
        TabEntry* tab = (*tabs)[i];
        if (tab == nullptr)
            continue;
        tab->owner = this;
        tab->Init();
        if (VantoEngine::IsAlive(tab->widget))
        {
            VantoEngine::Vector4 border = tab->widget->border;
            border.x = tabSettingA;
            border.z = tabSettingB;
            tab->widget->border = border;
        }
    }
    selected = (*tabs)[0];
    if (selected != nullptr)
        Select(selected->page);
}

void TabGroup::Select(TabGroupPage* page)
{
    TabEntry* chosen = nullptr;
    for (int32_t i = 0; tabs != nullptr && i < tabs->Count() && chosen == nullptr; ++i)
        if ((*tabs)[i] != nullptr && (*tabs)[i]->page == page)
            chosen = (*tabs)[i];
    if (chosen == nullptr)
        return;
    selected = chosen;
    for (int32_t i = 0; i < tabs->Count(); ++i)
    {
        TabEntry* tab = (*tabs)[i];
        if (tab == nullptr)
            continue;
        const bool shown = tab == chosen;
        if (VantoEngine::IsAlive(tab->page))
            tab->page->SetSelected(shown);
        if (VantoEngine::IsAlive(tab->widget))
            NationComponent::SetActiveIfChanged(tab->widget->get_gameObject(), shown);
    }
    if (VantoEngine::IsAlive(labelTarget) && chosen->text != nullptr &&
        !scriptrt::StringEquals(chosen->text, labelTarget->get_text()))
        labelTarget->set_text(chosen->text);
}

SCRIPTRT_CLASS(TabEntry, "Game.dll", "Game", "TabEntry", scriptrt::ManagedObject)
{
    c.AddField("page", &TabEntry::page);
    c.AddField("widget", &TabEntry::widget);
    c.AddField("text", &TabEntry::text);
    c.AddField("textKey", &TabEntry::textKey);
}

SCRIPTRT_CLASS(TabGroup, "Game.dll", "Game", "TabGroup", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&TabGroup::Construct>(".ctor");
    c.AddField("tabSettingA", &TabGroup::tabSettingA);
    c.AddField("tabSettingB", &TabGroup::tabSettingB);
    c.AddField("labelTarget", &TabGroup::labelTarget);
    c.AddField("tabs", &TabGroup::tabs);
    c.AddMethod<&TabGroup::Start>("Start");
}
} // namespace Game
