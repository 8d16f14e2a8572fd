// CBorrListRecord: a borrower as one read of the whole table gives it
// (CDBView::ReadFieldsOfAll), for judging it by the borrower list's
// criteria (BorrListPass) and taking its group value without standing a
// view on it. It answers the borrower's own columns that the criteria
// read, as a view standing on the record answers them; any other name
// (a link, an address line) it cannot answer, and it says so (Missed), so
// that the caller judges by a view instead.
#pragma once

#include "BorrListCriteria.h"

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <string_view>
#include <vector>

class CDBView;

class CBorrListRecord
{
public:
    // The view the table is read through (its abort flag and its fields'
    // widths), and the criteria the records are to be judged by and grouped
    // by (nGroupKind): only the columns they read are read.
    CBorrListRecord(CDBView& view, const SBorrListCriteria& c, bool bNameClass);

    // The names to read, in the order the values come.
    [[nodiscard]] const std::vector<const char*>& Names() const;
    // Stands on record nRecNo with the values read, valid until the next.
    void Set(long nRecNo, const std::string_view* aValues)
    {
        m_nRecNo = nRecNo;
        m_aValues = aValues;
    }

    [[nodiscard]] long RecNo() const { return m_nRecNo; }
    [[nodiscard]] bool IsAborting() const;
    // As CDBView: nTrim 1 without surrounding blanks, 0 at the field's width.
    CText GetString(const char* pszName, int nTrim = 1);
    CDate GetDate(const char* pszName);
    // The value of pszName as read (without the blanks that pad it).
    std::string_view Value(const char* pszName);
    // Whether a name was asked that the record does not hold.
    [[nodiscard]] bool Missed() const { return m_bMissed; }

private:
    // The place of pszName among Names(), -1 when it is not there.
    int Find(const char* pszName);

    CDBView& m_view;
    std::vector<const char*> m_aNames;
    std::vector<int> m_aWidths;
    long m_nRecNo = -1;
    const std::string_view* m_aValues = nullptr;
    bool m_bMissed = false;
};
