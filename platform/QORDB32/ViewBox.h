// CViewBox: a list box that shows the records of a view, one row per record
// in the view's current order (its restriction and filter applied), the key
// column first and the added columns after it at the tab stops. Each row
// carries its record number, so a selection leads back to its record.
// The view is not owned; Refill reads it from the top and leaves it on the
// record that was current before (or on none). UI thread.
#pragma once

#include "QORDB32/QorListBox.h"

#include <string>
#include <vector>

class CDBViewOuter;

class CViewBox : public CQorListBox
{
public:
    void SetView(CDBViewOuter* pView) { m_pView = pView; }
    CDBViewOuter* GetView() const { return m_pView; }
    // The key column (a field name, links allowed: "LEvent->DESC").
    void SetField(const char* pszField);
    // Another column after the key column.
    void AddField(const char* pszField);
    void ClearFields();
    // Refills the rows from the view; returns the number of rows.
    int Refill();
    // The record number of the selected row, or -1.
    long GetSelRecNo() const;
    // Selects the row of record nRecNo and moves the view there; FALSE when
    // the list has no row for it.
    BOOL SelectRecNo(long nRecNo);
    // The record number of row nIndex, or -1.
    long GetRecNo(int nIndex) const;

private:
    CDBViewOuter* m_pView = nullptr;
    std::vector<std::string> m_vecFields; // key column first
};
