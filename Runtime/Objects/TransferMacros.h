#pragma once

// Declares, inside a class body, the six transfer entry points of Object and the class's own
// `Transfer` template over which they run. VANTO_IMPLEMENT_TRANSFERS (ObjectTransfer.h) defines them.
#define VANTO_DECLARE_TRANSFERS                                                                                        \
    void TransferWrite(StreamWriter& transfer) override;                                                               \
    void TransferRead(StreamReader& transfer) override;                                                                \
    void TransferRemap(ReferenceRemapper& transfer) override;                                                          \
    void TransferTypeTree(TypeTreeGenerator& transfer) override;                                                       \
    void TransferSwappedRead(SwappedStreamReader& transfer) override;                                                  \
    void TransferSafeRead(TypeTreeSafeReader& transfer) override;                                                      \
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
