/*
 * Thin adapters that pass std::string text through the base library's own conversions and copy the
 * results out.
 */
#include "QORDB32/internal/Collate.h"

#include "QORDB32/Date.h"
#include "QORDB32/SortOrder.h"

namespace qordb {

std::string Compact(const std::string& strText) { return CSortOrder::Compact(strText.c_str(), 0).str(); }

std::string CollationKey(const std::string& strText) { return CSortOrder::ReOrder(strText.c_str(), false, false).str(); }

std::string Date3(const std::string& strDate)
{
    CDate date;
    // Text that fails to import gives the same three blanks as an empty date, never an error.
    if (!date.Import(strDate.c_str(), -1) || date.IsEmpty())
        return "   ";
    return date.AsDate3().str();
}

}  // namespace qordb
