#include "Runtime/Objects/MessageIdentifier.h"

namespace
{
// Constant-initialised, so identifiers of any unit can link themselves in during static
// initialisation regardless of the order of units.
constinit MessageIdentifierList s_MessageIdentifierList;
} // namespace

MessageIdentifier::MessageIdentifier(const char* messageName, int32_t messageParameterTypeID, int32_t messageOptions,
                                     const char* scriptClassName, MessageIdentifierList* list)
    : name(messageName), scriptParameterClassName(scriptClassName), parameterTypeID(messageParameterTypeID),
      options(messageOptions)
{
    (list != nullptr ? *list : s_MessageIdentifierList).Append(*this);
}

void MessageIdentifierList::Append(MessageIdentifier& identifier)
{
    identifier.m_Next = nullptr;
    if (m_Last != nullptr)
        m_Last->m_Next = &identifier;
    else
        m_First = &identifier;
    m_Last = &identifier;
}

MessageIdentifierList& GetMessageIdentifierList()
{
    return s_MessageIdentifierList;
}
