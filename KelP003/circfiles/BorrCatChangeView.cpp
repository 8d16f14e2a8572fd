// The loan category change's borrower view; see BorrCatChangeView.h.
#include "circfiles/BorrCatChangeView.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"

namespace
{

// Opens pView in view's folder and open mode; drops it when it cannot be.
bool OpenLinked(CDBView& view, std::unique_ptr<CDBViewOuter>& pLinked, CDBViewOuter* (*pfnNew)())
{
    if (pLinked && pLinked->IsOpen())
        return true;
    // Replaces a linked view that exists but is no longer open.
    pLinked.reset(pfnNew());
    pLinked->SetPath(view.GetPath().c_str());
    // A negative open mode is passed on as 0; 0 and above are passed unchanged.
    if (!pLinked->UseIfOpen(view.GetOpenMode() < 0 ? 0 : view.GetOpenMode(), 1))
    {
        pLinked.reset();
        return false;
    }
    return true;
}

} // namespace

CBorrCatChangeView::CBorrCatChangeView() = default;

CBorrCatChangeView::~CBorrCatChangeView() = default;

// Copies the choices but not the linked views; the new view opens its own on first use, so the two
// never move each other's position.
CDBViewOuter* CBorrCatChangeView::NewView()
{
    auto* pNew = new CBorrCatChangeView;
    pNew->m_bStudents = m_bStudents;
    pNew->m_bStaff = m_bStaff;
    pNew->m_bInstitution = m_bInstitution;
    pNew->m_bExternal = m_bExternal;
    pNew->m_strYear = m_strYear;
    pNew->m_date = m_date;
    return CopyViewSettings(*this, pNew);
}

bool CBorrCatChangeView::HookLoanHisBorr()
{
    return OpenLinked(*this, m_pHistory, []() -> CDBViewOuter* { return new CLoanHisBorr; });
}

bool CBorrCatChangeView::HookLoanBorrower()
{
    return OpenLinked(*this, m_pLoans, []() -> CDBViewOuter* { return new CLoanBorrower; });
}

// Tests the type and year first, as they need only the borrower's own record; loans are read only
// for those who pass and only when a date is set.
int CBorrCatChangeView::PassFilter()
{
    const CText strType = GetString("INTEXT").Left(1);
    bool bPass = (strType == "F" && m_bStaff) || (strType == "I" && m_bInstitution) ||
                 (strType == "E" && m_bExternal) ||
                 (strType == "D" && m_bStudents &&
                  (m_strYear.IsEmpty() || m_strYear == GetString("SCHYEAR_CODE").AllTrim()));
    if (!bPass || m_date.IsEmpty())
        return bPass ? 1 : 0;
    const CText strBarcode = GetString("BARCODE").AllTrim();
    if (HookLoanBorrower())
    {
        m_pLoans->SetKeyPrefix(0, strBarcode.c_str());
        // A late activity ends the loop through bPass and not by a return, so the key prefix is
        // still cleared below.
        for (int bOn = m_pLoans->GoTop(); bOn && bPass; bOn = m_pLoans->Skip(1))
        {
            const CDate actual = m_pLoans->GetDate("ACTUAL");
            const CDate activity = actual.IsEmpty() ? m_pLoans->GetDate("LENT") : m_pLoans->GetDate("DUEDATE");
            // Only a later date rules the borrower out: with 1 March set, activity on 1 March
            // passes and on 2 March does not.
            bPass = !(activity > m_date);
        }
        m_pLoans->ClearKeyPrefixes();
    }
    if (bPass && HookLoanHisBorr())
    {
        m_pHistory->SetKeyPrefix(0, strBarcode.c_str());
        // History records without an ACTUAL date do not count; the first due date after the limit
        // ends the search.
        for (int bOn = m_pHistory->GoTop(); bOn && bPass; bOn = m_pHistory->Skip(1))
            bPass = m_pHistory->GetDate("ACTUAL").IsEmpty() || !(m_pHistory->GetDate("DUEDATE") > m_date);
        m_pHistory->ClearKeyPrefixes();
    }
    return bPass ? 1 : 0;
}
