// The stand-in inquiry processing "345"; see LoadLBibreq.h.
#include "outside/LoadLBibreq.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LBibreq.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LInqfail.h"
#include "VUMAX32/LReqborr.h"
#include "VUMAX32/LRequest.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The constructor of the static object declared with this type calls Register while the program's
// static objects are initialised, so the factory is in place without any explicit call.
struct CLoadLBibreqRegistration
{
    CLoadLBibreqRegistration() { CLoadLBibreq::Register(); }
} s_registrationLoadLBibreq;

constexpr const char* kTitle = "Inquiry processing";

// Deletes the view's current record under its lock.
void DeleteCurrent(CDBView& view)
{
    // The lock lasts until the function returns, so the record is still held while it is deleted.
    // When it cannot be had, the throw leaves Process before its Commit, and what was already
    // written for the same request is not kept either.
    CRecordLock lock(view, 1);
    if (!lock.IsLocked())
        throw CQorException(4, "An inquiry request is in use at another workstation", kTitle);
    view.Delete();
}

// Appends a record; fnFill writes its fields while it is locked.
template <typename TFill>
void Append(CDBView& view, TFill fnFill)
{
    // The blank record must exist before it can be locked and filled. The field values reach the
    // table with ReplaceRecord, which therefore comes after fnFill and while the lock is still
    // held.
    if (!view.AppendBlank())
        throw CQorException(4, "An inquiry request could not be recorded", kTitle);
    CRecordLock lock(view, 1);
    fnFill();
    view.ReplaceRecord();
}

} // namespace

CLoadLBibreq::CLoadLBibreq() : CQorComponent("345", 1, false) {}
CLoadLBibreq::~CLoadLBibreq() = default;

void CLoadLBibreq::Register()
{
    CMenuComponents::RegisterFactory("345", [] { return new CLoadLBibreq; });
}

void* CLoadLBibreq::ConvertTo(const char* pszName)
{
    // The cast to the interface comes before the conversion to void*, because with two base
    // classes the interface may lie at another address than the object. The caller must cast the
    // result back to ILoadLBibreq* and nothing else.
    if (pszName && std::strcmp(pszName, "ILoadLBibreq") == 0)
        return static_cast<ILoadLBibreq*>(this);
    return CQorComponent::ConvertTo(pszName);
}

void CLoadLBibreq::Run()
{
    CQorComponent::Run();
    // An exception in Process skips the Reset at its end, so the progress display is cleared here
    // as well.
    if (!RunCatching([this] { Process(); }) && m_pProgress)
        m_pProgress->Reset(0);
}

void CLoadLBibreq::Process()
{
    CLRequest requests;
    // The four tables that are written get 1 as the first argument; the two that are only looked
    // up, titles and borrowers, get 0.
    requests.MustUse(1, 1);
    CLReqborr reqborr;
    reqborr.MustUse(1, 1);
    CLBibreq bibreq;
    bibreq.MustUse(1, 1);
    CLInqfail fails;
    fails.MustUse(1, 1);
    CResBRLK titles;
    titles.MustUse(0, 1);
    CBorrBarcode borrowers;
    borrowers.MustUse(0, 1);

    // The record numbers are gathered before anything is processed, because the loop below deletes
    // requests and a walk with Skip must not depend on a record that has just gone. The list also
    // gives the total for the progress range.
    std::vector<long> vecRequests;
    for (int b = requests.GoTop(); b; b = requests.Skip(1))
        vecRequests.push_back(requests.RecNo());
    const long nTotal = static_cast<long>(vecRequests.size());
    if (m_pProgress)
    {
        m_pProgress->SetRange(nTotal, 0);
        m_pProgress->SetStep(1, 0);
    }

    // The logs stay open across all requests, while a transaction covers just one.
    CLogFileScope logRequests(requests, kTitle);
    CLogFileScope logReqborr(reqborr, kTitle);
    CLogFileScope logBibreq(bibreq, kTitle);
    CLogFileScope logFails(fails, kTitle);
    if (!logRequests.IsOpen() || !logReqborr.IsOpen() || !logBibreq.IsOpen() || !logFails.IsOpen())
        throw CQorException(4, "The change log of the inquiry tables could not be opened", kTitle);

    long nDone = 0;
    for (long nRecNo : vecRequests)
    {
        if (IsAborting())
            break;
        // Another workstation may have removed the request since the list was made. It is then
        // passed over without counting, so with 10 listed and one gone the last caption reads 9 of
        // 10.
        if (!requests.GoTo(nRecNo) || requests.IsDeleted())
            continue;
        const CText strBRLK = requests.GetString("BRLK");
        const long nReqNo = requests.GetLong("REQNO");
        const CDate date = requests.GetDate("DATE");
        // The request's own borrower comes first, then those of its CLReqborr lines. Duplicates
        // are kept: a request for A with lines B and A gives A, B, A, and a title not on file then
        // leaves three failure records.
        std::vector<CText> vecBorrowers;
        if (!requests.GetString("BORRCODE").IsEmpty())
            vecBorrowers.push_back(requests.GetString("BORRCODE"));
        std::vector<long> vecLines;
        // CLReqborr is read from top to end for each request. The matching record numbers are kept
        // so that the lines can be deleted after the walk, not during it.
        for (int b = reqborr.GoTop(); b; b = reqborr.Skip(1))
            if (reqborr.GetLong("REQNO") == nReqNo && !reqborr.GetString("BORRCODE").IsEmpty())
            {
                vecLines.push_back(reqborr.RecNo());
                vecBorrowers.push_back(reqborr.GetString("BORRCODE"));
            }
        // The title is the same for all borrowers of the request, so it is looked up once. An
        // empty BRLK counts as not on file without a search.
        const bool bTitle = !strBRLK.IsEmpty() && titles.Seek(titles.Key(strBRLK.c_str()));

        // Opened after the request and its lines are read, so the full walk through CLReqborr
        // stays outside the transaction.
        CDBTransaction transaction("process an inquiry request");
        auto fnFail = [&](const CText& strBorrower, const char* pszReason) {
            Append(fails, [&] {
                fails.Replace("BRLK", strBRLK);
                fails.Replace("BORRCODE", strBorrower);
                fails.Replace("DATE", date);
                fails.Replace("REASON", pszReason);
            });
        };
        // With an empty list the loop below does nothing, so this is the request's only failure
        // record, whether or not its title is on file.
        if (vecBorrowers.empty())
            fnFail(CText(), "No borrower");
        for (const CText& strBorrower : vecBorrowers)
        {
            // The first check that fails gives the reason: when title and borrower are both
            // unknown, the title is named. When all three searches succeed, nothing is written for
            // this borrower.
            if (!bTitle)
                fnFail(strBorrower, "Title not on file");
            else if (!borrowers.Seek(borrowers.Key(strBorrower.c_str())))
                fnFail(strBorrower, "Borrower not on file");
            else if (!bibreq.Seek(bibreq.Key(strBRLK.c_str(), strBorrower.c_str())))
                Append(bibreq, [&] {
                    bibreq.Replace("BRLK", strBRLK);
                    bibreq.Replace("BORRCODE", strBorrower);
                    bibreq.Replace("SOURCE", "I");
                    bibreq.Replace("DATE", date);
                });
        }
        for (long nLine : vecLines)
        {
            // DeleteCurrent works on the record the view stands on, and the walk above left the
            // view past the last line.
            reqborr.GoTo(nLine);
            DeleteCurrent(reqborr);
        }
        requests.GoTo(nRecNo);
        DeleteCurrent(requests);
        transaction.Commit();

        ++nDone;
        if (m_pProgress)
        {
            m_pProgress->SetCaption(("Processed request " + std::to_string(nDone) + " of " + std::to_string(nTotal)).c_str(), 0);
            m_pProgress->Step(1, 0);
        }
    }
    // An abort leaves the loop by break, so it also passes here: the logs are closed and the
    // progress reset before the abort is thrown.
    logRequests.Close();
    logReqborr.Close();
    logBibreq.Close();
    logFails.Close();
    if (m_pProgress)
        m_pProgress->Reset(0);
    if (IsAborting())
        throw CQorException(4, "Processing aborted at user request", kTitle);
}
