#include "Game/Model/Definitions/DefinitionDatabase.h"

#include <algorithm>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void DefinitionDatabase::Awake()
{
    for (RecordList** list :
         {&provinces, &civilisations, &namedDefinitions, &attributesA, &attributesB, &attributesC, &unitTypes})
    {
        if (*list == nullptr)
            *list = RecordList::New();
    }
    for (NameArray*& names : nameArrays)
    {
        if (names == nullptr)
            names = scriptrt::NewArray<scriptrt::String*>(1);
    }
}

DefinitionDatabase::NameArray* DefinitionDatabase::SyncNames(int32_t array, RecordList* list)
{
    const size_t count = list == nullptr ? 0 : static_cast<size_t>(list->Count());
    NameArray*& names = nameArrays[array];
    if (names == nullptr || names->Length() != count)
    {
        NameArray* resized = scriptrt::NewArray<scriptrt::String*>(count);
        const size_t kept = names == nullptr ? 0 : std::min(count, names->Length());
        for (size_t i = 0; i < kept; ++i)
            (*resized)[i] = (*names)[i];
        names = resized;
    }
    for (size_t i = 0; i < count; ++i)
    {
        DefinitionRecord* record = (*list)[static_cast<int32_t>(i)];
        (*names)[i] = Checked::Ref(record, "a definition list entry").displayName;
    }
    return names;
}

DefinitionDatabase::NameArray* DefinitionDatabase::SyncNames1()
{
    return SyncNames(0, provinces);
}
DefinitionDatabase::NameArray* DefinitionDatabase::SyncNames2()
{
    return SyncNames(1, namedDefinitions);
}
DefinitionDatabase::NameArray* DefinitionDatabase::SyncNames3()
{
    return SyncNames(2, attributesA);
}
DefinitionDatabase::NameArray* DefinitionDatabase::SyncNames4()
{
    return SyncNames(3, attributesC);
}
DefinitionDatabase::NameArray* DefinitionDatabase::SyncNames5()
{
    return SyncNames(4, attributesB);
}
DefinitionDatabase::NameArray* DefinitionDatabase::SyncNames6()
{
    return SyncNames(5, unitTypes);
}
DefinitionDatabase::NameArray* DefinitionDatabase::SyncNames7()
{
    return SyncNames(6, civilisations);
}

SCRIPTRT_CLASS(DefinitionDatabase, "Game.dll", "Game", "DefinitionDatabase", VantoEngine::NovaBehaviour)
{
    c.AddField("provinces", &DefinitionDatabase::provinces);
    c.AddField("civilisations", &DefinitionDatabase::civilisations);
    c.AddField("namedDefinitions", &DefinitionDatabase::namedDefinitions);
    c.AddField("attributesA", &DefinitionDatabase::attributesA);
    c.AddField("attributesB", &DefinitionDatabase::attributesB);
    c.AddField("attributesC", &DefinitionDatabase::attributesC);
    c.AddField("unitTypes", &DefinitionDatabase::unitTypes);
    c.AddMethod<&DefinitionDatabase::Awake>("Awake");
}
} // namespace Game
