// The designer's effect preview in a test scene: the shown prefab's index wraps past both ends with the
// old instance replaced, every instance restarts its hierarchy at its period, and the GUI's scale
// follows the screen's dpi (1 below 200).

#include <gtest/gtest.h>

#include "Game/UI/Map/EffectPreview.h"
#include "Game/UI/Map/MapObjectTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Settings/Screen.h"

namespace effectpreviewtests
{
// Adds named, empty objects to the map-object fixture. The tests pass what they make through Keep,
// and also the instances that the preview makes itself.
class EffectPreviewTest : public mapobjecttestsupport::MapObjectTest
{
protected:
    VantoEngine::GameObject* Object(const char* name)
    {
        return Keep(VantoEngine::GameObject::New(scriptrt::StringNew(name)));
    }
};

// Start shows index 0 at the holder's position, then five steps walk the index over three prefabs
// and past both ends.
TEST_F(EffectPreviewTest, TheIndexWrapsBothWaysAndEachShownInstanceCarriesItsReactivator)
{
    auto* prefabs = scriptrt::NewArray<VantoEngine::GameObject*>(3);
    const char* names[] = {"Smoke", "Fire", "Sparks"};
    for (size_t i = 0; i < 3; ++i)
        (*prefabs)[i] = Object(names[i]);
    VantoEngine::GameObject* holder = Object("Preview");
    // Inactive before the component is added, so that the engine does not start it: the test fills
    // in the fields first and calls Start itself.
    holder->SetActive(false);
    auto* preview = holder->AddComponent<Game::EffectPreview>();
    preview->prefabs = prefabs;
    preview->reactivateSeconds = 2.5f;
    holder->get_transform()->set_position({1.0f, 2.0f, 3.0f});
    preview->Start();
    // The preview made this instance, not Object, so the test has to pass it to Keep.
    VantoEngine::GameObject* first = Keep(preview->currentInstance);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ((VantoEngine::Vector3{1.0f, 2.0f, 3.0f}), first->get_transform()->get_position());
    ASSERT_NE(nullptr, first->GetComponent<Game::EffectReactivator>());
    // The period travels from the preview's field to the instance's component; 2.5 differs from
    // both defaults (4 and 3), so neither could pass for it.
    EXPECT_EQ(2.5f, first->GetComponent<Game::EffectReactivator>()->delaySeconds);

    struct Case
    {
        int32_t step;
        int32_t index;
    };
    // From index 0 of three: -1 wraps to 2, +1 wraps back to 0, then 1, 2 and 0 again. The cases
    // build on each other, so their order matters.
    for (const Case& c : {Case{-1, 2}, Case{1, 0}, Case{1, 1}, Case{1, 2}, Case{1, 0}})
    {
        // Read before the step, because ChangeBy puts the new instance in the same field.
        VantoEngine::GameObject* before = preview->currentInstance;
        preview->ChangeBy(c.step);
        EXPECT_EQ(c.index, preview->currentIndex) << "by " << c.step;
        Keep(preview->currentInstance);
        EXPECT_NE(before, preview->currentInstance);
        Frame(0.02); // the replaced instance goes at the frame's end
        EXPECT_FALSE(VantoEngine::IsAlive(before)) << "the old instance is destroyed";
        EXPECT_NE(nullptr, preview->currentInstance->GetComponent<Game::EffectReactivator>());
    }
}

TEST_F(EffectPreviewTest, TheReactivatorRestartsItsHierarchyAtOnceAndThenEveryDelay)
{
    VantoEngine::GameObject* effect = Object("Effect");
    VantoEngine::GameObject* child = Object("Burst");
    child->get_transform()->SetParent(effect->get_transform(), false);
    // Switched off while the component is added, so that delaySeconds is set before Start reads
    // it.
    effect->SetActive(false);
    auto* reactivator = effect->AddComponent<Game::EffectReactivator>();
    reactivator->delaySeconds = 0.5f;
    effect->SetActive(true); // its start comes from the engine
    Frame(0.1);
    EXPECT_EQ(1, reactivator->restarts) << "the first restart at once";
    // A probe: nothing but a restart switches the child on again, so its flag tells whether one
    // has run.
    child->SetActive(false);
    // 0.3 seconds after the first restart, still short of the 0.5 period.
    for (int frame = 0; frame < 3; ++frame)
        Frame(0.1);
    EXPECT_EQ(1, reactivator->restarts);
    EXPECT_FALSE(child->get_activeSelf());
    // Brings the time since the first restart to 0.5 seconds, when the second is due.
    for (int frame = 0; frame < 2; ++frame)
        Frame(0.1);
    EXPECT_EQ(2, reactivator->restarts) << "half a second later";
    EXPECT_TRUE(child->get_activeSelf()) << "its hierarchy switched off and on again";
    // Another five frames of 0.1 make one more period, so exactly one more restart.
    for (int frame = 0; frame < 5; ++frame)
        Frame(0.1);
    EXPECT_EQ(3, reactivator->restarts);
}

TEST_F(EffectPreviewTest, TheGuiScaleIsOneBelowTwoHundredDpiAndTheDpiOverTwoHundredAbove)
{
    struct Case
    {
        float dpi;
        float scale;
    };
    // 200 is the meeting point: both rules give 1 there, so the scale has no jump. 300 / 200 gives
    // 1.5.
    for (const Case& c :
         {Case{0.0f, 1.0f}, Case{96.0f, 1.0f}, Case{199.0f, 1.0f}, Case{200.0f, 1.0f}, Case{300.0f, 1.5f}})
        EXPECT_FLOAT_EQ(c.scale, Game::EffectPreview::ScaleForDpi(c.dpi)) << c.dpi;

    VantoEngine::GameObject* holder = Object("Preview");
    holder->SetActive(false);
    auto* preview = holder->AddComponent<Game::EffectPreview>();
    // With prefabs left null, Start still has to set the scale and must leave the instance null.
    preview->Start();
    EXPECT_FLOAT_EQ(Game::EffectPreview::ScaleForDpi(VantoEngine::Screen::get_dpi()), preview->guiScale);
    EXPECT_FLOAT_EQ(1.0f, preview->guiScale) << "the headless screen's dpi";
    EXPECT_EQ(nullptr, preview->currentInstance) << "no prefabs, nothing shown";
}
} // namespace effectpreviewtests
