// Preferences, random numbers, layer names and the VR switch through the API against the engine.

#include <gtest/gtest.h>

#include "ScriptingAPI/Core/LayerMask.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "ScriptingAPI/VR/VRSettings.h"

namespace smallsettingsapitests
{
using scriptrt::StringNew;

class SmallSettingsApiTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    SmallSettingsApiTest() : ScriptingApiEngineTest("SmallSettingsApiTests.dll") {}
};

TEST_F(SmallSettingsApiTest, MissingPreferencesReadAsZeroAndTheEmptyText)
{
    scriptrt::String* key = StringNew("SmallSettingsApiTest.NeverStored");
    ASSERT_FALSE(VantoEngine::PlayerPrefs::HasKey(key));
    EXPECT_EQ(0, VantoEngine::PlayerPrefs::GetInt(key));
    EXPECT_EQ(0.0f, VantoEngine::PlayerPrefs::GetFloat(key));
    scriptrt::String* text = VantoEngine::PlayerPrefs::GetString(key);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(0, text->Length());
    EXPECT_EQ(7, VantoEngine::PlayerPrefs::GetInt(key, 7));
}

TEST_F(SmallSettingsApiTest, IntegerRangesExcludeTheirUpperEnd)
{
    for (int i = 0; i < 200; ++i)
    {
        EXPECT_EQ(0, VantoEngine::Random::Range(0, 1));
        const int32_t die = VantoEngine::Random::Range(1, 7);
        EXPECT_TRUE(die >= 1 && die < 7) << die;
        const float f = VantoEngine::Random::Range(-2.0f, 3.0f);
        EXPECT_TRUE(f >= -2.0f && f <= 3.0f) << f;
        const float v = VantoEngine::Random::get_value();
        EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << v;
    }
    EXPECT_EQ(5, VantoEngine::Random::Range(5, 5));
}

TEST_F(SmallSettingsApiTest, AnUnknownLayerNameAndTheVRSwitchComeFromTheEngine)
{
    EXPECT_EQ(-1, VantoEngine::LayerMask::NameToLayer(StringNew("SmallSettingsApiTest.NoSuchLayer")));
    EXPECT_FALSE(VantoEngine::VR::VRSettings::get_enabled());
}
} // namespace smallsettingsapitests
