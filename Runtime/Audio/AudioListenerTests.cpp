// The listener component: its velocity per frame or per fixed step, which listener is active, and the
// filters of its game object in the manager's "FX_IgnoreVol" group.
#include "Runtime/Audio/BuiltInAudioFilters.h"
#include "Runtime/Audio/TestData/AudioSourceTestSupport.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Shims/AudioKit/ChannelGroup.h"
#include "Shims/AudioKit/DSP.h"

namespace
{
double s_ListenerTestNow = 0.0;
double ListenerTestNow()
{
    return s_ListenerTestNow;
}

// Stands for a rigid body: the listener only asks whether one is there.
class ListenerTestBody final : public Vanto::Component
{
public:
    explicit ListenerTestBody(MemLabelIdentifier label) : Component(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::Rigidbody; }
};

class AudioListenerTest : public audiotests::AudioSourceTest
{
protected:
    void SetUp() override
    {
        AudioSourceTest::SetUp();
        s_ListenerTestNow = 10.0;
        SetTimeSinceStartupSource(&ListenerTestNow);
        m_Time.ResetTime(true);
        m_Time.SetFixedDeltaTime(0.02f);
        SetManagerByIndex(ManagerContext::kTimeManager, &m_Time);
        // The first frames after a reset take nominal steps; let them pass.
        for (int i = 0; i < 3; ++i)
            Frame(0.02);
    }
    void TearDown() override
    {
        AudioSourceTest::TearDown();
        SetManagerByIndex(ManagerContext::kTimeManager, nullptr);
        SetTimeSinceStartupSource(nullptr);
    }

    void Frame(double seconds)
    {
        s_ListenerTestNow += seconds;
        m_Time.Update();
    }

    GameObject& MakeObject(const char* name)
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        m_Objects.insert(m_Objects.begin(), gameObject.GetInstanceID());
        return gameObject;
    }

    AudioListener& MakeListener(const char* name = "Ears")
    {
        return AddComponent<AudioListener>(MakeObject(name), TypeOf::AudioListener);
    }

    TimeManager m_Time{kMemTest};
};

TEST_F(AudioListenerTest, AListenerMovedInAFrameReportsItsVelocity)
{
    AudioListener& listener = MakeListener();
    EXPECT_EQ(Vector3f::zero, listener.m_Velocity);
    listener.GetGameObject().QueryTransform()->SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    Frame(0.02);
    ASSERT_FLOAT_EQ(50.0f, m_Time.GetInvDeltaTime());
    listener.Update();
    EXPECT_EQ(2, listener.GetVelocityUpdateMode());
    EXPECT_NEAR(50.0f, listener.m_Velocity.x, 1e-3f);
    EXPECT_EQ(0.0f, listener.m_Velocity.y);
    EXPECT_EQ(Vector3f(1.0f, 0.0f, 0.0f), listener.m_Position);
    // The matrix the sources' spatializers read is the transform's world-to-local matrix.
    EXPECT_FLOAT_EQ(-1.0f, listener.GetWorldToLocalMatrix().MultiplyPoint3(Vector3f::zero).x);
    // A fixed step of a per-frame listener changes nothing.
    listener.GetGameObject().QueryTransform()->SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
    listener.FixedUpdate();
    EXPECT_EQ(Vector3f(1.0f, 0.0f, 0.0f), listener.m_Position);
}

TEST_F(AudioListenerTest, AListenerUnderARigidBodyUpdatesOnlyInFixedSteps)
{
    GameObject& parent = MakeObject("Body");
    auto* body = VANTO_NEW(ListenerTestBody, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(body);
    parent.AttachComponent(*body);
    AudioListener& listener = MakeListener();
    ASSERT_TRUE(listener.GetGameObject().QueryTransform()->SetParent(parent.QueryTransform()));
    parent.QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, 1.0f));
    listener.Update();
    EXPECT_EQ(1, listener.GetVelocityUpdateMode());
    EXPECT_EQ(Vector3f::zero, listener.m_Position);
    Frame(0.02);
    ASSERT_TRUE(m_Time.StepFixedTime());
    listener.FixedUpdate();
    EXPECT_NEAR(1.0f / m_Time.GetFixedDeltaTime(), listener.m_Velocity.z, 1e-2f);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 1.0f), listener.m_Position);
    while (m_Time.StepFixedTime())
    {
    }
}

TEST_F(AudioListenerTest, TheLatestEnabledListenerIsActiveAndDisablingItReturnsToThePrevious)
{
    AudioListener& first = MakeListener("First");
    EXPECT_EQ(static_cast<AudioListenerMember*>(&first), m_Manager->GetFirstListener());
    AudioListener& second = MakeListener("Second");
    EXPECT_EQ(static_cast<AudioListenerMember*>(&second), m_Manager->GetFirstListener());
    second.SetEnabled(false);
    EXPECT_EQ(static_cast<AudioListenerMember*>(&first), m_Manager->GetFirstListener());
    second.SetEnabled(true);
    EXPECT_EQ(static_cast<AudioListenerMember*>(&second), m_Manager->GetFirstListener());
}

// A filter added to the listener's game object joins the group at once and stays after disabling.
TEST_F(AudioListenerTest, TheListenersFiltersProcessEverySoundOfTheIgnoreVolumeGroup)
{
    AudioListener& listener = MakeListener();
    auto& echo = AddComponent<AudioEchoFilter>(listener.GetGameObject(), TypeOf::AudioEchoFilter);
    audiokit::DSP* head = nullptr;
    ASSERT_EQ(audiokit::kOk, m_Manager->GetChannelGroup_FX_IgnoreVolume()->getDSPHead(&head));
    EXPECT_EQ(echo.GetDSP(), head);
    listener.SetEnabled(false);
    ASSERT_EQ(audiokit::kOk, m_Manager->GetChannelGroup_FX_IgnoreVolume()->getDSPHead(&head));
    EXPECT_EQ(echo.GetDSP(), head);

    // The low-pass cut-off is the first key's level, sent at each update.
    listener.SetEnabled(true);
    auto& lowPass = AddComponent<AudioLowPassFilter>(listener.GetGameObject(), TypeOf::AudioLowPassFilter);
    lowPass.SetCutoffFrequency(5000.0f);
    listener.DoUpdate();
    float cutoff = 0.0f;
    ASSERT_EQ(audiokit::kOk, lowPass.GetDSP()->getParameter(0, &cutoff, nullptr, 0));
    EXPECT_NEAR(5000.0f, cutoff, 1e-2f);
}

} // namespace
