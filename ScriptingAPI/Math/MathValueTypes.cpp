// Registration of the math value types (fields in their stored order).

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
} // namespace VantoEngine
