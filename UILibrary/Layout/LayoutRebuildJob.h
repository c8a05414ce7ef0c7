#pragma once

// VantoEngine.UI.LayoutRebuildJob: one layout run over a layout root, queued in the canvas rebuild
// registry and run in its layout phase. A change anywhere is turned into one job for the topmost
// rectangle of the chain of enabled layout groups above it, so a frame lays out each root once. A run
// computes sizes children first and applies them parents first, horizontally before vertically, so
// vertical sizes may read the final widths.
//
// Jobs come from a pool and go back when the registry is done with them; two jobs are equal when they
// are for the same root (their cached hash codes are equal), so the registry's duplicate test costs no
// engine call. The pool and the engine's reapply-driven-properties handler are made on first use and
// kept for the program. Main thread only.

#include <cstdint>

#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Core/InstancePool.h"
#include "UILibrary/Core/Rebuildable.h"

namespace VantoEngine::UI
{
// The prefix of a job's text form, before its target's.
inline constexpr const char* kLayoutRebuildJobText = "Layout rebuild job for ";

class LayoutRebuildJob final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(LayoutRebuildJob)
public:
    // Queues a rebuild of the layout root that owns the rectangle: the topmost of the unbroken chain of
    // parents carrying an enabled group driver, or the rectangle itself when it carries an enabled driver
    // of its own; nothing otherwise. Nothing for no rectangle.
    static void MarkForRebuild(RectTransform* rect);
    // Queues a job for exactly this rectangle; one already queued for it makes this one go back at once.
    static void MarkRootForRebuild(RectTransform* controller);
    // Lays the rectangle out at once, queuing nothing.
    static void RebuildNow(RectTransform* layoutRoot);
    // The engine's call when a rectangle's driven properties must be set again.
    static void OnReapplyDrivenProperties(RectTransform* driven);

    void Initialize(RectTransform* controller);
    void Clear();

    // IRebuildable.
    Transform* get_transform();
    // The four passes in the layout phase; nothing in any other.
    void Rebuild(CanvasUpdatePhase executing);
    void LayoutRebuildComplete(); // back to the pool
    void GraphicRebuildComplete() {}
    bool IsDestroyed();

    int32_t GetHashCode() { return m_CachedHashFromTransform; }
    bool Equals(scriptrt::ManagedObject* other);
    scriptrt::String* ToString();

    RectTransform* m_ToRebuild = nullptr;
    int32_t m_CachedHashFromTransform = 0;

    static InstancePool<LayoutRebuildJob>* s_Jobs; // a collector root; made on first use

private:
    static InstancePool<LayoutRebuildJob>* Jobs();
};
} // namespace VantoEngine::UI
