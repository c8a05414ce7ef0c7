#include "Game/UI/Title/LanguageWindow.h"

#include "Game/Data/SceneFlow.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/LocalizedText.h"
#include "Game/UI/Title/LanguageRow.h"
#include "Game/UI/Title/MainMenuScreen.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void LanguageWindow::OnStart()
{
    GameWindowBase::OnStart();
    // Rows are made once: a start run again (the window re-registered) keeps them.
    if (rows != nullptr)
        return;
    rows = scriptrt::List<LanguageRow*>::New();
    TextTable* texts = TextTable::GetInstance();
    TextTable::LanguageArray* languages = VantoEngine::IsAlive(texts) ? texts->GetLanguages() : nullptr;
    for (size_t i = 0; languages != nullptr && i < languages->Length(); ++i)
    {
        LanguageEntry* language = (*languages)[i];
        if (!VantoEngine::IsAlive(language))
            continue;
        VantoEngine::GameObject* source = Checked::Ref(rowPrototype, "the language row prototype").get_gameObject();
        auto* copy = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(source, rowParent);
        copy->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        // Named for its language, so that an input script finds the row by the name it shows.
        if (scriptrt::String* name = language->GetDisplayName(); name != nullptr)
            copy->set_name(name);
        copy->SetActive(true);
        auto* row = copy->GetComponent<LanguageRow>();
        row->Set(language, this, static_cast<int32_t>(i));
        rows->Add(row);
    }
}

void LanguageWindow::ChooseLanguage(int32_t index)
{
    HideRoot();
    // The title was built in the language loaded at start: another one brings it back in that language,
    // its buttons shown by the reloaded title. Shown again here, they would take a press in the frames
    // before this scene goes and lose its release with it.
    if (SceneFlow::ChooseLanguage(index))
        return;
    // An index outside the list changes nothing, yet the window has closed and the texts show again.
    if (VantoEngine::IsAlive(owner))
        owner->ShowMainPanel();
    LocalizedText::ReloadAll();
}

SCRIPTRT_CLASS(LanguageWindow, "Game.dll", "Game", "LanguageWindow", GameWindowBase)
{
    c.AddField("rowPrototype", &LanguageWindow::rowPrototype);
    c.AddField("rowParent", &LanguageWindow::rowParent);
}
} // namespace Game
