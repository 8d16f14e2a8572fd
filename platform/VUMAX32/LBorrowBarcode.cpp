// The change of a borrower's barcode; see CLBorrow::ChangeBarcode.
#include "VUMAX32/LBorrow.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/LUdborr.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LAdvhist.h"
#include "VUMAX32/LAdvinv.h"
#include "VUMAX32/LBibreq.h"
#include "VUMAX32/LBkfails.h"
#include "VUMAX32/LBooking.h"
#include "VUMAX32/LBorrhol.h"
#include "VUMAX32/LContled.h"
#include "VUMAX32/LContlin.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LFinelog.h"
#include "VUMAX32/LInqfail.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LNonStud.h"
#include "VUMAX32/LPercirc.h"
#include "VUMAX32/LPersub.h"
#include "VUMAX32/LReceipt.h"
#include "VUMAX32/LReqborr.h"
#include "VUMAX32/LRequest.h"
#include "VUMAX32/LReserve.h"
#include "VUMAX32/LSDI.h"

#include <functional>
#include <memory>

namespace
{

// One field of one table that holds a borrower barcode. nOrder: an index
// whose key begins with the field (the records are sought), or 0 (the table
// is read in record order).
struct SBarcodeField
{
    std::function<CDBViewOuter*()> fnNew;
    const char* pszField;
    int nOrder;
};

template <typename TView>
std::function<CDBViewOuter*()> Make()
{
    return [] { return new TView; };
}

const std::vector<SBarcodeField>& BarcodeFields()
{
    static const std::vector<SBarcodeField> fields = {
        {Make<CLLoan>(), "BORRCODE", 2},      {Make<CLLoan>(), "MEMBER", 3},
        {Make<CLLoanhis>(), "BORRCODE", 1},   {Make<CLLoanhis>(), "MEMBER", 2},
        {Make<CLReserve>(), "BORRCODE", 1},   {Make<CLRequest>(), "BORRCODE", 0},
        {Make<CLReqborr>(), "BORRCODE", 0},   {Make<CLBibreq>(), "BORRCODE", 0},
        {Make<CLBooking>(), "BORRCODE", 2},   {Make<CLAdvbook>(), "BORRCODE", 2},
        {Make<CLAdvbook>(), "MEMBER", 0},     {Make<CLAdvhist>(), "BORRCODE", 1},
        {Make<CLAdvhist>(), "MEMBER", 0},     {Make<CLAdvinv>(), "BORRCODE", 0},
        {Make<CLBkfails>(), "MASTER", 1},     {Make<CLFineled>(), "BORRCODE", 1},
        {Make<CLFineled>(), "MEMBER", 0},     {Make<CLFinelog>(), "BORRCODE", 0},
        {Make<CLReceipt>(), "BORRCODE", 3},   {Make<CLBorrhol>(), "BORRCODE", 1},
        {Make<CLSDI>(), "BORRCODE", 1},       {Make<CLPercirc>(), "BORRCODE", 0},
        {Make<CLPersub>(), "BORRCODE", 0},    {Make<CLContled>(), "BORRCODE", 1},
        {Make<CLContlin>(), "BORRCODE", 1},   {Make<CLInqfail>(), "BORRCODE", 0},
        {Make<CLNonStud>(), "BARCODE", 1},    {Make<CLUdborr>(), "BARCODE", 1},
        {Make<CLBorrow>(), "MASTER", 4},
    };
    return fields;
}

// Writes strNew into field of the record view stands on, under its lock;
// false when another holder has the record.
bool ChangeField(CDBView& view, const char* pszField, const CText& strNew)
{
    CRecordLock lock(view, 1);
    if (!lock.IsLocked() || view.IsDeleted())
        return false;
    view.Replace(pszField, strNew);
    view.ReplaceRecord();
    return true;
}

// Every record of one field naming strOld (whole, trimmed) gets strNew;
// false when the log cannot be opened or a record is held elsewhere.
bool ChangeTable(const SBarcodeField& field, const CText& strOld, const CText& strNew)
{
    std::unique_ptr<CDBViewOuter> pView(field.fnNew());
    pView->SetOrderTo(field.nOrder);
    pView->MustUse(1, 1);
    CLogFileScope log(*pView, strOld.c_str());
    if (!log.IsOpen())
        return false;
    if (field.nOrder > 0)
    {
        // The key of a whole barcode: a longer one that begins with it is
        // not his. Each change moves the record out of the key.
        const CText strKey = pView->Key(strOld.c_str());
        while (pView->Seek(strKey.c_str()))
        {
            if (pView->GetString(field.pszField).AllTrim() != strOld)
                break;
            if (!ChangeField(*pView, field.pszField, strNew))
                return false;
        }
    }
    else
    {
        for (int bOn = pView->GoTop(); bOn; bOn = pView->Skip(1))
            if (pView->GetString(field.pszField).AllTrim() == strOld &&
                !ChangeField(*pView, field.pszField, strNew))
                return false;
    }
    log.Close();
    return true;
}

} // namespace

bool CLBorrow::ChangeBarcode(const char* pszNew)
{
    const CText strNew = CText(pszNew ? pszNew : "").AllTrim();
    if (RecNo() <= 0 || IsDeleted() || strNew.IsEmpty())
        return false;
    const CText strOld = GetString("BARCODE").AllTrim();
    if (strOld == strNew)
        return true;
    CDBTransaction transaction("change the borrower's barcode");
    // The records that name him first, his own last: should anything end the
    // change early, his record still has the old barcode and the change can
    // simply be made again.
    for (const SBarcodeField& field : BarcodeFields())
        if (!ChangeTable(field, strOld, strNew))
            return false;
    CRecordLock lock(*this, 1);
    if (!lock.IsLocked() || IsDeleted())
        return false;
    Replace("BARCODE", strNew);
    ReplaceRecord();
    transaction.Commit();
    return true;
}
