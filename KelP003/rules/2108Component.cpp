/*
 * Finds the detail's loan again in a view of its own, adds the returned count under a record lock
 * inside a transaction, then has the desk panel show the borrower. Each check that fails on the
 * way throws, so the panel is reached only once the count is committed.
 */
#include "rules/2108Component.h"

#include "CircMessages.h"
#include "desk/ReturnDetail.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LLoan.h"

namespace {

constexpr unsigned IDS_NOT_RECORDED = 10352;

} // namespace

C2108Component::C2108Component() : CReturnWorker("2108") {}

C2108Component::~C2108Component() = default;

void C2108Component::ApplyRule(bool&, CText&)
{
    CReturnDetail& detail = *GetReturnDetail();
    CLoanBarcode loans;
    loans.MustUse(1, 1);
    CLLoan* pLoan = detail.GetLoanView();
    // A missing view, record number -1 and a failed GoTo all end the same way, before a
    // transaction is opened.
    if (!pLoan || pLoan->RecNo() == -1 || !loans.GoTo(pLoan->RecNo()))
        throw CQorException(4, CText(IDS_NOT_RECORDED, true).c_str());
    {
        CDBTransaction transaction("count the container's items returned");
        if (!loans.Lock(1, -1))
            throw CQorException(4, CText(IDS_NOT_RECORDED, true).c_str());
        // Read again under the lock: returned at another desk meanwhile.
        if (loans.IsDeleted())
        {
            loans.Unlock(-1);
            throw CQorException(4, CText(IDS_NOT_RECORDED, true).c_str());
        }
        {
            // The inner block ends the log's scope before the record is unlocked.
            CLogFileScope log(loans, (loans.GetString("BARCODE") + loans.GetString("BORRCODE")).c_str());
            if (!log.IsOpen())
            {
                loans.Unlock(-1);
                throw CQorException(4, CText(IDS_NOT_RECORDED, true).c_str());
            }
            // Adds to the stored count instead of replacing it: 3 recorded and 2 returned now give
            // 5. The old value is read under the lock, so two desks cannot both start from the
            // same 3.
            loans.Replace("ITEMSRETN", loans.GetLong("ITEMSRETN") + static_cast<long>(detail.GetItemsReturned()));
            loans.ReplaceRecord();
            log.Close();
        }
        loans.Unlock(-1);
        transaction.Commit();
    }

    // Only the desk's own return panel shows the borrower: import
    // circulation's dialog has none, and would leave the worker waiting.
    if (HasWindow() && !detail.IsImport())
    {
        CCirculationWait wait(CCirculationWait::KIND_NONE, &detail);
        PostAndWait(detail.GetPanelHWnd(), WM_CIRC_SHOW_CONTAINER_BORROWER, wait, 0);
    }
}
