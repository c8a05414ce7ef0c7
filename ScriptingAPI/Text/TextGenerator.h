#pragma once

// VantoEngine.TextGenerator: lays a string out with a font and settings through the engine and keeps
// the result (vertices, characters, lines, extents). Asking again with the same text and equal settings
// hands back the last result without calling the engine; the three lists are fetched from the engine
// only when read, at most once per generation. Settings a font that is not dynamic cannot honour are
// cleared, with a warning when there is a font. One caller at a time: nothing is locked.

#include <cstdint>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/UIVertex.h"
#include "ScriptingAPI/Text/TextGenerationSettings.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
// The error flags of a generation: 0 is success.
enum TextGenerationError : uint32_t
{
    kTextGenerationFontSize = 1,  // the engine's layout: a static font asked for another size
    kTextGenerationFontStyle = 2, // the engine's layout: a static font asked for a style
    kTextGenerationNoFont = 4,    // the settings name no live font; the engine was not asked
};

class TextGenerator final : public scriptrt::ManagedObject, public scriptrt::IDisposable
{
    SCRIPTRT_MANAGED_CLASS(TextGenerator)
public:
    static constexpr int32_t kDefaultCapacity = 50;

    static TextGenerator* New();
    // Room for `initialCapacity` characters; ArgumentOutOfRangeException when negative or too large.
    static TextGenerator* New(int32_t initialCapacity);
    void Construct();
    void Construct(int32_t initialCapacity);

    void Finalize() override;
    void Dispose();
    // The next populate generates again, whatever it is asked.
    void Invalidate();

    bool Populate(scriptrt::String* str, TextGenerationSettings settings);
    // Logs one error per font problem the layout reported, with `context`; a missing font is silent.
    bool PopulateWithErrors(scriptrt::String* str, TextGenerationSettings settings, GameObject* context);
    // Lay out without limit across and down (width) or down only (height), with bounds, and measure.
    float GetPreferredWidth(scriptrt::String* str, TextGenerationSettings settings);
    float GetPreferredHeight(scriptrt::String* str, TextGenerationSettings settings);

    Rect get_rectExtents();
    scriptrt::List<UIVertex>* get_verts();
    scriptrt::List<UICharInfo>* get_characters();
    scriptrt::List<UILineInfo>* get_lines();
    void GetVertices(scriptrt::List<UIVertex>* vertices);
    void GetCharacters(scriptrt::List<UICharInfo>* characters);
    void GetLines(scriptrt::List<UILineInfo>* lines);
    int32_t get_characterCountVisible();
    int32_t get_characterCount();
    int32_t get_lineCount();
    int32_t get_fontSizeUsedForBestFit();

    void* m_NativePtr = nullptr; // the engine's generator, made by Init
    scriptrt::String* m_LastText = nullptr;
    TextGenerationSettings m_LastSettings; // as the caller passed them, before cleaning
    bool m_HasGenerated = false;
    uint32_t m_LastErrors = 0;
    scriptrt::List<UIVertex>* m_Vertices = nullptr;
    scriptrt::List<UICharInfo>* m_Characters = nullptr;
    scriptrt::List<UILineInfo>* m_Lines = nullptr;
    bool m_VerticesFilled = false;
    bool m_CharactersFilled = false;
    bool m_LinesFilled = false;

private:
    uint32_t PopulateCached(scriptrt::String* str, const TextGenerationSettings& settings);
    uint32_t PopulateUncached(scriptrt::String* str, const TextGenerationSettings& settings);
    bool Populate_Internal(scriptrt::String* str, const TextGenerationSettings& settings, uint32_t* error);
    static TextGenerationSettings ValidatedSettings(TextGenerationSettings settings);
};

// The words of the two warnings and two errors; "{0}" is the font.
constexpr const char* kTextGeneratorSizeStyleWarning =
    "Font size and style are only honoured by a dynamic font: '{0}' is not dynamic, so they are ignored.";
constexpr const char* kTextGeneratorBestFitWarning =
    "Best fit is only honoured by a dynamic font: '{0}' is not dynamic, so it is switched off.";
constexpr const char* kTextGeneratorFontSizeError =
    "Font '{0}' is not dynamic and cannot render the text at another size.";
constexpr const char* kTextGeneratorFontStyleError =
    "Font '{0}' is not dynamic and cannot render the text in another style.";
} // namespace VantoEngine
