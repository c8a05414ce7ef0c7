#include "Runtime/Networking/NetworkView.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"

namespace
{
// Marks the view identifier's node; the remapper finds no reference inside it.
constexpr uint32_t kViewIDMetaFlag = 16;
} // namespace

const TypeRecord* NetworkView::GetType() const
{
    return &TypeOf::NetworkView;
}

template <class TransferFunction> void NetworkView::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
    PPtr<Vanto::Component> observed(m_Observed);
    transfer.Transfer(observed, "m_Observed");
    m_Observed = observed.GetInstanceID();
    transfer.Transfer(m_ViewID, "m_ViewID", kViewIDMetaFlag);
}

VANTO_IMPLEMENT_TRANSFERS(NetworkView);

VANTO_REGISTER_CLASS(NetworkView, NetworkView);
