#pragma once

// The bloc rename window: the player gives the bloc of the shown nation (the player's) a name of its own
// or takes back the bloc's default name. The name field keeps what a typed name may (a letter first, no
// control characters, at most a slot name's bytes); confirm stores a name that is not empty, reset only
// shows the default. Set up once, its title and prompt take their texts from the text table.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class InputField;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class Bloc;

class BlocEditWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(BlocEditWindow)
public:
    static constexpr const char* kDefaultTitleKey = "bloc.edit.title";
    static constexpr const char* kDefaultPromptKey = "bloc.edit.prompt";

    void Construct();
    void RegisterWithPanelManager() override;
    void OnStart() override;
    void Show() override;
    void OnNameChanged(scriptrt::String* text);

    // Opens when the shown nation has a bloc; otherwise nothing.
    void OpenIfBloc();
    // Buttons.
    void OnConfirm();
    void OnReset();

    // The shown nation's bloc; none before a game or without one.
    Bloc* GetShownBloc();

    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::UI::Text* promptLabel = nullptr;
    VantoEngine::UI::InputField* inputField = nullptr;
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* promptKey = nullptr;

private:
    bool setUp = false;
};
} // namespace Game
