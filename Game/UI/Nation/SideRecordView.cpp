/*
 * Builds a view of one side of a nation's stage and keeps its current event in step with that
 * stage. New sets the mode, the empty lists and the title once; Update then changes nothing but
 * current.
 */
#include "Game/UI/Nation/SideRecordView.h"

#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Game/UI/Foundation/ScreenText.h"

namespace Game
{
SideRecordView* SideRecordView::New(int32_t mode, const char* key, const char* secondKey)
{
    auto* view = static_cast<SideRecordView*>(scriptrt::ObjectNew(StaticClass()));
    view->mode = mode;
    view->firstObjects = scriptrt::List<scriptrt::ManagedObject*>::New();
    view->secondObjects = scriptrt::List<scriptrt::ManagedObject*>::New();
    // The texts are joined into the title here, so a later change of the text table does not reach
    // an existing view.
    std::u16string title(ScreenText::Chars(TextTable::LookUp(key)));
    if (secondKey != nullptr)
    {
        title += ScreenText::Utf16(kTitleSeparator);
        title += ScreenText::Chars(TextTable::LookUp(secondKey));
    }
    view->title = scriptrt::StringNewUTF16(title.data(), title.size());
    return view;
}

void SideRecordView::Update(const Nation* nation)
{
    const NationStage* stage = nation != nullptr ? nation->GetIndexedRecord() : nullptr;
    // Keeping and clearing differ: a missing stage or another mode leaves current untouched,
    // whereas a disabled side or one without an event sets it to null below. In mode 1, turning
    // firstEventEnabled off therefore drops the event at the next Update.
    if (stage == nullptr || (mode != 1 && mode != 2))
        return;
    const bool active = mode == 1 ? stage->firstEventEnabled : stage->secondEventEnabled;
    ScenarioEventDefinition* event = mode == 1 ? stage->firstEvent : stage->secondEvent;
    current = active && event != nullptr ? event : nullptr;
}

SCRIPTRT_CLASS(SideRecordView, "Game.dll", "Game", "SideRecordView", scriptrt::ManagedObject)
{
    using Self = SideRecordView;
    c.AddField("mode", &Self::mode);
    c.AddField("title", &Self::title);
    c.AddField("firstObjects", &Self::firstObjects);
    c.AddField("secondObjects", &Self::secondObjects);
    c.AddField("current", &Self::current);
}
} // namespace Game
