// Value, colour, sound and clip tweens from their entries to their last step: the speed of a value,
// the eased values handed to the update handler by name (and a handler that is not there), the colour
// slots of renderers, lights and GUI textures and the keys that set their end, the volume and pitch of
// a source, and the length of a clip at its pitch.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenTestSupport.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Shaders/Material.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/IMGUI/GUIElement.h"
#include "Testing/LogCapture.h"

namespace valuecoloraudiotweentests
{
using Game::TweenEngine;
using tweentestsupport::s_TweenFakes;
using VantoEngine::Color;
using VantoEngine::GameObject;

// What the handler probe heard, for the current test.
struct TweenHandlerRecord
{
    // One entry per call, in call order, so a test can check both the values and how many updates
    // ran.
    std::vector<float> values; // each float the update handler was given
    int started = 0;
    int completed = 0;
};
// Kept at namespace scope because the handlers are called by name on a component the tests hold no
// pointer to. The fixture resets it before and after each test, so counts never carry over.
TweenHandlerRecord s_TweenHandlers;

// A behaviour with the handlers a value tween names.
class TweenHandlerProbe final : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TweenHandlerProbe)
public:
    // The value arrives boxed. The cast reads it as a float without checking its type, so this
    // probe belongs only on objects whose value tween runs between two floats.
    void OnValue(scriptrt::ManagedObject* value)
    {
        s_TweenHandlers.values.push_back(*static_cast<const float*>(scriptrt::ObjectUnbox(value)));
    }
    void OnBegan() { ++s_TweenHandlers.started; }
    void OnDone() { ++s_TweenHandlers.completed; }
};

// The strings given here are the names a table must use for "on_update", "on_start" and
// "on_complete". Renaming one without changing the tables turns the tests into missing-handler
// cases.
SCRIPTRT_CLASS(TweenHandlerProbe, "Game.dll", "GameTests", "TweenHandlerProbe", VantoEngine::NovaBehaviour)
{
    using Self = TweenHandlerProbe;
    c.AddMethod<&Self::OnValue>("OnValue");
    c.AddMethod<&Self::OnBegan>("OnBegan");
    c.AddMethod<&Self::OnDone>("OnDone");
}

// Adds to the shared tween fixture the things these tests need: a colour box, renderers with known
// materials, GUI textures and the handler record. What the helpers create is noted in members, so
// that TearDown can remove it.
class ValueColorAudioTweenTest : public tweentestsupport::TweenFamilyTest
{
protected:
    void SetUp() override
    {
        TweenFamilyTest::SetUp();
        s_TweenHandlers = TweenHandlerRecord{};
    }
    void TearDown() override
    {
        // The materials go before the base fixture is taken down. The list holds both the
        // materials made here and the renderer's copies, and one that is already gone is skipped.
        for (VantoEngine::Material* material : m_Materials)
            if (VantoEngine::IsAlive(material))
                VantoEngine::Object::DestroyImmediate(material);
        m_Materials.clear();
        TweenFamilyTest::TearDown();
        // Class-wide cleanup runs only in tests that added a GUI texture, and only after the base
        // fixture has been taken down.
        if (m_UsedGUITextures)
            GUITexture::CleanupClass();
        s_TweenHandlers = TweenHandlerRecord{};
    }

    // Declaring a Boxed here hides the overloads of the base class, so the using line below is
    // needed to keep boxing floats and vectors.
    static scriptrt::ManagedObject* Boxed(Color value) { return scriptrt::ValueBox(Color::StaticClass(), &value); }
    using TweenFamilyTest::Boxed;

    // A mesh renderer on the object with one material per colour, each colour under "_Color" and, a
    // quarter of it, under "_TintColor". The materials, and the copies the renderer makes of them, go
    // with the test.
    VantoEngine::Renderer* AddRenderer(GameObject* object, std::initializer_list<Color> colours)
    {
        // The component is added on the native object, and its managed wrapper is then fetched
        // with GetComponent. EXPECT is used because a fatal ASSERT cannot appear in a function
        // that returns a value.
        EngineString error;
        EXPECT_NE(nullptr, AddComponentInternal(*static_cast<::GameObject*>(object->GetNativePtr()), 23, &error))
            << error.c_str();
        auto* renderer = object->GetComponent<VantoEngine::Renderer>();
        auto* materials = scriptrt::NewArray<VantoEngine::Material*>(colours.size());
        size_t at = 0;
        for (const Color& colour : colours)
        {
            auto* material = static_cast<VantoEngine::Material*>(
                GetOrCreateScriptingWrapper(::Material::CreateMaterial(nullptr, 0)));
            // Two properties with different values let a test tell which one was tweened. White
            // gives (1, 1, 1, 1) here and (0.25, 0.25, 0.25, 0.25) below, and dividing by 4 keeps
            // such values exact in a float.
            material->SetColor(scriptrt::StringNew("_Color"), colour);
            material->SetColor(scriptrt::StringNew("_TintColor"),
                               Color{colour.r / 4, colour.g / 4, colour.b / 4, colour.a / 4});
            m_Materials.push_back(material);
            (*materials)[at++] = material;
        }
        // The shared materials must be set before get_materials is called, since the copies are
        // made from them.
        renderer->set_sharedMaterials(materials);
        // The renderer's own copies, which the tween colours.
        scriptrt::TypedArray<VantoEngine::Material*>* own = renderer->get_materials();
        // The copies are listed for TearDown as well; destroying only the originals would leave
        // these behind.
        for (size_t i = 0; i < own->Length(); ++i)
            m_Materials.push_back((*own)[i]);
        return renderer;
    }
    // Reads through get_materials, so it sees the renderer's own copies and not the shared
    // originals, which the tween leaves alone. The index must be below the number of colours given
    // to AddRenderer.
    static Color MaterialColour(VantoEngine::Renderer* renderer, size_t index, const char* property = "_Color")
    {
        return (*renderer->get_materials())[index]->GetColor(scriptrt::StringNew(property));
    }

    // GUI textures should be added through this helper, as it sets the flag that makes TearDown
    // run the class cleanup.
    VantoEngine::GUITexture* AddGUITexture(GameObject* object)
    {
        m_UsedGUITextures = true;
        return object->AddComponent<VantoEngine::GUITexture>();
    }

    // One row per coloured slot. Within a row, column 0 is the start colour and column 1 the end
    // colour. It needs a colour tween that has already started, because the rows are dereferenced
    // unchecked.
    static scriptrt::TypedArray<Color>& Row(const TweenEngine* tween, size_t row)
    {
        return *(*tween->colourTargets)[row];
    }
    // Runs the tween started on the object to its end (a second of frames and the completing one).
    void RunOut() { TweenFrames(5); }

private:
    std::vector<VantoEngine::Material*> m_Materials;
    bool m_UsedGUITextures = false;
};

::testing::AssertionResult SameColour(const Color& expected, const Color& actual)
{
    // The comparison is exact, with no tolerance. A tween therefore has to finish on the end
    // colour itself, not on an eased value close to it.
    if (expected.r == actual.r && expected.g == actual.g && expected.b == actual.b && expected.a == actual.a)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ", " << expected.a << "), got (" << actual.r << ", " << actual.g << ", "
                                         << actual.b << ", " << actual.a << ")";
}

// ---- Values ------------------------------------------------------------------------------------------------

TEST_F(ValueColorAudioTweenTest, AFloatValueAtASpeedLastsItsDistanceOverTheSpeedInEitherDirection)
{
    // The distance is 6 both ways, so at speed 3 the tween lasts 6 / 3 = 2 seconds. The falling
    // pair shows that the distance is taken without its sign; otherwise the duration would be -2.
    for (const auto& [from, to] : {std::pair{2.0f, 8.0f}, std::pair{8.0f, 2.0f}})
    {
        GameObject* object = MakeObject();
        TweenEngine::TweenValue(
            object,
            Table({{"from", Boxed(from)}, {"to", Boxed(to)}, {"speed", Boxed(3.0f)}, {"on_update", Text("OnValue")}}));
        TweenEngine* tween = StartedOn(object);
        EXPECT_EQ(2.0f, tween->duration) << from << " to " << to;
        // Slot 0 holds the start and slot 1 the end, in the order given, even when the value
        // falls.
        EXPECT_EQ(from, (*tween->numberTargets)[0]);
        EXPECT_EQ(to, (*tween->numberTargets)[1]);
    }
}

TEST_F(ValueColorAudioTweenTest, AValueTweenHandsItsEasedValuesToItsHandlersByName)
{
    GameObject* object = MakeObject();
    // The handlers are looked up on the behaviours of the object, so the probe has to be there
    // before the tween runs.
    object->AddComponent<TweenHandlerProbe>();
    scriptrt::Hashtable* given = Table({{"from", Boxed(0.0f)},
                                        {"to", Boxed(8.0f)},
                                        {"ease", Text("linear")},
                                        {"on_update", Text("OnValue")},
                                        {"on_start", Text("OnBegan")},
                                        {"on_complete", Text("OnDone")}});
    TweenEngine::TweenValue(object, given);
    // Fetched directly and not through StartedOn, which would already take the tween through its
    // first step and upset the frame count below.
    TweenEngine* tween = object->GetComponent<TweenEngine>();
    // The first frame hands over the start and each later one moves a quarter of the way: 0, 2, 4,
    // 6 after four frames. The tween has begun but not completed.
    TweenFrames(4);
    EXPECT_EQ(1, s_TweenHandlers.started);
    EXPECT_EQ(0, s_TweenHandlers.completed);
    // The table holds the last value handed over.
    EXPECT_EQ(6.0f, *static_cast<const float*>(
                        scriptrt::ObjectUnbox(tween->arguments->Get(scriptrt::StringNew("on_update_params")))));
    // The fifth frame reaches the end, hands over 8 and completes the tween.
    TweenFrame();
    // Five frames give exactly five values, so the end is not handed over a second time on
    // completion.
    EXPECT_EQ((std::vector<float>{0.0f, 2.0f, 4.0f, 6.0f, 8.0f}), s_TweenHandlers.values);
    EXPECT_EQ(1, s_TweenHandlers.started);
    EXPECT_EQ(1, s_TweenHandlers.completed);
    EXPECT_FALSE(Alive(tween));
}

TEST_F(ValueColorAudioTweenTest, AHandlerNoBehaviourHasIsReportedOnceAndTheTweenRunsOut)
{
    GameObject* object = MakeObject();
    // The object does have a behaviour with handlers, just none called "OnMissing", so it is the
    // name that fails to match and not an empty search.
    object->AddComponent<TweenHandlerProbe>();
    LogCapture log;
    TweenEngine::TweenValue(object,
                            Table({{"from", Boxed(0.0f)}, {"to", Boxed(1.0f)}, {"on_update", Text("OnMissing")}}));
    TweenEngine* tween = object->GetComponent<TweenEngine>();
    RunOut();
    // Five frames are run but the message appears once. A missing handler is not fatal: the tween
    // keeps stepping, finishes and leaves the registry empty.
    EXPECT_EQ(1u, LoggedStarting(log, Game::Keys::kTweenHandlerMissingText));
    EXPECT_FALSE(Alive(tween));
    EXPECT_EQ(0, RegistryCount());
}

TEST_F(ValueColorAudioTweenTest, AHandlerNamedByAnythingButTextStopsTheTween)
{
    GameObject* object = MakeObject();
    LogCapture log;
    TweenEngine::TweenValue(object, Table({{"from", Boxed(0.0f)}, {"to", Boxed(1.0f)}, {"on_update", Boxed(3.0f)}}));
    TweenEngine* tween = object->GetComponent<TweenEngine>();
    // One frame is enough here. Unlike a name that matches nothing, a handler value that is not
    // text ends the tween at its start, long before its duration is over.
    TweenFrame();
    EXPECT_EQ(1u, LoggedStarting(log, Game::Keys::kTweenHandlerNotTextText));
    EXPECT_FALSE(Alive(tween));
    EXPECT_EQ(0, RegistryCount());
}

// Without the check the update handler would raise on every frame with the tween held at its start, and
// the complete handler would leave it registered, never stepping again.
TEST_F(ValueColorAudioTweenTest, AReceiverThatIsNotAGameObjectIsReportedAndStopsTheTween)
{
    // Each handler key has its own receiver key, so both are tried, each on a fresh object with a
    // fresh log.
    for (const char* handler : {"on_update", "on_complete"})
    {
        GameObject* object = MakeObject();
        object->AddComponent<TweenHandlerProbe>();
        LogCapture log;
        scriptrt::Hashtable* table = Table(
            {{"from", Boxed(0.0f)}, {"to", Boxed(1.0f)}, {"on_update", Text("OnValue")}, {handler, Text("OnDone")}});
        // The receiver key is the handler key with "target" added, such as "on_updatetarget". The
        // value is the object's own transform: it belongs to the right object but is not a
        // GameObject, which is enough to be refused.
        table->AddEntry(scriptrt::StringNew((std::string(handler) + "target").c_str()), TransformOf(object), true);
        TweenEngine::TweenValue(object, table);
        TweenEngine* tween = object->GetComponent<TweenEngine>();
        RunOut();
        EXPECT_EQ(1u, LoggedStarting(log, Game::Keys::kTweenHandlerReceiverText)) << handler;
        // Taking the expected message away from the total must leave nothing, so no further error
        // was logged on any of the five frames.
        EXPECT_EQ(0u, log.Count() - LoggedStarting(log, Game::Keys::kTweenHandlerReceiverText)) << handler;
        EXPECT_FALSE(Alive(tween)) << handler;
        EXPECT_EQ(0, RegistryCount()) << handler;
        // OnDone would have counted itself, so a zero here shows that the completion handler was
        // not reached through the bad receiver.
        EXPECT_EQ(0, s_TweenHandlers.completed) << handler;
    }
}

TEST_F(ValueColorAudioTweenTest, TheLastValueStoredIsTheEndItselfForEveryKind)
{
    const VantoEngine::Vector2 pairStart{};
    const VantoEngine::Vector2 pairEnd{0.3f, 0.7f};
    const VantoEngine::Rect rectStart{};
    const VantoEngine::Rect rectEnd{0.1f, 0.2f, 0.3f, 0.7f};
    const Color colourEnd{0.1f, 0.3f, 0.7f, 0.9f};
    // The method text only labels failures and never goes into the table. The kind of tween
    // follows from the types of the from and to values.
    struct Case
    {
        const char* method;
        scriptrt::ManagedObject* from;
        scriptrt::ManagedObject* to;
    };
    const Case cases[] = {
        {"float", Boxed(0.0f), Boxed(0.7f)},
        {"vector2", scriptrt::ValueBox(VantoEngine::Vector2::StaticClass(), &pairStart),
         scriptrt::ValueBox(VantoEngine::Vector2::StaticClass(), &pairEnd)},
        {"vector3", Boxed(VantoEngine::Vector3{}), Boxed(VantoEngine::Vector3{0.1f, 0.3f, 0.7f})},
        {"rect", scriptrt::ValueBox(VantoEngine::Rect::StaticClass(), &rectStart),
         scriptrt::ValueBox(VantoEngine::Rect::StaticClass(), &rectEnd)},
        {"color", Boxed(Color{}), Boxed(colourEnd)},
    };
    for (const Case& entry : cases)
    {
        // No probe is added on purpose, since OnValue would read a vector, rectangle or colour as
        // a float. The value is stored in the table even though no handler receives it.
        GameObject* object = MakeObject();
        // A curve that does not land on its end at 1: what is stored last is still the end.
        TweenEngine::TweenValue(
            object,
            Table({{"from", entry.from}, {"to", entry.to}, {"ease", Text("expoOut")}, {"on_update", Text("OnValue")}}));
        TweenEngine* tween = object->GetComponent<TweenEngine>();
        // The table is taken while the tween is alive, because the tween is gone after RunOut and
        // the last value is read from the table afterwards.
        scriptrt::Hashtable* table = tween->arguments;
        RunOut();
        EXPECT_FALSE(Alive(tween)) << entry.method;
        EXPECT_TRUE(Game::TweenArguments::ValuesEqual(entry.to, table->Get(scriptrt::StringNew("on_update_params"))))
            << entry.method;
    }
}

// ---- Colours -----------------------------------------------------------------------------------------------

TEST_F(ValueColorAudioTweenTest, ARendererBesideALightGivesOneRowPerMaterialAndEachEndsOnTheColour)
{
    GameObject* object = MakeObject();
    // Three different colours make the row order visible: row 1 has to start green, as the second
    // material does.
    VantoEngine::Renderer* renderer = AddRenderer(object, {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1}});
    auto* light = object->AddComponent<VantoEngine::Light>();
    ASSERT_TRUE(VantoEngine::IsAlive(light));
    // The light gets a grey that no material has and that differs from the end colour, so any
    // write to it would show at the end.
    light->set_color(Color{0.5f, 0.5f, 0.5f, 1.0f});
    const Color end{0.25f, 0.5f, 0.75f, 1.0f};
    TweenEngine::Launch(object, Table({{"type", Text("color")}, {"method", Text("to")}, {"color", Boxed(end)}}));
    TweenEngine* tween = StartedOn(object);
    ASSERT_EQ(3u, tween->colourTargets->Length());
    EXPECT_TRUE(SameColour(Color(0, 1, 0, 1), Row(tween, 1)[0]));
    // Every row gets the same end colour, whatever colour its material started from.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(SameColour(end, Row(tween, i)[1])) << i;
    RunOut();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(SameColour(end, MaterialColour(renderer, i))) << i;
    EXPECT_TRUE(SameColour(Color(0.5f, 0.5f, 0.5f, 1.0f), light->get_color())) << "the light is not touched";
}

TEST_F(ValueColorAudioTweenTest, TheColourPropertyNamesWhichPropertyOfTheMaterialsIsTweened)
{
    GameObject* object = MakeObject();
    VantoEngine::Renderer* renderer = AddRenderer(object, {Color{1, 1, 1, 1}});
    TweenEngine::Launch(object, Table({{"type", Text("color")},
                                       {"method", Text("to")},
                                       {"color_property", Text("_TintColor")},
                                       {"r", Boxed(0.0f)}}));
    // The start is read from the named property: 0.25 in each channel and not the 1 held by
    // "_Color". Only "r" is given, so the end is (0, 0.25, 0.25, 0.25).
    TweenEngine* tween = StartedOn(object);
    EXPECT_TRUE(SameColour(Color(0.25f, 0.25f, 0.25f, 0.25f), Row(tween, 0)[0]));
    RunOut();
    EXPECT_TRUE(SameColour(Color(0.0f, 0.25f, 0.25f, 0.25f), MaterialColour(renderer, 0, "_TintColor")));
    EXPECT_TRUE(SameColour(Color(1, 1, 1, 1), MaterialColour(renderer, 0))) << "the main colour stays";
}

TEST_F(ValueColorAudioTweenTest, TheKeysThatSetTheEndColour)
{
    // Every channel starts at 0.5, so a channel set to 0 or 1 differs from one that kept its
    // start.
    const Color start{0.5f, 0.5f, 0.5f, 0.5f};
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, scriptrt::ManagedObject*>> keys;
        Color end;
    };
    // Single channels replace only themselves. A whole "color" makes them count for nothing: "g"
    // is 1, yet green ends at 0. "alpha" then replaces the colour's own alpha, 0 becoming 0.75,
    // and "amount" wins over both "alpha" and "a", giving 0.3.
    const std::vector<Case> cases = {
        {"channels", {{"r", Boxed(0.0f)}, {"a", Boxed(1.0f)}}, Color{0.0f, 0.5f, 0.5f, 1.0f}},
        {"colour over channels", {{"color", Boxed(Color{1, 0, 0, 0})}, {"g", Boxed(1.0f)}}, Color{1, 0, 0, 0}},
        {"alpha over the colour's",
         {{"color", Boxed(Color{1, 0, 0, 0})}, {"alpha", Boxed(0.75f)}},
         Color{1, 0, 0, 0.75f}},
        {"amount over alpha and a",
         {{"a", Boxed(0.1f)}, {"alpha", Boxed(0.2f)}, {"amount", Boxed(0.3f)}},
         Color{0.5f, 0.5f, 0.5f, 0.3f}},
    };
    for (const Case& entry : cases)
    {
        GameObject* object = MakeObject();
        VantoEngine::GUITexture* texture = AddGUITexture(object);
        ASSERT_TRUE(VantoEngine::IsAlive(texture));
        texture->set_color(start);
        scriptrt::Hashtable* table = Table({{"type", Text("color")}, {"method", Text("to")}});
        for (const auto& [key, value] : entry.keys)
            table->AddEntry(scriptrt::StringNew(key), value, true);
        TweenEngine::Launch(object, table);
        TweenEngine* tween = StartedOn(object);
        // The end is checked twice: as worked out at the start, then as written to the texture
        // after the run. This separates a wrong key rule from a wrong last write.
        EXPECT_TRUE(SameColour(entry.end, Row(tween, 0)[1])) << entry.what;
        RunOut();
        EXPECT_TRUE(SameColour(entry.end, texture->get_color())) << entry.what;
    }
}

// Through the colour entries: a tint of the parent reaches a child's renderer, and a tint from a colour
// starts a renderer there at once (its first material, the one the from form reads and writes) and
// ends on the material's own colour.
TEST_F(ValueColorAudioTweenTest, TheColourEntriesReachAChildsRendererAndATintFromEndsOnTheMaterialsOwnColour)
{
    GameObject* parent = MakeObject("Parent");
    GameObject* child = MakeObject("Child");
    // The child has to be under the parent before the tint is launched, or the tint would have no
    // child to reach.
    TransformOf(child)->SetParent(TransformOf(parent));
    VantoEngine::Renderer* childRenderer = AddRenderer(child, {Color{1, 1, 1, 1}});
    TweenEngine::TintTo(parent, Table({{"color", Boxed(Color{0, 0, 1, 1})}, {"time", Boxed(1.0f)}}));
    RunOut();
    EXPECT_TRUE(SameColour(Color(0, 0, 1, 1), MaterialColour(childRenderer, 0)));
    // Zero here covers the parent's tween and the child's, so both have left the registry.
    EXPECT_EQ(0, RegistryCount());

    GameObject* object = MakeObject("Painted");
    const Color own{0.25f, 0.5f, 0.75f, 1.0f};
    VantoEngine::Renderer* renderer = AddRenderer(object, {own});
    TweenEngine::TintFrom(object, Color{1, 0, 0, 1}, 1.0f);
    // No frame has run since TintFrom, so the colour must have been written by the call itself.
    EXPECT_TRUE(SameColour(Color(1, 0, 0, 1), MaterialColour(renderer, 0))) << "the start, at once";
    TweenEngine* tween = StartedOn(object);
    // The from colour is now the start of the row, while the material's earlier colour has become
    // the end.
    EXPECT_TRUE(SameColour(Color(1, 0, 0, 1), Row(tween, 0)[0]));
    RunOut();
    EXPECT_TRUE(SameColour(own, MaterialColour(renderer, 0)));
}

TEST_F(ValueColorAudioTweenTest, AGUITextureIsColouredBeforeARendererBesideIt)
{
    GameObject* object = MakeObject();
    VantoEngine::Renderer* renderer = AddRenderer(object, {Color{1, 1, 1, 1}});
    VantoEngine::GUITexture* texture = AddGUITexture(object);
    // Both targets start white and only blue is tweened to 0, so the one that turns yellow is the
    // one that was chosen.
    texture->set_color(Color{1, 1, 1, 1});
    TweenEngine::Launch(object, Table({{"type", Text("color")}, {"method", Text("to")}, {"b", Boxed(0.0f)}}));
    RunOut();
    EXPECT_TRUE(SameColour(Color(1, 1, 0, 1), texture->get_color()));
    EXPECT_TRUE(SameColour(Color(1, 1, 1, 1), MaterialColour(renderer, 0)));
}

TEST_F(ValueColorAudioTweenTest, AnObjectWithNothingToColourRunsFromTransparentBlackAndWritesNowhere)
{
    GameObject* object = MakeObject();
    TweenEngine::Launch(object, Table({{"type", Text("color")}, {"method", Text("to")}, {"r", Boxed(1.0f)}}));
    TweenEngine* tween = StartedOn(object);
    // With no target there is still one row, so the tween has something to step. It starts at (0,
    // 0, 0, 0), and "r" alone makes the end (1, 0, 0, 0).
    ASSERT_EQ(1u, tween->colourTargets->Length());
    EXPECT_TRUE(SameColour(Color(0, 0, 0, 0), Row(tween, 0)[0]));
    EXPECT_TRUE(SameColour(Color(1, 0, 0, 0), Row(tween, 0)[1]));
    // Having nothing to colour is not treated as an error: the tween runs for its full time and is
    // then removed as usual.
    EXPECT_TRUE(tween->isRunning);
    RunOut();
    EXPECT_FALSE(Alive(tween));
}

// ---- Sound -------------------------------------------------------------------------------------------------

TEST_F(ValueColorAudioTweenTest, ASoundTweenSetsVolumeThenPitchEachStepAndEndsOnBoth)
{
    GameObject* object = MakeObject();
    VantoEngine::AudioSource* source = AddAudioSource(object);
    source->set_pitch(1.5f);
    // Cleared after the pitch is set, so the list holds only the calls made by the tween.
    s_TweenFakes.soundCalls.clear();
    TweenEngine::SoundTo(object, Table({{"volume", Boxed(0.0f)}, {"pitch", Boxed(0.5f)}, {"ease", Text("linear")}}));
    TweenEngine* tween = StartedOn(object);
    // The first step writes the start values read from the source, volume 1 and pitch 1.5, before
    // anything has moved.
    EXPECT_EQ((std::vector<std::string>{"volume 1", "pitch 1.5"}), s_TweenFakes.soundCalls) << "the first step";
    RunOut();
    EXPECT_FALSE(Alive(tween));
    // The end pair is written twice, once by the last step and once more on completion, hence the
    // last four calls. The range needs at least four recorded calls.
    const std::vector<std::string> last(s_TweenFakes.soundCalls.end() - 4, s_TweenFakes.soundCalls.end());
    EXPECT_EQ((std::vector<std::string>{"volume 0", "pitch 0.5", "volume 0", "pitch 0.5"}), last);
    // Even entries must be volume and odd ones pitch, so the two are always set as a pair in that
    // order. The lengths 6 and 5 cut off the number after each name.
    for (size_t i = 0; i < s_TweenFakes.soundCalls.size(); ++i)
        EXPECT_EQ(i % 2 == 0 ? "volume" : "pitch", s_TweenFakes.soundCalls[i].substr(0, i % 2 == 0 ? 6 : 5)) << i;
}

TEST_F(ValueColorAudioTweenTest, ASoundTweenWithAVolumeOnlyKeepsThePitch)
{
    GameObject* object = MakeObject();
    AddAudioSource(object)->set_pitch(1.25f);
    TweenEngine::SoundTo(object, Table({{"volume", Boxed(0.5f)}}));
    TweenEngine* tween = StartedOn(object);
    // Each pair holds the volume in x and the pitch in y, and slot 1 is the end. With no "pitch"
    // key, the end takes the pitch the source already has.
    EXPECT_EQ(0.5f, (*tween->pairTargets)[1].x);
    EXPECT_EQ(1.25f, (*tween->pairTargets)[1].y);
}

TEST_F(ValueColorAudioTweenTest, ASoundTweenWithoutASourceIsReportedAndDisposed)
{
    GameObject* object = MakeObject();
    LogCapture log;
    TweenEngine::SoundTo(object, Table({{"volume", Boxed(0.5f)}}));
    TweenEngine* tween = StartedOn(object);
    EXPECT_EQ(1u, Logged(log, Game::Keys::kTweenSoundWithoutSourceText));
    // The tween got no function to apply and is not running, so it cannot step without a source.
    // It has left the registry as well.
    EXPECT_EQ(nullptr, tween->applyFunction);
    EXPECT_FALSE(tween->isRunning);
    EXPECT_EQ(0, RegistryCount());
}

// The engine's audio source under a sound tween: what the tween sets is what the engine's source holds.
class EngineSourceSoundTweenTest : public ValueColorAudioTweenTest
{
protected:
    void SetUp() override
    {
        // The switch comes before the base SetUp, so the choice of sources already stands when the
        // rest of the fixture is prepared.
        UseEngineSources();
        ValueColorAudioTweenTest::SetUp();
    }
};

TEST_F(EngineSourceSoundTweenTest, ASoundTweenEndsTheEnginesSourceOnItsVolumeAndPitch)
{
    GameObject* object = MakeObject();
    // Added as an ordinary component and not through AddAudioSource, which the tests that check
    // recorded calls rely on.
    VantoEngine::AudioSource* source = object->AddComponent<VantoEngine::AudioSource>();
    source->set_pitch(1.5f);
    TweenEngine::SoundTo(object, Table({{"volume", Boxed(0.25f)}, {"pitch", Boxed(0.5f)}, {"ease", Text("linear")}}));
    TweenEngine* tween = StartedOn(object);
    EXPECT_EQ(1.5f, (*tween->pairTargets)[0].y) << "the start is read from the engine's source";
    RunOut();
    EXPECT_FALSE(Alive(tween));
    // Read from the native object, so the check does not depend on the managed getters agreeing
    // with the managed setters.
    const auto* engineSource = static_cast<const ::AudioSource*>(source->GetNativePtr());
    ASSERT_NE(nullptr, engineSource);
    EXPECT_EQ(0.25f, engineSource->GetVolume());
    EXPECT_EQ(0.5f, engineSource->GetPitch());
}

TEST_F(ValueColorAudioTweenTest, AClipLastsItsLengthAtThePitchAndIsPlayedOnce)
{
    GameObject* object = MakeObject();
    VantoEngine::AudioSource* source = AddAudioSource(object);
    VantoEngine::AudioClip* clip = FakeClip(3.0f);
    // Drops anything recorded while the source and clip were prepared, leaving only what PlayClip
    // causes.
    s_TweenFakes.soundCalls.clear();
    TweenEngine::PlayClip(object, Table({{"audio_clip", clip}, {"pitch", Boxed(2.0f)}, {"volume", Boxed(0.5f)}}));
    TweenEngine* tween = StartedOn(object);
    // A clip of 3 seconds at pitch 2 lasts 3 / 2 = 1.5 seconds, so the pitch shortens the tween
    // along with the sound.
    EXPECT_EQ(1.5f, tween->duration);
    EXPECT_EQ(source, tween->audioSource);
    EXPECT_EQ(clip, s_TweenFakes.clips[source]);
    // The clip, pitch and volume are all in place before "play", so the sound starts with the
    // given settings.
    EXPECT_EQ((std::vector<std::string>{"clip", "pitch 2", "volume 0.5", "play"}), s_TweenFakes.soundCalls);
    // At a quarter of a second per frame, 1.5 seconds takes six steps and the frame at the start,
    // so seven frames are enough to finish.
    TweenFrames(7);
    EXPECT_FALSE(Alive(tween));
    // Counted over the whole run: later steps and the completion must not start the clip again.
    EXPECT_EQ(1, std::count(s_TweenFakes.soundCalls.begin(), s_TweenFakes.soundCalls.end(), "play"));
}

TEST_F(ValueColorAudioTweenTest, AClipOnAnObjectWithoutASourceGetsOneThatDoesNotPlayOnWaking)
{
    GameObject* object = MakeObject();
    TweenEngine::PlayClip(object, FakeClip(1.0f), 0.0f);
    TweenEngine* tween = StartedOn(object);
    ASSERT_TRUE(VantoEngine::IsAlive(object->GetComponent<VantoEngine::AudioSource>()));
    EXPECT_EQ(object->GetComponent<VantoEngine::AudioSource>(), tween->audioSource);
    // Playing on waking is turned off before the clip is assigned, so the only start is the
    // explicit "play". No pitch or volume was given, so neither is written.
    EXPECT_EQ((std::vector<std::string>{"playOnAwake 0", "clip", "play"}), s_TweenFakes.soundCalls);
    // The new source's pitch is left alone, and the 1 second clip lasts its plain length.
    EXPECT_EQ(1.0f, tween->duration);
}

TEST_F(ValueColorAudioTweenTest, AClipTweenWithoutAClipEndsItsStartWithTheKindError)
{
    GameObject* object = MakeObject();
    // A source is present, so the missing clip is the only reason for the start to fail.
    AddAudioSource(object);
    TweenEngine::PlayClip(object, Table({{"pitch", Boxed(2.0f)}}));
    TweenEngine* tween = StartedOn(object);
    // As with a sound tween that has no source, no function to apply is left behind and the tween
    // does not run.
    EXPECT_EQ(nullptr, tween->applyFunction);
    EXPECT_FALSE(tween->isRunning);
}
} // namespace valuecoloraudiotweentests
