/*
 * Creates the category menu's data records and registers their fields with the script runtime. The
 * menu builder fills one record per tab and one per item. When the menu wakes, it reads the tab
 * records and writes the looked-up name and tooltip back into them.
 */
#include "Game/UI/Hud/CategoryEntry.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
CategoryEntry* CategoryEntry::New()
{
    auto* entry = static_cast<CategoryEntry*>(scriptrt::ObjectNew(StaticClass()));
    // Only these two start non-null, so items can be added at once. The other strings stay null
    // until a builder sets them.
    entry->highlightId = scriptrt::StringNew("");
    entry->items = scriptrt::List<CategoryItemEntry*>::New();
    return entry;
}

SCRIPTRT_CLASS(CategoryItemEntry, "Game.dll", "Game", "CategoryItemEntry", scriptrt::ManagedObject)
{
    // The string keys name the fields for the runtime; the member pointers tie them to the C++
    // members.
    c.Serializable();
    c.AddField("contentTemplate", &CategoryItemEntry::contentTemplate);
    c.AddField("icon", &CategoryItemEntry::icon);
    c.AddField("nameKey", &CategoryItemEntry::nameKey);
    c.AddField("name", &CategoryItemEntry::name);
}

SCRIPTRT_CLASS(CategoryEntry, "Game.dll", "Game", "CategoryEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("icon", &CategoryEntry::icon);
    c.AddField("name", &CategoryEntry::name);
    c.AddField("nameKey", &CategoryEntry::nameKey);
    c.AddField("tooltip", &CategoryEntry::tooltip);
    c.AddField("tooltipKey", &CategoryEntry::tooltipKey);
    c.AddField("isDefault", &CategoryEntry::isDefault);
    c.AddField("tutorialId", &CategoryEntry::tutorialId);
    c.AddField("highlightId", &CategoryEntry::highlightId);
    c.AddField("items", &CategoryEntry::items);
}
} // namespace Game
