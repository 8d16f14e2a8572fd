/*
 * Keeps settled fines in one process-wide map keyed by the detail's address, and turns a fine into
 * a ledger record on request. Put and Take share the map under one mutex, so they may run on
 * different threads. Write uses neither; it works only on the fine it is handed.
 */
#include "rules/PendingFine.h"

#include "QORDB32/QorControl.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LFineled.h"

#include <map>
#include <mutex>

namespace {

std::mutex& Mutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<const CReturnDetail*, SPendingFine>& Fines()
{
    static std::map<const CReturnDetail*, SPendingFine> fines;
    return fines;
}

} // namespace

void CPendingFine::Put(const CReturnDetail* pDetail, const SPendingFine& fine)
{
    std::lock_guard lock(Mutex());
    // Assignment replaces a fine already held for this detail, so no more than one waits per
    // return.
    Fines()[pDetail] = fine;
}

std::optional<SPendingFine> CPendingFine::Take(const CReturnDetail* pDetail)
{
    std::lock_guard lock(Mutex());
    auto it = Fines().find(pDetail);
    if (it == Fines().end())
        return std::nullopt;
    SPendingFine fine = it->second;
    // Erased under the same lock as the lookup, so two callers cannot both receive the fine.
    Fines().erase(it);
    return fine;
}

bool CPendingFine::Write(const SPendingFine& fine)
{
    CLFineled ledger;
    ledger.MustUse(1, 1);
    CLogFileScope log(ledger, (fine.strMaster + " " + fine.strBorrower + " " + fine.dReturn.Export(-2)).c_str());
    if (!log.IsOpen())
        return false;
    // Our ledger table takes its context as a field of the new record; it
    // needs none before the append.
    bool bWritten = false;
    if (ledger.AppendBlank())
    {
        ledger.Lock(1, -1);
        ledger.Replace("CONTEXT", "O");
        // A master of blanks trims to nothing, and the borrower is then charged directly; MEMBER
        // names the borrower in either case.
        ledger.Replace("BORRCODE", fine.strMaster.AllTrim().IsEmpty() ? fine.strBorrower : fine.strMaster.AllTrim());
        ledger.Replace("MEMBER", fine.strBorrower);
        ledger.Replace("DATE", fine.dReturn);
        ledger.Replace("DUEDATE", fine.dDue);
        ledger.Replace("ITEM", fine.strItem);
        ledger.Replace("DEBIT", fine.dAmount);
        ledger.Replace("DESC", CQorControl::m_sParams.GetFineDescOD());
        ledger.ReplaceRecord();
        ledger.Unlock(-1);
        bWritten = true;
    }
    log.Close();
    return bWritten;
}
