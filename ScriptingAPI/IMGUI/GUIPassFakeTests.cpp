// The frame of a GUI pass, the controls and the window entry over fake natives: how a pass begins and
// ends (also after an exception), which displays a GUI method targets, texture placement, control ids
// and a window laid out at a forced size.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/IMGUI/GUI.h"
#include "ScriptingAPI/IMGUI/GUILayout.h"
#include "ScriptingAPI/IMGUI/GUILayoutUtility.h"
#include "ScriptingAPI/IMGUI/GUIUtility.h"
#include "ScriptingAPI/IMGUI/IMGUIFakeEngine.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace guipassfaketests
{
using namespace imguifakes;
using scriptrt::ManagedObject;
using VantoEngine::FocusType;
using VantoEngine::GUIExitException;
using VantoEngine::GUILayout;
using VantoEngine::GUILayoutUtility;
using VantoEngine::GUITargetAttribute;
using VantoEngine::ScaleMode;

// The class name of what `f` raised, without its namespace.
template <class F> std::string RaisedKind(F&& f)
{
    // For "System.ArgumentException: a.b" the first cut leaves "System.ArgumentException" and the
    // second "ArgumentException". The colon has to go first, because the message may contain dots.
    // Text without a colon or a dot passes through whole, as npos + 1 wraps to 0.
    std::string text = scriptingapitests::Raised(std::forward<F>(f));
    text = text.substr(0, text.find(':'));
    return text.substr(text.rfind('.') + 1);
}

// A behaviour's class as the engine asks about it: a GUI method with a target attribute, one without,
// and a subclass whose override declares none of its own.
class GUITargetFakeBehaviour : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUITargetFakeBehaviour)
public:
    // Virtual, so that the subclass can override it and the lookup of an inherited attribute has
    // something to follow.
    virtual void OnGUI() {}
    void OnPlainGUI() {}
};
class GUITargetFakeDerived final : public GUITargetFakeBehaviour
{
    SCRIPTRT_MANAGED_CLASS(GUITargetFakeDerived)
public:
    void OnGUI() override {}
};
SCRIPTRT_CLASS(GUITargetFakeBehaviour, "GUIPassFakeTests.dll", "GUIPass", "GUITargetFakeBehaviour", ManagedObject)
{
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    // The attribute is made by a factory when asked for. Its value 6 is what the display test
    // expects for this method.
    c.AddMethod<&GUITargetFakeBehaviour::OnGUI>("OnGUI", kVirtual)
        .attributes.push_back(
            {GUITargetAttribute::StaticClass(), []() -> ManagedObject* { return GUITargetAttribute::New(6); }});
    c.AddMethod<&GUITargetFakeBehaviour::OnPlainGUI>("OnPlainGUI");
}
SCRIPTRT_CLASS(GUITargetFakeDerived, "GUIPassFakeTests.dll", "GUIPass", "GUITargetFakeDerived", GUITargetFakeBehaviour)
{
    // Registered without attributes on purpose: the 6 found for this class can come only from the
    // base method.
    c.AddMethod<&GUITargetFakeDerived::OnGUI>("OnGUI", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}

// What a window function saw.
struct WindowCall
{
    int32_t id = 0;
    GUISkin* skin = nullptr;
    float minWidth = 0.0f, maxWidth = 0.0f, minHeight = 0.0f, maxHeight = 0.0f; // of the window's group
};
// The window function is a plain function without state of its own, so it reports through this
// global, which the fixture empties before and after each test.
inline std::vector<WindowCall> s_WindowCalls;
// Reads the range while the window is still being built. The layout that follows recomputes it, so
// a later look would no longer show what the size options had set.
void WindowBody(int32_t id)
{
    const VantoEngine::GUILayoutGroup* group = GUILayoutUtility::get_current()->topLevel;
    s_WindowCalls.push_back({id, GUI::s_Skin, group->minWidth, group->maxWidth, group->minHeight, group->maxHeight});
}

class GUIPassFakeTest : public IMGUIFakeTest
{
protected:
    void SetUp() override
    {
        IMGUIFakeTest::SetUp();
        // BeginGUI raises a null reference without a default skin, so tests start with one; the
        // last test takes it away again.
        s_Fake.defaultSkin = GUISkin::New();
        s_WindowCalls.clear();
    }
    void TearDown() override
    {
        // The skin is a static of GUI and would otherwise carry over into the next test.
        GUI::s_Skin = nullptr;
        s_WindowCalls.clear();
        IMGUIFakeTest::TearDown();
    }
    // A style for which the fake engine reports this size, whatever the content, so that expected
    // rectangles can be written as plain numbers.
    static GUIStyle* Sized(float width, float height)
    {
        GUIStyle* style = GUIStyle::New();
        StyleOf(style).size = {width, height};
        return style;
    }
    static ManagedObject* SystemType(scriptrt::Class* klass) { return VantoEngine::SystemTypeOf(klass); }
};

// ---- Frame ----------------------------------------------------------------------------------------

TEST_F(GUIPassFakeTest, GUIExitIsRecognisedThroughExactWrappersOnly)
{
    ManagedObject* exit = GUIExitException::New();
    EXPECT_TRUE(GUIUtility::IsGUIExit(exit));
    // Two wrappers, so that unwrapping a single level would not be enough to pass.
    EXPECT_TRUE(
        GUIUtility::IsGUIExit(scriptrt::NewTargetInvocationException(scriptrt::NewTargetInvocationException(exit))));
    // The chain may also end in null, which has to give false instead of a null access.
    EXPECT_FALSE(GUIUtility::IsGUIExit(scriptrt::NewTargetInvocationException(nullptr)));
    EXPECT_FALSE(GUIUtility::IsGUIExit(nullptr));
    ManagedObject* other =
        scriptrt::ExceptionFromNameMessage(scriptrt::GetCoreLibraryImage(), "System", "ArgumentException", "other");
    EXPECT_FALSE(GUIUtility::IsGUIExit(scriptrt::NewTargetInvocationException(other)));
    // A wrapper of another class is not unwrapped.
    auto* plain = static_cast<scriptrt::Exception*>(
        scriptrt::ExceptionFromNameMessage(scriptrt::GetCoreLibraryImage(), "System", "Exception", "plain"));
    // The exit is really inside, so a search through every inner exception would wrongly find it;
    // the class of the wrapper decides.
    plain->innerException = static_cast<scriptrt::Exception*>(exit);
    EXPECT_FALSE(GUIUtility::IsGUIExit(plain));
}

TEST_F(GUIPassFakeTest, EndFromExceptionEndsThePassOnlyForAGUIExit)
{
    // An ordinary exception must be refused without ending the pass. The count of exits is checked
    // at 0 first, so the 1 below belongs to the exit exception alone.
    EXPECT_FALSE(GUIUtility::EndGUIFromException(
        scriptrt::ExceptionFromNameMessage(scriptrt::GetCoreLibraryImage(), "System", "Exception", "boom")));
    EXPECT_EQ(0, s_Fake.exits);
    EXPECT_TRUE(GUIUtility::EndGUIFromException(scriptrt::NewTargetInvocationException(GUIExitException::New())));
    EXPECT_EQ(1, s_Fake.exits);
}

TEST_F(GUIPassFakeTest, BeginSelectsTheDefaultSkinAndClearsChanged)
{
    CurrentEvent(Event::kRepaint);
    // Starts as true, or the check that the flag was cleared would prove nothing.
    s_Fake.changed = true;
    GUIUtility::BeginGUI(3, 42, 0);
    EXPECT_EQ(3, GUIUtility::s_SkinMode);
    EXPECT_EQ(42, GUIUtility::s_PassInstanceID);
    EXPECT_EQ(3, s_Fake.defaultSkinMode);
    // The skin comes from the engine's default, requested with the mode 3 given to BeginGUI.
    EXPECT_EQ(s_Fake.defaultSkin, GUI::s_Skin);
    EXPECT_FALSE(s_Fake.changed);
}

// In a repaint event nothing is laid out, but the behaviour's cache is selected again and the
// temporary contents are cleared.
TEST_F(GUIPassFakeTest, EndInARepaintLaysNothingOutButReselectsAndClears)
{
    GUIStyle* style = Sized(40.0f, 20.0f);
    CurrentEvent(Event::kLayout);
    // The last argument is 1 in the tests that record layout entries, and 0 in those that only
    // begin a pass.
    GUIUtility::BeginGUI(0, 7, 1);
    GUILayoutUtility::GetRect(GUIContent::Temp(S("a")), style, nullptr);
    GUIUtility::EndGUI(1);
    GUILayoutUtility::LayoutCache* cache = GUILayoutUtility::SelectCache(7, false);
    // A copy, not a reference: the later comparison needs the value from before the repaint. The
    // width is 40 because the top level takes its content's maximum when the screen has room for
    // it.
    const Rect laidOut = cache->topLevel->rect;
    EXPECT_EQ(40.0f, laidOut.m_Width);

    // The style now measures 90, so a tree rebuilt in the repaint could not keep the width of 40.
    StyleOf(style).size = {90.0f, 20.0f};
    CurrentEvent(Event::kRepaint);
    GUIUtility::BeginGUI(0, 7, 1);
    GUIContent::Temp(S("kept until the end"));
    // Selects another cache in the middle of the pass. Without a new selection in EndGUI, current
    // would still point at the tree of 99 and the comparison of top levels would fail.
    GUILayoutUtility::SelectCache(99, false);
    GUIUtility::EndGUI(1);
    EXPECT_EQ(laidOut.m_Width, cache->topLevel->rect.m_Width);
    EXPECT_EQ(cache->topLevel, GUILayoutUtility::get_current()->topLevel);
    EXPECT_EQ(nullptr, GUIContent::s_Text->m_Text);
    // One exit for the layout event and one for the repaint.
    EXPECT_EQ(2, s_Fake.exits);
}

TEST_F(GUIPassFakeTest, EndTellsTheEngineAlsoWhenTheLayoutRaises)
{
    CurrentEvent(Event::kLayout);
    GUIUtility::BeginGUI(0, 8, 1);
    GUILayoutUtility::EndLayoutGroup(); // only the top level was open: nothing left to lay out
    // The root was popped, so the current top level is null and the layout step raises. The exit
    // count shows that the engine is told even so; otherwise it would stay inside the pass.
    EXPECT_EQ("NullReferenceException", RaisedKind([] { GUIUtility::EndGUI(1); }));
    EXPECT_EQ(1, s_Fake.exits);
}

TEST_F(GUIPassFakeTest, TargetDisplaysComeFromTheMethodsAttributeInheritedOnes)
{
    using VantoEngine::GUITargetAttribute;
    EXPECT_EQ(6,
              GUITargetAttribute::GetGUITargetAttrValue(SystemType(GUITargetFakeBehaviour::StaticClass()), S("OnGUI")));
    EXPECT_EQ(6,
              GUITargetAttribute::GetGUITargetAttrValue(SystemType(GUITargetFakeDerived::StaticClass()), S("OnGUI")));
    // Both a method without the attribute and a name that does not exist give -1, while a null
    // type raises.
    EXPECT_EQ(-1, GUITargetAttribute::GetGUITargetAttrValue(SystemType(GUITargetFakeBehaviour::StaticClass()),
                                                            S("OnPlainGUI")));
    EXPECT_EQ(
        -1, GUITargetAttribute::GetGUITargetAttrValue(SystemType(GUITargetFakeBehaviour::StaticClass()), S("Missing")));
    EXPECT_EQ("NullReferenceException",
              RaisedKind([] { GUITargetAttribute::GetGUITargetAttrValue(nullptr, scriptrt::StringNew("OnGUI")); }));
}

TEST_F(GUIPassFakeTest, TheEngineFindsTheFrameEntriesByName)
{
    // These entries are looked up by name at run time, so renaming one would still compile and
    // fail only here. The -1 accepts any number of parameters.
    for (const char* name : {"BeginGUI", "EndGUI", "EndGUIFromException"})
        EXPECT_NE(nullptr, scriptrt::ClassGetMethodFromName(GUIUtility::StaticClass(), name, -1)) << name;
    // The count of 7 has to match the arguments of CallWindowDelegate, so adding or removing a
    // parameter breaks this lookup too.
    EXPECT_NE(nullptr, scriptrt::ClassGetMethodFromName(GUI::StaticClass(), "CallWindowDelegate", 7));
    EXPECT_NE(nullptr, scriptrt::ClassGetMethodFromName(GUITargetAttribute::StaticClass(), "GetGUITargetAttrValue", 2));
}

// ---- Textures -------------------------------------------------------------------------------------

TEST_F(GUIPassFakeTest, ScaledTextureRectanglesByMode)
{
    struct Case
    {
        Rect position;
        int32_t mode;
        Rect screen, source;
    };
    const Rect wide{0.0f, 0.0f, 200.0f, 100.0f};
    const Rect tall{0.0f, 0.0f, 100.0f, 200.0f};
    const Rect whole{0.0f, 0.0f, 1.0f, 1.0f};
    // The image aspect is 1. For the 200 by 100 area, mode 1 fills it and shows half the image's
    // height: 100 / 200 = 0.5, starting at (1 - 0.5) / 2 = 0.25. Mode 2 shows the whole image 100
    // wide, starting at (200 - 100) / 2 = 50. The tall cases do the same on the other axis.
    const Case cases[] = {
        {wide, 0, wide, whole},
        {wide, 1, wide, {0.0f, 0.25f, 1.0f, 0.5f}},
        {wide, 2, {50.0f, 0.0f, 100.0f, 100.0f}, whole},
        {tall, 0, tall, whole},
        {tall, 1, tall, {0.25f, 0.0f, 0.5f, 1.0f}},
        {tall, 2, {0.0f, 50.0f, 100.0f, 100.0f}, whole},
        {{10.0f, 20.0f, 30.0f, 30.0f}, 2, {10.0f, 20.0f, 30.0f, 30.0f}, whole}, // equal aspects
    };
    for (const Case& c : cases)
    {
        Rect screen{}, source{};
        EXPECT_TRUE(
            GUI::CalculateScaledTextureRects(c.position, static_cast<ScaleMode>(c.mode), 1.0f, &screen, &source));
        EXPECT_TRUE(screen == c.screen) << c.mode << " " << c.position.m_Width;
        EXPECT_TRUE(source == c.source) << c.mode << " " << c.position.m_Width;
    }
    // Recognisable values, which must survive: an unknown mode returns false and writes to neither
    // rectangle.
    Rect screen{1.0f, 2.0f, 3.0f, 4.0f}, source{5.0f, 6.0f, 7.0f, 8.0f};
    EXPECT_FALSE(GUI::CalculateScaledTextureRects(wide, static_cast<ScaleMode>(3), 1.0f, &screen, &source));
    EXPECT_TRUE(screen == (Rect{1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_TRUE(source == (Rect{5.0f, 6.0f, 7.0f, 8.0f}));
}

TEST_F(GUIPassFakeTest, DrawTextureTakesTheAspectFromTheTextureAndDrawsOnRepaintOnly)
{
    auto* texture = Handle<VantoEngine::Texture2D>(&s_Fake);
    s_FakeEngine.textureWidth = 256;
    s_FakeEngine.textureHeight = 128;
    s_Fake.blendMaterial = Handle<VantoEngine::Material>(&s_Fake);
    s_Fake.color = Color{1.0f, 0.0f, 0.0f, 1.0f};
    CurrentEvent(Event::kLayout);
    // The same call is made in both events, so the empty list here shows that the event type alone
    // stops the drawing.
    GUI::DrawTexture(Rect{0.0f, 0.0f, 100.0f, 100.0f}, texture, ScaleMode::ScaleToFit);
    EXPECT_TRUE(s_FakeEngine.drawnTextures.empty());

    CurrentEvent(Event::kRepaint);
    GUI::DrawTexture(Rect{0.0f, 0.0f, 100.0f, 100.0f}, texture, ScaleMode::ScaleToFit);
    ASSERT_EQ(1u, s_FakeEngine.drawnTextures.size());
    const VantoEngine::InternalDrawTextureArguments& drawn = s_FakeEngine.drawnTextures[0];
    // 256 by 128 fitted into 100 by 100 gives a height of 100 / 2 = 50, centred at (100 - 50) / 2
    // = 25.
    EXPECT_TRUE(drawn.screenRect == (Rect{0.0f, 25.0f, 100.0f, 50.0f})); // aspect 2 inside a square
    EXPECT_EQ(texture, drawn.texture);
    EXPECT_EQ(s_Fake.blendMaterial, drawn.mat);
    // The GUI colour is a float colour and is passed on in bytes, so 1.0 arrives as 255.
    EXPECT_EQ(255, drawn.color.r);
    EXPECT_EQ(0, drawn.color.g);

    // An unknown mode draws with both rectangles left cleared.
    GUI::DrawTexture(Rect{0.0f, 0.0f, 100.0f, 100.0f}, texture, static_cast<ScaleMode>(3), false, 1.0f);
    ASSERT_EQ(2u, s_FakeEngine.drawnTextures.size());
    EXPECT_TRUE(s_FakeEngine.drawnTextures[1].screenRect == Rect{});
    EXPECT_TRUE(s_FakeEngine.drawnTextures[1].sourceRect == Rect{});

    // A destroyed texture warns and draws nothing.
    texture->m_NativePtr = nullptr;
    GUI::DrawTexture(Rect{0.0f, 0.0f, 10.0f, 10.0f}, texture);
    EXPECT_EQ(2u, s_FakeEngine.drawnTextures.size());
    ASSERT_EQ(1u, s_FakeEngine.logs.size());
    EXPECT_EQ(2, s_FakeEngine.logs[0].logType);
}

// ---- Controls -------------------------------------------------------------------------------------

TEST_F(GUIPassFakeTest, BoxTakesAnIdInEveryEventAndDrawsOnRepaint)
{
    GUIStyle* style = GUIStyle::New();
    CurrentEvent(Event::kLayout);
    GUI::Box(Rect{1.0f, 2.0f, 3.0f, 4.0f}, GUIContent::get_none(), style);
    // An id is taken although nothing is drawn. If layout skipped it, the ids of later controls
    // would shift between the layout and the repaint event.
    ASSERT_EQ(1u, s_Fake.idHints.size());
    EXPECT_EQ(GUI::BoxKey(), s_Fake.idHints[0]);
    EXPECT_TRUE(s_Fake.draws.empty());
    CurrentEvent(Event::kRepaint);
    GUI::Box(Rect{1.0f, 2.0f, 3.0f, 4.0f}, GUIContent::get_none(), style);
    ASSERT_EQ(1u, s_Fake.draws.size());
    // The second request of the test gets id 2, the first having gone to the layout event.
    EXPECT_EQ(2, s_Fake.draws[0].controlID);
    EXPECT_EQ(style->m_Ptr, s_Fake.draws[0].style);
    // With a depth of 0 no pass is running, and a control must then raise.
    s_Fake.guiDepth = 0;
    EXPECT_EQ("ArgumentException", RaisedKind([&] { GUI::Box(Rect{}, GUIContent::get_none(), style); }));
}

TEST_F(GUIPassFakeTest, LabelsAndButtonsRefuseANullStyle)
{
    CurrentEvent(Event::kRepaint);
    GUI::s_Skin = nullptr;
    EXPECT_EQ("NullReferenceException", RaisedKind([] { GUI::Label(Rect{}, GUIContent::get_none(), nullptr); }));
    // This overload takes its style from the skin, so a missing skin has to raise in the same way
    // as a null style.
    EXPECT_EQ("NullReferenceException", RaisedKind([] { GUI::Button(Rect{}, scriptrt::StringNew("no skin yet")); }));
    // Both calls must fail before the label reaches the native side.
    EXPECT_TRUE(s_Fake.labels.empty());
    GUIStyle* style = GUIStyle::New();
    s_Fake.buttonClicked = true;
    EXPECT_TRUE(GUI::Button(Rect{5.0f, 6.0f, 7.0f, 8.0f}, GUIContent::get_none(), style));
    ASSERT_EQ(1u, s_Fake.buttons.size());
    EXPECT_EQ(style->m_Ptr, s_Fake.buttons[0].style);
}

TEST_F(GUIPassFakeTest, SliderAsksForAnIdWithItsRectangleOnlyWhenGivenNone)
{
    GUIStyle* trough = GUIStyle::New();
    GUIStyle* thumb = GUIStyle::New();
    CurrentEvent(Event::kLayout);
    const Rect position{10.0f, 20.0f, 100.0f, 10.0f};
    // An id of 0 means none was given, so the slider asks for one. The layout event has to return
    // the value unchanged.
    EXPECT_EQ(0.5f, GUI::Slider(position, 0.5f, 0.0f, 0.0f, 1.0f, trough, thumb, true, 0));
    ASSERT_EQ(1u, s_Fake.idRects.size());
    EXPECT_TRUE(s_Fake.idRects[0] == position);
    EXPECT_EQ(GUI::SliderKey(), s_Fake.idHints[0]);
    GUI::Slider(position, 0.5f, 0.0f, 0.0f, 1.0f, trough, thumb, true, 9);
    // With id 9 supplied the count stays at 1, so no second id was requested.
    EXPECT_EQ(1u, s_Fake.idHints.size());
}

// ---- Windows --------------------------------------------------------------------------------------

TEST_F(GUIPassFakeTest, AWindowForcedTo300By200InALayoutEventGetsThatSize)
{
    CurrentEvent(Event::kLayout);
    GUISkin* passSkin = GUISkin::New();
    // Set before the call so that the test can tell the window's skin, seen inside the function,
    // from the one restored afterwards.
    GUI::set_skin(passSkin);
    GUISkin* windowSkin = GUISkin::New();
    auto* body = static_cast<GUI::WindowFunction*>(
        scriptrt::DelegateFromFunction<&WindowBody>(GUI::WindowFunction::StaticClass()));
    // The 1 forces the size given by the next two numbers, 300 by 200.
    GUI::CallWindowDelegate(body, 12, windowSkin, 1, 300.0f, 200.0f, GUIStyle::New());
    ASSERT_EQ(1u, s_WindowCalls.size());
    EXPECT_EQ(12, s_WindowCalls[0].id);
    EXPECT_EQ(windowSkin, s_WindowCalls[0].skin);
    EXPECT_EQ(passSkin, GUI::s_Skin);

    VantoEngine::GUILayoutGroup* window = GUILayoutUtility::SelectCache(12, true)->topLevel;
    EXPECT_EQ(12, window->windowID);
    // Equal minimum and maximum come from the size options. LayoutTopLevelGroup then clamps the
    // computed size of the empty window to 300 by 200, which the rectangle checks confirm.
    EXPECT_EQ(300.0f, s_WindowCalls[0].minWidth);
    EXPECT_EQ(300.0f, s_WindowCalls[0].maxWidth);
    EXPECT_EQ(200.0f, s_WindowCalls[0].minHeight);
    EXPECT_EQ(200.0f, s_WindowCalls[0].maxHeight);
    EXPECT_EQ(300.0f, window->rect.m_Width);
    EXPECT_EQ(200.0f, window->rect.m_Height);
    // The same number used as a behaviour id selects a separate cache with a tree of its own.
    EXPECT_NE(window, GUILayoutUtility::SelectCache(12, false)->topLevel);

    // Another event keeps the tree the layout event built.
    CurrentEvent(Event::kRepaint);
    // The size 50 by 50 differs on purpose: BeginWindow returns early outside a layout event, so
    // neither the size nor the new style may replace the tree.
    GUI::CallWindowDelegate(body, 12, windowSkin, 1, 50.0f, 50.0f, GUIStyle::New());
    EXPECT_EQ(window, GUILayoutUtility::SelectCache(12, true)->topLevel);
    EXPECT_EQ("NullReferenceException",
              RaisedKind([&] { GUI::CallWindowDelegate(nullptr, 12, windowSkin, 0, 0.0f, 0.0f, GUIStyle::New()); }));
}
} // namespace guipassfaketests

namespace guipassfaketests
{
// A window function that opens a row and then abandons the pass, as GUI code does to exit.
void ExitingWindowBody(int32_t)
{
    // The row is never closed, which leaves its group on the window's stack when the exception
    // passes through.
    GUILayout::BeginHorizontal(nullptr);
    scriptrt::Raise(
        scriptrt::NewTargetInvocationException(scriptrt::NewTargetInvocationException(GUIExitException::New())));
}

TEST_F(GUIPassFakeTest, AWindowAbandoningThePassMidLayoutThroughTwoWrappersEndsIt)
{
    CurrentEvent(Event::kLayout);
    GUIUtility::BeginGUI(0, 5, 1);
    GUIStyle* style = Sized(40.0f, 20.0f);
    // Gives the behaviour's own tree an entry before the window interrupts the pass.
    GUILayoutUtility::GetRect(GUIContent::Temp(S("a")), style, nullptr);
    auto* body = static_cast<GUI::WindowFunction*>(
        scriptrt::DelegateFromFunction<&ExitingWindowBody>(GUI::WindowFunction::StaticClass()));
    ManagedObject* raised = nullptr;
    try
    {
        GUI::CallWindowDelegate(body, 3, GUISkin::New(), 1, 300.0f, 200.0f, GUIStyle::New());
    }
    catch (const scriptrt::ManagedException& exception)
    {
        // The exception object is kept and handed to EndGUIFromException, which has to find the
        // exit through both wrappers.
        raised = exception.Object();
    }
    ASSERT_NE(nullptr, raised);
    EXPECT_TRUE(GUIUtility::EndGUIFromException(raised));
    EXPECT_EQ(1, s_Fake.exits);

    // The next frame works normally.
    for (int32_t type : {Event::kLayout, Event::kRepaint})
    {
        CurrentEvent(type);
        GUIUtility::BeginGUI(0, 5, 1);
        GUILayoutUtility::GetRect(GUIContent::Temp(S("a")), style, nullptr);
        GUIUtility::EndGUI(1);
    }
    EXPECT_EQ(40.0f, GUILayoutUtility::SelectCache(5, false)->topLevel->At(0)->rect.m_Width);
}
} // namespace guipassfaketests

namespace guipassfaketests
{
// An engine without a built-in skin: selecting the default raises instead of reaching through nothing.
TEST_F(GUIPassFakeTest, NoDefaultSkinRaisesANullReference)
{
    // A skin is set beforehand so that the null at the end proves something: the old skin must not
    // stay selected when the default is missing.
    GUI::s_Skin = GUISkin::New();
    s_Fake.defaultSkin = nullptr;
    CurrentEvent(Event::kLayout);
    EXPECT_EQ("NullReferenceException", RaisedKind([] { GUIUtility::BeginGUI(0, 4, 0); }));
    EXPECT_EQ(nullptr, GUI::s_Skin);
}
} // namespace guipassfaketests
