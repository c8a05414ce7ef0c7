#pragma once

// The nation customisation window: the player renames a nation and gives it its own flag or one of the
// flag templates recoloured with three palette colours (the template's blue, green and red pixels, within
// the tolerance, take the first, second and third selector's colour; every other pixel the first). It
// steps through the templates (the own flag one of the positions when the window shows the player or
// runs before play), steps each colour through the palette, draws all at random, resets to the own flag
// and applies the result to the definition in one model call. The recoloured texture is only for
// display; the definition keeps the template index and colours, from which a load paints the flag again.
// In play it always shows the player's nation. Main thread only.

#include <array>
#include <cstdint>

#include "Game/Model/Nations/FlagTemplateMask.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class GameObject;
class Texture;
class Texture2D;
namespace UI
{
class Image;
class InputField;
class RawImage;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class NationDefinition;

// One of the three colours: the swatch showing it and its palette index.
struct FlagColourSelector
{
    VantoEngine::UI::Image* swatch = nullptr;
    int32_t index = 0;

    // The swatch takes the palette's colour at the index, when the palette holds one there.
    void Apply(const scriptrt::List<VantoEngine::Color>* palette);
    VantoEngine::Color GetColour() const;
    void SetColour(VantoEngine::Color colour);
};

class NationEditWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(NationEditWindow)
public:
    static constexpr const char* kDefaultTitleKey = "nation.customise.title";
    static constexpr const char* kDefaultSubtitleKey = "nation.customise.subtitle";
    static constexpr const char* kUnknownSwatchMessage = "nation customisation: a colour step names no swatch";
    static constexpr float kDefaultTolerance = 0.3f;

    // Scene data.
    bool setupMode = false;
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::UI::Text* subtitleLabel = nullptr;
    VantoEngine::UI::InputField* nameInput = nullptr;
    scriptrt::String* titleKey = nullptr;
    scriptrt::String* subtitleKey = nullptr;
    float tolerance = kDefaultTolerance;
    VantoEngine::UI::RawImage* flagImage = nullptr;
    VantoEngine::UI::Image* swatchA = nullptr;
    VantoEngine::UI::Image* swatchB = nullptr;
    VantoEngine::UI::Image* swatchC = nullptr;
    // State.
    scriptrt::String* displayName = nullptr;
    int32_t templateIndex = 0;
    int32_t templateCount = 0;
    VantoEngine::Texture2D* ownFlag = nullptr;
    VantoEngine::Texture2D* currentTemplate = nullptr;
    scriptrt::List<VantoEngine::Object*>* templates = nullptr;
    scriptrt::List<VantoEngine::Color>* palette = nullptr;
    // The recoloured template, the window's until Apply hands it to the definition.
    VantoEngine::Texture2D* painted = nullptr;
    std::array<FlagColourSelector, 3> selectors{};

    void Construct();
    void RegisterWithPanelManager() override;
    void OnStart() override;
    // Play has begun from the nation choice: from now on the window serves the player's nation, as it
    // does in a game loaded into play.
    void EndSetup();
    void OnDestroy() override;
    void Show() override;

    // The definition worked on: the shown nation's.
    virtual NationDefinition* GetDefinition();
    virtual void Fill();
    void AddNameListener();
    void ReadTemplates();
    void BuildFlag();
    void OnNameChanged(scriptrt::String* text);

    // Buttons.
    void Apply();
    void Randomise();
    void NextTemplate();
    void PreviousTemplate();
    void NextColour(VantoEngine::GameObject* swatch);
    void PreviousColour(VantoEngine::GameObject* swatch);
    void Reset();

    int32_t GetTemplateIndex() const { return templateIndex; }
    int32_t GetTemplateCount() const { return templateCount; }
    const FlagColourSelector& GetSelector(int32_t which) const { return selectors[static_cast<size_t>(which)]; }
    // The texture the flag image shows (the own flag, or the recoloured template).
    VantoEngine::Texture* GetShownFlag() const;

protected:
    // The selectors' swatches from the scene fields.
    void BindSelectors();
    // The highest template position the steps reach: the own flag (templateCount) only while the window
    // shows the player or runs before play.
    int32_t StepLimit() const;

private:
    FlagColourSelector& FindSelector(VantoEngine::GameObject* swatch);
    void StepColour(VantoEngine::GameObject* swatch, int32_t step);

    FlagTemplateMask mask;
    bool nameListened = false;
};
} // namespace Game
