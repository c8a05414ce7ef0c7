#include "Runtime/Animation/Kinetra/MuscleCurveTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>

#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Core/Utilities/CRC32.h"

namespace kinetra
{
namespace
{
constexpr size_t kMaxNameLength = 127;

const char* const kGoalBones[] = {"LeftFoot", "RightFoot", "LeftHand", "RightHand"};
const char* const kBodyMuscles[] = {"Spine Front-Back",
                                    "Spine Left-Right",
                                    "Spine Twist Left-Right",
                                    "Chest Front-Back",
                                    "Chest Left-Right",
                                    "Chest Twist Left-Right",
                                    "Neck Nod Down-Up",
                                    "Neck Tilt Left-Right",
                                    "Neck Turn Left-Right",
                                    "Head Nod Down-Up",
                                    "Head Tilt Left-Right",
                                    "Head Turn Left-Right",
                                    "Left Eye Down-Up",
                                    "Left Eye In-Out",
                                    "Right Eye Down-Up",
                                    "Right Eye In-Out",
                                    "Jaw Close",
                                    "Jaw Left-Right",
                                    "Left Upper Leg Front-Back",
                                    "Left Upper Leg In-Out",
                                    "Left Upper Leg Twist In-Out",
                                    "Left Lower Leg Stretch",
                                    "Left Lower Leg Twist In-Out",
                                    "Left Foot Up-Down",
                                    "Left Foot Twist In-Out",
                                    "Left Toes Up-Down",
                                    "Right Upper Leg Front-Back",
                                    "Right Upper Leg In-Out",
                                    "Right Upper Leg Twist In-Out",
                                    "Right Lower Leg Stretch",
                                    "Right Lower Leg Twist In-Out",
                                    "Right Foot Up-Down",
                                    "Right Foot Twist In-Out",
                                    "Right Toes Up-Down",
                                    "Left Shoulder Down-Up",
                                    "Left Shoulder Front-Back",
                                    "Left Arm Down-Up",
                                    "Left Arm Front-Back",
                                    "Left Arm Twist In-Out",
                                    "Left Forearm Stretch",
                                    "Left Forearm Twist In-Out",
                                    "Left Hand Down-Up",
                                    "Left Hand In-Out",
                                    "Right Shoulder Down-Up",
                                    "Right Shoulder Front-Back",
                                    "Right Arm Down-Up",
                                    "Right Arm Front-Back",
                                    "Right Arm Twist In-Out",
                                    "Right Forearm Stretch",
                                    "Right Forearm Twist In-Out",
                                    "Right Hand Down-Up",
                                    "Right Hand In-Out"};
const char* const kFingers[] = {"Thumb", "Index", "Middle", "Ring", "Little"};
const char* const kFingerDoFs[] = {"1 Stretched", "Spread", "2 Stretched", "3 Stretched"};
const char* const kTranslationDoFBones[] = {"Spine",         "Chest",        "Neck",         "LeftUpperLeg",
                                            "RightUpperLeg", "LeftShoulder", "RightShoulder"};
static_assert(std::size(kBodyMuscles) == 52);

struct MuscleCurveEntry
{
    uint32_t identifier;
    int32_t slot;
};

struct MuscleCurveTable
{
    char names[kMuscleCurveSlotCount][kMaxNameLength + 1] = {};
    // Sorted by identifier.
    MuscleCurveEntry entries[kMuscleCurveSlotCount] = {};
};

MuscleCurveTable s_Table;
std::once_flag s_Built;

void SetName(int slot, const char* first, const char* second = "", const char* third = "")
{
    std::snprintf(s_Table.names[slot], kMaxNameLength + 1, "%s%s%s", first, second, third);
}

void FillTable()
{
    static const char* const kTransformParts[] = {"T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w"};
    int slot = 0;
    for (const char* root : {"Motion", "Root"})
        for (const char* part : kTransformParts)
            SetName(slot++, root, part);
    for (const char* goal : kGoalBones)
        for (const char* part : kTransformParts)
            SetName(slot++, goal, part);
    for (const char* muscle : kBodyMuscles)
        SetName(slot++, muscle);
    for (const char* hand : {"LeftHand.", "RightHand."})
        for (const char* finger : kFingers)
            for (const char* dof : kFingerDoFs)
            {
                char fingerPart[32];
                std::snprintf(fingerPart, sizeof(fingerPart), "%s.", finger);
                SetName(slot++, hand, fingerPart, dof);
            }
    for (const char* bone : kTranslationDoFBones)
        for (const char* axis : {"TDOF.x", "TDOF.y", "TDOF.z"})
            SetName(slot++, bone, axis);
    for (int i = 0; i < kMuscleCurveSlotCount; ++i)
        s_Table.entries[i] = {CRC32OfText(s_Table.names[i]), i};
    std::sort(std::begin(s_Table.entries), std::end(s_Table.entries),
              [](const MuscleCurveEntry& a, const MuscleCurveEntry& b) { return a.identifier < b.identifier; });
}
} // namespace

void BuildMuscleCurveTable()
{
    std::call_once(s_Built, FillTable);
}

int32_t FindMuscleCurveSlot(uint32_t identifier)
{
    BuildMuscleCurveTable();
    for (const MuscleCurveEntry& entry : s_Table.entries)
        if (entry.identifier == identifier)
            return entry.slot;
    return -1;
}

const char* GetMuscleCurveName(int32_t slot)
{
    BuildMuscleCurveTable();
    return slot >= 0 && slot < kMuscleCurveSlotCount ? s_Table.names[slot] : "";
}
} // namespace kinetra
