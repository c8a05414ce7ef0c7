// Registration of the math value types: fields in their stored order, and the root object's
// members each type overrides.

#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/UIVertex.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace VantoEngine
{
// Each entry pairs a metadata name with a C++ member by hand. The fields here share one type, so
// swapping two member pointers would still compile and would exchange the components under their
// names.
SCRIPTRT_VALUE_TYPE(Vector2, "VantoEngine.dll", "VantoEngine", "Vector2")
{
    c.AddMethod<&Vector2::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Vector2::Equals>("Equals", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Vector2::GetHashCode>("GetHashCode", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddField("x", &Vector2::x);
    c.AddField("y", &Vector2::y);
}

// The same three overrides as Vector2. Other value types hold this one as a field, Bounds for its
// centre and extents, so its 12-byte size also fixes their offsets.
SCRIPTRT_VALUE_TYPE(Vector3, "VantoEngine.dll", "VantoEngine", "Vector3")
{
    c.AddMethod<&Vector3::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Vector3::Equals>("Equals", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Vector3::GetHashCode>("GetHashCode", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddField("x", &Vector3::x);
    c.AddField("y", &Vector3::y);
    c.AddField("z", &Vector3::z);
}

// Color borrows this type's equality and hash through ToVector4, so a change to those in Vector4
// changes colours as well.
SCRIPTRT_VALUE_TYPE(Vector4, "VantoEngine.dll", "VantoEngine", "Vector4")
{
    c.AddMethod<&Vector4::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Vector4::Equals>("Equals", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Vector4::GetHashCode>("GetHashCode", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddField("x", &Vector4::x);
    c.AddField("y", &Vector4::y);
    c.AddField("z", &Vector4::z);
    c.AddField("w", &Vector4::w);
}

// The scalar part w is registered last, after x, y and z.
SCRIPTRT_VALUE_TYPE(Quaternion, "VantoEngine.dll", "VantoEngine", "Quaternion")
{
    c.AddMethod<&Quaternion::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Quaternion::Equals>("Equals", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Quaternion::GetHashCode>("GetHashCode", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddField("x", &Quaternion::x);
    c.AddField("y", &Quaternion::y);
    c.AddField("z", &Quaternion::z);
    c.AddField("w", &Quaternion::w);
}

// The fields run column by column: the first digit is the row and the second the column, so m10
// follows m00. Moving a point adds m03 to x, which puts the translation in the last column, among
// the last four fields. Listing them row by row would break the stored order.
SCRIPTRT_VALUE_TYPE(Matrix4x4, "VantoEngine.dll", "VantoEngine", "Matrix4x4")
{
    c.AddMethod<&Matrix4x4::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Matrix4x4::Equals>("Equals", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Matrix4x4::GetHashCode>("GetHashCode", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddField("m00", &Matrix4x4::m00);
    c.AddField("m10", &Matrix4x4::m10);
    c.AddField("m20", &Matrix4x4::m20);
    c.AddField("m30", &Matrix4x4::m30);
    c.AddField("m01", &Matrix4x4::m01);
    c.AddField("m11", &Matrix4x4::m11);
    c.AddField("m21", &Matrix4x4::m21);
    c.AddField("m31", &Matrix4x4::m31);
    c.AddField("m02", &Matrix4x4::m02);
    c.AddField("m12", &Matrix4x4::m12);
    c.AddField("m22", &Matrix4x4::m22);
    c.AddField("m32", &Matrix4x4::m32);
    c.AddField("m03", &Matrix4x4::m03);
    c.AddField("m13", &Matrix4x4::m13);
    c.AddField("m23", &Matrix4x4::m23);
    c.AddField("m33", &Matrix4x4::m33);
}

// The order r, g, b, a matches the offsets 0, 4, 8 and 12 asserted beside the struct. Lerp, the
// named colours and the operators are not registered here; the methods listed are the root
// object's overrides.
SCRIPTRT_VALUE_TYPE(Color, "VantoEngine.dll", "VantoEngine", "Color")
{
    c.AddMethod<&Color::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Color::Equals>("Equals", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Color::GetHashCode>("GetHashCode", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddField("r", &Color::r);
    c.AddField("g", &Color::g);
    c.AddField("b", &Color::b);
    c.AddField("a", &Color::a);
}

// One byte per channel, at offsets 0 to 3. ToString is the one override registered: unlike Color,
// this struct declares no Equals or GetHashCode of its own.
SCRIPTRT_VALUE_TYPE(Color32, "VantoEngine.dll", "VantoEngine", "Color32")
{
    c.AddMethod<&Color32::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddField("r", &Color32::r);
    c.AddField("g", &Color32::g);
    c.AddField("b", &Color32::b);
    c.AddField("a", &Color32::a);
}

// The fields are public in the C++ struct but marked private in the metadata. Only the centre and
// the half-size are stored, so size, minimum and maximum get no field: a box from 0 to 4 on an
// axis is registered as centre 2, extent 2.
SCRIPTRT_VALUE_TYPE(Bounds, "VantoEngine.dll", "VantoEngine", "Bounds")
{
    c.AddMethod<&Bounds::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Bounds::Equals>("Equals", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Bounds::GetHashCode>("GetHashCode", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddField("m_Center", &Bounds::m_Center, scriptrt::kFieldPrivate);
    c.AddField("m_Extents", &Bounds::m_Extents, scriptrt::kFieldPrivate);
}

// Fields alone, with default flags and no overrides. The tangent comes after both uv sets, not
// beside the normal, and that order has to be kept because the registration follows the stored
// one.
SCRIPTRT_VALUE_TYPE(UIVertex, "VantoEngine.dll", "VantoEngine", "UIVertex")
{
    c.AddField("position", &UIVertex::position);
    c.AddField("normal", &UIVertex::normal);
    c.AddField("color", &UIVertex::color);
    c.AddField("uv0", &UIVertex::uv0);
    c.AddField("uv1", &UIVertex::uv1);
    c.AddField("tangent", &UIVertex::tangent);
}
} // namespace VantoEngine
