// Registration of the math value types (fields in their stored order).

#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
SCRIPTRT_VALUE_TYPE(Vector3, "VantoEngine.dll", "VantoEngine", "Vector3")
{
    c.AddField("x", &Vector3::x);
    c.AddField("y", &Vector3::y);
    c.AddField("z", &Vector3::z);
}

SCRIPTRT_VALUE_TYPE(Quaternion, "VantoEngine.dll", "VantoEngine", "Quaternion")
{
    c.AddField("x", &Quaternion::x);
    c.AddField("y", &Quaternion::y);
    c.AddField("z", &Quaternion::z);
    c.AddField("w", &Quaternion::w);
}

SCRIPTRT_VALUE_TYPE(Matrix4x4, "VantoEngine.dll", "VantoEngine", "Matrix4x4")
{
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
} // namespace VantoEngine
