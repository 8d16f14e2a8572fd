// The stand-in fingerprint monitor "1020" / "1025"; see FingerprintMonitorComponent.h.
#include "outside/FingerprintMonitorComponent.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/FPAware.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LFP.h"
#include "VUMAX32/LVFFP.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// -1: as the environment says; 0 off; 1 on.
std::atomic<int> s_nSimulatedReader{-1};

// The static object registers both component numbers as the module loads, before a caller can ask
// for them.
struct CFingerprintMonitorRegistration
{
    CFingerprintMonitorRegistration() { CFingerprintMonitor::Register(); }
} s_registrationFingerprintMonitor;

// Writes the finger number as decimal text, so finger 3 becomes "3"; lookups and the stored FINGER
// value both go through here and so agree.
CText FingerText(int nFinger) { return CText(std::to_string(nFinger)); }

// The records of pView (a finger view) whose key begins with the key parts,
// each whole.
std::vector<long> FingerRecords(CDBViewOuter& view, const char* pszBarcode, const char* pszPart2 = nullptr,
                                const char* pszPart3 = nullptr)
{
    // Record numbers are gathered first and deleted later by DeleteRecords, so the walk along the
    // index is finished before the view is moved or changed.
    std::vector<long> vecRecNos;
    // Null parts leave a shorter key: the barcode alone finds every finger of the borrower, while
    // further parts narrow it to one.
    const CText strKey = view.Key(pszBarcode, pszPart2, pszPart3);
    const CText strBarcode = CText(pszBarcode).AllTrim();
    // The soft seek lands on the first key at or after strKey, and the walk ends at the first key
    // with another beginning. The BARCODE comparison then drops rows whose key begins alike but
    // whose trimmed barcode differs.
    for (int bOn = view.SeekSoft(strKey.c_str()); bOn && view.GetKey().Left(strKey.GetLength()) == strKey;
         bOn = view.Skip(1))
        if (view.GetString("BARCODE").AllTrim() == strBarcode)
            vecRecNos.push_back(view.RecNo());
    return vecRecNos;
}

// Deletes the records under a change log titled with the barcode; false
// when the log cannot be opened or a record is held elsewhere.
bool DeleteRecords(CDBViewOuter& view, const std::vector<long>& vecRecNos, const CText& strBarcode)
{
    // Nothing to delete counts as success, so a first enrolment, or a borrower with rows in one
    // table only, carries on without opening a log.
    if (vecRecNos.empty())
        return true;
    CLogFileScope log(view, strBarcode.c_str());
    if (!log.IsOpen())
        return false;
    for (long nRecNo : vecRecNos)
    {
        // A record that can no longer be reached is skipped, not treated as a failure.
        if (!view.GoTo(nRecNo))
            continue;
        // Each lock lasts for one turn of the loop. A refused lock ends the work with earlier
        // records already deleted, so callers must hold a transaction and commit only on true.
        CRecordLock lock(view, 1);
        if (!lock.IsLocked())
            return false;
        if (!view.IsDeleted())
            view.Delete();
    }
    log.Close();
    return true;
}
} // namespace

// Only the exact number "1025" selects the vein table; null or any other number selects the finger
// table. The event starts unsignalled and is manual reset.
CFingerprintMonitor::CFingerprintMonitor(const char* pszNumber)
    : CQorComponent(pszNumber, 1, false), m_bVeinTable(pszNumber && std::strcmp(pszNumber, "1025") == 0),
      m_evCompletion(FALSE, TRUE)
{
}

CFingerprintMonitor::~CFingerprintMonitor()
{
    // The worker uses this object's members, and destroying a std::thread that is still joinable
    // ends the process, so the wait must come first.
    if (m_enrolment.joinable())
        m_enrolment.join();
}

void CFingerprintMonitor::Register()
{
    CMenuComponents::RegisterFactory("1020", [] { return new CFingerprintMonitor("1020"); });
    CMenuComponents::RegisterFactory("1025", [] { return new CFingerprintMonitor("1025"); });
}

void CFingerprintMonitor::SetSimulatedReader(bool bOn) { s_nSimulatedReader = bOn ? 1 : 0; }

bool CFingerprintMonitor::IsSimulatedReaderOn()
{
    // A value set by SetSimulatedReader wins over the environment for the whole process; while it
    // is still -1 the variable is read again on every call, and only the exact text "1" turns the
    // reader on.
    const int n = s_nSimulatedReader.load();
    if (n >= 0)
        return n == 1;
    const char* psz = std::getenv("KEL_SIMULATED_FINGERPRINT_READER");
    return psz && std::strcmp(psz, "1") == 0;
}

int CFingerprintMonitor::SimulateIdentification(const char* pszBarcode)
{
    if (!IsSimulatedReaderOn())
        return 0;
    return IFPAware::DeliverFingerprint(pszBarcode ? pszBarcode : "");
}

void* CFingerprintMonitor::ConvertTo(const char* pszName)
{
    // The cast matters because the interface is a second base at its own address: callers turn the
    // void pointer straight back into IFingerprintMonitor.
    if (pszName && std::strcmp(pszName, "IFingerprintMonitor") == 0)
        return static_cast<IFingerprintMonitor*>(this);
    return CQorComponent::ConvertTo(pszName);
}

bool CFingerprintMonitor::IsReaderAvailable() { return IsSimulatedReaderOn(); }

void CFingerprintMonitor::SetCancelFlag(bool* pbCancel) { m_pbCancel.store(pbCancel); }

CEvent* CFingerprintMonitor::GetCompletionEvent() { return &m_evCompletion; }

bool CFingerprintMonitor::EnrolFinger(const char* pszBarcode, char cKind, int nFinger, const char*, bool,
                                      const char*)
{
    const CText strBarcode = CText(pszBarcode ? pszBarcode : "").AllTrim();
    // A refusal here leaves the event and the last result as they were, so a caller must not wait
    // on the event after false.
    if (!IsSimulatedReaderOn() || strBarcode.IsEmpty() || nFinger < 0 || nFinger > 9)
        return false;
    // A second enrolment blocks the caller until the first has ended. Joining before the reset
    // also keeps the earlier worker's signal from being taken for the new one's.
    if (m_enrolment.joinable())
        m_enrolment.join();
    m_evCompletion.ResetEvent();
    m_bLastEnrolled = false;
    const bool bVein = m_bVeinTable;
    const CText strKind(std::string(1, cKind ? cKind : 'F'));
    // The texts are captured by value because the caller's pointers may be gone when the thread
    // runs.
    m_enrolment = std::thread([this, strBarcode, strKind, nFinger, bVein] {
        // Whatever happens, the caller waiting on the event is released.
        struct CSignal
        {
            CEvent& ev;
            ~CSignal() { ev.SetEvent(); }
        } signal{m_evCompletion};
        // Looked at before any table is opened, so an enrolment already cancelled leaves the
        // stored finger untouched.
        bool* pbCancel = m_pbCancel.load();
        if (pbCancel && *pbCancel)
            return;
        try
        {
            std::unique_ptr<CDBViewOuter> pView(bVein ? static_cast<CDBViewOuter*>(new CVFFPBarcode)
                                                      : static_cast<CDBViewOuter*>(new CFPBorr));
            pView->MustUse(1, 1);
            CDBTransaction transaction("enrol a finger");
            // The key follows the table: barcode and finger for veins, barcode, kind and finger
            // otherwise.
            const std::vector<long> vecOld =
                bVein ? FingerRecords(*pView, strBarcode.c_str(), FingerText(nFinger).c_str())
                      : FingerRecords(*pView, strBarcode.c_str(), strKind.c_str(), FingerText(nFinger).c_str());
            // The old rows go first so that a finger enrolled again replaces its record. Deletion
            // and append share one transaction, and each failure returns before Commit.
            if (!DeleteRecords(*pView, vecOld, strBarcode))
                return;
            const bool bAppended = AppendLogged(*pView, strBarcode.c_str(), [&] {
                pView->Replace("BARCODE", strBarcode);
                if (!bVein)
                    pView->Replace("KIND", strKind);
                pView->Replace("FINGER", FingerText(nFinger));
                pView->Replace("HINT", CText("Simulated reader, finger ") + FingerText(nFinger));
            });
            if (!bAppended)
                return;
            transaction.Commit();
            // Set after the commit and before the signal object is destroyed, so whoever wakes on
            // the event reads the final result.
            m_bLastEnrolled = true;
        }
        catch (const CException&)
        {
        }
    });
    return true;
}

bool CFingerprintMonitor::DeleteFinger(const char* pszBarcode, char cKind, int nFinger)
{
    const CText strBarcode = CText(pszBarcode ? pszBarcode : "").AllTrim();
    if (strBarcode.IsEmpty())
        return false;
    std::unique_ptr<CDBViewOuter> pView(m_bVeinTable ? static_cast<CDBViewOuter*>(new CVFFPBarcode)
                                                     : static_cast<CDBViewOuter*>(new CFPBorr));
    if (!pView->Use(1, 1))
        return false;
    const CText strKind(std::string(1, cKind ? cKind : 'F'));
    const std::vector<long> vecRecNos =
        m_bVeinTable ? FingerRecords(*pView, strBarcode.c_str(), FingerText(nFinger).c_str())
                     : FingerRecords(*pView, strBarcode.c_str(), strKind.c_str(), FingerText(nFinger).c_str());
    // Checked here because DeleteRecords answers true for an empty list, which would report a
    // finger that was never enrolled as deleted.
    if (vecRecNos.empty())
        return false;
    CDBTransaction transaction("delete a finger");
    if (!DeleteRecords(*pView, vecRecNos, strBarcode))
        return false;
    transaction.Commit();
    return true;
}

void CFingerprintMonitor::RemoveBorrowerFingers(const char* pszBarcode)
{
    const CText strBarcode = CText(pszBarcode ? pszBarcode : "").AllTrim();
    if (strBarcode.IsEmpty())
        return;
    // Both tables: the borrower's fingers go whichever monitor enrolled them.
    CFPBorr fingers;
    CVFFPBarcode veins;
    // Both tables must open before anything is deleted; otherwise nothing is done.
    if (!fingers.Use(1, 1) || !veins.Use(1, 1))
        return;
    CDBTransaction transaction("forget a borrower's fingers");
    // Finger rows go first, then vein rows, and a failure in either skips the commit for both.
    if (!DeleteRecords(fingers, FingerRecords(fingers, strBarcode.c_str()), strBarcode) ||
        !DeleteRecords(veins, FingerRecords(veins, strBarcode.c_str()), strBarcode))
        return;
    transaction.Commit();
}
