// The dispatcher picks the generation routine and apply step of a tween's type and method, exactly by
// name; a pair it does not list, a failed generation or an empty slot binds nothing. Disposal takes the
// tween's table out of the registry and destroys the component.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "Game/Tween/TweenTestSupport.h"

namespace tweendispatchtests
{
using Game::TweenEngine;
using Game::TweenPreparation;
using Game::TweenStep;

// Each slot bound to a routine of its own, which notes which slot ran.
int s_DispatchedPreparation = -1;
int s_DispatchedStep = -1;

// One instantiation per slot number, so the number it stores identifies the preparation that the
// dispatcher picked. Returning true matters: a false would count as a failed generation, and the
// dispatcher would then bind no apply step.
template <size_t Slot> bool NotePreparation(TweenEngine&)
{
    s_DispatchedPreparation = static_cast<int>(Slot);
    return true;
}
// Instantiations for different slots are different functions with different addresses. The tests
// rely on that when they compare a tween's applyFunction with the routine expected for a step.
template <size_t Slot> void NoteStep(TweenEngine&)
{
    s_DispatchedStep = static_cast<int>(Slot);
}

// The comma fold writes the slots one after another, from 0 to Count − 1 when given the sequence
// of that length. Each slot gets the routine that was built with its own number.
template <size_t... Slots> void BindNotingPreparations(std::index_sequence<Slots...>)
{
    ((Game::TweenRoutines().preparations[Slots] = &NotePreparation<Slots>), ...);
}
template <size_t... Slots> void BindNotingSteps(std::index_sequence<Slots...>)
{
    ((Game::TweenRoutines().steps[Slots] = &NoteStep<Slots>), ...);
}

// Turns a slot known only at run time into a template instantiation: the array holds NoteStep<0>,
// NoteStep<1> and so on, so index n gives NoteStep<n>. The slot must be below Count, as an index
// of Count would lie past the end.
template <size_t... Slots> Game::ApplyStep NotingStepOf(TweenStep slot, std::index_sequence<Slots...>)
{
    Game::ApplyStep steps[] = {&NoteStep<Slots>...};
    return steps[static_cast<size_t>(slot)];
}
Game::ApplyStep NotingStep(TweenStep slot)
{
    return NotingStepOf(slot, std::make_index_sequence<static_cast<size_t>(TweenStep::Count)>());
}

// Fills every slot with a noting routine before each test, so what gets checked is the
// dispatcher's choice and not the targets a real family would generate.
class TweenDispatchTest : public tweentestsupport::TweenEngineTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, so the noting routines are the bindings that stand when the
        // test body runs. Rebinding all slots here also undoes what an earlier test replaced or
        // emptied.
        TweenEngineTest::SetUp();
        // No slot has the number −1, so finding it after a start means that no noting preparation
        // ran.
        s_DispatchedPreparation = -1;
        BindNotingPreparations(std::make_index_sequence<static_cast<size_t>(TweenPreparation::Count)>());
        BindNotingSteps(std::make_index_sequence<static_cast<size_t>(TweenStep::Count)>());
    }

    // A tween of the type and method (null: none given), started: the start runs before the first update.
    TweenEngine* Started(const char* type, const char* method, bool withPath = false)
    {
        scriptrt::Hashtable* table = Table({{"time", Boxed(1.0f)}});
        // A null leaves the key out of the table altogether, whereas an empty text is entered as a
        // value. The tests need both, as in the pairs with "" and with null for the type.
        if (type != nullptr)
            table->AddEntry(scriptrt::StringNew("type"), Text(type), true);
        if (method != nullptr)
            table->AddEntry(scriptrt::StringNew("method"), Text(method), true);
        // The key is entered with a null value, which shows that its presence alone selects the
        // path move.
        if (withPath)
            table->AddEntry(scriptrt::StringNew("path"), nullptr, true);
        TweenEngine* tween = Launch(MakeObject(type != nullptr ? type : "untyped"), table);
        // Without this frame the start would not have run yet, and applyFunction and isRunning
        // would still hold their initial values.
        TweenFrame();
        return tween;
    }
};

// One row of the dispatch table as the test expects it: the names that go in, and the two slots
// that must come out.
struct TweenDispatchCase
{
    const char* type;
    // Null starts the tween without any method key.
    const char* method;
    bool withPath;
    TweenPreparation preparation;
    TweenStep step;
};

// Preparation and step are checked separately because the mapping is not one to one. The three
// scale methods have a preparation each but share one step, rotate "add" and "by" share the
// RotateBy step, and move "by" and "add" share both slots.
TEST_F(TweenDispatchTest, EachListedTypeAndMethodGeneratesAndBindsItsOwnRoutines)
{
    const TweenDispatchCase cases[] = {
        {"value", "float", false, TweenPreparation::FloatValue, TweenStep::FloatValue},
        {"value", "vector2", false, TweenPreparation::Vector2Value, TweenStep::Vector2Value},
        {"value", "vector3", false, TweenPreparation::Vector3Value, TweenStep::Vector3Value},
        {"value", "color", false, TweenPreparation::ColourValue, TweenStep::ColourValue},
        {"value", "rect", false, TweenPreparation::RectValue, TweenStep::RectValue},
        {"color", "to", false, TweenPreparation::ObjectColour, TweenStep::ObjectColour},
        {"audio", "to", false, TweenPreparation::Audio, TweenStep::Audio},
        // Presence of "path" decides, whatever it holds (here nothing).
        {"move", "to", true, TweenPreparation::MoveAlongPath, TweenStep::MoveAlongPath},
        {"move", "to", false, TweenPreparation::MoveTo, TweenStep::MoveTo},
        {"move", "by", false, TweenPreparation::MoveBy, TweenStep::MoveBy},
        {"move", "add", false, TweenPreparation::MoveBy, TweenStep::MoveBy},
        {"scale", "to", false, TweenPreparation::ScaleTo, TweenStep::Scale},
        {"scale", "by", false, TweenPreparation::ScaleBy, TweenStep::Scale},
        {"scale", "add", false, TweenPreparation::ScaleAdd, TweenStep::Scale},
        {"rotate", "to", false, TweenPreparation::RotateTo, TweenStep::RotateTo},
        {"rotate", "add", false, TweenPreparation::RotateAdd, TweenStep::RotateBy},
        {"rotate", "by", false, TweenPreparation::RotateBy, TweenStep::RotateBy},
        {"shake", "position", false, TweenPreparation::ShakePosition, TweenStep::ShakePosition},
        {"shake", "scale", false, TweenPreparation::ShakeScale, TweenStep::ShakeScale},
        {"shake", "rotation", false, TweenPreparation::ShakeRotation, TweenStep::ShakeRotation},
        {"jolt", "position", false, TweenPreparation::PunchPosition, TweenStep::PunchPosition},
        {"jolt", "rotation", false, TweenPreparation::PunchRotation, TweenStep::PunchRotation},
        {"jolt", "scale", false, TweenPreparation::PunchScale, TweenStep::PunchScale},
        {"face", "to", false, TweenPreparation::Look, TweenStep::Look},
        // Clip playback does not look at its method, not even whether there is one.
        {"play_clip", "whatever", false, TweenPreparation::ClipPlayback, TweenStep::ClipPlayback},
        {"play_clip", nullptr, false, TweenPreparation::ClipPlayback, TweenStep::ClipPlayback},
    };
    for (const TweenDispatchCase& entry : cases)
    {
        // A std::string cannot be built from a null pointer, so a missing method gets a text of
        // its own in the label.
        const std::string label = std::string(entry.type) + "/" + (entry.method != nullptr ? entry.method : "(none)");
        // Cleared for each row, since neighbouring rows may expect the same slot. Move "by" and
        // move "add" both expect MoveBy, and a preparation skipped on the second would otherwise
        // pass on the number left by the first.
        s_DispatchedPreparation = -1;
        TweenEngine* tween = Started(entry.type, entry.method, entry.withPath);
        ASSERT_NE(nullptr, tween) << label;
        EXPECT_EQ(static_cast<int>(entry.preparation), s_DispatchedPreparation) << label;
        EXPECT_EQ(NotingStep(entry.step), tween->applyFunction) << label;
        EXPECT_TRUE(tween->isRunning) << label;
    }
}

// Covers letter case, empty and missing names, unknown names, and a method that belongs to other
// types: "position" is listed for shake and jolt but not for scale.
TEST_F(TweenDispatchTest, NamesTheTableDoesNotListExactlyBindNothing)
{
    const std::pair<const char*, const char*> cases[] = {
        {"MOVE", "to"}, {"Move", "to"},  {"move", "TO"}, {"move", ""},     {"move", nullptr},     {"move", "sideways"},
        {"", "to"},     {nullptr, "to"}, {"fade", "to"}, {"value", "int"}, {"scale", "position"},
    };
    for (const auto& [type, method] : cases)
    {
        const std::string label =
            std::string(type != nullptr ? type : "(none)") + "/" + (method != nullptr ? method : "(none)");
        s_DispatchedPreparation = -1;
        TweenEngine* tween = Started(type, method);
        ASSERT_NE(nullptr, tween) << label;
        EXPECT_EQ(-1, s_DispatchedPreparation) << label;
        EXPECT_EQ(nullptr, tween->applyFunction) << label;
        EXPECT_FALSE(tween->isRunning) << label;
        // Not running, it stays registered until a stop disposes it.
        EXPECT_TRUE(InRegistry(tween->arguments)) << label;
    }
}

// Three ways to end with nothing bound: the preparation reports failure, its slot is empty, or the
// step's slot is empty.
TEST_F(TweenDispatchTest, AFailedGenerationAndAnEmptySlotBindNothing)
{
    Game::BindTweenPreparation(TweenPreparation::Audio, [](TweenEngine&) { return false; });
    TweenEngine* audio = Started("audio", "to");
    EXPECT_EQ(nullptr, audio->applyFunction);
    EXPECT_FALSE(audio->isRunning);

    Game::BindTweenPreparation(TweenPreparation::MoveTo, nullptr);
    TweenEngine* move = Started("move", "to");
    EXPECT_EQ(nullptr, move->applyFunction);
    EXPECT_FALSE(move->isRunning);

    // Only the step is missing here; the preparation of scale "to" is still bound. That the marker
    // stays at −1 shows that the step slot is looked at before anything is generated.
    Game::BindTweenStep(TweenStep::Scale, nullptr);
    s_DispatchedPreparation = -1;
    TweenEngine* scale = Started("scale", "to");
    EXPECT_EQ(-1, s_DispatchedPreparation);
    EXPECT_FALSE(scale->isRunning);
}

TEST_F(TweenDispatchTest, ATypeErrorWhileGeneratingEndsTheStartWithNothingBound)
{
    // The explicit bool is needed: the body returns nothing, so the deduced type would be void and
    // the lambda would not convert to a preparation.
    Game::BindTweenPreparation(TweenPreparation::MoveAlongPath,
                               [](TweenEngine&) -> bool
                               { scriptrt::RaiseCoreException("InvalidCastException", "path holds nothing"); });
    // Opened before the start, so that the message logged during it is captured.
    LogCapture log;
    TweenEngine* tween = Started("move", "to", true);
    EXPECT_EQ(nullptr, tween->applyFunction);
    EXPECT_FALSE(tween->isRunning);
    bool logged = false;
    for (const LogCapture::Message& message : log.Messages())
        logged = logged || message.text.find("path holds nothing") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(TweenDispatchTest, DisposingATweenWhoseIdIsNotRegisteredStillDestroysIt)
{
    TweenEngine* tween = Started("move", "to");
    scriptrt::Hashtable* table = tween->arguments;
    ASSERT_TRUE(Game::TweenRegistry::Remove(table));
    // A table with a foreign id is put in the registry, so the final count of 1 shows that the
    // disposal did not take it in place of the missing one.
    Game::TweenRegistry::AddNewest(Table({{"id", Text("someone else")}}));
    tween->DisposeTween();
    // The destruction takes effect later in the frame, so a frame has to pass before Alive can
    // tell.
    TweenFrame();
    EXPECT_FALSE(Alive(tween));
    EXPECT_EQ(1, RegistryCount());
}

TEST_F(TweenDispatchTest, DisposalRemovesOnlyTheFirstTableWithTheId)
{
    TweenEngine* tween = Started("move", "to");
    scriptrt::Hashtable* own = tween->arguments;
    // Shares the tween's id and is placed in front, so a search from the newest entry meets it
    // before the tween's own table.
    scriptrt::Hashtable* newer = Table({{"id", tween->id}, {"type", Text("copy")}});
    Game::TweenRegistry::AddNewest(newer);
    tween->DisposeTween();
    // After the first disposal the tween's own table is the first one left with that id. A second
    // search would remove it too and bring the count to 0 instead of 1.
    tween->DisposeTween(); // a second disposal does nothing more
    TweenFrame();
    EXPECT_FALSE(InRegistry(newer));
    EXPECT_TRUE(InRegistry(own));
    EXPECT_FALSE(Alive(tween));
    EXPECT_EQ(1, RegistryCount());
}
} // namespace tweendispatchtests
