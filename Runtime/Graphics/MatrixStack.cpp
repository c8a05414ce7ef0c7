/*
 * Keeps saved matrices in fixed arrays and, through three file-level stacks, saves and restores
 * the device's world, view and projection matrices together.
 */
#include "Runtime/Graphics/MatrixStack.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"

MatrixStack::MatrixStack()
{
    for (Matrix4x4f& matrix : m_Matrices)
        matrix = Matrix4x4f::identity;
}

void MatrixStack::Push(const Matrix4x4f& matrix)
{
    // The last slot is never written: fifteen saved matrices at most.
    if (m_Depth >= kCapacity)
    {
        ErrorString("Matrix stack full depth reached");
        return;
    }
    // Depth starts at 1, so the first push writes slot 0 and leaves depth 2; the matching pop
    // returns to depth 1 and GetMatrix reads slot 0 again.
    m_Matrices[m_Depth - 1] = matrix;
    ++m_Depth;
}

void MatrixStack::Pop()
{
    if (m_Depth <= 1)
    {
        ErrorString("Matrix stack empty");
        return;
    }
    --m_Depth;
}

namespace
{
MatrixStack s_GLWorldStack;
MatrixStack s_GLViewStack;
MatrixStack s_GLProjectionStack;
} // namespace

void GLPushMatrix()
{
    GfxDevice& device = GetGfxDevice();
    s_GLViewStack.Push(device.GetViewMatrix());
    s_GLWorldStack.Push(device.GetWorldMatrix());
    s_GLProjectionStack.Push(device.GetProjectionMatrix());
}

void GLPopMatrix()
{
    s_GLWorldStack.Pop();
    s_GLViewStack.Pop();
    s_GLProjectionStack.Pop();
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(s_GLProjectionStack.GetMatrix());
    // The view goes before the world, because setting a view resets the device's world matrix.
    device.SetViewMatrix(s_GLViewStack.GetMatrix());
    device.SetWorldMatrix(s_GLWorldStack.GetMatrix());
}
