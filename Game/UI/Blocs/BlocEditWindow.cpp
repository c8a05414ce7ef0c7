#include "Game/UI/Blocs/BlocEditWindow.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/UI/Foundation/PanelManager.h"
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
    if (VantoEngine::IsAlive(inputField))
        inputField->get_onValueChanged()->AddListener(
            VantoEngine::EventAction<scriptrt::String*>::FromFunction<&BlocNameChanged>(this));
}

void BlocEditWindow::OnNameChanged(scriptrt::String* text)
{
    typedName = text;
}

SCRIPTRT_CLASS(BlocEditWindow, "Game.dll", "Game", "BlocEditWindow", GameWindowBase)
{
    c.AddField("titleLabel", &BlocEditWindow::titleLabel);
    c.AddField("promptLabel", &BlocEditWindow::promptLabel);
    c.AddField("inputField", &BlocEditWindow::inputField);
    c.AddField("titleKey", &BlocEditWindow::titleKey);
    c.AddField("promptKey", &BlocEditWindow::promptKey);
    c.AddField("typedName", &BlocEditWindow::typedName);
    c.AddMethod<&BlocEditWindow::Construct>(".ctor");
}
} // namespace Game
