/*
 * Registers the humanoid bone description and its limit with the script runtime, tying field and
 * accessor names to the C++ members. Scripts reach the two names of a bone through accessors,
 * while the limit is a field added without the private flag.
 */
#include "ScriptingAPI/Animation/HumanBone.h"

namespace VantoEngine
{
SCRIPTRT_VALUE_TYPE(HumanLimit, "VantoEngine.dll", "VantoEngine", "HumanLimit")
{
    using Self = HumanLimit;
    c.AddField("m_Min", &Self::m_Min, scriptrt::kFieldPrivate);
    c.AddField("m_Max", &Self::m_Max, scriptrt::kFieldPrivate);
    c.AddField("m_Center", &Self::m_Center, scriptrt::kFieldPrivate);
    c.AddField("m_AxisLength", &Self::m_AxisLength, scriptrt::kFieldPrivate);
    // The registered fields end at byte 44; m_Padding has no entry and fills the struct to 48.
    c.AddField("m_UseDefaultValues", &Self::m_UseDefaultValues, scriptrt::kFieldPrivate);
}

SCRIPTRT_VALUE_TYPE(HumanBone, "VantoEngine.dll", "VantoEngine", "HumanBone")
{
    using Self = HumanBone;
    c.AddField("m_BoneName", &Self::m_BoneName, scriptrt::kFieldPrivate);
    c.AddField("m_HumanName", &Self::m_HumanName, scriptrt::kFieldPrivate);
    c.AddField("limit", &Self::limit);
    c.AddMethod<&Self::get_boneName>("get_boneName");
    c.AddMethod<&Self::set_boneName>("set_boneName");
    c.AddMethod<&Self::get_humanName>("get_humanName");
    c.AddMethod<&Self::set_humanName>("set_humanName");
}
} // namespace VantoEngine
