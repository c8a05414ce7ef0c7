/*
 * Checks the matrix stack alone, then the GL push and pop pair on a null device. Captured log
 * messages show which calls were refused, and the matrices left behind show that a refused call
 * changes nothing. Each saved matrix is a different translation, so a value from the wrong slot is
 * noticed.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/MatrixStack.h"
#include "Testing/LogCapture.h"

namespace
{
Matrix4x4f MatrixStackTestTranslation(float x)
{
    Matrix4x4f matrix = Matrix4x4f::identity;
    matrix.SetTranslate(Vector3f(x, 2.0f * x, 3.0f * x));
    return matrix;
}

// Exact comparison is enough, since the stack only copies matrices and computes nothing.
bool MatrixStackTestEqual(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (a.m_Data[i] != b.m_Data[i])
            return false;
    return true;
}
} // namespace

TEST(MatrixStackTest, PopsGiveBackWhatThePushesSavedInReverseOrder)
{
    MatrixStack stack;
    LogCapture log;
    EXPECT_TRUE(MatrixStackTestEqual(Matrix4x4f::identity, stack.GetMatrix()));
    // A new stack has depth 1, the lowest allowed, so this pop is refused and logged.
    stack.Pop();
    EXPECT_EQ(1u, log.CountOf("Matrix stack empty"));
    const Matrix4x4f a = MatrixStackTestTranslation(1.0f);
    const Matrix4x4f b = MatrixStackTestTranslation(2.0f);
    stack.Push(a);
    stack.Push(b);
    stack.Pop();
    // After two pushes the depth is 3; one pop makes it 2, and slot 1 holds the second push, b.
    EXPECT_TRUE(MatrixStackTestEqual(b, stack.GetMatrix()));
    stack.Pop();
    EXPECT_TRUE(MatrixStackTestEqual(a, stack.GetMatrix()));
    stack.Pop();
    EXPECT_EQ(2u, log.CountOf("Matrix stack empty"));
    // The refused pop leaves a in slot 0: the identity from construction was overwritten by the
    // first push and does not come back.
    EXPECT_TRUE(MatrixStackTestEqual(a, stack.GetMatrix()));
    EXPECT_EQ(1, stack.GetDepth());
}

TEST(MatrixStackTest, FifteenPushesFitAndTheSixteenthIsRefused)
{
    MatrixStack stack;
    LogCapture log;
    for (int i = 0; i < 15; ++i)
        stack.Push(MatrixStackTestTranslation(static_cast<float>(i + 1)));
    EXPECT_EQ(0u, log.Count());
    // The starting depth of 1 plus fifteen pushes.
    EXPECT_EQ(16, stack.GetDepth());
    stack.Push(MatrixStackTestTranslation(99.0f));
    EXPECT_EQ(1u, log.CountOf("Matrix stack full depth reached"));
    EXPECT_EQ(16, stack.GetDepth());
    stack.Pop();
    // Depth falls from 16 to 15, so slot 14 is read: the fifteenth push, not the refused 99.
    EXPECT_TRUE(MatrixStackTestEqual(MatrixStackTestTranslation(15.0f), stack.GetMatrix()));
}

TEST(MatrixStackTest, GLPopWithoutPushReportsForEachStackAndRestoresTheBottomSlots)
{
    NullGfxDevice device;
    GfxDeviceTestSwap swap;
    swap.Install(device);
    const Matrix4x4f world = MatrixStackTestTranslation(1.0f);
    const Matrix4x4f view = MatrixStackTestTranslation(2.0f);
    const Matrix4x4f projection = MatrixStackTestTranslation(3.0f);
    // A new view resets the device's world matrix: the view goes first.
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    device.SetProjectionMatrix(projection);
    GLPushMatrix();
    // The device's matrices are changed, so that the checks after the pop can pass only if it sets
    // them again.
    device.SetWorldMatrix(Matrix4x4f::identity);
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetProjectionMatrix(Matrix4x4f::identity);
    {
        LogCapture log;
        GLPopMatrix();
        EXPECT_EQ(0u, log.Count());
    }
    EXPECT_TRUE(MatrixStackTestEqual(world, device.GetWorldMatrix()));
    EXPECT_TRUE(MatrixStackTestEqual(view, device.GetViewMatrix()));
    EXPECT_TRUE(MatrixStackTestEqual(projection, device.GetProjectionMatrix()));
    device.SetWorldMatrix(Matrix4x4f::identity);
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetProjectionMatrix(Matrix4x4f::identity);
    {
        LogCapture log;
        GLPopMatrix();
        // One message from each of the three stacks.
        EXPECT_EQ(3u, log.CountOf("Matrix stack empty"));
    }
    // Slot 0 of each stack still holds what the matched push saved.
    EXPECT_TRUE(MatrixStackTestEqual(world, device.GetWorldMatrix()));
    EXPECT_TRUE(MatrixStackTestEqual(view, device.GetViewMatrix()));
    EXPECT_TRUE(MatrixStackTestEqual(projection, device.GetProjectionMatrix()));
    swap.Restore();
}
