// The sound hook-ups: at once when the session's settings are ready, else after one frame whatever was
// found; the target variant serves its target's object only.
#include <gtest/gtest.h>

#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ControlSounds.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/SoundHookup.h"
#include "Game/UI/Testing/SoundTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"

namespace soundhookuptests
{
using Game::ClickSound;
using Game::SoundHookup;
using Game::SoundHookupOnTarget;
using VantoEngine::GameObject;

class SoundHookupTest : public screentestsupport::ScreenTest
{
protected:
    static constexpr double kFrameSeconds = 0.02;

    void SetUp() override
    {
        ScreenTest::SetUp();
        soundtestsupport::ForgetVolumes();
        m_Session = Session(true);
    }

    void TearDown() override
    {
        m_Session->SetFloatSettings(nullptr);
        ScreenTest::TearDown();
        soundtestsupport::ForgetVolumes();
    }

    // A holder with one button below it, asleep until the test wakes it.
    GameObject* Holder(const char* name)
    {
        GameObject* holder = Keep(Game::Authoring::RectObject(name, nullptr));
        holder->SetActive(false);
        Game::Authoring::PushButton("Button", holder->get_transform(), {0, 0, 40, 20}, {});
        return holder;
    }

    static bool Clicks(GameObject* holder)
    {
        return VantoEngine::IsAlive(holder->GetComponentInChildren<ClickSound>(true));
    }

    Game::GameSession* m_Session = nullptr;
};

TEST_F(SoundHookupTest, ReadySettingsHookUpInTheFirstFrame)
{
    soundtestsupport::SoundRig sounds;
    m_Session->SetFloatSettings(sounds.Wake());
    GameObject* holder = Holder("Ready");
    auto* hookup = holder->AddComponent<SoundHookup>();
    holder->SetActive(true);
    Frame(kFrameSeconds);
    EXPECT_TRUE(Clicks(holder));
    EXPECT_EQ(sounds.settings, hookup->GetSettings());
}

TEST_F(SoundHookupTest, SettingsReadyOnlyAfterTwoFramesStillSeeTheHookupAfterTheFirst)
{
    soundtestsupport::SoundRig sounds;
    GameObject* holder = Holder("Late");
    auto* hookup = holder->AddComponent<SoundHookup>();
    holder->SetActive(true);
    Frame(kFrameSeconds); // starts and waits
    EXPECT_FALSE(Clicks(holder));
    Frame(kFrameSeconds); // the one frame waited: hooks up without settings
    EXPECT_TRUE(Clicks(holder));
    EXPECT_EQ(nullptr, hookup->GetSettings());
    m_Session->SetFloatSettings(sounds.Wake());
    Frame(kFrameSeconds);
    EXPECT_EQ(1u, holder->GetComponentsInChildren<ClickSound>(true)->Length()) << "no second hookup";
}

TEST_F(SoundHookupTest, TheTargetVariantServesItsTargetsObjectOnly)
{
    GameObject* own = Holder("Own");
    GameObject* target = Holder("Target");
    auto* hookup = own->AddComponent<SoundHookupOnTarget>();
    hookup->target = target->get_transform();
    target->SetActive(true);
    own->SetActive(true);
    GameObject* lost = Holder("Lost");
    lost->AddComponent<SoundHookupOnTarget>(); // no target: nothing to hook up, no fault
    lost->SetActive(true);
    Frame(kFrameSeconds);
    Frame(kFrameSeconds);
    EXPECT_TRUE(Clicks(target));
    EXPECT_FALSE(Clicks(own));
    EXPECT_EQ(target->get_transform(), hookup->found);
    EXPECT_FALSE(Clicks(lost));
}

// The waiting frame outlived by neither the target nor the hook-up itself: nothing is hooked and
// nothing faults.
TEST_F(SoundHookupTest, ATargetOrAHookupDestroyedWhileWaitingEndsTheWaitQuietly)
{
    GameObject* own = Holder("Own");
    GameObject* target = Holder("Target");
    own->AddComponent<SoundHookupOnTarget>()->target = target->get_transform();
    target->SetActive(true);
    own->SetActive(true);
    GameObject* gone = Holder("Gone");
    gone->AddComponent<SoundHookup>();
    gone->SetActive(true);
    Frame(kFrameSeconds); // both wait
    VantoEngine::Object::DestroyImmediate(target);
    VantoEngine::Object::DestroyImmediate(gone);
    Frame(kFrameSeconds);
    Frame(kFrameSeconds);
    EXPECT_FALSE(Clicks(own));
}

} // namespace soundhookuptests
