// The borrower table's record operations: adding a borrower with his
// address (CBorrFull::AppendBlank), his user-defined record (UDBorrRecord)
// and the cascading delete (CLBorrow::Delete).
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/BorrowerDelete.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/LUdborr.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LBooking.h"
#include "VUMAX32/LBorrhol.h"
#include "VUMAX32/LFamily.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LNonStud.h"
#include "VUMAX32/LReserve.h"
#include "VUMAX32/LSDI.h"

#include <functional>
#include <memory>
#include <vector>

namespace
{

// One table whose records belong to one borrower by a field; nOrder is an
// index whose key begins with that field.
struct SOwnedField
{
    // Makes a new view at each call, and the caller owns it; DeleteBorrower puts it straight into
    // a unique_ptr.
    std::function<CDBViewOuter*()> fnNew;
    const char* pszField;
    int nOrder;
};

template <typename TView>
std::function<CDBViewOuter*()> LBorrowRecordMake()
{
    return [] { return new TView; };
}

// Built once, on first use. DeleteBorrower runs through the whole list for every type of borrower,
// so a student's barcode is looked up among the non-student records too. Each order number must
// name an index that starts with the field beside it, because DeleteOwned finds records by key
// alone.
const std::vector<SOwnedField>& OwnedFields()
{
    static const std::vector<SOwnedField> fields = {
        {LBorrowRecordMake<CLReserve>(), "BORRCODE", 1}, {LBorrowRecordMake<CLBooking>(), "BORRCODE",
                                                          2}, {LBorrowRecordMake<CLAdvbook>(), "BORRCODE", 2},
        {LBorrowRecordMake<CLBorrhol>(), "BORRCODE", 1}, {LBorrowRecordMake<CLSDI>(), "BORRCODE",
                                                          1},     {LBorrowRecordMake<CLNonStud>(), "BARCODE", 1},
        {LBorrowRecordMake<CLUdborr>(), "BARCODE", 1},   {LBorrowRecordMake<CLFineled>(), "BORRCODE",
                                                          1}, {LBorrowRecordMake<CLOverFlw>(), "OFKEY", 1},
    };
    return fields;
}

// Marks deleted every record of view whose field holds strValue whole,
// under the view's own change log titled strTitle; false when the log
// cannot be opened or a record is held elsewhere.
bool DeleteOwned(CDBViewOuter& view, const char* pszField, const CText& strValue, const CText& strTitle)
{
    CLogFileScope log(view, strTitle.c_str());
    if (!log.IsOpen())
        return false;
    // The key only brings the view to a candidate; the trimmed field must also equal the value, so
    // deleting "B12" stops at a record of "B123" and leaves it alone.
    const CText strKey = view.Key(strValue.c_str());
    while (view.Seek(strKey.c_str()) && view.GetString(pszField).AllTrim() == strValue)
    {
        CRecordLock lock(view, 0);
        if (!lock.IsLocked())
            return false;
        // Tested again under the lock, as someone else may have deleted the record between the
        // seek and the lock.
        if (!view.IsDeleted())
            view.CDBView::Delete();
    }
    log.Close();
    return true;
}

} // namespace

// Settles whether the family is shared, then leaves the deleting to DeleteBorrower. A false from
// there returns before Commit, so the outer transaction is not committed either.
bool CLBorrow::Delete()
{
    if (RecNo() <= 0 || IsDeleted())
        return false;
    const CText strFamCode = GetString("FAMCODE").AllTrim();
    // Read inside the transaction: no one joins the family meanwhile.
    CDBTransaction transaction("delete the borrower");
    bool bShared = false;
    // A blank code is no family: comparing it would make all borrowers without one look like
    // relatives.
    if (!strFamCode.IsEmpty())
    {
        // The family's address stays while anyone else lives there.
        const long nRecNo = RecNo();
        CLBorrow others;
        others.MustUse(0, 1);
        // The borrower's own record carries the same FAMCODE, so it is left out by record number.
        // The scan ends at the first other match, since one is enough to keep the address.
        for (int bOn = others.GoTop(); bOn && !bShared; bOn = others.Skip(1))
            bShared = others.RecNo() != nRecNo && others.GetString("FAMCODE").AllTrim() == strFamCode;
    }
    if (!DeleteBorrower(*this, bShared))
        return false;
    transaction.Commit();
    return true;
}

// Relies on the caller for bFamilyShared and does not check it; a wrong false would delete an
// address that others still use.
bool DeleteBorrower(CLBorrow& borrower, bool bFamilyShared)
{
    if (borrower.RecNo() <= 0 || borrower.IsDeleted())
        return false;
    const CText strBarcode = borrower.GetString("BARCODE").AllTrim();
    const CText strFamCode = borrower.GetString("FAMCODE").AllTrim();
    CDBTransaction transaction("delete the borrower");
    for (const SOwnedField& field : OwnedFields())
    {
        std::unique_ptr<CDBViewOuter> pView(field.fnNew());
        pView->SetOrderTo(field.nOrder);
        pView->MustUse(1, 1);
        // A blank barcode must not reach DeleteOwned, where it would equal the trimmed field of
        // every record that has none.
        if (!strBarcode.IsEmpty() && !DeleteOwned(*pView, field.pszField, strBarcode, strBarcode))
            return false; // leaving the scope rolls back what went before
    }
    if (!strFamCode.IsEmpty() && !bFamilyShared)
    {
        CLFamily family;
        family.MustUse(1, 1);
        if (!DeleteOwned(family, "FAMCODE", strFamCode, strBarcode))
            return false;
    }
    // The qualified call marks just this record. A plain Delete() would pick CLBorrow::Delete,
    // which calls this function again.
    borrower.CDBView::Delete();
    transaction.Commit();
    return true;
}

// Looks for the whole barcode first and appends only when it is not found, so a repeated call
// returns true without adding a second record.
bool CLBorrow::UDBorrRecord()
{
    if (RecNo() <= 0 || IsDeleted())
        return false;
    const CText strBarcode = GetString("BARCODE").AllTrim();
    if (strBarcode.IsEmpty())
        return false;
    CLUdborr udborr;
    if (!udborr.Use(1, 1))
        return false;
    udborr.SetOrderTo(1);
    if (udborr.Seek(udborr.Key(strBarcode.c_str())) && udborr.GetString("BARCODE").AllTrim() == strBarcode)
        return true;
    return AppendLogged(udborr, strBarcode.c_str(), [&] { udborr.Replace("BARCODE", strBarcode); });
}

bool CBorrFull::AppendBlank(const char* pszType, const char* pszBarcode)
{
    const CText strType = CText(pszType ? pszType : "").AllTrim();
    const CText strBarcode = CText(pszBarcode ? pszBarcode : "").AllTrim();
    if (strBarcode.IsEmpty())
        return false;
    CDBTransaction transaction("add the borrower");
    CText strFamCode;
    if (strType == "D")
    {
        CLFamily family;
        if (!family.Use(1, 1))
            return false;
        // Held from generating the code until the family record with it is appended, so that no
        // other holder of this lock can be given the same code in between.
        CHeldLogicalLock lock(family);
        if (!lock.IsHeld())
            return false;
        // Mid counts from 0, so barcode "STU4567" passes "456". With three characters or fewer
        // there is no fourth, and an empty text is passed instead.
        strFamCode = family.GenerateCode(strBarcode.GetLength() > 3 ? strBarcode.Mid(3, 3).c_str() : "");
        if (!AppendLogged(family, strBarcode.c_str(), [&] { family.Replace("FAMCODE", strFamCode); }))
            return false;
    }
    else
    {
        CLNonStud nonStud;
        if (!nonStud.Use(1, 1))
            return false;
        nonStud.SetOrderTo(1);
        const bool bThere = nonStud.Seek(nonStud.Key(strBarcode.c_str())) &&
                            nonStud.GetString("BARCODE").AllTrim() == strBarcode;
        if (!bThere && !AppendLogged(nonStud, strBarcode.c_str(), [&] { nonStud.Replace("BARCODE", strBarcode); }))
            return false;
    }
    // Comes after the address record because FAMCODE below needs the generated code. A failure
    // here returns before Commit, which also undoes the address record.
    if (!CDBViewOuter::AppendBlank())
        return false;
    Replace("BARCODE", strBarcode);
    Replace("INTEXT", strType);
    // Blank for everyone but a student, as only the "D" branch sets it.
    Replace("FAMCODE", strFamCode);
    transaction.Commit();
    return true;
}
