#pragma once

// The one shared tooltip panel: a header line and pooled lines (with icons, separators and one of two
// colours), placed at a screen point and kept inside the screen, owned by the anchor object that
// showed it until someone else takes it, it is hidden, or the anchor disappears. It does not pop up
// during a drag with the left mouse button. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class RectTransform;
class Sprite;
} // namespace VantoEngine

namespace Game
{
class TooltipLine;

class TooltipPanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(TooltipPanel)
public:
    static constexpr VantoEngine::Color NormalLineColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr VantoEngine::Color HighlightLineColor{1.0f, 0.0f, 0.0f, 1.0f};
    // "{value} {text}" for number and value lines; the prefix of a signed value.
    static constexpr const char* kValueLineFormat = "{0} {1}";
    static constexpr const char* kSignedPrefix = "+";
    // The left mouse button's key code.
    static constexpr int32_t kLeftMouseKey = 323;

    // Scene data.
    TooltipLine* linePrefab = nullptr;
    TooltipLine* headerPrefab = nullptr;
    VantoEngine::GameObject* separatorPrefab = nullptr;
    // State.
    scriptrt::List<TooltipLine*>* lines = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* separators = nullptr;
    int32_t usedLineCount = 0;
    TooltipLine* headerLine = nullptr;
    VantoEngine::RectTransform* frame = nullptr;
    VantoEngine::Vector3 anchorPosition;
    VantoEngine::Vector3 lastMousePosition;
    VantoEngine::GameObject* anchor = nullptr;

    static TooltipPanel* GetInstance();

    void SetUp() override;
    void UpdateTooltipTimer() override;

    bool IsShown();
    void Hide();
    // Nothing with no line in use, or during a drag; else placed at the point and shown.
    void ShowAt(VantoEngine::Vector3 position);
    // Clears, then the header with the text (hidden for an empty text).
    void ShowText(scriptrt::String* text);
    void Clear();
    TooltipLine* TakeLine();
    TooltipLine* AddLine(scriptrt::String* text, VantoEngine::Sprite* icon, bool marked);
    TooltipLine* AddColouredLine(scriptrt::String* text, VantoEngine::Sprite* icon, VantoEngine::Color colour);
    TooltipLine* AddNumberLine(int32_t number, scriptrt::String* text, VantoEngine::Sprite* icon);
    TooltipLine* AddValueLine(scriptrt::String* text, VantoEngine::Sprite* icon, bool isSigned, bool isPercent,
                              scriptrt::String* numericFormat, float value);
    // After the given line, else after the pooled line at the used count (unmoved when there is none).
    VantoEngine::GameObject* AddSeparator(TooltipLine* line);
    TooltipLine* GetFirstLine();
    TooltipLine* GetLastLine();
    int32_t GetLineCount() const { return usedLineCount; }

    VantoEngine::Vector3 GetAnchorPosition() const { return anchorPosition; }
    void SetAnchorPosition(VantoEngine::Vector3 value) { anchorPosition = value; }
    VantoEngine::GameObject* GetAnchor() const;
    void SetAnchor(VantoEngine::GameObject* value) { anchor = value; }

private:
    void KeepOnScreen();
    bool IsDragging(VantoEngine::Vector3 mouse) const;
    static inline TooltipPanel* s_Instance = nullptr;
};
} // namespace Game
