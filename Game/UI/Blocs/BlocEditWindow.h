#pragma once

// The bloc edit window: it holds its panel registry slot, so that the screens which ask whether it is
// shown find it; set up once, its title and prompt take their texts from the text table and it hears
// its name field. What the window does with a name belongs to the diplomacy screens; it keeps the text
// typed last.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class InputField;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class BlocEditWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(BlocEditWindow)
public:
    static constexpr const char* kDefaultTitleKey = "bloc.edit.title";
    static constexpr const char* kDefaultPromptKey = "bloc.edit.prompt";

    void Construct();
    void RegisterWithPanelManager() override;
    void OnStart() override;
    void OnNameChanged(scriptrt::String* text);

    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::UI::Text* promptLabel = nullptr;
    VantoEngine::UI::InputField* inputField = nullptr;
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* promptKey = nullptr;
    // The text typed last in the name field.
    scriptrt::String* typedName = nullptr;

private:
    bool setUp = false;
};
} // namespace Game
