/*
 * Hands matrix inversion and the building of a matrix from translation, rotation and scale to the
 * engine, through two internal calls bound by signature text. Arguments arrive by value, so the
 * addresses passed on are those of local copies, and the engine writes into a zeroed local that is
 * then returned.
 */
#include "ScriptingAPI/Math/Matrix4x4.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void(const Matrix4x4*, Matrix4x4*)>
    s_Matrix4x4Inverse("VantoEngine.Matrix4x4::INTERNAL_CALL_Inverse(VantoEngine.Matrix4x4&,VantoEngine.Matrix4x4&)");
const Binding::InternalCall<void(const Vector3*, const Quaternion*, const Vector3*, Matrix4x4*)> s_Matrix4x4TRS(
    "VantoEngine.Matrix4x4::INTERNAL_CALL_TRS(VantoEngine.Vector3&,VantoEngine.Quaternion&,VantoEngine.Vector3&,"
    "VantoEngine.Matrix4x4&)");
} // namespace

Matrix4x4 Matrix4x4::Inverse(Matrix4x4 m)
{
    Matrix4x4 result{};
    s_Matrix4x4Inverse(&m, &result);
    return result;
}

Matrix4x4 Matrix4x4::TRS(Vector3 translation, Quaternion rotation, Vector3 scale)
{
    Matrix4x4 result{};
    s_Matrix4x4TRS(&translation, &rotation, &scale, &result);
    return result;
}
} // namespace VantoEngine
