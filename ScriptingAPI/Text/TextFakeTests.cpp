// Glyph metrics, the font's texture-rebuilt notification and the text generator over fake natives that
// count their calls: the populate cache and the settings equality behind it, the cleaning of settings a
// static font cannot honour, the error reports, the lazy lists and the preferred sizes.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Logging/Logger.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "ScriptingAPI/Text/CharacterInfo.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerator.h"

namespace textfaketests
{
using scriptingapitests::Raised;
using scriptrt::List;
using scriptrt::ManagedObject;
using scriptrt::String;
using VantoEngine::CharacterInfo;
using VantoEngine::Color;
using VantoEngine::Font;
using VantoEngine::FontStyle;
using VantoEngine::GameObject;
using VantoEngine::Rect;
using VantoEngine::TextAnchor;
using VantoEngine::TextGenerationSettings;
using VantoEngine::TextGenerator;
using VantoEngine::UICharInfo;
using VantoEngine::UILineInfo;
using VantoEngine::UIVertex;
using VantoEngine::Vector2;

// The last populate call as the engine saw it, field by field.
struct TextFakePopulateCall
{
    TextGenerator* generator = nullptr;
    std::string text;
    Font* font = nullptr;
    Color color;
    // The integer fields start at -1, a number no test sends, so an expectation of 0 fails when
    // the call never arrived instead of passing on a default.
    int32_t fontSize = -1;
    float scaleFactor = 0.0f;
    float lineSpacing = 0.0f;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = false;
    bool bestFit = false;
    int32_t minSize = -1;
    int32_t maxSize = -1;
    int32_t verticalOverflow = -1;
    int32_t horizontalOverflow = -1;
    bool updateBounds = false;
    TextAnchor anchor = TextAnchor::UpperLeft;
    float extentsX = 0.0f, extentsY = 0.0f, pivotX = 0.0f, pivotY = 0.0f;
    // The field order down to here is the order of the braced list in TextFakePopulate. That list
    // is positional, so moving or inserting a field means changing both places together.
    bool flagB = false;
    bool flagA = false;
};

// What the fakes record and what they answer with. The fakes are plain functions without a context
// argument, so tests reach them through one global instance, which SetUp and TearDown replace with
// a fresh value.
struct TextFakeState
{
    // Names of the native calls in the order they came. The populate, character count, character
    // info and ToString fakes leave no entry here, so a test that compares the whole vector must
    // look at `populates` for layouts.
    std::vector<std::string> calls;
    TextFakePopulateCall populate;
    int populates = 0;
    // Bits the populate fake hands back as its error flags: 1 for the font size and 2 for the
    // style. Zero makes the call succeed.
    uint32_t errorsToReport = 0;
    bool dynamic = true;
    Rect extents;
    int32_t characterCount = 0;
    // The list object the last fetch was given, kept for pointer comparison: tests check which
    // list the generator passed, not a copy of its contents.
    ManagedObject* filledList = nullptr;
    bool disposeRaises = false;
    CharacterInfo infoSeen; // what GetCharacterInfo found in the record before filling it
    std::vector<std::string> heard;
};
TextFakeState s_TextFake;

// Stores a non-null address that a test can recognise. Nothing reads through m_NativePtr in these
// fakes; they use the global state directly.
void TextFakeInit(TextGenerator* generator)
{
    s_TextFake.calls.push_back("Init");
    generator->m_NativePtr = &s_TextFake;
}
void TextFakeDispose(TextGenerator*)
{
    // Recorded before the possible raise, so a failing disposal still leaves its entry in `calls`.
    s_TextFake.calls.push_back("Dispose_cpp");
    if (s_TextFake.disposeRaises)
        scriptrt::RaiseCoreException("InvalidOperationException", "the generator was already gone");
}
// The parameter list must match the native signature by hand: SetUp registers the function through
// a void* cast, so the compiler cannot notice a missing or swapped argument.
bool TextFakePopulate(TextGenerator* generator, String* text, Font* font, const Color* color, int32_t fontSize,
                      float scaleFactor, float lineSpacing, FontStyle style, bool richText, bool bestFit,
                      int32_t minSize, int32_t maxSize, int32_t verticalOverflow, int32_t horizontalOverflow,
                      bool updateBounds, TextAnchor anchor, float extentsX, float extentsY, float pivotX, float pivotY,
                      bool flagB, bool flagA, uint32_t* error)
{
    ++s_TextFake.populates;
    // Copies the text and the colour out of their pointers, so the record stays readable after the
    // caller's temporaries are gone.
    s_TextFake.populate = {generator,
                           scriptrt::StringToUTF8(text),
                           font,
                           *color,
                           fontSize,
                           scaleFactor,
                           lineSpacing,
                           style,
                           richText,
                           bestFit,
                           minSize,
                           maxSize,
                           verticalOverflow,
                           horizontalOverflow,
                           updateBounds,
                           anchor,
                           extentsX,
                           extentsY,
                           pivotX,
                           pivotY,
                           flagB,
                           flagA};
    *error = s_TextFake.errorsToReport;
    // Success and flags always agree here: true means no bit was reported, and any bit set means
    // false.
    return s_TextFake.errorsToReport == 0;
}
void TextFakeRectExtents(TextGenerator*, Rect* extents)
{
    s_TextFake.calls.push_back("rectExtents");
    *extents = s_TextFake.extents;
}
void TextFakeGetVertices(TextGenerator*, ManagedObject* list)
{
    s_TextFake.calls.push_back("GetVerticesInternal");
    s_TextFake.filledList = list;
}
void TextFakeGetCharacters(TextGenerator*, ManagedObject* list)
{
    s_TextFake.calls.push_back("GetCharactersInternal");
    s_TextFake.filledList = list;
}
void TextFakeGetLines(TextGenerator*, ManagedObject* list)
{
    s_TextFake.calls.push_back("GetLinesInternal");
    s_TextFake.filledList = list;
    // Adds one element so a test can see that the list get_lines returns is the very one filled
    // here, with a Count() of 1. The cast relies on the generator passing its line list and not
    // another element type.
    static_cast<List<UILineInfo>*>(list)->Add(UILineInfo{0, 16, 0.0f});
}
int32_t TextFakeCharacterCount(TextGenerator*)
{
    return s_TextFake.characterCount;
}
bool TextFakeDynamic(Font*)
{
    // Recording the question lets tests show when the generator asks it: once for a normal
    // populate, and not at all when the font is missing.
    s_TextFake.calls.push_back("get_dynamic");
    return s_TextFake.dynamic;
}
String* TextFakeObjectToString(ManagedObject*)
{
    // The name that the warnings and errors quote, as in "'Serif' is not dynamic". Changing it
    // breaks the expected log texts.
    return scriptrt::StringNew("Serif");
}
bool TextFakeGetCharacterInfo(Font*, char16_t ch, CharacterInfo* info, int32_t size, FontStyle style)
{
    // The copy has to come before the writes below, otherwise the test would see the fake's own
    // values and could not tell whether the record arrived zeroed.
    s_TextFake.infoSeen = *info;
    info->index = ch;
    info->size = size;
    info->style = style;
    info->width = 7.9f;
    return true;
}

// The delegate's target arrives as the first argument. Each handler is made with a string as its
// target, so the string names the subscriber that ran and `heard` shows the order of the calls.
void TextFakeHeard(ManagedObject* name, Font*)
{
    s_TextFake.heard.push_back(scriptrt::StringToUTF8(static_cast<String*>(name)));
}
// The font's own callback has no parameters, so the bound name is all it receives.
void TextFakeOwnCallback(ManagedObject* name)
{
    s_TextFake.heard.push_back(scriptrt::StringToUTF8(static_cast<String*>(name)));
}
// Counted apart from `s_TextFake`, so SetUp does not reset it. The racing test sets it to zero
// itself just before it raises the event.
std::atomic<int> s_TextFakeRacingCalls{0};
void TextFakeCountingHandler(ManagedObject*, Font*)
{
    s_TextFakeRacingCalls.fetch_add(1);
}

// Makes a handler that reports under `name`. It is not subscribed yet; pass it to Add so that
// TearDown removes it again.
Font::TextureRebuiltHandler* TextFakeRebuiltHandler(const char* name)
{
    return static_cast<Font::TextureRebuiltHandler*>(scriptrt::DelegateFromFunction<&TextFakeHeard>(
        Font::TextureRebuiltHandler::StaticClass(), scriptrt::StringNew(name)));
}

// Puts the text fakes on top of the shared fake engine and gives each test a live font, a context
// object, a generator of default capacity, a text and settings that a dynamic font can honour.
class TextFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        // Erases the function's type for registration. The name string is the only link between a
        // native call and its fake, so it must match the engine-side name exactly.
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        add("VantoEngine.TextGenerator::Init", &TextFakeInit);
        add("VantoEngine.TextGenerator::Dispose_cpp", &TextFakeDispose);
        add("VantoEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp", &TextFakePopulate);
        add("VantoEngine.TextGenerator::INTERNAL_get_rectExtents", &TextFakeRectExtents);
        add("VantoEngine.TextGenerator::GetVerticesInternal", &TextFakeGetVertices);
        add("VantoEngine.TextGenerator::GetCharactersInternal", &TextFakeGetCharacters);
        add("VantoEngine.TextGenerator::GetLinesInternal", &TextFakeGetLines);
        add("VantoEngine.TextGenerator::get_characterCount", &TextFakeCharacterCount);
        add("VantoEngine.Font::get_dynamic", &TextFakeDynamic);
        add("VantoEngine.Font::GetCharacterInfo", &TextFakeGetCharacterInfo);
        add("VantoEngine.Object::ToString", &TextFakeObjectToString);
        // From here the order matters. The state is cleared before anything records into it, and
        // New() comes after the registrations because it calls the Init fake.
        s_TextFake = TextFakeState{};
        // The handle needs a native address to count as alive. The integer behind it is not read
        // here; its address is what makes this font distinct from other objects.
        m_Font = Handle<Font>(&m_FontNative);
        m_Context = Handle<GameObject>(&m_ContextNative);
        m_Generator = TextGenerator::New();
        m_Text = scriptrt::StringNew("Harbour of the east");
        // Built after m_Font, which Settings() copies into the result. Assigning it afresh also
        // undoes changes an earlier test made to this static member.
        m_Settings = Settings();
        // Drops the "Init" entry left by New(), so a test starts from an empty record and can
        // compare `calls` as a whole.
        s_TextFake.calls.clear();
    }
    void TearDown() override
    {
        // The event is static and outlives the fixture. A handler left subscribed would run in
        // later tests and add its name to their `heard` list.
        for (Font::TextureRebuiltHandler* handler : m_Added)
            Font::remove_textureRebuilt(handler);
        s_TextFake = TextFakeState{};
        ScriptingApiFakeTest::TearDown();
    }
    // Builds a new value on each call, which lets the cache test compare two settings that were
    // made separately but hold the same fields. Size, style and best fit stay at their defaults,
    // so a static font has nothing to clean.
    TextGenerationSettings Settings() const
    {
        TextGenerationSettings settings;
        settings.font = m_Font;
        settings.color = Color(0.25f, 0.5f, 0.75f, 1.0f);
        settings.lineSpacing = 1.0f;
        settings.richText = true;
        settings.scaleFactor = 1.0f;
        settings.textAnchor = TextAnchor::MiddleCenter;
        settings.resizeTextMinSize = 10;
        settings.resizeTextMaxSize = 40;
        settings.generationExtents = {200.0f, 50.0f};
        settings.pivot = {0.5f, 0.5f};
        return settings;
    }
    // Subscribes and remembers the handler for TearDown. A test that calls add_textureRebuilt
    // directly has to put its handlers into m_Added itself.
    Font::TextureRebuiltHandler* Add(Font::TextureRebuiltHandler* handler)
    {
        Font::add_textureRebuilt(handler);
        m_Added.push_back(handler);
        return handler;
    }
    // Picks the texts of one log type in logging order. It reads the whole log since it was last
    // cleared, so the counts in a test add up across its calls.
    std::vector<std::string> LogTexts(int32_t logType) const
    {
        std::vector<std::string> texts;
        for (const scriptingapifakes::FakeLogEntry& entry : scriptingapifakes::s_FakeEngine.logs)
            if (entry.logType == logType)
                texts.push_back(entry.text);
        return texts;
    }

    int m_FontNative = 0;
    int m_ContextNative = 0;
    // Static storage, which the collector scans: the fixture itself lives on the engine's heap, where a
    // managed reference would not keep its object alive.
    static inline Font* m_Font = nullptr;
    static inline GameObject* m_Context = nullptr;
    static inline TextGenerator* m_Generator = nullptr;
    static inline String* m_Text = nullptr;
    static inline TextGenerationSettings m_Settings;
    std::vector<Font::TextureRebuiltHandler*> m_Added; // roots: also held by the static event
};

// Compares exactly, without a tolerance. That works because the texture coordinates used with it
// are sums of powers of two, such as 0.25 + 0.125 = 0.375, which a float holds without rounding.
bool TextFakeSame(Vector2 a, Vector2 b)
{
    return a.x == b.x && a.y == b.y;
}

constexpr int32_t kWarning = 2;
constexpr int32_t kError = 0;

// ---- Glyph information ---------------------------------------------------------------------------

TEST(CharacterInfoTest, IntegerMetricsTruncateTowardZeroAndSaturate)
{
    struct Case
    {
        float width;
        int32_t advance;
    };
    // The negative cases tell truncation from rounding down: -7.9 gives -7 where a floor would
    // give -8. 3.0e9 is above 2147483647 and so stops at the maximum. In C++ a plain cast of such
    // a value, of NaN or of infinity is undefined, so the getter has to handle them before
    // casting.
    const Case cases[] = {
        {7.9f, 7},
        {-0.5f, 0},
        {-7.9f, -7},
        {0.0f, 0},
        {3.0e9f, std::numeric_limits<int32_t>::max()},
        {-3.0e9f, std::numeric_limits<int32_t>::min()},
        {std::nanf(""), 0},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases)
    {
        CharacterInfo info;
        info.width = c.width;
        EXPECT_EQ(c.advance, info.get_advance()) << c.width;
    }
}

TEST(CharacterInfoTest, QuadEdgesComeFromTheVertexRectangle)
{
    CharacterInfo info;
    // The height is negative, so y holds the top edge and y + height the bottom: 10 + (-12) = -2.
    // Horizontally the edges are 1 and 1 + 6 = 7.
    info.vert = Rect::New(1.0f, 10.0f, 6.0f, -12.0f);
    EXPECT_EQ(1, info.get_minX());
    EXPECT_EQ(7, info.get_maxX());
    EXPECT_EQ(10, info.get_maxY());
    EXPECT_EQ(-2, info.get_minY());
}

TEST(CharacterInfoTest, FlippedImagesSwapBottomRightAndTopLeft)
{
    CharacterInfo info;
    // The corners follow from position plus size: the right edge is 0.25 + 0.125 = 0.375 and the
    // upper edge is 0.5 + 0.25 = 0.75.
    info.uv = Rect::New(0.25f, 0.5f, 0.125f, 0.25f);
    const Vector2 bottomLeft{0.25f, 0.5f}, bottomRight{0.375f, 0.5f}, topRight{0.375f, 0.75f}, topLeft{0.25f, 0.75f};
    const auto expectCorners = [&](Vector2 bl, Vector2 br, Vector2 tr, Vector2 tl)
    {
        EXPECT_TRUE(TextFakeSame(info.get_uvBottomLeft(), bl));
        EXPECT_TRUE(TextFakeSame(info.get_uvBottomRight(), br));
        EXPECT_TRUE(TextFakeSame(info.get_uvTopRight(), tr));
        EXPECT_TRUE(TextFakeSame(info.get_uvTopLeft(), tl));
    };
    expectCorners(bottomLeft, bottomRight, topRight, topLeft);
    info.flipped = true;
    // A flipped glyph exchanges two opposite corners and leaves bottom-left and top-right alone,
    // so the quad's vertices pick up a transposed image.
    expectCorners(bottomLeft, topLeft, topRight, bottomRight);
}

TEST_F(TextFakeTest, GetCharacterInfoHandsTheEngineAZeroedRecord)
{
    CharacterInfo info;
    // The record is filled with leftovers on purpose. Without them the zero checks below would
    // pass even if the method handed the caller's record over untouched.
    info.index = 99;
    info.vert = Rect::New(1.0f, 2.0f, 3.0f, 4.0f);
    info.flipped = true;
    EXPECT_TRUE(m_Font->GetCharacterInfo(u'A', &info, 16, FontStyle::Bold));
    EXPECT_EQ(0, s_TextFake.infoSeen.index);
    EXPECT_EQ(0.0f, s_TextFake.infoSeen.vert.get_x());
    EXPECT_FALSE(s_TextFake.infoSeen.flipped);
    EXPECT_EQ(u'A', info.index);
    EXPECT_EQ(16, info.size);
    EXPECT_EQ(FontStyle::Bold, info.style);
    // The fake sets a width of 7.9, so this also shows that the caller's record was the one
    // filled: 7.9 truncates to 7.
    EXPECT_EQ(7, info.get_advance());
}

// ---- Font: texture rebuilt --------------------------------------------------------------------------

TEST_F(TextFakeTest, TextureRebuiltTellsTheClassSubscribersBeforeTheFontsOwnCallback)
{
    Font::InvokeTextureRebuilt_Internal(m_Font); // nobody listens: nothing happens
    EXPECT_TRUE(s_TextFake.heard.empty());

    // Set before the two subscriptions, so that "own" coming last is due to the order inside the
    // invoke method and not to the order in which the callbacks were attached.
    m_Font->m_FontTextureRebuildCallback =
        static_cast<Font::FontTextureRebuildCallback*>(scriptrt::DelegateFromFunction<&TextFakeOwnCallback>(
            Font::FontTextureRebuildCallback::StaticClass(), scriptrt::StringNew("own")));
    Add(TextFakeRebuiltHandler("first"));
    Add(TextFakeRebuiltHandler("second"));
    Font::InvokeTextureRebuilt_Internal(m_Font);
    EXPECT_EQ((std::vector<std::string>{"first", "second", "own"}), s_TextFake.heard);
}

TEST_F(TextFakeTest, TheEngineReachesTextureRebuiltByNameAndANullFontFailsAfterTheSubscribers)
{
    Add(TextFakeRebuiltHandler("class"));
    // The lookup goes by name and parameter count, as the engine's does. Renaming the method or
    // changing its number of parameters makes this null while direct C++ calls still compile.
    const scriptrt::Method* entry =
        scriptrt::ClassGetMethodFromName(Font::StaticClass(), "InvokeTextureRebuilt_Internal", 1);
    ASSERT_NE(nullptr, entry);
    void* args[] = {m_Font};
    ManagedObject* exception = nullptr;
    scriptrt::RuntimeInvoke(entry, nullptr, args, &exception);
    // The font has no callback of its own in this test. That is a normal case and raises nothing.
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ(std::vector<std::string>{"class"}, s_TextFake.heard);

    EXPECT_EQ("System.NullReferenceException: Object reference not set to an instance of an object",
              Raised([] { Font::InvokeTextureRebuilt_Internal(nullptr); }));
    // The second "class" comes from the failing call: the subscribers ran first, and the null font
    // was noticed when its own callback was to be read.
    EXPECT_EQ((std::vector<std::string>{"class", "class"}), s_TextFake.heard);
}

TEST_F(TextFakeTest, RacingSubscriptionsLoseNothing)
{
    constexpr int kThreads = 4;
    constexpr int kHandlers = 100;
    // Sized in advance so the threads need no lock: each writes its own 50 slots. Thread 1 with n
    // = 3 writes slot 1 * 100 / 2 + 3 / 2 = 51.
    std::vector<Font::TextureRebuiltHandler*> kept(kThreads * kHandlers / 2, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [t, &kept]
            {
                // A thread has to be attached to the runtime before it makes managed objects such
                // as the string and the delegate below, and it detaches once it is done with them.
                scriptrt::Thread* attached = scriptrt::ThreadAttach(scriptrt::DomainGet());
                for (int n = 0; n < kHandlers; ++n)
                {
                    auto* handler = static_cast<Font::TextureRebuiltHandler*>(
                        scriptrt::DelegateFromFunction<&TextFakeCountingHandler>(
                            Font::TextureRebuiltHandler::StaticClass(), scriptrt::StringNew("racing")));
                    Font::add_textureRebuilt(handler);
                    // Half of the handlers leave again at once, so additions and removals race
                    // with each other and not just additions among themselves.
                    if (n % 2 == 0)
                        Font::remove_textureRebuilt(handler);
                    else
                        kept[static_cast<size_t>(t * kHandlers / 2 + n / 2)] = handler;
                }
                scriptrt::ThreadDetach(attached);
            });
    for (std::thread& thread : threads)
        thread.join();
    // These handlers went round Add, so they are handed to TearDown here. Otherwise 200 counting
    // handlers would stay on the static event.
    m_Added.insert(m_Added.end(), kept.begin(), kept.end());
    s_TextFakeRacingCalls.store(0);
    Font::InvokeTextureRebuilt_Internal(m_Font);
    // 4 threads with 100 handlers each, half of them removed, leave 200. A lost addition would
    // give fewer calls and a lost removal more.
    EXPECT_EQ(kThreads * kHandlers / 2, s_TextFakeRacingCalls.load());
}

// A log handler written by script code that, on a warning, raises or lays other text out with the
// generator being cleaned.
struct TextFakeMeddling
{
    bool raise = false;
    TextGenerator* generator = nullptr;
    String* text = nullptr;
    TextGenerationSettings settings;
};
// The handler object is made by the runtime from its class alone, so it takes its orders from this
// global. A default value disarms it: it neither raises nor lays anything out.
TextFakeMeddling s_TextFakeMeddling;

class TextFakeMeddlingLogHandler final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TextFakeMeddlingLogHandler)
public:
    void LogFormat(VantoEngine::LogType, VantoEngine::Object*, String*, VantoEngine::ObjectArray*)
    {
        if (s_TextFakeMeddling.raise)
            scriptrt::RaiseCoreException("InvalidOperationException", "the handler failed");
        // The settings given here must need no cleaning. If they caused a warning of their own,
        // the inner Populate would call this handler again, and so on without end.
        if (s_TextFakeMeddling.generator != nullptr)
            s_TextFakeMeddling.generator->Populate(s_TextFakeMeddling.text, s_TextFakeMeddling.settings);
    }
    void LogException(scriptrt::Exception*, VantoEngine::Object*) {}
};
SCRIPTRT_CLASS(TextFakeMeddlingLogHandler, "TextFakeTests.dll", "Text", "TextFakeMeddlingLogHandler", ManagedObject)
{
    // The logger calls its handler through the interface, so the class has to declare ILogHandler
    // and register the methods under the interface's names.
    c.Interface(VantoEngine::ILogHandler::StaticClass());
    c.AddMethod<&TextFakeMeddlingLogHandler::LogFormat>("LogFormat");
    c.AddMethod<&TextFakeMeddlingLogHandler::LogException>("LogException");
}

// ---- Text generator ----------------------------------------------------------------------------------

TEST_F(TextFakeTest, ANewGeneratorSizesItsListsAndMakesItsNativeGenerator)
{
    TextGenerator* generator = TextGenerator::New(9);
    EXPECT_EQ(std::vector<std::string>{"Init"}, s_TextFake.calls);
    EXPECT_EQ(&s_TextFake, generator->m_NativePtr);
    // Each list is sized from capacity + 1 characters with four vertices apiece: 9 gives 10
    // characters and 40 vertices, and the default 50 gives 51 and 204. The limit follows from
    // that: 2147483647 / 4 = 536870911, plus one and times four is 2147483648, one more than
    // int32_t holds.
    EXPECT_EQ(40u, generator->m_Vertices->items->Length());
    EXPECT_EQ(10u, generator->m_Characters->items->Length());
    EXPECT_EQ(20u, generator->m_Lines->items->Length());
    // The sizes above are reserved room in the backing arrays. The list itself is still empty.
    EXPECT_EQ(0, generator->m_Vertices->Count());
    EXPECT_EQ(204u, m_Generator->m_Vertices->items->Length()); // the default capacity, 50
    EXPECT_EQ(51u, m_Generator->m_Characters->items->Length());
    EXPECT_FALSE(m_Generator->m_HasGenerated);

    // A capacity whose vertex count would wrap 32 bits is refused rather than allocated wrapped.
    for (int32_t capacity : {-2, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max() / 4})
        EXPECT_EQ("System.ArgumentOutOfRangeException", Raised([&] { TextGenerator::New(capacity); }).substr(0, 34))
            << capacity;
}

TEST_F(TextFakeTest, TheSameTextWithEqualSettingsCallsTheEngineOnce)
{
    // The first layout is made to fail, because a failure is what shows that a cache hit repeats
    // the stored result and does not simply answer true.
    s_TextFake.errorsToReport = VantoEngine::kTextGenerationFontSize;
    s_TextFake.dynamic = true;
    EXPECT_FALSE(m_Generator->Populate(m_Text, m_Settings));
    s_TextFake.errorsToReport = 0; // a second call would now succeed: the stored flags must come back
    // Both the string and the settings are new objects with equal contents, so the hit proves a
    // comparison by value and not by reference.
    EXPECT_FALSE(m_Generator->Populate(scriptrt::StringNew("Harbour of the east"), Settings()));
    EXPECT_EQ(1, s_TextFake.populates);
    EXPECT_EQ(1u, m_Generator->m_LastErrors);

    m_Generator->Invalidate();
    // Invalidate drops the remembered request, so the unchanged text and settings reach the engine
    // again and now get its new answer.
    EXPECT_TRUE(m_Generator->Populate(m_Text, m_Settings));
    EXPECT_EQ(2, s_TextFake.populates);
}

TEST_F(TextFakeTest, EqualityDecidesWhichSettingsHitTheCache)
{
    struct Case
    {
        const char* name;
        std::function<void(TextGenerationSettings&)> change;
        bool hits;
    };
    // Small enough to fall within the tolerance, yet large enough to change the stored float: 1.0f
    // + 1.0e-7f rounds to the next float above 1. At 200 neighbouring floats lie about 1.5e-5
    // apart, which is why the extents case adds 1.0e-5 instead.
    const float tiny = 1.0e-7f;
    // A live font with another native address, so it differs from m_Font without being null or
    // dead. Borrowing the context's integer is enough, as it serves as an address.
    Font* other = Handle<Font>(&m_ContextNative);
    const Case cases[] = {
        {"generationFlagB", [](TextGenerationSettings& s) { s.generationFlagB = true; }, true},
        {"colour within tolerance", [&](TextGenerationSettings& s) { s.color.g += tiny; }, true},
        {"extents within tolerance", [&](TextGenerationSettings& s) { s.generationExtents.x += 1.0e-5f; }, true},
        {"pivot within tolerance", [&](TextGenerationSettings& s) { s.pivot.y += tiny; }, true},
        {"scale within tolerance", [&](TextGenerationSettings& s) { s.scaleFactor += tiny; }, true},
        {"line spacing within tolerance", [&](TextGenerationSettings& s) { s.lineSpacing -= tiny; }, true},
        {"colour", [](TextGenerationSettings& s) { s.color.a = 0.5f; }, false},
        {"extents", [](TextGenerationSettings& s) { s.generationExtents.y = 51.0f; }, false},
        {"pivot", [](TextGenerationSettings& s) { s.pivot.x = 0.0f; }, false},
        {"scale", [](TextGenerationSettings& s) { s.scaleFactor = 2.0f; }, false},
        {"line spacing", [](TextGenerationSettings& s) { s.lineSpacing = 1.5f; }, false},
        {"font size", [](TextGenerationSettings& s) { s.fontSize = 12; }, false},
        {"font style", [](TextGenerationSettings& s) { s.fontStyle = FontStyle::Italic; }, false},
        {"rich text", [](TextGenerationSettings& s) { s.richText = false; }, false},
        {"anchor", [](TextGenerationSettings& s) { s.textAnchor = TextAnchor::LowerRight; }, false},
        {"generationFlagA", [](TextGenerationSettings& s) { s.generationFlagA = true; }, false},
        {"best fit", [](TextGenerationSettings& s) { s.resizeTextForBestFit = true; }, false},
        {"best-fit minimum", [](TextGenerationSettings& s) { s.resizeTextMinSize = 11; }, false},
        {"best-fit maximum", [](TextGenerationSettings& s) { s.resizeTextMaxSize = 41; }, false},
        {"update bounds", [](TextGenerationSettings& s) { s.updateBounds = true; }, false},
        {"vertical overflow", [](TextGenerationSettings& s) { s.verticalOverflow = 1; }, false},
        {"horizontal overflow", [](TextGenerationSettings& s) { s.horizontalOverflow = 1; }, false},
        {"another font", [&](TextGenerationSettings& s) { s.font = other; }, false},
    };
    for (const Case& c : cases)
    {
        // Each case starts again from a layout of m_Settings. Without this the cache could still
        // hold the changed settings of the case before, and a hit or miss would say nothing about
        // the field under test.
        m_Generator->Invalidate();
        m_Generator->Populate(m_Text, m_Settings);
        TextGenerationSettings changed = m_Settings;
        c.change(changed);
        EXPECT_EQ(c.hits, changed.Equals(m_Settings)) << c.name;
        // The counter runs on through all the cases, so a hit or a miss is judged by the
        // difference and not by the total.
        const int before = s_TextFake.populates;
        m_Generator->Populate(m_Text, changed);
        EXPECT_EQ(c.hits ? before : before + 1, s_TextFake.populates) << c.name;
    }
}

// A destroyed font equals null, so settings naming it equal settings with no font.
TEST_F(TextFakeTest, ADeadFontEqualsNoFont)
{
    TextGenerationSettings dead = m_Settings;
    // A handle without a native address plays the destroyed object: the pointer is not null, but
    // the engine's equality treats it as null. A plain pointer comparison would find the two
    // settings different.
    dead.font = Handle<Font>();
    TextGenerationSettings none = m_Settings;
    none.font = nullptr;
    EXPECT_TRUE(dead.Equals(none));
    EXPECT_FALSE(dead.Equals(m_Settings));
}

TEST_F(TextFakeTest, TheTextDecidesTooNullAndEmptyDiffer)
{
    // The first null text must reach the engine although no text has been stored yet, so "nothing
    // generated" has to be told apart from "generated for null". The second call is then a hit,
    // which leaves the count at 1.
    m_Generator->Populate(nullptr, m_Settings);
    m_Generator->Populate(nullptr, m_Settings);
    EXPECT_EQ(1, s_TextFake.populates);
    m_Generator->Populate(scriptrt::StringNew(""), m_Settings);
    EXPECT_EQ(2, s_TextFake.populates);
    // The two texts have the same length and differ in the last word, so both calls miss: 2 + 2 =
    // 4.
    m_Generator->Populate(m_Text, m_Settings);
    m_Generator->Populate(scriptrt::StringNew("Harbour of the west"), m_Settings);
    EXPECT_EQ(4, s_TextFake.populates);
}

TEST_F(TextFakeTest, TheEngineGetsEveryFieldInItsPlace)
{
    // Neighbouring parameters of the same type get different values, such as 8 and 30 for the
    // sizes or 1 and 0 for the overflows, so two swapped arguments show up. The font is dynamic,
    // so no field is cleaned on the way.
    TextGenerationSettings s = m_Settings;
    s.color = Color(0.1f, 0.2f, 0.3f, 0.4f);
    s.fontSize = 17;
    s.scaleFactor = 1.25f;
    s.lineSpacing = 1.5f;
    s.fontStyle = FontStyle::BoldAndItalic;
    s.richText = true;
    s.resizeTextForBestFit = true;
    s.resizeTextMinSize = 8;
    s.resizeTextMaxSize = 30;
    s.verticalOverflow = 1;
    s.horizontalOverflow = 0;
    s.updateBounds = true;
    s.textAnchor = TextAnchor::LowerCenter;
    s.generationExtents = {320.0f, 48.0f};
    s.pivot = {0.25f, 0.75f};
    s.generationFlagB = true;
    s.generationFlagA = false;
    EXPECT_TRUE(m_Generator->Populate(m_Text, s));
    const TextFakePopulateCall& call = s_TextFake.populate;
    EXPECT_EQ(m_Generator, call.generator);
    EXPECT_EQ("Harbour of the east", call.text);
    EXPECT_EQ(m_Font, call.font);
    EXPECT_TRUE(call.color.r == 0.1f && call.color.g == 0.2f && call.color.b == 0.3f && call.color.a == 0.4f);
    EXPECT_EQ(17, call.fontSize);
    EXPECT_EQ(1.25f, call.scaleFactor);
    EXPECT_EQ(1.5f, call.lineSpacing);
    EXPECT_EQ(FontStyle::BoldAndItalic, call.fontStyle);
    EXPECT_TRUE(call.richText);
    EXPECT_TRUE(call.bestFit);
    EXPECT_EQ(8, call.minSize);
    EXPECT_EQ(30, call.maxSize);
    EXPECT_EQ(1, call.verticalOverflow);
    EXPECT_EQ(0, call.horizontalOverflow);
    EXPECT_TRUE(call.updateBounds);
    EXPECT_EQ(TextAnchor::LowerCenter, call.anchor);
    EXPECT_EQ(320.0f, call.extentsX);
    EXPECT_EQ(48.0f, call.extentsY);
    EXPECT_EQ(0.25f, call.pivotX);
    EXPECT_EQ(0.75f, call.pivotY);
    EXPECT_TRUE(call.flagB);
    EXPECT_FALSE(call.flagA);
}

TEST_F(TextFakeTest, PreferredSizesLayOutWithoutLimitsAndMeasureTheExtents)
{
    // Width and height differ, so a method that returned the wrong side of the rectangle would be
    // caught.
    s_TextFake.extents = Rect::New(0.0f, 0.0f, 123.0f, 45.0f);
    m_Settings.horizontalOverflow = 0;
    m_Settings.verticalOverflow = 0;
    m_Settings.updateBounds = false;

    // The height request changes a copy of the settings: vertical overflow is allowed and the
    // bounds are updated, or the measured rectangle could be cut off at the given height or left
    // stale.
    EXPECT_EQ(45.0f, m_Generator->GetPreferredHeight(m_Text, m_Settings));
    EXPECT_EQ(1, s_TextFake.populate.verticalOverflow);
    EXPECT_EQ(0, s_TextFake.populate.horizontalOverflow); // lines still wrap at the given width
    EXPECT_TRUE(s_TextFake.populate.updateBounds);

    EXPECT_EQ(123.0f, m_Generator->GetPreferredWidth(m_Text, m_Settings));
    EXPECT_EQ(1, s_TextFake.populate.verticalOverflow);
    EXPECT_EQ(1, s_TextFake.populate.horizontalOverflow);
    EXPECT_TRUE(s_TextFake.populate.updateBounds);
    // The caller's value is still 0. Because the cache keeps the changed copy, a repeated
    // measurement compares equal to it, while a Populate with the caller's own settings does not.
    EXPECT_EQ(1, m_Generator->m_LastSettings.horizontalOverflow); // the changed copy is kept
    EXPECT_EQ(2, s_TextFake.populates);

    // Measuring again is a cache hit; populating with the caller's settings generates again.
    m_Generator->GetPreferredWidth(m_Text, m_Settings);
    EXPECT_EQ(2, s_TextFake.populates);
    m_Generator->Populate(m_Text, m_Settings);
    // The sequence so far is height 1, width 2, width again still 2, and now 3. Code that
    // alternates between measuring and populating therefore lays the text out each time.
    EXPECT_EQ(3, s_TextFake.populates);
    EXPECT_FALSE(s_TextFake.populate.updateBounds);
    EXPECT_EQ(0, s_TextFake.populate.verticalOverflow);
}

TEST_F(TextFakeTest, ListsAreFetchedOncePerGenerationAndOnlyWhenRead)
{
    m_Generator->Populate(m_Text, m_Settings);
    // Populating fetches no list. The one recorded call is the question whether the font is
    // dynamic, which comes before the layout.
    EXPECT_EQ(std::vector<std::string>{"get_dynamic"}, s_TextFake.calls);
    s_TextFake.calls.clear();

    List<UILineInfo>* lines = m_Generator->get_lines();
    // The second read returns the same object without a fetch. Callers share the generator's own
    // list, so its contents change when a later generation is read.
    EXPECT_EQ(lines, m_Generator->get_lines());
    EXPECT_EQ(m_Generator->m_Lines, lines);
    EXPECT_EQ(static_cast<ManagedObject*>(lines), s_TextFake.filledList);
    EXPECT_EQ(1, lines->Count());
    EXPECT_EQ(std::vector<std::string>{"GetLinesInternal"}, s_TextFake.calls);

    m_Generator->get_verts();
    m_Generator->get_verts();
    m_Generator->get_characters();
    m_Generator->get_characters();
    EXPECT_EQ((std::vector<std::string>{"GetLinesInternal", "GetVerticesInternal", "GetCharactersInternal"}),
              s_TextFake.calls);

    // A cache hit keeps the lists; a new generation refetches each on its next read.
    m_Generator->Populate(m_Text, m_Settings);
    m_Generator->get_lines();
    // Still the three fetches from above: neither the repeated Populate nor the read after it
    // added one.
    EXPECT_EQ(3u, s_TextFake.calls.size());
    // Any field that takes part in the comparison would do here; a new size forces a real
    // generation, which marks the lists as not fetched.
    m_Settings.fontSize = 20;
    m_Generator->Populate(m_Text, m_Settings);
    s_TextFake.calls.clear();
    m_Generator->get_lines();
    m_Generator->get_verts();
    m_Generator->get_lines();
    // Lines were read twice and fetched once, and characters do not appear because nobody read
    // them after this generation.
    EXPECT_EQ((std::vector<std::string>{"GetLinesInternal", "GetVerticesInternal"}), s_TextFake.calls);

    // The caller's own list goes to the engine as it is.
    List<UIVertex>* mine = List<UIVertex>::New();
    m_Generator->GetVertices(mine);
    EXPECT_EQ(static_cast<ManagedObject*>(mine), s_TextFake.filledList);
}

TEST_F(TextFakeTest, AMissingFontGivesFlagFourWithoutTheEngineOrALog)
{
    // Both forms of a missing font: no reference at all, and a handle whose native object is gone.
    for (Font* font : {static_cast<Font*>(nullptr), Handle<Font>()})
    {
        m_Generator->Invalidate();
        m_Settings.font = font;
        // A size and best fit would cause warnings with a static font. The empty log below shows
        // that the missing font ends the call before any cleaning is tried.
        m_Settings.fontSize = 30;
        m_Settings.resizeTextForBestFit = true;
        EXPECT_FALSE(m_Generator->Populate(m_Text, m_Settings));
        EXPECT_EQ(VantoEngine::kTextGenerationNoFont, m_Generator->m_LastErrors);
        // Needed so that PopulateWithErrors meets the missing font itself and does not just repeat
        // the result stored by the Populate above.
        m_Generator->Invalidate();
        EXPECT_FALSE(m_Generator->PopulateWithErrors(m_Text, m_Settings, m_Context));
    }
    EXPECT_EQ(0, s_TextFake.populates);
    EXPECT_TRUE(s_TextFake.calls.empty());
    EXPECT_TRUE(scriptingapifakes::s_FakeEngine.logs.empty());
}

TEST_F(TextFakeTest, AStaticFontGetsSizeStyleAndBestFitClearedWithTwoWarnings)
{
    s_TextFake.dynamic = false;
    m_Settings.fontSize = 18;
    m_Settings.fontStyle = FontStyle::Bold;
    m_Settings.resizeTextForBestFit = true;
    EXPECT_TRUE(m_Generator->Populate(m_Text, m_Settings));
    // Cleared to 0 and Normal, the values that ask nothing of the font. They are set in a copy, as
    // the checks on m_LastSettings below show.
    EXPECT_EQ(0, s_TextFake.populate.fontSize);
    EXPECT_EQ(FontStyle::Normal, s_TextFake.populate.fontStyle);
    EXPECT_FALSE(s_TextFake.populate.bestFit);
    // The caller's settings are kept, so the same request is a cache hit.
    EXPECT_EQ(18, m_Generator->m_LastSettings.fontSize);
    EXPECT_TRUE(m_Generator->m_LastSettings.resizeTextForBestFit);
    // Being a hit, this call skips the cleaning as well, so the log still holds two warnings and
    // not four.
    m_Generator->Populate(m_Text, m_Settings);
    EXPECT_EQ(1, s_TextFake.populates);

    const auto& logs = scriptingapifakes::s_FakeEngine.logs;
    // Fatal on purpose: the checks below index the first two entries and must not run on a shorter
    // log.
    ASSERT_EQ(2u, logs.size());
    EXPECT_EQ(kWarning, logs[0].logType);
    EXPECT_EQ(kWarning, logs[1].logType);
    EXPECT_EQ("Font size and style are only honoured by a dynamic font: 'Serif' is not dynamic, so they are ignored.",
              logs[0].text);
    EXPECT_EQ("Best fit is only honoured by a dynamic font: 'Serif' is not dynamic, so it is switched off.",
              logs[1].text);
    EXPECT_EQ(static_cast<ManagedObject*>(m_Font), logs[0].context);
    EXPECT_EQ(static_cast<ManagedObject*>(m_Font), logs[1].context);
}

TEST_F(TextFakeTest, OnlyWhatAStaticFontCannotHonourIsWarnedAbout)
{
    s_TextFake.dynamic = false;
    m_Settings.resizeTextForBestFit = true; // size and style none: one warning
    m_Generator->Populate(m_Text, m_Settings);
    EXPECT_EQ(1u, LogTexts(kWarning).size());

    m_Settings.resizeTextForBestFit = false; // nothing to clean: silent
    // The changed best-fit value makes this a miss, so the cleaning does run; the count stays at 1
    // because it finds nothing to warn about.
    m_Generator->Populate(m_Text, m_Settings);
    EXPECT_EQ(1u, LogTexts(kWarning).size());

    // The font's kind is not part of the settings, so the fields changed below are what brings the
    // next Populate back to the engine.
    s_TextFake.dynamic = true; // a dynamic font keeps everything
    m_Settings.fontSize = 18;
    m_Settings.fontStyle = FontStyle::Italic;
    m_Settings.resizeTextForBestFit = true;
    m_Generator->Populate(m_Text, m_Settings);
    EXPECT_EQ(1u, LogTexts(kWarning).size());
    EXPECT_EQ(18, s_TextFake.populate.fontSize);
    EXPECT_EQ(FontStyle::Italic, s_TextFake.populate.fontStyle);
    EXPECT_TRUE(s_TextFake.populate.bestFit);
}

TEST_F(TextFakeTest, PopulateWithErrorsLogsOneErrorPerFontProblemWithItsContext)
{
    struct Case
    {
        uint32_t flags;
        std::vector<std::string> errors;
    };
    const std::string sizeError = "Font 'Serif' is not dynamic and cannot render the text at another size.";
    const std::string styleError = "Font 'Serif' is not dynamic and cannot render the text in another style.";
    // The flags are bits: 3 is 1 + 2 and gives both messages, size first. 7 adds the missing-font
    // bit 4, which has no message of its own.
    const Case cases[] = {
        {0, {}}, {1, {sizeError}}, {2, {styleError}}, {3, {sizeError, styleError}}, {7, {sizeError, styleError}},
    };
    for (const Case& c : cases)
    {
        scriptingapifakes::s_FakeEngine.logs.clear();
        s_TextFake.errorsToReport = c.flags;
        // Text and settings are the same for every case, so without this the later cases would get
        // the flags stored by the first.
        m_Generator->Invalidate();
        EXPECT_EQ(c.flags == 0, m_Generator->PopulateWithErrors(m_Text, m_Settings, m_Context)) << c.flags;
        EXPECT_EQ(c.errors, LogTexts(kError)) << c.flags;
        for (const scriptingapifakes::FakeLogEntry& entry : scriptingapifakes::s_FakeEngine.logs)
            EXPECT_EQ(static_cast<ManagedObject*>(m_Context), entry.context);
    }
    // A cache hit reports the stored flags again.
    scriptingapifakes::s_FakeEngine.logs.clear();
    // The stored flags are the 7 of the last case, so two errors are logged again while the
    // engine's count stays at 5, one per case.
    EXPECT_FALSE(m_Generator->PopulateWithErrors(m_Text, m_Settings, m_Context));
    EXPECT_EQ(2u, LogTexts(kError).size());
    EXPECT_EQ(5, s_TextFake.populates);
}

// The cleaning's warning runs a script's log handler. Whether it raises or lays other text out with the
// same generator, the cache must still describe what the engine last generated.
TEST_F(TextFakeTest, ALogHandlerThatRaisesOrRepopulatesLeavesTheCacheTruthful)
{
    auto* logger = static_cast<VantoEngine::Logger*>(VantoEngine::Debug::get_logger());
    // Kept so the end of the test can put it back; the logger belongs to Debug and not to this
    // test.
    ManagedObject* engineHandler = logger->get_logHandler();
    logger->set_logHandler(scriptrt::ObjectNew(TextFakeMeddlingLogHandler::StaticClass()));
    s_TextFake.dynamic = false;
    TextGenerationSettings warned = m_Settings;
    warned.fontSize = 18; // cleaned, with a warning

    // Raised while cleaning: nothing generated, so the same request must reach the engine next time.
    s_TextFakeMeddling = {true, nullptr, nullptr, {}};
    EXPECT_EQ("System.InvalidOperationException: the handler failed",
              Raised([&] { m_Generator->Populate(m_Text, warned); }));
    EXPECT_EQ(0, s_TextFake.populates);
    s_TextFakeMeddling = {};
    // The error makes the next result recognisable: false can come only from a layout that really
    // reached the engine, and the count of 1 confirms it.
    s_TextFake.errorsToReport = VantoEngine::kTextGenerationFontSize;
    EXPECT_FALSE(m_Generator->Populate(m_Text, warned));
    EXPECT_EQ(1, s_TextFake.populates);

    // Another text laid out from inside the handler: the engine ends up holding the outer request's
    // layout, so asking for the inner one again must generate again.
    s_TextFake.errorsToReport = 0;
    String* inner = scriptrt::StringNew("Inner text");
    s_TextFakeMeddling = {false, m_Generator, inner, m_Settings};
    // Another size than before, so this request misses the cache and goes through the cleaning,
    // whose warning runs the handler.
    warned.fontSize = 19;
    m_Generator->Populate(m_Text, warned);
    s_TextFakeMeddling = {};
    // One earlier layout, then the inner one made from the handler, then the outer one that
    // continues after it: 1 + 1 + 1 = 3. The outer text is last.
    EXPECT_EQ(3, s_TextFake.populates);
    EXPECT_EQ("Harbour of the east", s_TextFake.populate.text);
    // If the cache still described the inner request, this would be a hit and the caller would
    // read the outer text's glyphs as those of "Inner text".
    m_Generator->Populate(inner, m_Settings);
    EXPECT_EQ(4, s_TextFake.populates);
    EXPECT_EQ("Inner text", s_TextFake.populate.text);

    logger->set_logHandler(engineHandler);
}

TEST_F(TextFakeTest, VisibleCharactersAreOneFewerThanTheCount)
{
    EXPECT_EQ(-1, m_Generator->get_characterCountVisible());
    s_TextFake.characterCount = 12;
    EXPECT_EQ(11, m_Generator->get_characterCountVisible());
    // The lowest value minus one wraps round to the highest. Signed overflow is undefined in C++,
    // so the getter has to subtract in a way that wraps by definition.
    s_TextFake.characterCount = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), m_Generator->get_characterCountVisible());
}

TEST_F(TextFakeTest, TheFinaliserDisposesThroughTheInterfaceAndLetsAFailureOut)
{
    m_Generator->Dispose();
    m_Generator->Finalize();
    // One entry from Dispose and one from Finalize: an earlier disposal does not keep the
    // finaliser from calling the native one again.
    EXPECT_EQ((std::vector<std::string>{"Dispose_cpp", "Dispose_cpp"}), s_TextFake.calls);

    s_TextFake.disposeRaises = true;
    EXPECT_EQ("System.InvalidOperationException: the generator was already gone",
              Raised([&] { m_Generator->Finalize(); }));

    // The failed disposal was recorded as well, so the list is cleared before the last part counts
    // again.
    s_TextFake.disposeRaises = false;
    s_TextFake.calls.clear();
    // Finds the interface's method and resolves it against the generator's class, the way a caller
    // that knows just IDisposable would. It fails if the generator does not register its Dispose
    // for the interface.
    const scriptrt::Method* dispose =
        scriptrt::ClassGetMethodFromName(scriptrt::IDisposable::StaticClass(), "Dispose", 0);
    ManagedObject* exception = nullptr;
    scriptrt::RuntimeInvoke(scriptrt::ObjectGetVirtualMethod(m_Generator, dispose), m_Generator, nullptr, &exception);
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ(std::vector<std::string>{"Dispose_cpp"}, s_TextFake.calls);
}
} // namespace textfaketests
