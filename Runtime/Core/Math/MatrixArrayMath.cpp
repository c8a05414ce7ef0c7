/*
 * Matrix copy, transpose and products, written as load, compute, store: inputs are loaded into
 * local columns before a result is stored, and the array versions do this one element at a time.
 */
#include "Runtime/Core/Math/MatrixArrayMath.h"

#include "Runtime/Core/Math/Float4.h"
#include "Runtime/Core/Math/Matrix4x4f.h"

void CopyMatrix4x4f(const Matrix4x4f& source, Matrix4x4f& destination)
{
    StoreFloat4Matrix(destination, LoadFloat4Matrix(source));
}

void TransposeMatrix4x4(const Matrix4x4f& source, Matrix4x4f& destination)
{
    const Float4Matrix m = LoadFloat4Matrix(source);
    // Column k of the result gathers lane k of all four source columns, so m.c0[1] ends up in
    // t.c1[0].
    const Float4Matrix t = {float4{m.c0[0], m.c1[0], m.c2[0], m.c3[0]}, float4{m.c0[1], m.c1[1], m.c2[1], m.c3[1]},
                            float4{m.c0[2], m.c1[2], m.c2[2], m.c3[2]}, float4{m.c0[3], m.c1[3], m.c2[3], m.c3[3]}};
    StoreFloat4Matrix(destination, t);
}

void MultiplyMatrices4x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    StoreFloat4Matrix(out, Float4MultiplyMatrices(LoadFloat4Matrix(a), LoadFloat4Matrix(b)));
}

void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count)
{
    for (int i = 0; i < count; ++i)
        StoreFloat4Matrix(out[i], Float4MultiplyMatrices(LoadFloat4Matrix(a[i]), LoadFloat4Matrix(b[i])));
}

void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f& base, const Matrix4x4f* b, const Matrix4x4f* c, Matrix4x4f* out,
                                    int count)
{
    const Float4Matrix baseColumns = LoadFloat4Matrix(base);
    for (int i = 0; i < count; ++i)
    {
        // The product is grouped as (base * b[i]) * c[i]. Both reads at index i finish before
        // out[i] is stored, which is what lets `out` be the `b` array.
        const Float4Matrix baseB = Float4MultiplyMatrices(baseColumns, LoadFloat4Matrix(b[i]));
        StoreFloat4Matrix(out[i], Float4MultiplyMatrices(baseB, LoadFloat4Matrix(c[i])));
    }
}
