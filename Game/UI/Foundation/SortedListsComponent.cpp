/*
 * Start refreshes the live entries, then fills the pick list through FindByName, which scans the
 * main list from its beginning for each name. The main list must be filled before Start, as
 * nothing here looks at it again later.
 */
#include "Game/UI/Foundation/SortedListsComponent.h"

#include <string_view>

#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
void SortedListsComponent::Construct()
{
    mainList = scriptrt::List<NationComponent*>::New();
    pickList = scriptrt::List<NationComponent*>::New();
    caption = scriptrt::StringNew(kDefaultCaption);
}

void SortedListsComponent::Start()
{
    if (mainList == nullptr || pickList == nullptr)
        return;
    for (int32_t i = 0; i < mainList->size; ++i)
        if (NationComponent* entry = (*mainList)[i]; VantoEngine::IsAlive(entry))
            entry->Refresh();
    // The names set the order of the picks, whatever the order of the main list. Entries already
    // in the pick list stay in front.
    for (const char* name : kPickNames)
        if (NationComponent* entry = FindByName(name))
            pickList->Add(entry);
}

NationComponent* SortedListsComponent::FindByName(const char* name) const
{
    const std::u16string wanted = ScreenText::Utf16(name);
    for (int32_t i = 0; mainList != nullptr && i < mainList->size; ++i)
    {
        NationComponent* entry = (*mainList)[i];
        // Liveness is tested first, because the name is read through the entry's object.
        if (VantoEngine::IsAlive(entry) && ScreenText::Chars(entry->get_gameObject()->get_name()) == wanted)
            return entry;
    }
    return nullptr;
}

SCRIPTRT_CLASS(SortedListsComponent, "Game.dll", "Game", "SortedListsComponent", VantoEngine::NovaBehaviour)
{
    using Self = SortedListsComponent;
    c.AddField("mainList", &Self::mainList);
    c.AddField("pickList", &Self::pickList);
    c.AddField("caption", &Self::caption);
    c.AddField("counter", &Self::counter);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Start>("Start");
}
} // namespace Game
