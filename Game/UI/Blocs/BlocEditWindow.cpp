#include "Game/UI/Blocs/BlocEditWindow.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/TypedNameRule.h"
#include "ScriptingAPI/Events/EventCall.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void BlocNameChanged(BlocEditWindow* window, scriptrt::String* text)
{
    window->OnNameChanged(text);
}
} // namespace

void BlocEditWindow::Construct()
{
    titleKey = scriptrt::StringNew(kDefaultTitleKey);
    promptKey = scriptrt::StringNew(kDefaultPromptKey);
}

void BlocEditWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetBlocEditWindow(this);
}

void BlocEditWindow::OnStart()
{
    GameWindowBase::OnStart();
    if (setUp)
        return;
    setUp = true;
    // Heard first: the field keeps to the name rule even where the texts below cannot be had.
    if (VantoEngine::IsAlive(inputField))
        inputField->get_onValueChanged()->AddListener(
            VantoEngine::EventAction<scriptrt::String*>::FromFunction<&BlocNameChanged>(this));
    // The texts come from the text table, which must exist by now when there is a label to fill.
    if (VantoEngine::IsAlive(titleLabel) || VantoEngine::IsAlive(promptLabel))
    {
        TextTable& texts = Checked::Ref(TextTable::GetInstance(), "the text table");
        // A loaded scene gives an unset key back empty, after the constructor gave it its default.
        if (VantoEngine::IsAlive(titleLabel))
            titleLabel->set_text(texts.Get(TextKeyOr(titleKey, kDefaultTitleKey)));
        if (VantoEngine::IsAlive(promptLabel))
            promptLabel->set_text(texts.Get(TextKeyOr(promptKey, kDefaultPromptKey)));
    }
}

Bloc* BlocEditWindow::GetShownBloc()
{
    const GameSession* session = GameSession::GetCurrent();
    if (session == nullptr || !Nation::IsAlive(session->GetPlayerNation()) ||
        NationComponent::GetSelectedNation() == nullptr)
        return nullptr;
    const Nation* nation = GetDisplayedNation();
    return Nation::IsAlive(nation) ? nation->GetBloc() : nullptr;
}

void BlocEditWindow::Show()
{
    GameWindowBase::Show();
    if (Bloc* bloc = GetShownBloc(); bloc != nullptr && VantoEngine::IsAlive(inputField))
        inputField->set_text(bloc->GetName());
}

void BlocEditWindow::OnNameChanged(scriptrt::String* text)
{
    if (!VantoEngine::IsAlive(inputField))
        return;
    // Setting the cleaned text tells of the change again, and a clean text is left as it is.
    scriptrt::String* cleaned = TypedNameRule::Clean(text);
    if (!scriptrt::StringEquals(cleaned, inputField->get_text()))
        inputField->set_text(cleaned);
}

void BlocEditWindow::OpenIfBloc()
{
    if (GetShownBloc() != nullptr)
        Show();
}

void BlocEditWindow::OnConfirm()
{
    scriptrt::String* typed = VantoEngine::IsAlive(inputField) ? inputField->get_text() : nullptr;
    if (Bloc* bloc = GetShownBloc(); bloc != nullptr && !IsEmptyText(typed))
        bloc->SetName(typed);
    Hide();
}

void BlocEditWindow::OnReset()
{
    if (Bloc* bloc = GetShownBloc(); bloc != nullptr && VantoEngine::IsAlive(inputField))
        inputField->set_text(bloc->GetDisplayName());
}

SCRIPTRT_CLASS(BlocEditWindow, "Game.dll", "Game", "BlocEditWindow", GameWindowBase)
{
    c.AddField("titleLabel", &BlocEditWindow::titleLabel);
    c.AddField("promptLabel", &BlocEditWindow::promptLabel);
    c.AddField("inputField", &BlocEditWindow::inputField);
    c.AddField("titleKey", &BlocEditWindow::titleKey);
    c.AddField("promptKey", &BlocEditWindow::promptKey);
    c.AddMethod<&BlocEditWindow::Construct>(".ctor");
    c.AddMethod<&BlocEditWindow::OnConfirm>("OnConfirm");
    c.AddMethod<&BlocEditWindow::OnReset>("OnReset");
}
} // namespace Game
