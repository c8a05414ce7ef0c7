#pragma once

class Matrix4x4f;

// Inner loops over 4x4 matrices. Each reads all of its inputs for one element before writing that
// element's result, so an output may alias an input where noted.

void CopyMatrix4x4f(const Matrix4x4f& source, Matrix4x4f& destination);
// `destination` may be `source`.
void TransposeMatrix4x4(const Matrix4x4f& source, Matrix4x4f& destination);
// out = a * b; `out` may be `a` or `b`.
void MultiplyMatrices4x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);
// out[i] = a[i] * b[i] for i in [0, count); count >= 1.
void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count);
// out[i] = base * b[i] * c[i] for i in [0, count); count >= 1. `out` may be the `b` array (skinning
// matrices are built in place over the bones' local-to-world matrices).
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f& base, const Matrix4x4f* b, const Matrix4x4f* c, Matrix4x4f* out,
                                    int count);
