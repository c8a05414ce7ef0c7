// The quality settings through the API against the engine's natives: the current level's pixel light count read
// and written, nothing without quality settings, and the colour space a render texture made by script asks for.

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Objects/ManagerTable.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "ScriptingAPI/Settings/QualitySettings.h"

namespace qualitysettingsnativestests
{
// Runs the script-facing calls against a real quality settings object on a null graphics device.
// The manager table is shared between tests, so the fixture remembers the quality settings entry
// it finds and puts it back.
class QualitySettingsNativesTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    QualitySettingsNativesTest() : ScriptingApiEngineTest("QualitySettingsNativesTests.dll") {}
    void SetUp() override
    {
        ScriptingApiEngineTest::SetUp();
        // Read after the base set-up, so that the restored entry is the one in place once the
        // engine fixture is ready.
        m_Previous = GetManagerByIndex(ManagerContext::kQualitySettings);
    }
    void TearDown() override
    {
        // The table must stop pointing at m_Quality before the fixture and its members are
        // destroyed.
        SetManagerByIndex(ManagerContext::kQualitySettings, m_Previous);
        ScriptingApiEngineTest::TearDown();
    }

    NullGfxDevice m_Device;
    // Declared after m_Device because it refers to it: members are destroyed in reverse, so the
    // swap ends while the device still exists.
    ScopedGfxDeviceTestSwap m_Swap{m_Device};
    ::QualitySettings m_Quality{kMemTest};
    Object* m_Previous = nullptr;
};

TEST_F(QualitySettingsNativesTest, ThePixelLightCountIsTheCurrentLevelsAndNothingWithoutSettings)
{
    // With an empty entry the getter answers 0 and the setter has nothing to write to.
    SetManagerByIndex(ManagerContext::kQualitySettings, nullptr);
    EXPECT_EQ(0, VantoEngine::QualitySettings::get_pixelLightCount());
    VantoEngine::QualitySettings::set_pixelLightCount(3); // dropped
    m_Quality.Reset();
    SetManagerByIndex(ManagerContext::kQualitySettings, &m_Quality);
    const int32_t level = m_Quality.GetCurrent().pixelLightCount;
    EXPECT_EQ(level, VantoEngine::QualitySettings::get_pixelLightCount());
    // An offset from the level's own count makes sure the written value differs from the one
    // already there.
    VantoEngine::QualitySettings::set_pixelLightCount(level + 3);
    EXPECT_EQ(level + 3, m_Quality.GetCurrent().pixelLightCount);
    EXPECT_EQ(level + 3, VantoEngine::QualitySettings::get_pixelLightCount());
    EXPECT_EQ(m_Quality.GetCurrent().vSyncCount, VantoEngine::QualitySettings::get_vSyncCount());
}

TEST_F(QualitySettingsNativesTest, ARenderTextureMadeByScriptReadsTheColourSpaceAndKeepsItsSize)
{
    EXPECT_EQ(VantoEngine::ColorSpace::Uninitialized, VantoEngine::QualitySettings::get_activeColorSpace())
        << "no player settings";
    VantoEngine::RenderTexture* texture = VantoEngine::RenderTexture::New(64, 32, 16);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(64, texture->get_width());
    EXPECT_EQ(32, texture->get_height());
    // The script call created this texture, so the test destroys it itself.
    VantoEngine::Object::DestroyImmediate(texture);
}
} // namespace qualitysettingsnativestests
