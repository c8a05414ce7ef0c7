// A text asset's text and bytes through the API, against the engine's natives.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Scripting/TextAsset.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"

namespace textassetapitests
{
class TextAssetApiTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    TextAssetApiTest() : ScriptingApiEngineTest("TextAssetApiTests.dll") {}
};

TEST_F(TextAssetApiTest, TextIsDecodedUpToTheFirstZeroAndBytesAreEveryByte)
{
    auto* native = static_cast<::TextAsset*>(Object::AssignNewInstanceID(VANTO_NEW(::TextAsset, kMemTest)(kMemTest)));
    // Holds 19 bytes without the terminator: 13 before the embedded zero, the zero itself, and
    // "after".
    const char stored[] = "K\xC3\xBCste\tCoast\n\0after";
    // The explicit length carries the text past its embedded zero; a length found by searching for
    // the terminator would stop at 13.
    ASSERT_TRUE(native->SetScript(EngineString(stored, sizeof(stored) - 1)));
    auto* asset = static_cast<VantoEngine::TextAsset*>(GetOrCreateScriptingWrapper(native));
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ("K\xC3\xBCste\tCoast\n", scriptrt::StringToUTF8(asset->get_text()));
    EXPECT_EQ(12, asset->get_text()->Length()) << "UTF-16 units: the two bytes of the umlaut are one";
    scriptrt::TypedArray<uint8_t>* bytes = asset->get_bytes();
    // All 19 bytes are expected, so the zero that ends the text does not end the byte array.
    ASSERT_EQ(sizeof(stored) - 1, bytes->Length());
    EXPECT_EQ(0, std::memcmp(stored, bytes->Data(), bytes->Length()));
    EXPECT_TRUE(scriptrt::StringEquals(asset->get_text(), asset->ToString()));
    // The test created the native object, so it also destroys it, after the last use of the
    // wrapper.
    DestroyAndFreeObject(native);
}
} // namespace textassetapitests
