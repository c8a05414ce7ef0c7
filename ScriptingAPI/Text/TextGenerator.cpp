/*
 * Puts a one-entry cache between scripts and the engine's text layout, which is reached through
 * internal calls. The populate and preferred-size methods go through PopulateCached, which
 * compares the request with the last one; on a miss PopulateUncached cleans the settings, asks the
 * engine and then records the request. Vertices, characters and lines are copied into managed
 * lists when their getters are read, with one filled flag per list that a population clears.
 * Construct must have run first, since its call to Init makes the engine's generator that the
 * other calls work on. The registration blocks at the end publish the types, fields and methods to
 * the script runtime by name.
 */
#include "ScriptingAPI/Text/TextGenerator.h"

#include <limits>

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/VirtualCallSite.h"

namespace VantoEngine
{
namespace
{
using scriptrt::List;
using scriptrt::String;

// Each binding states its signature twice, as a C++ type and as text in the name, so a change to
// one has to be made in the other too.
const Binding::InternalCall<void(TextGenerator*)> s_TextGeneratorInit("VantoEngine.TextGenerator::Init()");
const Binding::InternalCall<void(TextGenerator*)> s_TextGeneratorDisposeCpp("VantoEngine.TextGenerator::Dispose_cpp()");
// The settings travel flattened: the colour by address, the extents and pivot as four floats, and
// the error flags come back through the last pointer. Several neighbours share a type, so two
// swapped arguments would still compile.
const Binding::InternalCall<bool(TextGenerator*, String*, Font*, const Color*, int32_t, float, float, FontStyle, bool,
                                 bool, int32_t, int32_t, int32_t, int32_t, bool, TextAnchor, float, float, float, float,
                                 bool, bool, uint32_t*)>
    s_TextGeneratorPopulate(
        "VantoEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp(VantoEngine.TextGenerator,"
        "System.String,VantoEngine.Font,VantoEngine.Color&,System.Int32,System.Single,System.Single,"
        "VantoEngine.FontStyle,System.Boolean,System.Boolean,System.Int32,System.Int32,System.Int32,"
        "System.Int32,System.Boolean,VantoEngine.TextAnchor,System.Single,System.Single,"
        "System.Single,System.Single,System.Boolean,System.Boolean,System.UInt32&)");
const Binding::InternalCall<void(TextGenerator*, Rect*)>
    s_TextGeneratorGetRectExtents("VantoEngine.TextGenerator::INTERNAL_get_rectExtents(VantoEngine.Rect&)");
// The three list calls take a plain object, so their signature does not check the element type.
// The typed wrappers GetVertices, GetCharacters and GetLines do that.
const Binding::InternalCall<void(TextGenerator*, scriptrt::ManagedObject*)>
    s_TextGeneratorGetVertices("VantoEngine.TextGenerator::GetVerticesInternal(System.Object)");
const Binding::InternalCall<void(TextGenerator*, scriptrt::ManagedObject*)>
    s_TextGeneratorGetCharacters("VantoEngine.TextGenerator::GetCharactersInternal(System.Object)");
const Binding::InternalCall<void(TextGenerator*, scriptrt::ManagedObject*)>
    s_TextGeneratorGetLines("VantoEngine.TextGenerator::GetLinesInternal(System.Object)");
const Binding::InternalCall<int32_t(TextGenerator*)>
    s_TextGeneratorCharacterCount("VantoEngine.TextGenerator::get_characterCount()");
const Binding::InternalCall<int32_t(TextGenerator*)>
    s_TextGeneratorLineCount("VantoEngine.TextGenerator::get_lineCount()");
const Binding::InternalCall<int32_t(TextGenerator*)>
    s_TextGeneratorFontSizeUsedForBestFit("VantoEngine.TextGenerator::get_fontSizeUsedForBestFit()");

// The finaliser disposes through the disposable interface, as any caller holding an IDisposable would.
scriptrt::VirtualCallSite s_TextGeneratorDisposable(
    []() -> const scriptrt::Method*
    { return scriptrt::ClassGetMethodFromName(scriptrt::IDisposable::StaticClass(), "Dispose", 0); });

// Runs the base finaliser however the generator's own disposal ends.
struct TextGeneratorBaseFinalizer
{
    // Borrowed for the length of Finalize, not owned.
    TextGenerator* generator;
    ~TextGeneratorBaseFinalizer() { generator->ManagedObject::Finalize(); }
};

// A list with room for `capacity` records. The capacity is computed in 64 bits by the caller, so a
// request that would wrap a 32-bit count is refused instead of allocating a wrapped size.
template <class T> List<T>* TextGeneratorList(int64_t capacity)
{
    // Checked before the casts to size_t below, which would turn a negative capacity into an
    // enormous one.
    if (capacity < 0 || capacity > std::numeric_limits<int32_t>::max())
        scriptrt::RaiseCoreException("ArgumentOutOfRangeException",
                                     "The text generator's capacity %lld is out of range.",
                                     static_cast<long long>(capacity));
    List<T>* list = List<T>::New();
    // The lines after each raise use the pointer straight away, so they rely on the raise not
    // returning.
    if (list == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a text generator's list.");
    if (capacity > 0)
    {
        // Only the backing array is set. The count stays as New left it, so the list has room but
        // no records yet.
        list->items = scriptrt::NewArray<T>(static_cast<size_t>(capacity));
        if (list->items == nullptr)
            scriptrt::RaiseCoreException("OutOfMemoryException",
                                         "Out of memory making room for %lld records of a text generator.",
                                         static_cast<long long>(capacity));
    }
    return list;
}

// The format's one argument is the font; the context goes with the message.
ObjectArray* TextGeneratorFontArgument(Font* font)
{
    ObjectArray* args = scriptrt::NewArray<scriptrt::ManagedObject*>(1);
    if (args == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory formatting a text generator message.");
    (*args)[0] = font;
    return args;
}
} // namespace

bool TextGenerationSettings::CompareColors(Color left, Color right)
{
    return Mathf::Approximately(left.r, right.r) && Mathf::Approximately(left.g, right.g) &&
           Mathf::Approximately(left.b, right.b) && Mathf::Approximately(left.a, right.a);
}

bool TextGenerationSettings::CompareVector2(Vector2 left, Vector2 right)
{
    return Mathf::Approximately(left.x, right.x) && Mathf::Approximately(left.y, right.y);
}

// Whole numbers, flags and enums must match exactly. The font is compared last, so op_Equality
// runs only once every value before it has matched.
bool TextGenerationSettings::Equals(TextGenerationSettings other) const
{
    return CompareColors(color, other.color) && fontSize == other.fontSize &&
           Mathf::Approximately(scaleFactor, other.scaleFactor) && resizeTextMinSize == other.resizeTextMinSize &&
           resizeTextMaxSize == other.resizeTextMaxSize && Mathf::Approximately(lineSpacing, other.lineSpacing) &&
           fontStyle == other.fontStyle && richText == other.richText && textAnchor == other.textAnchor &&
           generationFlagA == other.generationFlagA && resizeTextForBestFit == other.resizeTextForBestFit &&
           resizeTextMinSize == other.resizeTextMinSize && resizeTextMaxSize == other.resizeTextMaxSize &&
           updateBounds == other.updateBounds && horizontalOverflow == other.horizontalOverflow &&
           verticalOverflow == other.verticalOverflow && CompareVector2(generationExtents, other.generationExtents) &&
           CompareVector2(pivot, other.pivot) && Object::op_Equality(font, other.font);
}

TextGenerator* TextGenerator::New()
{
    return New(kDefaultCapacity);
}

TextGenerator* TextGenerator::New(int32_t initialCapacity)
{
    // Allocation and construction are separate steps, as for a managed object: ObjectNew makes the
    // object, then Construct plays the part of the constructor registered as .ctor below.
    auto* generator = static_cast<TextGenerator*>(scriptrt::ObjectNew(StaticClass()));
    if (generator == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a text generator.");
    generator->Construct(initialCapacity);
    return generator;
}

void TextGenerator::Construct()
{
    Construct(kDefaultCapacity);
}

void TextGenerator::Construct(int32_t initialCapacity)
{
    // One slot more than the text, as a generation also has a slot for the text's end. The sum is
    // done in 64 bits, so an initialCapacity of 2147483647 gives 2147483648 here instead of
    // wrapping.
    const int64_t characters = static_cast<int64_t>(initialCapacity) + 1;
    // Four vertices per slot: the default 50 gives 51 slots and 204 vertices. This is the tightest
    // limit: 536870910 characters need 2147483644 vertices and pass, one more needs 2147483648 and
    // is refused.
    m_Vertices = TextGeneratorList<UIVertex>(characters * 4);
    m_Characters = TextGeneratorList<UICharInfo>(characters);
    // Lines start with room for 20 whatever the character capacity is.
    m_Lines = TextGeneratorList<UILineInfo>(20);
    // Runs last, so a refused capacity or a failed list allocation raises before the engine has
    // made its generator.
    s_TextGeneratorInit(this);
}

void TextGenerator::Finalize()
{
    // Must be declared before the call below: its destructor runs at the end of the scope, which
    // puts the base finaliser after the disposal.
    const TextGeneratorBaseFinalizer base{this};
    s_TextGeneratorDisposable.Invoke(this, nullptr);
}

void TextGenerator::Dispose()
{
    // Releases the engine's half and leaves the managed lists alone. Afterwards m_NativePtr is
    // null, and a second call does nothing.
    s_TextGeneratorDisposeCpp(this);
}

// Drops just the memory of the request. The filled flags keep their state, so the lists can still
// be read as the last generation left them until the next populate.
void TextGenerator::Invalidate()
{
    m_HasGenerated = false;
}

// Works on its own copy, so the caller's settings keep their values. It runs on a cache miss, so
// repeating an equal request does not repeat the warnings.
TextGenerationSettings TextGenerator::ValidatedSettings(TextGenerationSettings settings)
{
    // A null or destroyed font counts as not dynamic: its settings are cleaned too, but silently,
    // because the warnings need a font to name. Testing for life first also keeps get_dynamic from
    // being called on such a font.
    const bool hasFont = IsAlive(settings.font);
    if (hasFont && settings.font->get_dynamic())
        return settings;
    // Size and style share one warning. For a font that is not dynamic, size 20 in bold logs once
    // and becomes size 0 and Normal, the values that request nothing.
    if (settings.fontSize != 0 || settings.fontStyle != FontStyle::Normal)
    {
        if (hasFont)
            Debug::LogWarningFormat(settings.font, scriptrt::StringNew(kTextGeneratorSizeStyleWarning),
                                    TextGeneratorFontArgument(settings.font));
        settings.fontSize = 0;
        settings.fontStyle = FontStyle::Normal;
    }
    // Tested apart from size and style, so one request can log both warnings.
    if (settings.resizeTextForBestFit)
    {
        if (hasFont)
            Debug::LogWarningFormat(settings.font, scriptrt::StringNew(kTextGeneratorBestFitWarning),
                                    TextGeneratorFontArgument(settings.font));
        settings.resizeTextForBestFit = false;
    }
    return settings;
}

bool TextGenerator::Populate_Internal(String* str, const TextGenerationSettings& settings, uint32_t* error)
{
    // ValidatedSettings lets a missing font through, so it is caught here and reported as flag 4
    // instead of reaching the engine.
    if (!IsAlive(settings.font))
    {
        *error = kTextGenerationNoFont;
        return false;
    }
    const Color color = settings.color;
    // The order is the binding's, not the struct's: scaleFactor goes before lineSpacing,
    // verticalOverflow before horizontalOverflow and generationFlagB before generationFlagA.
    return s_TextGeneratorPopulate(
        this, str, settings.font, &color, settings.fontSize, settings.scaleFactor, settings.lineSpacing,
        settings.fontStyle, settings.richText, settings.resizeTextForBestFit, settings.resizeTextMinSize,
        settings.resizeTextMaxSize, settings.verticalOverflow, settings.horizontalOverflow, settings.updateBounds,
        settings.textAnchor, settings.generationExtents.x, settings.generationExtents.y, settings.pivot.x,
        settings.pivot.y, settings.generationFlagB, settings.generationFlagA, error);
}

uint32_t TextGenerator::PopulateUncached(String* str, const TextGenerationSettings& settings)
{
    // Cleaning may log, and a script's log handler may raise or lay text out with this generator: clean
    // first, and count the request as generated only once the engine has answered, so the cache never
    // describes a layout the engine does not hold.
    // The population itself may run scripts too (a font's texture-rebuilt listeners) that populate this
    // generator: what the cache remembers is set after it, so the outermost request is the one described.
    const TextGenerationSettings cleaned = ValidatedSettings(settings);
    // Cleared before the engine is asked: if the call raises, no request counts as generated and
    // the next populate starts afresh.
    m_HasGenerated = false;
    // Cleared before the call as well, so a listener that reads a list during the population does
    // not get the copy made for the previous generation.
    m_VerticesFilled = false;
    m_CharactersFilled = false;
    m_LinesFilled = false;
    uint32_t error = 0;
    Populate_Internal(str, cleaned, &error);
    // Cleared a second time because a listener may have read the lists during the call and set the
    // flags again. Without this the getters would hand out its copies as the outer result.
    m_VerticesFilled = false;
    m_CharactersFilled = false;
    m_LinesFilled = false;
    m_LastText = str;
    // The caller's settings are kept, not the cleaned ones, because the next request is compared
    // before cleaning. With a static font and size 20, keeping the cleaned 0 would miss on every
    // repeat and warn again.
    m_LastSettings = settings;
    m_LastErrors = error;
    m_HasGenerated = true;
    return error;
}

uint32_t TextGenerator::PopulateCached(String* str, const TextGenerationSettings& settings)
{
    // Failures are remembered like successes, so repeating a request returns the same flags. A hit
    // leaves m_LastSettings alone, so small drifts in a float are measured from the settings last
    // laid out, not from the last request.
    if (m_HasGenerated && scriptrt::StringEquals(str, m_LastText) && settings.Equals(m_LastSettings))
        return m_LastErrors;
    m_LastErrors = PopulateUncached(str, settings);
    return m_LastErrors;
}

bool TextGenerator::Populate(String* str, TextGenerationSettings settings)
{
    return PopulateCached(str, settings) == 0;
}

// The flags are tested one by one: 3 logs both errors, while 4, the missing font, logs none and
// still returns false. A repeated request is answered from the cache but logs again, since the
// logging sits outside it.
bool TextGenerator::PopulateWithErrors(String* str, TextGenerationSettings settings, GameObject* context)
{
    const uint32_t error = PopulateCached(str, settings);
    if (error == 0)
        return true;
    if ((error & kTextGenerationFontSize) != 0)
        Debug::LogErrorFormat(context, scriptrt::StringNew(kTextGeneratorFontSizeError),
                              TextGeneratorFontArgument(settings.font));
    if ((error & kTextGenerationFontStyle) != 0)
        Debug::LogErrorFormat(context, scriptrt::StringNew(kTextGeneratorFontStyleError),
                              TextGeneratorFontArgument(settings.font));
    return false;
}

// The overrides touch a local copy, but the layout replaces the generator's current one: lists,
// counts and extents read afterwards describe the measuring layout, and repeating the earlier
// request may generate again.
float TextGenerator::GetPreferredWidth(String* str, TextGenerationSettings settings)
{
    settings.horizontalOverflow = 1;
    settings.verticalOverflow = 1;
    settings.updateBounds = true;
    PopulateCached(str, settings);
    return get_rectExtents().get_width();
}

// The horizontal overflow stays as the caller set it, since wrapping at the extents' width decides
// how many lines there are to measure.
float TextGenerator::GetPreferredHeight(String* str, TextGenerationSettings settings)
{
    settings.verticalOverflow = 1;
    settings.updateBounds = true;
    PopulateCached(str, settings);
    return get_rectExtents().get_height();
}

// Asks the engine on each call; nothing is cached on this side.
Rect TextGenerator::get_rectExtents()
{
    Rect extents{};
    s_TextGeneratorGetRectExtents(this, &extents);
    return extents;
}

// The same list object is returned each time and refilled after a new generation, so a caller that
// keeps it sees its contents change.
List<UIVertex>* TextGenerator::get_verts()
{
    if (!m_VerticesFilled)
    {
        GetVertices(m_Vertices);
        // Set after the copy, so a copy that raises is tried again on the next read.
        m_VerticesFilled = true;
    }
    return m_Vertices;
}

List<UICharInfo>* TextGenerator::get_characters()
{
    if (!m_CharactersFilled)
    {
        GetCharacters(m_Characters);
        m_CharactersFilled = true;
    }
    return m_Characters;
}

List<UILineInfo>* TextGenerator::get_lines()
{
    if (!m_LinesFilled)
    {
        GetLines(m_Lines);
        m_LinesFilled = true;
    }
    return m_Lines;
}

// Copies into the caller's own list and leaves the filled flags alone, as they describe just the
// generator's lists.
void TextGenerator::GetVertices(List<UIVertex>* vertices)
{
    s_TextGeneratorGetVertices(this, vertices);
}

// A null list is refused by the engine with an ArgumentException.
void TextGenerator::GetCharacters(List<UICharInfo>* characters)
{
    s_TextGeneratorGetCharacters(this, characters);
}

void TextGenerator::GetLines(List<UILineInfo>* lines)
{
    s_TextGeneratorGetLines(this, lines);
}

// Leaves out the end slot: 6 slots give 5 visible characters. Before a completed population the
// count is 0 and this gives -1.
int32_t TextGenerator::get_characterCountVisible()
{
    // Wraps rather than overflows on a count the engine should never give.
    return static_cast<int32_t>(static_cast<uint32_t>(get_characterCount()) - 1u);
}

int32_t TextGenerator::get_characterCount()
{
    return s_TextGeneratorCharacterCount(this);
}

int32_t TextGenerator::get_lineCount()
{
    return s_TextGeneratorLineCount(this);
}

int32_t TextGenerator::get_fontSizeUsedForBestFit()
{
    return s_TextGeneratorFontSizeUsedForBestFit(this);
}

// The strings are the names scripts and reflection see, so renaming a C++ member must leave its
// string alone.
SCRIPTRT_CLASS(TextGenerator, "VantoEngine.dll", "VantoEngine", "TextGenerator", scriptrt::ManagedObject)
{
    using Self = TextGenerator;
    c.Sealed();
    c.Finalizer();
    // Needed by the finaliser, which looks Dispose up on this interface.
    c.Interface(scriptrt::IDisposable::StaticClass());
    c.AddField("m_NativePtr", &Self::m_NativePtr, scriptrt::kFieldPrivate);
    c.AddField("m_LastText", &Self::m_LastText, scriptrt::kFieldPrivate);
    c.AddField("m_LastSettings", &Self::m_LastSettings, scriptrt::kFieldPrivate);
    c.AddField("m_HasGenerated", &Self::m_HasGenerated, scriptrt::kFieldPrivate);
    c.AddField("m_LastErrors", &Self::m_LastErrors, scriptrt::kFieldPrivate);
    c.AddField("m_Vertices", &Self::m_Vertices, scriptrt::kFieldPrivate);
    c.AddField("m_Characters", &Self::m_Characters, scriptrt::kFieldPrivate);
    c.AddField("m_Lines", &Self::m_Lines, scriptrt::kFieldPrivate);
    c.AddField("m_VerticesFilled", &Self::m_VerticesFilled, scriptrt::kFieldPrivate);
    c.AddField("m_CharactersFilled", &Self::m_CharactersFilled, scriptrt::kFieldPrivate);
    c.AddField("m_LinesFilled", &Self::m_LinesFilled, scriptrt::kFieldPrivate);
    // Construct is overloaded, so the cast picks which one is registered. Both are called .ctor
    // and differ by their parameter.
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(int32_t)>(&Self::Construct)>(".ctor");
    c.AddMethod<&Self::Dispose>("Dispose");
    c.AddMethod<&Self::Invalidate>("Invalidate");
    c.AddMethod<&Self::Populate>("Populate");
    c.AddMethod<&Self::PopulateWithErrors>("PopulateWithErrors");
    c.AddMethod<&Self::GetPreferredWidth>("GetPreferredWidth");
    c.AddMethod<&Self::GetPreferredHeight>("GetPreferredHeight");
    c.AddMethod<&Self::get_rectExtents>("get_rectExtents");
    c.AddMethod<&Self::get_verts>("get_verts");
    c.AddMethod<&Self::get_characters>("get_characters");
    c.AddMethod<&Self::get_lines>("get_lines");
    c.AddMethod<&Self::GetVertices>("GetVertices");
    c.AddMethod<&Self::GetCharacters>("GetCharacters");
    c.AddMethod<&Self::GetLines>("GetLines");
    c.AddMethod<&Self::get_characterCountVisible>("get_characterCountVisible");
    c.AddMethod<&Self::get_characterCount>("get_characterCount");
    c.AddMethod<&Self::get_lineCount>("get_lineCount");
    c.AddMethod<&Self::get_fontSizeUsedForBestFit>("get_fontSizeUsedForBestFit");
}

SCRIPTRT_VALUE_TYPE(TextGenerationSettings, "VantoEngine.dll", "VantoEngine", "TextGenerationSettings")
{
    using Self = TextGenerationSettings;
    // A field added to the struct needs an entry here, and the header's size and offset assertions
    // must still hold.
    c.AddField("font", &Self::font);
    c.AddField("color", &Self::color);
    c.AddField("fontSize", &Self::fontSize);
    c.AddField("lineSpacing", &Self::lineSpacing);
    c.AddField("richText", &Self::richText);
    c.AddField("scaleFactor", &Self::scaleFactor);
    c.AddField("fontStyle", &Self::fontStyle);
    c.AddField("textAnchor", &Self::textAnchor);
    c.AddField("generationFlagA", &Self::generationFlagA);
    c.AddField("resizeTextForBestFit", &Self::resizeTextForBestFit);
    c.AddField("resizeTextMinSize", &Self::resizeTextMinSize);
    c.AddField("resizeTextMaxSize", &Self::resizeTextMaxSize);
    c.AddField("updateBounds", &Self::updateBounds);
    c.AddField("verticalOverflow", &Self::verticalOverflow);
    c.AddField("horizontalOverflow", &Self::horizontalOverflow);
    c.AddField("generationExtents", &Self::generationExtents);
    c.AddField("pivot", &Self::pivot);
    c.AddField("generationFlagB", &Self::generationFlagB);
    c.AddMethod<&Self::Equals>("Equals");
}

SCRIPTRT_VALUE_TYPE(UICharInfo, "VantoEngine.dll", "VantoEngine", "UICharInfo")
{
    c.AddField("cursorPos", &UICharInfo::cursorPos);
    c.AddField("charWidth", &UICharInfo::charWidth);
}

SCRIPTRT_VALUE_TYPE(UILineInfo, "VantoEngine.dll", "VantoEngine", "UILineInfo")
{
    c.AddField("startCharIdx", &UILineInfo::startCharIdx);
    c.AddField("height", &UILineInfo::height);
    c.AddField("topY", &UILineInfo::topY);
}
} // namespace VantoEngine

SCRIPTRT_ENUM(VantoEngine::TextAnchor, TextAnchor, "VantoEngine.dll", "VantoEngine", "TextAnchor")
{
    // The numbers repeat those of the C++ enum and must change with them. They run row by row: row
    // 2, column 2 is 2 * 3 + 2 = 8, LowerRight.
    c.EnumValue("UpperLeft", 0);
    c.EnumValue("UpperCenter", 1);
    c.EnumValue("UpperRight", 2);
    c.EnumValue("MiddleLeft", 3);
    c.EnumValue("MiddleCenter", 4);
    c.EnumValue("MiddleRight", 5);
    c.EnumValue("LowerLeft", 6);
    c.EnumValue("LowerCenter", 7);
    c.EnumValue("LowerRight", 8);
}
