/*
 * Gives each fixed human-rig curve a slot number and a name, and maps the CRC-32 of a name back to
 * its slot. FillTable writes the names in slot order, hashes them and sorts the hash entries. Both
 * lookups first pass through BuildMuscleCurveTable, so whichever call comes first fills the shared
 * table.
 */
#include "Runtime/Animation/Kinetra/MuscleCurveTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Core/Utilities/CRC32.h"

namespace kinetra
{
namespace
{
constexpr size_t kMaxNameLength = 127;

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
    // A longer name is cut to 127 characters and still terminated; its identifier is then that of
    // the cut text.
    std::snprintf(s_Table.names[slot], kMaxNameLength + 1, "%s%s%s", first, second, third);
}

void FillTable()
{
    static const char* const kTransformParts[] = {"T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w"};
    // The order of the loops is the numbering, so moving or resizing one shifts the slots after
    // it. "MotionT.x" gets 0 and "RootQ.w" gets 7 + 6 = 13.
    int slot = 0;
    for (const char* root : {"Motion", "Root"})
        for (const char* part : kTransformParts)
            SetName(slot++, root, part);
    for (uint32_t goal = 0; goal < 4; ++goal)
        for (const char* part : kTransformParts)
            SetName(slot++, GetBodyBoneName(GoalBone(goal)), part);
    for (uint32_t muscle = 0; muscle < kHumanDoFCount; ++muscle)
        SetName(slot++, GetMuscleName(muscle));
    // The hands start at 94, so finger 1, dof 2 of the left hand gets 94 + 4 + 2 = 100, and the
    // right hand starts at 94 + 20 = 114.
    for (const char* hand : {"LeftHand.", "RightHand."})
        for (uint32_t finger = 0; finger < 5; ++finger)
            for (uint32_t dof = 0; dof < 4; ++dof)
            {
                char fingerPart[32];
                std::snprintf(fingerPart, sizeof(fingerPart), "%s.", GetFingerName(finger));
                SetName(slot++, hand, fingerPart, GetFingerDoFName(dof));
            }
    for (uint32_t dof = 0; dof < kHumanTDoFCount; ++dof)
        for (const char* axis : {"TDOF.x", "TDOF.y", "TDOF.z"})
            SetName(slot++, GetBodyBoneName(uint32_t(TranslationDoFBone(dof))), axis);
    // Needs every name in place. The slot is stored in the entry because sorting moves entries
    // away from their slot's position.
    for (int i = 0; i < kMuscleCurveSlotCount; ++i)
        s_Table.entries[i] = {CRC32OfText(s_Table.names[i]), i};
    std::sort(std::begin(s_Table.entries), std::end(s_Table.entries),
              [](const MuscleCurveEntry& a, const MuscleCurveEntry& b) { return a.identifier < b.identifier; });
}
} // namespace

void BuildMuscleCurveTable()
{
    // FillTable must not call the lookups: they would enter this same flag while it is still
    // running.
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
