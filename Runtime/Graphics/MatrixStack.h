#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"

// A small fixed stack of saved matrices: slot 0 holds the identity until the first push overwrites it, and at
// most 15 matrices are saved. A refused push or pop reports and changes nothing.
class MatrixStack
{
public:
    static constexpr int kCapacity = 16;

    MatrixStack();

    void Push(const Matrix4x4f& matrix);
    void Pop();
    // The slot at depth - 1: after a pop, the matrix the matching push saved.
    const Matrix4x4f& GetMatrix() const { return m_Matrices[m_Depth - 1]; }
    int GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Matrices[kCapacity];
    int m_Depth = 1;
};

// Save and restore the device's world, view and projection matrices ("GL.PushMatrix", "GL.PopMatrix"). Pop
// sets the device matrices from the stacks' tops even when a stack was already empty.
void GLPushMatrix();
void GLPopMatrix();
