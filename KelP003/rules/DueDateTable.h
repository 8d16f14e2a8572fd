// The due dates a desk hands its transactions as context: the desk's map of
// borrower loan category + resource loan category (both trimmed, joined
// directly) to the due date a loan of that pair made today receives
// (CCirculateDlg::LoadDueDates). The loan chain (2085) reads it for the due
// date, the return chain (2105) to know whether a borrower may have the
// item at all. A transaction without context (import circulation's return)
// finds nothing.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <map>

using CDueDateTable = std::map<CText, CDate>;

namespace duedatetable {

// True, with dDue filled, when the table pContext points at (a
// CDueDateTable; null: none) holds strKey; else false and dDue untouched.
bool Find(const void* pContext, const CText& strKey, CDate& dDue);

} // namespace duedatetable
