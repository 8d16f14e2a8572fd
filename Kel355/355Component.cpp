#include "355Component.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "QORDB32/Date.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/TamselDB.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>

namespace
{
constexpr unsigned IDS_PREPARING = 35501;
constexpr unsigned IDS_APPLYING = 35502;
constexpr unsigned IDS_NOT_ACCESSED = 35503;
constexpr unsigned IDS_ACCESS_ERROR = 35504;
constexpr unsigned IDS_REPORT_FULL = 35505;
constexpr unsigned IDS_RECORD = 35506;
constexpr unsigned IDS_MISSING_APPEND = 35507;
constexpr unsigned IDS_ALREADY_APPENDED = 35508;
constexpr unsigned IDS_NO_RECORD = 35509;
constexpr unsigned IDS_MISMATCH = 35510;
constexpr unsigned IDS_APPEND_REFUSED = 35511;
constexpr unsigned IDS_STOPPED = 35512;

// At most this many tables are open at once; a table stays open across log
// records until the cache needs room for another.
constexpr size_t kCachedTables = 21;
// A batch ends after this long or this many log records, whichever comes
// first, so that no transaction holds the library for long
// (bench/log_applier chose the figures).
constexpr std::chrono::milliseconds kBatchTime{50};
constexpr int kDefaultBatchRecords = 500;
std::atomic<int> g_nBatchRecords{kDefaultBatchRecords};
std::atomic<bool> g_bBatchByCount{false};
// How often an append the store refuses is tried before the batch fails.
constexpr int kAppendTries = 3;
constexpr long kProgressTextEvery = 50;

bool Is(const char* psz, const char* pszName)
{
    return psz && std::strcmp(psz, pszName) == 0;
}

// The date a log value stands for: YYYYMMDD, else the display form; an
// empty value is the empty date.
CDate LogDate(const CText& strValue)
{
    CDate date;
    if (strValue.GetLength() == 8 && strValue.Find('/') < 0)
    {
        date = CDate(strValue.Mid(6, 2).AsInt(), strValue.Mid(4, 2).AsInt(), strValue.Left(4).AsInt());
    }
    else if (!strValue.IsEmpty())
    {
        (void)date.Import(strValue.c_str(), -2);
    }
    return date;
}

CText Number(long n)
{
    CText str;
    str.FromLong(n);
    return str;
}

// Ends the caller's progress however the replay ends.
class CProgressEnd
{
public:
    explicit CProgressEnd(IProgress* pProgress) : m_pProgress(pProgress) {}
    ~CProgressEnd()
    {
        if (m_pProgress)
            m_pProgress->Reset(0);
    }
    CProgressEnd(const CProgressEnd&) = delete;
    CProgressEnd& operator=(const CProgressEnd&) = delete;

private:
    IProgress* m_pProgress;
};

// The typed-table services for the length of a replay.
class CTamselScope
{
public:
    CTamselScope() { (void)CTamselDB::Initialise(); }
    ~CTamselScope() { CTamselDB::RemoveFiles(); }
    CTamselScope(const CTamselScope&) = delete;
    CTamselScope& operator=(const CTamselScope&) = delete;
};
} // namespace

C355Component::C355Component(int nFlags)
    : CQorComponent("355", nFlags, false)
{
}

C355Component::~C355Component() = default;

void C355Component::SetBatchLimit(int nRecords)
{
    g_nBatchRecords = nRecords > 0 ? nRecords : kDefaultBatchRecords;
    g_bBatchByCount = nRecords > 0;
}

void* C355Component::ConvertTo(const char* pszName)
{
    if (Is(pszName, "ILogApplier"))
        return static_cast<ILogApplier*>(this);
    return CQorComponent::ConvertTo(pszName);
}

CDBViewOuter* C355Component::SetLogFile(CDBViewOuter* pLog)
{
    CDBViewOuter* pPrevious = m_pLog;
    m_pLog = pLog;
    return pPrevious;
}

CDBViewOuter* C355Component::SetReportFile(CDBViewOuter* pReport)
{
    CDBViewOuter* pPrevious = m_pReport;
    m_pReport = pReport;
    return pPrevious;
}

bool C355Component::SetIndices(bool bIndices)
{
    m_bIndices = bIndices;
    return m_bIndices;
}

bool C355Component::Pre()
{
    return CQorComponent::Pre() && m_pLog != nullptr;
}

void C355Component::Run()
{
    CQorComponent::Run();
    m_nErrors = 0;
    bool bCompleted = true;
    if (RunCatching([&] { bCompleted = Replay(); }) && !bCompleted)
    {
        m_bSucceeded = 2;
        SetReason(CText(IDS_STOPPED, true));
    }
}

// The report lines of one batch: held while its transaction is open and
// written after it ends. Write after the commit; on a failure the guard
// writes what is left as the failure unwinds, a fault of its own passed
// over so that the run's failure is the one reported.
class C355Component::CBatchReport
{
public:
    explicit CBatchReport(C355Component& applier) : m_applier(applier)
    {
        m_applier.m_vecBatchLines.clear();
        m_applier.m_bInBatch = true;
    }
    ~CBatchReport()
    {
        try
        {
            Write();
        }
        catch (...)
        {
            m_applier.m_vecBatchLines.clear();
        }
        m_applier.m_bInBatch = false;
    }
    CBatchReport(const CBatchReport&) = delete;
    CBatchReport& operator=(const CBatchReport&) = delete;

    void Write()
    {
        m_applier.m_bInBatch = false;
        std::vector<CText> vecLines;
        vecLines.swap(m_applier.m_vecBatchLines);
        for (const CText& strLine : vecLines)
            m_applier.WriteReportLine(strLine);
    }

private:
    C355Component& m_applier;
};

bool C355Component::Replay()
{
    CProgressEnd progressEnd(m_pProgress);
    if (m_pProgress)
    {
        m_pProgress->SetCaption(CText(IDS_PREPARING, true), 0);
        m_pProgress->SetRange(m_pLog->RecCount(), 0);
        m_pProgress->SetStep(1, 0);
    }
    CTamselScope tamsel;
    // Declared after the services, so that every table is closed before
    // they are freed, also on a failure.
    CTableCache cache;
    const CText strApplying = CText(IDS_APPLYING, true) + " " + m_pLog->GetAlias();
    int bOn = m_pLog->GoTop();
    if (m_pProgress)
        m_pProgress->SetCaption(strApplying, 0);
    while (bOn)
    {
        // Declared before the transaction: its lines are written once the
        // transaction has ended, also when a failure rolls it back.
        CBatchReport report(*this);
        CDBTransaction batch("replay the change log");
        const auto tStart = std::chrono::steady_clock::now();
        const int nLimit = g_nBatchRecords;
        const bool bByCount = g_bBatchByCount;
        for (int nInBatch = 1; bOn; ++nInBatch)
        {
            ApplyRecord(cache);
            if (m_pProgress)
            {
                m_pProgress->Step(1, 0);
                const long nRecNo = m_pLog->RecNo();
                if (nRecNo % kProgressTextEvery == 0)
                    m_pProgress->SetCaption(strApplying + " - " + CText(IDS_RECORD, true) + " " + Number(nRecNo), 0);
            }
            bOn = m_pLog->Skip(1);
            // A batch ends only where a change begins: continuation records
            // stay with their edit.
            if (bOn && (nInBatch >= nLimit || (!bByCount && std::chrono::steady_clock::now() - tStart >= kBatchTime)) &&
                !m_pLog->GetString("TYPE").IsEmpty())
                break;
        }
        batch.Commit();
        report.Write();
        if (bOn && IsAborting())
            return false;
    }
    return true;
}

void C355Component::ApplyRecord(CTableCache& cache)
{
    const CText strType = m_pLog->GetString("TYPE", 0);
    const char cType = strType.IsEmpty() ? ' ' : strType.GetAt(0);
    const long nRecNo = m_pLog->GetLong("RECNO");
    if (cType == 'O' || cType == 'C' || cType == 'K' || cType == ' ')
        return;
    std::string strName = m_pLog->GetString("FNAME").AllTrim().Upper().str();
    if (strName == "LCSTEVEN")
        strName = "LCSTEVENT";
    CDBViewOuter& table = Target(cache, strName);
    switch (cType)
    {
    case 'A':
        Append(table, strName, nRecNo);
        break;
    case 'D':
        if (table.GoTo(nRecNo))
            table.Delete();
        else
            Problem(strName, IDS_NO_RECORD);
        break;
    case 'E':
        Edit(table, strName, nRecNo);
        break;
    case 'P':
        table.Pack();
        if (m_bIndices)
            table.ReIndex(-1, nullptr);
        break;
    case 'R':
        if (!table.Recall(nRecNo))
            ++m_nErrors;
        break;
    case 'Z':
        table.Zap();
        if (m_bIndices)
            table.ReIndex(-1, nullptr);
        break;
    default:
        break;
    }
}

CDBViewOuter& C355Component::Target(CTableCache& cache, const std::string& strName)
{
    if (auto it = cache.find(strName); it != cache.end())
        return *it->second;
    while (cache.size() >= kCachedTables)
        cache.erase(cache.begin());
    const CText strFile = CText(strName) + ".D";
    std::unique_ptr<CDBViewOuter> pTyped(CTamselDB::CreateFile(strFile));
    if (!pTyped)
        throw CQorException(4, CText(IDS_NOT_ACCESSED, true) + "\n" + strFile, CText(IDS_ACCESS_ERROR, true));
    // The typed view makes the table when the library has never used it;
    // the replay itself goes through a plain view, so that no computed name
    // or write of a typed class stands between the log and the stored fields.
    if (pTyped->Use(1, 1))
        pTyped->Close();
    auto pTable = std::make_unique<CDBViewOuter>();
    pTable->SetName(pTyped->GetName());
    pTable->SetPath(pTyped->GetPath());
    pTable->SetAlias(pTyped->GetAlias());
    pTable->SetExtension(pTyped->GetExtension());
    pTable->SetPackTable(pTyped->GetPackTable());
    pTyped.reset();
    pTable->MustUse(2, m_bIndices ? 1 : 0);
    CDBViewOuter& table = *pTable;
    cache.emplace(strName, std::move(pTable));
    return table;
}

void C355Component::AppendBlank(CDBViewOuter& table, const std::string& strName)
{
    for (int i = 0; i < kAppendTries; ++i)
    {
        if (table.AppendBlank())
        {
            (void)table.RecNo(); // the record takes its number now
            return;
        }
    }
    throw CQorException(4, CText(IDS_APPEND_REFUSED, true) + " " + strName, CText(IDS_ACCESS_ERROR, true));
}

void C355Component::Append(CDBViewOuter& table, const std::string& strName, long nRecNo)
{
    // The table's numbering, not the record the view stands on, tells
    // whether the append is still to be made: numbers are never given
    // twice, so a record numbered nRecNo or later means it was made.
    if (table.GetNextRecNo() > nRecNo)
    {
        Problem(strName, IDS_ALREADY_APPENDED);
        return;
    }
    AppendBlank(table, strName);
    if (table.RecNo() == nRecNo)
        return;
    Problem(strName, IDS_MISSING_APPEND);
    while (table.RecNo() < nRecNo)
        AppendBlank(table, strName);
}

void C355Component::Edit(CDBViewOuter& table, const std::string& strName, long nRecNo)
{
    if (!table.GoTo(nRecNo))
    {
        Problem(strName, IDS_NO_RECORD);
        return;
    }
    const long nLogRec = m_pLog->RecNo();
    const long nOperator = m_pLog->GetLong("OPERATOR");
    const CText strField = m_pLog->GetString("FLDNAME");
    std::string strOld;
    std::string strNew;
    bool bBar = false;
    std::string strPiece = m_pLog->GetString("DATA", 0).str();
    for (;;)
    {
        if (bBar)
        {
            strNew += strPiece;
        }
        else if (const size_t nBar = strPiece.find('|'); nBar == std::string::npos)
        {
            strOld += strPiece;
        }
        else
        {
            strOld += strPiece.substr(0, nBar);
            strNew += strPiece.substr(nBar + 1);
            bBar = true;
        }
        // The next record of the same operator goes on with the value when
        // it is a continuation; other operators' records are passed over
        // here and met by the main loop in their turn.
        bool bMore = false;
        while (m_pLog->Skip(1))
        {
            if (m_pLog->GetLong("OPERATOR") != nOperator)
                continue;
            if (m_pLog->GetString("TYPE").IsEmpty())
            {
                strPiece = m_pLog->GetString("DATA", 0).str();
                bMore = true;
            }
            break;
        }
        if (!bMore)
            break;
    }
    (void)m_pLog->GoTo(nLogRec);
    const CText strOldValue = CText(strOld).Trim();
    const CText strNewValue = CText(strNew).Trim();
    const bool bOperatorTable = strName == "OPERATOR";
    bool bMismatch = false;
    switch (table.GetFieldType(strField))
    {
    case 'C':
    {
        const CText strNow = table.GetString(strField, 0).Trim();
        if (!bOperatorTable && strNow != strOldValue && !(table.GetFieldLength(strField) == 1 && strNow.IsEmpty()))
            bMismatch = true;
        if (bMismatch)
            Mismatch(strName, strField, strOldValue, strNewValue);
        table.Replace(strField, strNewValue);
        break;
    }
    case 'D':
        if (!bOperatorTable && !(table.GetDate(strField) == LogDate(strOldValue)))
            Mismatch(strName, strField, strOldValue, strNewValue);
        table.Replace(strField, LogDate(strNewValue));
        break;
    case 'L':
    {
        const bool bNow = table.GetBool(strField);
        if ((strOldValue == "F" && bNow) || (strOldValue == "T" && !bNow))
            Mismatch(strName, strField, strOldValue, strNewValue);
        table.Replace(strField, strNewValue == "T");
        break;
    }
    case 'N':
    {
        // Compared at the field's own precision, as the log wrote it.
        const double dTolerance = 0.5 * std::pow(10.0, -table.GetFieldDecimals(strField));
        if (!bOperatorTable && std::fabs(strOldValue.AsDouble() - table.GetDouble(strField)) >= dTolerance)
            Mismatch(strName, strField, strOldValue, strNewValue);
        table.Replace(strField, strNewValue.AsDouble());
        break;
    }
    default:
        break;
    }
    table.ReplaceRecord();
}

void C355Component::Mismatch(const std::string& strName, const CText& strField, const CText& strOld, const CText& strNew)
{
    ++m_nErrors;
    Report(CText(strName) + " " + strField + " " + CText(IDS_MISMATCH, true) + " " + strOld + "|" + strNew);
}

void C355Component::Problem(const std::string& strName, unsigned nText)
{
    ++m_nErrors;
    Report(CText(strName) + " " + CText(nText, true));
}

void C355Component::Report(const CText& strText)
{
    if (!m_pReport)
        return;
    const CText strLine =
        m_pLog->GetAlias() + " " + CText(IDS_RECORD, true) + " " + Number(m_pLog->RecNo()) + " " + strText;
    if (m_bInBatch)
        m_vecBatchLines.push_back(strLine);
    else
        WriteReportLine(strLine);
}

void C355Component::WriteReportLine(const CText& strLine)
{
    if (m_pReport->AppendBlank())
    {
        m_pReport->Replace("LINE", strLine);
        m_pReport->ReplaceRecord();
    }
    else if (m_pReport->GoBottom())
    {
        m_pReport->Replace("LINE", CText(IDS_REPORT_FULL, true));
        m_pReport->ReplaceRecord();
    }
}
