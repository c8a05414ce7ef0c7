// Gizmos and GL over fake natives: the defaults the short forms pass and the values copied to the
// engine by address, with the zeroed result record GetGPUProjectionMatrix hands back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Gizmos.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"

namespace gizmosglfaketests
{
using VantoEngine::Camera;
using VantoEngine::Color;
using VantoEngine::Gizmos;
using VantoEngine::GL;
using VantoEngine::Matrix4x4;
using VantoEngine::Vector3;

// What the fakes were given, kept for the test to read after the call. The starting values are
// chosen to differ from those the short forms supply, so a default that was never passed on would
// show up.
struct GizmosGLFakeState
{
    std::vector<std::string> calls;
    bool allowScaling = false;
    std::string iconName;
    Vector3 center;
    bool clearDepth = false;
    bool clearColor = false;
    // Written by both the set_color fake and the clear fake, so it holds the colour of whichever
    // ran last.
    Color background;
    // -1 is a depth no test passes, so a 1 seen later came through the call.
    float depth = -1.0f;
    Matrix4x4 resultSeen; // the result record as the engine found it
    Matrix4x4 projectionSeen;
    bool renderIntoTexture = false;
    Camera* camera = nullptr;
};
GizmosGLFakeState s_GizmosGLFake;

void GizmosGLFakeDrawIcon(const Vector3* center, scriptrt::String* name, bool allowScaling)
{
    s_GizmosGLFake.calls.push_back("DrawIcon");
    s_GizmosGLFake.center = *center;
    // Converted to a std::string at once, so the record does not depend on the managed string
    // staying alive.
    s_GizmosGLFake.iconName = scriptrt::StringToUTF8(name);
    s_GizmosGLFake.allowScaling = allowScaling;
}
void GizmosGLFakeDrawLine(const Vector3* from, const Vector3* to)
{
    // One coordinate from each end is enough to notice swapped points: from {4, 0, 0} to {0, 0, 9}
    // gives 4 and 9, while the reverse would give 0 and 0.
    s_GizmosGLFake.calls.push_back("DrawLine " + std::to_string(from->x) + " " + std::to_string(to->z));
}
void GizmosGLFakeSetColor(const Color* color)
{
    s_GizmosGLFake.calls.push_back("set_color");
    s_GizmosGLFake.background = *color;
}
void GizmosGLFakeClear(bool clearDepth, bool clearColor, const Color* background, float depth)
{
    s_GizmosGLFake.calls.push_back("Internal_Clear");
    s_GizmosGLFake.clearDepth = clearDepth;
    s_GizmosGLFake.clearColor = clearColor;
    s_GizmosGLFake.background = *background;
    s_GizmosGLFake.depth = depth;
}
void GizmosGLFakeGPUProjection(const Matrix4x4* projection, bool renderIntoTexture, Matrix4x4* result)
{
    s_GizmosGLFake.projectionSeen = *projection;
    s_GizmosGLFake.renderIntoTexture = renderIntoTexture;
    // Must come before the next assignment, which overwrites the record whose incoming content the
    // test wants to see.
    s_GizmosGLFake.resultSeen = *result;
    *result = *projection;
    // Marks the matrix as the engine's work, since the projection alone would leave its own m23
    // there.
    result->m23 = 7.0f;
}
void GizmosGLFakeBegin(int32_t mode)
{
    s_GizmosGLFake.calls.push_back("BeginInternal " + std::to_string(mode));
}
void GizmosGLFakeVertex3(float x, float y, float z)
{
    // Records the truncated sum, so 1, 2 and 3 become "Vertex3 6". The order of the coordinates
    // does not show in it.
    s_GizmosGLFake.calls.push_back("Vertex3 " + std::to_string(static_cast<int>(x + y + z)));
}
void GizmosGLFakeEnd()
{
    s_GizmosGLFake.calls.push_back("End");
}
void GizmosGLFakeClearWithSkybox(bool clearDepth, Camera* camera)
{
    s_GizmosGLFake.calls.push_back("ClearWithSkybox");
    s_GizmosGLFake.clearDepth = clearDepth;
    s_GizmosGLFake.camera = camera;
}

// Registers the fakes under the engine's names and gives each test an empty record, so the call
// lists can be compared whole.
class GizmosGLFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        // The function's type is lost in the cast, so each fake must match the parameters of its
        // binding in GL.cpp or Gizmos.cpp by hand.
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        add("VantoEngine.Gizmos::INTERNAL_CALL_DrawIcon", &GizmosGLFakeDrawIcon);
        add("VantoEngine.Gizmos::INTERNAL_CALL_DrawLine", &GizmosGLFakeDrawLine);
        add("VantoEngine.Gizmos::INTERNAL_set_color", &GizmosGLFakeSetColor);
        add("VantoEngine.GL::INTERNAL_CALL_Internal_Clear", &GizmosGLFakeClear);
        add("VantoEngine.GL::INTERNAL_CALL_GetGPUProjectionMatrix", &GizmosGLFakeGPUProjection);
        add("VantoEngine.GL::BeginInternal", &GizmosGLFakeBegin);
        add("VantoEngine.GL::Vertex3", &GizmosGLFakeVertex3);
        add("VantoEngine.GL::End", &GizmosGLFakeEnd);
        add("VantoEngine.GL::ClearWithSkybox", &GizmosGLFakeClearWithSkybox);
        s_GizmosGLFake = GizmosGLFakeState{};
    }
    void TearDown() override
    {
        s_GizmosGLFake = GizmosGLFakeState{};
        ScriptingApiFakeTest::TearDown();
    }
};

TEST_F(GizmosGLFakeTest, DrawIconWithoutAScalingChoiceAllowsScaling)
{
    Gizmos::DrawIcon({1.0f, 2.0f, 3.0f}, scriptrt::StringNew("capital.png"));
    // The field started out false, so true can only have come from the short form.
    EXPECT_TRUE(s_GizmosGLFake.allowScaling);
    EXPECT_EQ("capital.png", s_GizmosGLFake.iconName);
    EXPECT_EQ(2.0f, s_GizmosGLFake.center.y);
    Gizmos::DrawIcon({1.0f, 2.0f, 3.0f}, scriptrt::StringNew("port.png"), false);
    // The earlier call left true here, so false shows that the explicit choice was passed through.
    EXPECT_FALSE(s_GizmosGLFake.allowScaling);

    Gizmos::set_color(Color(0.5f, 0.25f, 0.125f, 1.0f));
    EXPECT_EQ(0.25f, s_GizmosGLFake.background.g);
    Gizmos::DrawLine({4.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 9.0f});
    // Both DrawIcon forms end in the same engine function, hence the entry appears twice.
    EXPECT_EQ((std::vector<std::string>{"DrawIcon", "DrawIcon", "set_color", "DrawLine 4.000000 9.000000"}),
              s_GizmosGLFake.calls);
}

TEST_F(GizmosGLFakeTest, ClearWithoutADepthClearsToTheFarPlane)
{
    GL::Clear(true, false, Color(0.0f, 0.5f, 1.0f, 1.0f));
    EXPECT_EQ(1.0f, s_GizmosGLFake.depth);
    EXPECT_TRUE(s_GizmosGLFake.clearDepth);
    EXPECT_FALSE(s_GizmosGLFake.clearColor);
    EXPECT_EQ(0.5f, s_GizmosGLFake.background.g);

    // The flags are the opposite of the first call's, so a value left over from that call would
    // not pass.
    GL::Clear(false, true, Color(1.0f, 1.0f, 1.0f, 1.0f), 0.25f);
    EXPECT_EQ(0.25f, s_GizmosGLFake.depth);
    EXPECT_TRUE(s_GizmosGLFake.clearColor);
    GL::Internal_Clear(true, true, Color(), 0.5f);
    EXPECT_EQ(0.5f, s_GizmosGLFake.depth);
    // One entry for each of the three calls: the short form passes through two further methods but
    // reaches the engine once.
    EXPECT_EQ(3u, s_GizmosGLFake.calls.size());
}

TEST_F(GizmosGLFakeTest, GPUProjectionFillsAZeroedResult)
{
    Matrix4x4 projection{};
    projection.m00 = 2.0f;
    // Set to -1 so that the 7 the fake writes cannot be mistaken for the input value.
    projection.m23 = -1.0f;
    const Matrix4x4 result = GL::GetGPUProjectionMatrix(projection, true);
    EXPECT_EQ(2.0f, s_GizmosGLFake.projectionSeen.m00);
    EXPECT_TRUE(s_GizmosGLFake.renderIntoTexture);
    // The projection's m00 was 2, so 0 here shows that the result record was cleared and not
    // prefilled from the argument.
    EXPECT_EQ(0.0f, s_GizmosGLFake.resultSeen.m00);
    EXPECT_EQ(0.0f, s_GizmosGLFake.resultSeen.m33);
    EXPECT_EQ(2.0f, result.m00);
    // Together with the 2 above, this shows that the caller receives the record as the engine left
    // it, copied elements and changed ones alike.
    EXPECT_EQ(7.0f, result.m23);
}

TEST_F(GizmosGLFakeTest, APrimitiveReachesTheEngineInOrder)
{
    GL::Begin(4);
    GL::Vertex3(1.0f, 2.0f, 3.0f);
    GL::End();
    // The record's address merely makes the handle non-null; the fake stores the camera reference
    // without reading through it.
    Camera* camera = Handle<Camera>(&s_GizmosGLFake);
    GL::ClearWithSkybox(true, camera);
    EXPECT_EQ((std::vector<std::string>{"BeginInternal 4", "Vertex3 6", "End", "ClearWithSkybox"}),
              s_GizmosGLFake.calls);
    EXPECT_EQ(camera, s_GizmosGLFake.camera);
}
} // namespace gizmosglfaketests
