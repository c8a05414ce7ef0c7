/*
 * Turns action definitions into row objects and keeps the rows in a list, so that they can be
 * destroyed together later. AddAll passes each definition to Add, which finds the module by the
 * definition's kind, copies the row template, fills the copy from the module's record and stores
 * it last. Awake has to run before Add or Clear, since both use the list it makes.
 */
#include "Game/UI/Foundation/EffectListView.h"

#include <string>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ModuleRecords.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "Game/UI/Foundation/EffectListRow.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
void EffectListView::Awake()
{
    // A list that is already there is kept, with its rows.
    if (rows == nullptr)
        rows = scriptrt::List<EffectListRow*>::New();
}

void EffectListView::AddAll(scriptrt::TypedArray<NationActionDefinition*>* definitions)
{
    if (definitions == nullptr)
        return;
    for (size_t i = 0; i < definitions->Length(); ++i)
        Add((*definitions)[i]);
}

void EffectListView::Add(NationActionDefinition* definition)
{
    // A null definition is passed over without a log line, unlike one of kind 0, so an array may
    // have gaps.
    if (definition == nullptr)
        return;
    if (definition->kind == 0)
    {
        GameLog::Error(kNoKindError);
        return;
    }
    // The module first: a kind without one fails before a row is made that the list would not hold.
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    NationModule& module =
        Checked::Ref(Checked::Ref(session.GetModuleTemplates(), "the module templates").FindTemplate(definition->kind),
                     "the module of the effect's kind");
    VantoEngine::GameObject* copy = VantoEngine::Object::Instantiate(
        &Checked::Ref(rowTemplate, "the row template"), Checked::Ref(rowParent, "the row parent").get_transform());
    // The copy's scale is set to one whatever scale the template had.
    copy->get_transform()->set_localScale(VantoEngine::Vector3::get_one());
    // The template may be kept inactive in the scene, so its copy is switched on here.
    copy->SetActive(true);
    EffectListRow& row = Checked::Ref(copy->GetComponent<EffectListRow>(), "the row's EffectListRow");
    // Comes before the record is looked up: a row whose record is missing gets no text below and
    // would otherwise show the template's.
    row.Reset();
    if (ModuleFieldInfo* record = module.FindFieldInfo(definition->key))
    {
        // Assigned even when the record has no picture, which clears the icon copied from the
        // template.
        if (VantoEngine::IsAlive(row.iconImage))
            row.iconImage->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(record->picture));
        row.AddText(record->displayName);
    }
    else
        GameLog::Error(scriptrt::StringToUTF8(ScreenText::Fill(kNoRecordFormat, ScreenText::Chars(definition->key),
                                                               ScreenText::Utf16(std::to_string(definition->kind)))));
    row.definition = definition;
    rows->Add(&row);
}

void EffectListView::Clear()
{
    // A row may have been destroyed from elsewhere while the list still holds it, so each is
    // checked before its object is reached.
    for (int32_t i = 0; i < rows->Count(); ++i)
        if (VantoEngine::IsAlive((*rows)[i]))
            VantoEngine::Object::Destroy((*rows)[i]->get_gameObject());
    rows->Clear();
}

SCRIPTRT_CLASS(EffectListView, "Game.dll", "Game", "EffectListView", VantoEngine::NovaBehaviour)
{
    c.AddField("rowParent", &EffectListView::rowParent);
    c.AddField("rowTemplate", &EffectListView::rowTemplate);
    c.AddMethod<&EffectListView::Awake>("Awake");
}
} // namespace Game
