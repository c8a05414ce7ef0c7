/*
 * Fills small scene rows with game data and answers a tap on one of them. Each setter turns plain
 * values or model pointers into text and sprites and writes them to the widgets the scene
 * assigned, skipping a widget that is not alive. Sprites go through one helper that hides the
 * image when there is none. NationRelationRow keeps the nation it last showed, and its tap handler
 * passes that pointer on to the camera function.
 */
#include "Game/UI/Popups/ScenarioEventRows.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/IconRow.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// A null sprite deactivates the whole object but leaves the image's previous sprite in place. A
// later call with a sprite activates it again, so a reused row needs no reset in between.
void ShowSprite(VantoEngine::UI::Image* image, VantoEngine::Sprite* sprite)
{
    if (!VantoEngine::IsAlive(image))
        return;
    image->get_gameObject()->SetActive(sprite != nullptr);
    if (sprite != nullptr)
        image->set_sprite(sprite);
}

// A nation that is not alive reads like one without a definition, so the caller tests one pointer
// for both.
NationDefinition* DefinitionOf(const Nation* nation)
{
    return Nation::IsAlive(nation) ? nation->GetDefinition() : nullptr;
}
} // namespace

void EventSubjectRow::Set(scriptrt::String* text, VantoEngine::Sprite* sprite, Nation* shownNation)
{
    nation = shownNation;
    if (VantoEngine::IsAlive(nameText))
        nameText->set_text(text);
    ShowSprite(icon, sprite);
}

void LevelPairLabel::SetValues(int32_t current, int32_t target)
{
    TextTable* table = TextTable::GetInstance();
    // Without a table the key itself serves as the pattern, and a null format stays null. A table
    // text of "{0} > {1}" with 2 and 5 gives "2 > 5".
    scriptrt::String* text = table != nullptr && format != nullptr ? table->Get(format) : format;
    if (VantoEngine::IsAlive(label))
        label->set_text(ScreenText::Fill(ScreenText::Chars(text), ScreenText::Chars(ScreenText::Number(current)),
                                         ScreenText::Chars(ScreenText::Number(target))));
}

void NationRelationRow::Set(Nation* target, Nation* shown)
{
    nation = shown;
    NationDefinition* definition = DefinitionOf(shown);
    ShowSprite(flag,
               definition != nullptr ? VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite) : nullptr);
    if (VantoEngine::IsAlive(nameText))
        nameText->set_text(definition != nullptr ? definition->displayName : nullptr);
    const GameSession* session = GameSession::GetCurrent();
    NationRelations* relations = session != nullptr ? session->GetRelations() : nullptr;
    // The target goes first and the shown nation second. Both are Nation pointers, so a swapped
    // call would still compile.
    if (VantoEngine::IsAlive(valueText))
        valueText->set_text(VantoEngine::IsAlive(relations) ? relations->GetRelationText(target, shown)
                                                            : scriptrt::StringNew(""));
}

void NationRelationRow::OnClick()
{
    FocusNationCapital(nation);
}

void RecordEffectRow::Set(ItemNode* record)
{
    ShowSprite(icon, RecordIcon(record));
    if (!VantoEngine::IsAlive(effects))
        return;
    // Cleared before the null test, so a row reused for a null record ends up empty and a second
    // record's icons do not join the first's.
    effects->Clear();
    if (record != nullptr)
        effects->AddAll(record->actions);
}

VantoEngine::Sprite* RecordIcon(const ItemNode* record)
{
    return record != nullptr ? VantoEngine::TryCast<VantoEngine::Sprite>(record->iconObject) : nullptr;
}

void FocusNationCapital(Nation* nation)
{
    MapCameraController* camera = GameSession::GetLiveMapCamera();
    ProvinceView* capital = Nation::IsAlive(nation) ? nation->GetCapitalView() : nullptr;
    if (camera != nullptr && capital != nullptr)
        camera->MoveTo(capital->GetAnchorPosition());
}

SCRIPTRT_CLASS(EventSubjectRow, "Game.dll", "Game", "EventSubjectRow", VantoEngine::NovaBehaviour)
{
    c.AddField("icon", &EventSubjectRow::icon);
    c.AddField("nameText", &EventSubjectRow::nameText);
}

SCRIPTRT_CLASS(LevelPairLabel, "Game.dll", "Game", "LevelPairLabel", VantoEngine::NovaBehaviour)
{
    c.AddField("format", &LevelPairLabel::format);
    c.AddField("label", &LevelPairLabel::label);
}

SCRIPTRT_CLASS(NationRelationRow, "Game.dll", "Game", "NationRelationRow", VantoEngine::NovaBehaviour)
{
    c.AddField("flag", &NationRelationRow::flag);
    c.AddField("nameText", &NationRelationRow::nameText);
    c.AddField("valueText", &NationRelationRow::valueText);
    // Click handlers are bound by string, so this name has to match the one used in the binding.
    c.AddMethod<&NationRelationRow::OnClick>("OnClick");
}

SCRIPTRT_CLASS(RecordEffectRow, "Game.dll", "Game", "RecordEffectRow", VantoEngine::NovaBehaviour)
{
    c.AddField("icon", &RecordEffectRow::icon);
    c.AddField("effects", &RecordEffectRow::effects);
}
} // namespace Game
