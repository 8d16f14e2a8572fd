// Global changes to borrowers in batches; see GlobalChangeRun.h.
#include "circfiles/GlobalChangeRun.h"

#include "circfiles/GlobalChangeTexts.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/Date.h"
#include "QORDB32/LogFile.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LGchrun.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <thread>

// ---- CChoices -----------------------------------------------------------------------------

CChoices::CChoices(const CText& strText)
{
    std::istringstream in(strText.str());
    for (std::string strLine; std::getline(in, strLine);)
    {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        const size_t nEquals = strLine.find('=');
        if (nEquals != std::string::npos && nEquals > 0)
            m_map[strLine.substr(0, nEquals)] = strLine.substr(nEquals + 1);
    }
}

std::string CChoices::Get(const std::string& strName) const
{
    const auto it = m_map.find(strName);
    return it == m_map.end() ? std::string() : it->second;
}

long CChoices::GetLong(const std::string& strName) const { return std::strtol(Get(strName).c_str(), nullptr, 10); }

std::map<std::string, std::string> CChoices::WithPrefix(const std::string& strPrefix) const
{
    std::map<std::string, std::string> map;
    for (auto it = m_map.lower_bound(strPrefix); it != m_map.end() && it->first.compare(0, strPrefix.size(), strPrefix) == 0;
         ++it)
        map[it->first.substr(strPrefix.size())] = it->second;
    return map;
}

CText CChoices::Text() const
{
    std::string str;
    for (const auto& [strName, strValue] : m_map)
        str += strName + "=" + strValue + "\n";
    return CText(str.c_str());
}

// ---- the run --------------------------------------------------------------------------------

namespace
{

CText Title() { return CText(IDS_RUN_CAPTION, true); }

std::atomic<long long> s_nBatchMs{CGlobalChangeRun::kBatch.count()};

std::vector<CText> Lines(const CText& strText)
{
    std::vector<CText> aLines;
    std::istringstream in(strText.str());
    for (std::string strLine; std::getline(in, strLine);)
        if (!strLine.empty())
            aLines.emplace_back(strLine.c_str());
    return aLines;
}

CText Joined(const std::vector<CText>& aLines)
{
    std::string str;
    for (const CText& strLine : aLines)
        str += strLine.str() + "\n";
    return CText(str.c_str());
}

bool StandsOnRun(CLGchrun& runs, const char* pszKind)
{
    return runs.Seek(runs.Key(pszKind)) && runs.GetString("KIND") == CText(pszKind);
}

// The highest record number of the view's table now: the run covers the
// borrowers there are when it starts, not ones added while it goes on.
long LastRecord(CDBViewOuter& view)
{
    const bool bFilter = view.IsFilterActive();
    view.SetFilterActive(false);
    const long nLast = view.GoBottom() ? view.RecNo() : 0;
    view.SetFilterActive(bFilter);
    return nLast;
}

// Puts the view's order back however the run ends.
struct SOrderBack
{
    CDBViewOuter& view;
    int nOrder;
    ~SOrderBack() { view.SetOrderTo(nOrder); }
};

} // namespace

void CGlobalChangeRun::SetBatchLengthForTest(std::chrono::milliseconds batch) { s_nBatchMs = batch.count(); }

std::chrono::milliseconds CGlobalChangeRun::BatchLength() { return std::chrono::milliseconds(s_nBatchMs.load()); }

void CGlobalChangeRun::Yield() { std::this_thread::sleep_for(kYield); }

std::optional<CText> CGlobalChangeRun::Unfinished(const char* pszKind)
{
    CLGchrun runs;
    runs.MustUse(0, 1);
    if (!StandsOnRun(runs, pszKind))
        return std::nullopt;
    return runs.GetString("CHOICES", 0);
}

CGlobalChangeRun::SResult CGlobalChangeRun::Run(CDBViewOuter& borrowers, const SChange& change,
                                                const std::function<bool(long, long)>& fnBatchDone)
{
    SResult result;
    const SOrderBack orderBack{borrowers, borrowers.GetOrder()};
    borrowers.SetOrderTo(0);

    // Take up the run to complete, or start one: under the table's logical
    // lock, so that two desks starting at once make one run. The run's
    // record stays locked while the run goes on; a new run's record is
    // written with its first batch, so a run that changed nothing leaves
    // none.
    CLGchrun runs;
    runs.MustUse(1, 1);
    long nLast = 0;
    long nEnd = 0;
    std::optional<CHeldLogicalLock> starting(std::in_place, runs);
    if (!starting->IsHeld())
    {
        result.eEnd = EEnd::Busy;
        return result;
    }
    std::optional<CRecordLock> runLock;
    if (StandsOnRun(runs, change.pszKind))
    {
        runLock.emplace(runs, 1);
        if (!runLock->IsLocked() || runs.IsDeleted())
        {
            result.eEnd = EEnd::Busy;
            return result;
        }
        if (runs.GetString("CHOICES", 0) != change.strChoices)
            throw CQorException(4, CText(IDS_RUN_OTHER_CHOICES, true).c_str(), Title().c_str());
        result.bResumed = true;
        nLast = runs.GetLong("LASTREC");
        nEnd = runs.GetLong("ENDREC");
        result.nChanged = runs.GetLong("CHANGED");
        result.aPassedOver = Lines(runs.GetString("PASSED", 0));
        starting.reset();
    }
    else
    {
        nEnd = LastRecord(borrowers);
        if (nEnd <= 0)
            return result;
    }

    int bOn = 0;
    if (nLast <= 0)
        bOn = borrowers.GoTop();
    else if (borrowers.GoTo(nLast))
        bOn = borrowers.Skip(1);
    else
    {
        // The last one done has been packed away: the first after it.
        borrowers.SetRecNoFilter(1, nLast + 1, LONG_MAX);
        bOn = borrowers.GoTop();
        borrowers.SetRecNoFilter(0);
    }
    for (bool bEnd = false; !bEnd;)
    {
        long nBatchLast = nLast;
        long nBatchChanged = 0;
        std::vector<CText> aBatchPassed;
        {
            CDBTransaction transaction("change the borrowers");
            CLogFileScope log(borrowers, change.strLogTitle.c_str());
            if (!log.IsOpen())
            {
                // Before anything is written the change ends as it began.
                if (!result.bResumed && nLast == 0)
                {
                    result.eEnd = EEnd::NotStarted;
                    return result;
                }
                throw CQorException(4, CText(IDS_RUN_NO_LOG, true).c_str(), Title().c_str());
            }
            const auto until = std::chrono::steady_clock::now() + BatchLength();
            while (bOn && borrowers.RecNo() <= nEnd)
            {
                const long nRecNo = borrowers.RecNo();
                if (change.fnChosen())
                {
                    CRecordLock lock(borrowers, 1);
                    if (!lock.IsLocked())
                        aBatchPassed.push_back(borrowers.GetString("BARCODE"));
                    // Read again under the lock: changed or deleted meanwhile.
                    else if (!borrowers.IsDeleted() && change.fnChosen())
                    {
                        change.fnWrite();
                        borrowers.ReplaceRecord();
                        ++nBatchChanged;
                    }
                }
                nBatchLast = nRecNo;
                bOn = borrowers.Skip(1);
                if (std::chrono::steady_clock::now() >= until)
                    break;
            }
            bEnd = !bOn || borrowers.RecNo() > nEnd;
            // How far the run has come goes in with the batch: after a kill
            // the next start goes on from exactly here.
            const bool bRecorded = runLock.has_value();
            if (bEnd)
            {
                if (bRecorded)
                    runs.Delete();
            }
            else
            {
                if (!bRecorded)
                {
                    if (!runs.AppendBlank())
                        throw CQorException(4, CText(IDS_RUN_NOT_RECORDED, true).c_str(), Title().c_str());
                    runs.Replace("KIND", change.pszKind);
                    runs.Replace("CHOICES", change.strChoices);
                    runs.Replace("ENDREC", nEnd);
                    runs.Replace("STARTED", CDate::GetSysDate());
                    runs.Replace("OPERATOR", CChangeLog::CurrentOperator());
                }
                std::vector<CText> aPassed = result.aPassedOver;
                aPassed.insert(aPassed.end(), aBatchPassed.begin(), aBatchPassed.end());
                runs.Replace("LASTREC", nBatchLast);
                runs.Replace("CHANGED", result.nChanged + nBatchChanged);
                runs.Replace("PASSED", Joined(aPassed));
                runs.ReplaceRecord();
            }
            log.Close();
            transaction.Commit();
        }
        if (!bEnd)
            Yield();
        if (!runLock && !bEnd)
        {
            // The new run's record, held from now on; then other desks may
            // look for runs again.
            runLock.emplace(runs, 1);
            starting.reset();
        }
        nLast = nBatchLast;
        result.nChanged += nBatchChanged;
        result.aPassedOver.insert(result.aPassedOver.end(), aBatchPassed.begin(), aBatchPassed.end());
        result.nDone = bEnd ? nEnd : nLast;
        if (fnBatchDone && !fnBatchDone(result.nDone, nEnd) && !bEnd)
        {
            result.eEnd = EEnd::Cancelled;
            return result;
        }
    }
    return result;
}
