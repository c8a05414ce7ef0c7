#include "Game/Rules/Separatism/SeparatismLevel.h"

#include "Game/Data/Text/TextTable.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
SeparatismLevel* SeparatismLevel::New()
{
    return static_cast<SeparatismLevel*>(scriptrt::ObjectNew(StaticClass()));
}

SeparatismLevel* SeparatismLevel::GetFirstOfChain()
{
    SeparatismLevel* level = this;
    while (level->previous != nullptr)
        level = level->previous;
    return level;
}

void SeparatismLevel::LoadDisplayText()
{
    TextTable* texts = TextTable::GetInstance();
    displayText = VantoEngine::IsAlive(texts) ? texts->Get(textKey) : textKey;
}

SCRIPTRT_CLASS(SeparatismLevel, "Game.dll", "Game", "SeparatismLevel", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("id", &SeparatismLevel::id);
    c.AddField("textKey", &SeparatismLevel::textKey);
    c.AddField("daysToNextLevel", &SeparatismLevel::daysToNextLevel);
    c.AddField("provinceModifier", &SeparatismLevel::provinceModifier);
}
} // namespace Game
