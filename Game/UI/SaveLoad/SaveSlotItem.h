#pragma once

// One save slot in the save and load window: its name (the two quick-save files by fixed names), an
// information line, the slot's own text and a button captioned for the mode; its main action saves
// over the slot after a question (save mode) or loads it (load mode), and its delete asks first. A
// save of the content pack is not loaded while the pack is not applied. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class GameObject;
namespace UI
{
class Selectable;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class SaveLoadWindow;
class SaveSlot;

class SaveSlotItem : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(SaveSlotItem)
public:
    // Scene data.
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Text* infoLabel = nullptr;
    VantoEngine::UI::Text* thirdLabel = nullptr;
    VantoEngine::UI::Text* slotTextLabel = nullptr;
    VantoEngine::UI::Text* fifthLabel = nullptr;
    VantoEngine::UI::Text* actionLabel = nullptr;
    VantoEngine::GameObject* packMarker = nullptr;
    // Inside the marker: shown for a slot saved without the pack.
    VantoEngine::GameObject* packIndicator = nullptr;
    // Constructor.
    scriptrt::String* loadCaptionKey = nullptr;
    scriptrt::String* saveCaptionKey = nullptr;
    scriptrt::String* deleteTitleKey = nullptr;
    scriptrt::String* deleteTextKey = nullptr;
    scriptrt::String* overwriteTitleKey = nullptr;
    scriptrt::String* overwriteTextKey = nullptr;
    // Scene data.
    VantoEngine::UI::Selectable* firstButton = nullptr;
    VantoEngine::UI::Selectable* secondButton = nullptr;
    // Sends the slot to the cloud store; shown only where the window has one.
    VantoEngine::UI::Selectable* uploadButton = nullptr;
    // State.
    SaveSlot* slot = nullptr;
    bool saveMode = false;
    SaveLoadWindow* listener = nullptr;

    void Construct();

    void Setup(SaveSlot* shown, bool mode);
    void OnMainClicked();
    void AskOverwrite();
    void TryLoad();
    void Load();
    // Nothing while the window queue is busy.
    void AskDelete();
    void Delete();
    void Overwrite();
    void SetFirstButtonInteractable(bool value);
    void SetSecondButtonInteractable(bool value);
    void OnUploadClicked();
    void SetUploadInteractable(bool value);

    SaveSlot* GetSlot() const { return slot; }
    bool IsSaveMode() const { return saveMode; }
    SaveLoadWindow* GetWindow() const { return listener; }
    void SetWindow(SaveLoadWindow* window) { listener = window; }
};
} // namespace Game
