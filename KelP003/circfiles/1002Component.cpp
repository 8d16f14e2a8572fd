/*
 * Walks the copies of one title and counts, or also re-dates, the book hire loans due inside a
 * window. Change goes over the copies twice: first to count them, then to follow each from copy to
 * loan to borrower. Check-only runs take the same path and stop short of the lock and the write,
 * so both modes count by the same tests. Writes are batched and committed after the loop, also
 * when it was aborted.
 */
#include "circfiles/1002Component.h"

#include "circfiles/CircFilesTexts.h"
#include "circfiles/WriteBatch.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"

#include <cstring>

namespace
{
const CText kLogTitle1002(IDS_1002_LOG_TITLE, true);
const CText kAborted1002(IDS_1002_ABORTED, true);
const CText kTitle1002(IDS_1002_TITLE, true);
} // namespace

C1002Component::C1002Component() : CGlobalChangeWorker("1002") {}

C1002Component::~C1002Component() = default;

void* C1002Component::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IGlobalChangeTextbook") == 0)
        return static_cast<IGlobalChangeTextbook*>(this);
    return CGlobalChangeWorker::ConvertTo(pszName);
}

void C1002Component::Change()
{
    // A blank end date makes the window one day. This must precede the reading of the window
    // below, or the upper limit would stay blank.
    if (m_dateDue2.IsEmpty())
        m_dateDue2 = m_dateDue1;
    // The counts are those of this run.
    m_nCopies = 0;
    m_nCompliant = 0;

    m_pCopies = std::make_unique<CCopyBRLK>();
    m_pCopies->MustUseIfOpen(0, 1);
    m_pLoans = std::make_unique<CLoanBarcode>();
    m_pLoans->MustUseIfOpen(1, 1);
    m_pBorrowers = std::make_unique<CBorrBarcode>();
    m_pBorrowers->MustUseIfOpen(1, 1);
    CCopyBRLK& copies = *GetCopyBRLK();
    CLoanBarcode& loans = *GetLoanBarcode();
    CBorrBarcode& borrowers = *GetBorrBarcode();

    copies.SetKeyPrefix(0, GetBRLK().c_str());
    // The total is needed before the real work starts, as the range of the progress display. It is
    // also what GetNoncompliant subtracts from: 30 copies with 12 compliant leave 18.
    for (int bRecord = copies.GoTop(); bRecord; bRecord = copies.Skip(1))
        ++m_nCopies;

    const bool bCheckOnly = GetCheckOnly();
    IProgress* pProgress = GetProgress();
    if (pProgress)
    {
        pProgress->SetRange(m_nCopies, 0);
        pProgress->SetStep(1, 0);
        pProgress->SetCaption(CText(bCheckOnly ? IDS_1002_CHECKING : IDS_1002_MODIFYING, true), 0);
    }
    // Written in short batches beside working desks. As with every change
    // log here, one that cannot be opened makes the view refuse the first
    // write: the run then fails with nothing changed.
    CWriteBatch batch(loans, kLogTitle1002);

    const CDate from = GetDuedate1();
    const CDate to = GetDuedate2();
    const CDate due = GetDuedate();
    for (int bRecord = copies.GoTop(); bRecord; bRecord = copies.Skip(1))
    {
        if (IsAborting())
            break;
        if (copies.GetBool("ISBOOKHIRE") && !copies.GetBool("ISADVANCEDBOOKING"))
        {
            const CText strBarcode = copies.GetString("BARCODE", 0);
            if (loans.Seek(loans.Key(strBarcode.c_str())))
            {
                const CDate current = loans.GetDate("DUEDATE");
                // Both ends of the window count. The date is tested first, so the borrower is
                // looked up only for loans inside it, and BHMEMBER is read only once that lookup
                // has succeeded.
                if (current >= from && current <= to && borrowers.Seek(borrowers.Key(loans.GetString("BORRCODE", 0).c_str()))
                    && borrowers.GetBool("BHMEMBER"))
                {
                    // Counted before the lock is tried, so a loan passed over because it is locked
                    // still counts as compliant.
                    ++m_nCompliant;
                    if (!bCheckOnly)
                    {
                        CRecordLock lock(loans, 1);
                        if (!lock.IsLocked())
                            PassOver(copies.GetString("BARCODE"));
                        // Read again under the lock: returned meanwhile.
                        else if (!loans.IsDeleted() && loans.GetString("BARCODE").AllTrim() == strBarcode.AllTrim())
                        {
                            batch.Open();
                            loans.Replace("DUEDATE", due);
                            loans.ReplaceRecord();
                        }
                    }
                }
            }
        }
        // Runs for every copy, changed or not.
        batch.Tick();
        if (pProgress)
            pProgress->Step(1, 0);
    }
    batch.Commit();
    if (IsAborting())
        throw CQorException(4, kAborted1002, kTitle1002);
    if (pProgress)
        pProgress->Reset(0);
}
