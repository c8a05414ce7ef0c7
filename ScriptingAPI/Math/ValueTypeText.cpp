// The text forms of the math and geometry value types: one composite format per type over the components, boxed
// in field order (a matrix row by row), through the API's text formatting.

#include <initializer_list>

#include "ScriptingAPI/Core/InternalUtilities.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
// Boxes the values in list order, so placeholder {0} takes the first one. T also selects the
// runtime class used for boxing: float, uint8_t or Vector3 here. The array is exactly as long as
// the list, so the list has to supply a value for each index the format uses.
template <class T> scriptrt::String* ValueTextFormat(const char* format, std::initializer_list<T> values)
{
    ObjectArray* args = scriptrt::NewArray<scriptrt::ManagedObject*>(values.size());
    // Has to come before the loop, which writes through args.
    if (args == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory formatting a value.");
    size_t i = 0;
    for (const T& value : values)
        (*args)[i++] = scriptrt::ValueBox(scriptrt::ClassFor<T>(), &value);
    return TextFormatting::Format(scriptrt::StringNew(format), args);
}

// Shared by Vector4 and Quaternion, so a change here alters the text of both.
constexpr const char* kValueTextFourFloats = "({0:F1}, {1:F1}, {2:F1}, {3:F1})";
} // namespace

scriptrt::String* Vector2::ToString() const
{
    return ValueTextFormat<float>("({0:F1}, {1:F1})", {x, y});
}

scriptrt::String* Vector3::ToString() const
{
    return ValueTextFormat<float>("({0:F1}, {1:F1}, {2:F1})", {x, y, z});
}

scriptrt::String* Vector4::ToString() const
{
    return ValueTextFormat<float>(kValueTextFourFloats, {x, y, z, w});
}

scriptrt::String* Quaternion::ToString() const
{
    return ValueTextFormat<float>(kValueTextFourFloats, {x, y, z, w});
}

scriptrt::String* Color::ToString() const
{
    return ValueTextFormat<float>("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", {r, g, b, a});
}

scriptrt::String* Color32::ToString() const
{
    // Boxed as bytes with no format specifier, so a full channel prints as the whole number 255,
    // whereas Color prints its float channels with three decimals.
    return ValueTextFormat<uint8_t>("RGBA({0}, {1}, {2}, {3})", {r, g, b, a});
}

scriptrt::String* Matrix4x4::ToString() const
{
    // The arguments run along the rows although memory runs down the columns: {1} is m01, at
    // memory index 4, not m10. Tabs separate the columns, and each row ends with a newline, the
    // last one included.
    return ValueTextFormat<float>("{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n"
                                  "{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n",
                                  {m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33});
}

scriptrt::String* Bounds::ToString() const
{
    // Each vector is boxed whole, so one placeholder stands for three components.
    return ValueTextFormat<Vector3>("Center: {0}, Extents: {1}", {m_Center, m_Extents});
}

scriptrt::String* Ray::ToString() const
{
    // Prints the direction as stored; it is not normalised again here.
    return ValueTextFormat<Vector3>("Origin: {0}, Dir: {1}", {m_Origin, m_Direction});
}

scriptrt::String* Rect::ToString() const
{
    // Shows the stored corner and size, not the far edges, so a negative width appears as a
    // negative number.
    return ValueTextFormat<float>("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})",
                                  {m_XMin, m_YMin, m_Width, m_Height});
}
} // namespace VantoEngine
