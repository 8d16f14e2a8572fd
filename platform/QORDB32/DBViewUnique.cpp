// One record per key group (CDBViewUnique); applied by the navigation in
// DBView.cpp, which jumps over the rest of a group with one seek.
#include "QORDB32/DBView.h"

#include "QORDB32/internal/ViewState.h"

void CDBViewUnique::SetUnique(int nChars) { State().nUnique = nChars > 0 ? nChars : 0; }

int CDBViewUnique::GetUnique() const { return State().nUnique; }
