/*
 * Opens a pick list on first use and moves between it and a grid of filter buttons. The first
 * ShowList builds one button per filter key and fills the list from the current session's
 * registry; later calls only change visibility, with listShown recording that the list was opened
 * last. A click travels from the button's event through FilterClicked to the PickListFilterButton
 * on the same object, which hands its index and key to the list.
 */
#include "Game/UI/Foundation/PickListFilter.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/UI/Foundation/PickList.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Events/EventCall.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// FromFunction takes the function as a template argument and the button as its bound target, so
// this free function forwards to the member.
void FilterClicked(PickListFilterButton* button)
{
    button->OnClick();
}
} // namespace

void PickListFilter::SetObjectsActive(scriptrt::List<VantoEngine::GameObject*>* objects, bool active)
{
    if (objects == nullptr)
        return;
    for (int32_t i = 0; i < objects->Count(); ++i)
        if (VantoEngine::GameObject* object = (*objects)[i]; VantoEngine::IsAlive(object))
            object->SetActive(active);
}

void PickListFilter::ShowList()
{
    if (!initialised)
    {
        // Set before the work and not reset here, so building and filling run once per component
        // even when they produce nothing.
        initialised = true;
        BuildButtons();
        FillList();
    }
    if (VantoEngine::IsAlive(buttonGrid))
        buttonGrid->get_gameObject()->SetActive(true);
    // Runs after BuildButtons so that buttons made a moment ago are hidden too.
    SetObjectsActive(buttons, false);
    listShown = true;
    if (VantoEngine::IsAlive(list))
        list->Show();
}

void PickListFilter::ShowButtons()
{
    // Before the first ShowList, and on a second call in a row, this leaves the buttons as they
    // are.
    if (!listShown)
        return;
    SetObjectsActive(buttons, true);
    if (VantoEngine::IsAlive(buttonGrid))
        buttonGrid->Reposition();
    listShown = false;
}

void PickListFilter::BuildButtons()
{
    if (!VantoEngine::IsAlive(buttonGrid))
        return;
    if (buttons == nullptr)
        buttons = scriptrt::List<VantoEngine::GameObject*>::New();
    buttons->Clear();
    TextTable* texts = TextTable::GetInstance();
    for (int32_t i = 0; filterKeys != nullptr && i < filterKeys->Count(); ++i)
    {
        // All keys share one template, so once it is dead no further key could get a button.
        if (!VantoEngine::IsAlive(buttonTemplate))
            break;
        scriptrt::String* key = (*filterKeys)[i];
        VantoEngine::GameObject* made =
            VantoEngine::Object::Instantiate(buttonTemplate, buttonGrid->get_transform(), false);
        buttons->Add(made);
        if (auto* label = made->GetComponentInChildren<VantoEngine::UI::Text>(); label != nullptr && texts != nullptr)
            label->set_text(texts->Get(key));
        auto* filterButton = made->AddComponent<PickListFilterButton>();
        filterButton->list = list;
        // The position in filterKeys is the index the list receives: with two keys, the second
        // button sends 1 and the second key.
        filterButton->index = i;
        filterButton->key = key;
        if (auto* button = made->GetComponent<VantoEngine::UI::Button>(); VantoEngine::IsAlive(button))
            button->get_onClick()->AddListener(VantoEngine::EventAction<>::FromFunction<&FilterClicked>(filterButton));
    }
    buttonGrid->Reposition();
}

void PickListFilter::FillList()
{
    const GameSession* session = GameSession::GetCurrent();
    const WorldRegistry* registry = session != nullptr ? session->GetWorldRegistry() : nullptr;
    if (!VantoEngine::IsAlive(list) || registry == nullptr)
        return;
    for (Nation* nation : registry->GetNations())
    {
        // Provinces are added with flag 0 and nations with flag 1. Any mode other than kProvinces
        // takes the nation branch, so a mode of 2 would list nations too.
        if (mode == kProvinces)
        {
            for (Province* province : nation->GetProvinces())
                list->AddItem(province, 0);
        }
        else
        {
            list->AddItem(nation, 1);
        }
    }
}

void PickListFilterButton::OnClick()
{
    // The button can outlive the list; its click then selects nothing.
    if (VantoEngine::IsAlive(list))
        list->SelectFilter(index, key);
}

SCRIPTRT_CLASS(PickListFilter, "Game.dll", "Game", "PickListFilter", VantoEngine::NovaBehaviour)
{
    c.AddField("list", &PickListFilter::list);
    c.AddField("mode", &PickListFilter::mode);
    c.AddField("filterKeys", &PickListFilter::filterKeys);
    c.AddField("buttonGrid", &PickListFilter::buttonGrid);
    c.AddField("buttonTemplate", &PickListFilter::buttonTemplate);
    c.AddField("buttons", &PickListFilter::buttons);
}

SCRIPTRT_CLASS(PickListFilterButton, "Game.dll", "Game", "PickListFilterButton", VantoEngine::NovaBehaviour)
{
    c.AddField("list", &PickListFilterButton::list);
    c.AddField("index", &PickListFilterButton::index);
    c.AddField("key", &PickListFilterButton::key);
}
} // namespace Game
