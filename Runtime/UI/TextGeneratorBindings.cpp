// The natives of VantoEngine.TextGenerator: the life of its native generator, the population and the copy
// of its results into scripting lists, whose backing arrays are kept when they are large enough.
#include <cstring>

#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"
#include "Runtime/TextRendering/TextLayout.h"
#include "Runtime/UI/UIScriptingClasses.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace
{
using TextRendering::NativeTextGenerator;

// Way in for the natives that need a live generator. They use the result without a null check of
// their own, so this must not return null. Init and Dispose_cpp work on the wrapper's pointer
// directly instead, since for them an empty one is a normal state.
NativeTextGenerator* RequireTextGenerator(ScriptingObject* self)
{
    return RequireNativeStructure<NativeTextGenerator>(self);
}

// Copies the records into the list, giving it a new backing array only when its own is too short.
template <class Record>
void CopyTextGeneratorRecords(const dynamic_array<Record>& records, ScriptingObject* listObject,
                              ScriptingClass* recordClass)
{
    if (listObject == nullptr)
        RaiseArgumentException("The results list cannot be null");
    // Nothing verifies this cast or the element type: the caller has to pass a generic list whose
    // elements have exactly the memory layout of Record, because the records are copied in as raw
    // bytes.
    auto* list = static_cast<scriptrt::GenericList*>(listObject);
    const size_t count = records.size();
    // With 5 records and an array of 8, the array stays and slots 5 to 7 keep their old contents
    // beyond the list's size. With 9 records a new array of exactly 9 is made, with no spare room.
    // If the record class was not found, the list's own element class is used for it.
    if (GetScriptingArrayLength(list->items) < count)
        list->items =
            CreateScriptingArray(recordClass != nullptr ? recordClass : list->ElementClass(), sizeof(Record), count);
    // An empty source may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (count != 0)
        std::memcpy(GetScriptingArrayStart<Record>(list->items), records.data(), count * sizeof(Record));
    // This, not the array's length, is what scripts see as the count; with no records it empties
    // the list and keeps the array.
    list->size = static_cast<int32_t>(count);
    // Managed list enumerators compare this number, so a script looping over the list while it is
    // refilled gets an exception instead of mixed data.
    ++list->version;
}

// The wrapper owns the generator from here until Dispose_cpp takes the pointer out again. The
// memory label has to be the one FreeTextGenerator deletes with.
void TextGenerator_Init(ScriptingObject* self)
{
    SetScriptingWrapperPointer(self, VANTO_NEW(NativeTextGenerator, kMemFont)());
}

// Reached from two places: directly from a dispose, or from the end of a population during which a
// dispose was asked for. The results are released first, while the generator that holds them still
// exists.
void FreeTextGenerator(NativeTextGenerator* generator)
{
    generator->FreeResults();
    VantoDelete(generator, kMemFont);
}

// Clears the pointer too, so a dispose after a dispose (the finaliser's) finds nothing to free. A script
// run by the generator's own population (a font's texture-rebuilt listener) leaves the freeing to it.
void TextGenerator_Dispose_cpp(ScriptingObject* self)
{
    if (self == nullptr)
        return;
    auto* generator = static_cast<NativeTextGenerator*>(GetScriptingWrapperPointer(self));
    if (generator == nullptr)
        return;
    // Done before the branch so that it holds for both outcomes: even when the freeing is put off,
    // the wrapper is detached at once and a second dispose returns early.
    SetScriptingWrapperPointer(self, nullptr);
    if (generator->IsPopulating())
        generator->RequestDisposeAfterPopulation();
    else
        FreeTextGenerator(generator);
}

// Packs the arguments into one settings object, converts the text to UTF-8 and lays it out with
// the font. The return value tells whether the population was valid, and `errors` receives the
// flags it raised along the way.
bool TextGenerator_Populate(ScriptingObject* self, ICallString text, ScriptingObject* fontObject,
                            const ColorRGBAf* color, int32_t fontSize, float scaleFactor, float lineSpacing,
                            int32_t fontStyle, bool richText, bool bestFit, int32_t minSize, int32_t maxSize,
                            int32_t verticalOverflow, int32_t horizontalOverflow, bool updateBounds, int32_t anchor,
                            float extentsWidth, float extentsHeight, float pivotX, float pivotY,
                            bool keepOutOfBoundsLines, bool alignByGeometry, uint32_t* errors)
{
    NativeTextGenerator* generator = RequireTextGenerator(self);
    TextRendering::Font* font = RequireNativeObject<TextRendering::Font>(fontObject);
    TextRendering::TextGeneratorSettings settings;
    settings.color = ColorRGBA32(*color);
    settings.fontSize = fontSize;
    settings.fontStyle = fontStyle;
    settings.richText = richText;
    settings.bestFit = bestFit;
    settings.scaleFactor = scaleFactor;
    settings.lineSpacing = lineSpacing;
    settings.minSize = minSize;
    settings.maxSize = maxSize;
    settings.verticalOverflow = verticalOverflow;
    settings.horizontalOverflow = horizontalOverflow;
    settings.updateBounds = updateBounds;
    settings.anchor = anchor;
    settings.extents = Vector2f(extentsWidth, extentsHeight);
    settings.pivot = Vector2f(pivotX, pivotY);
    // Two independent booleans become bits of one mask; with both false the mask is 0.
    settings.layoutFlags = (keepOutOfBoundsLines ? TextRendering::kTextLayoutKeepOutOfBoundsLines : 0u) |
                           (alignByGeometry ? TextRendering::kTextLayoutAlignByGeometry : 0u);
    // Held in a local because Populate receives only a pointer and a length, so the buffer has to
    // live until that call returns.
    const EngineString utf8 = text.ToUTF8();
    uint32_t flags = 0;
    // From here to EndPopulation the generator counts as populating, which makes Dispose_cpp leave
    // a request instead of freeing the object this function is still running on.
    generator->BeginPopulation();
    const bool valid = generator->Populate(utf8.data(), utf8.size(), &font->GetImpl(), settings, flags);
    // True when a dispose was requested in the meantime. The generator may be gone after this, so
    // what follows reads only the locals `valid` and `flags`.
    if (generator->EndPopulation())
        FreeTextGenerator(generator);
    *errors = flags;
    return valid;
}

// Gives the size only: the origin is fixed at (0, 0), whatever pivot the text was populated with.
void TextGenerator_INTERNAL_get_rectExtents(ScriptingObject* self, Rectf* out)
{
    const NativeTextGenerator* generator = RequireTextGenerator(self);
    *out = Rectf(0.0f, 0.0f, generator->GetExtentsWidth(), generator->GetExtentsHeight());
}

// Copies the vertex records the generator holds without asking whether it is valid, unlike the two
// count getters. The same goes for the characters and lines below.
void TextGenerator_GetVerticesInternal(ScriptingObject* self, ScriptingObject* list)
{
    const NativeTextGenerator* generator = RequireTextGenerator(self);
    // The class handle is empty if the lookup failed; the copy then falls back on the list's
    // element class.
    CopyTextGeneratorRecords(generator->GetVertices(), list, GetTextScriptingClasses()->uiVertex);
}

int32_t TextGenerator_get_characterCount(ScriptingObject* self)
{
    const NativeTextGenerator* generator = RequireTextGenerator(self);
    // Records of a population that is not valid are not counted: the answer is 0 even if some are
    // still stored.
    return generator->IsValid() ? static_cast<int32_t>(generator->GetCharacters().size()) : 0;
}

void TextGenerator_GetCharactersInternal(ScriptingObject* self, ScriptingObject* list)
{
    const NativeTextGenerator* generator = RequireTextGenerator(self);
    CopyTextGeneratorRecords(generator->GetCharacters(), list, GetTextScriptingClasses()->uiCharInfo);
}

int32_t TextGenerator_get_lineCount(ScriptingObject* self)
{
    const NativeTextGenerator* generator = RequireTextGenerator(self);
    return generator->IsValid() ? static_cast<int32_t>(generator->GetLines().size()) : 0;
}

void TextGenerator_GetLinesInternal(ScriptingObject* self, ScriptingObject* list)
{
    const NativeTextGenerator* generator = RequireTextGenerator(self);
    CopyTextGeneratorRecords(generator->GetLines(), list, GetTextScriptingClasses()->uiLineInfo);
}

int32_t TextGenerator_get_fontSizeUsedForBestFit(ScriptingObject* self)
{
    return RequireTextGenerator(self)->GetFontSizeUsedForBestFit();
}

// Each function pointer loses its type here, so argument order and widths have to be kept equal to
// the managed declarations by hand. That matters most for the long parameter list of Populate.
const InternalCallEntry kTextGeneratorCalls[] = {
    {"Init", reinterpret_cast<const void*>(&TextGenerator_Init)},
    {"Dispose_cpp", reinterpret_cast<const void*>(&TextGenerator_Dispose_cpp)},
    {"INTERNAL_CALL_Populate_Internal_cpp", reinterpret_cast<const void*>(&TextGenerator_Populate)},
    {"INTERNAL_get_rectExtents", reinterpret_cast<const void*>(&TextGenerator_INTERNAL_get_rectExtents)},
    {"GetVerticesInternal", reinterpret_cast<const void*>(&TextGenerator_GetVerticesInternal)},
    {"get_characterCount", reinterpret_cast<const void*>(&TextGenerator_get_characterCount)},
    {"GetCharactersInternal", reinterpret_cast<const void*>(&TextGenerator_GetCharactersInternal)},
    {"get_lineCount", reinterpret_cast<const void*>(&TextGenerator_get_lineCount)},
    {"GetLinesInternal", reinterpret_cast<const void*>(&TextGenerator_GetLinesInternal)},
    {"get_fontSizeUsedForBestFit", reinterpret_cast<const void*>(&TextGenerator_get_fontSizeUsedForBestFit)},
};
const InternalCallRegistrar s_TextGeneratorCalls("VantoEngine.TextGenerator", kTextGeneratorCalls);
} // namespace
