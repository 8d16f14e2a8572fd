/*
 * Looks up a due date in a map handed over as an untyped pointer.
 */
#include "rules/DueDateTable.h"

namespace duedatetable {

bool Find(const void* pContext, const CText& strKey, CDate& dDue)
{
    // The cast is unchecked: any other type behind pContext is undefined behaviour.
    const auto* pTable = static_cast<const CDueDateTable*>(pContext);
    if (!pTable)
        return false;
    const auto it = pTable->find(strKey);
    if (it == pTable->end())
        return false;
    dDue = it->second;
    return true;
}

} // namespace duedatetable
