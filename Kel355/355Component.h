// C355Component: replays a change log onto the library's tables. Every
// append, delete, edit, recall, pack and zap the log describes is done again
// on the table it names; where a table does not hold what the log expects,
// a line goes to the caller's report table and the error count rises.
//
// The replay is written in engine transactions of a few hundred log records
// (about 50 ms each), never splitting an edit from its continuation
// records; the abort flag is read between them. A failure rolls back the
// batch in hand and keeps the batches before it, and a run killed midway
// leaves whole batches: replaying the same log again converges, because an
// append already made is recognised by the table's numbering ("Already
// appended") and an edit is applied again after its mismatch line.
#pragma once

#include "KELCPNT/LogApplier.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/Text.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CDBViewOuter;
class IProgress;

class C355Component : public CQorComponent, public ILogApplier
{
public:
    explicit C355Component(int nFlags = 1);
    ~C355Component() override;

    void* ConvertTo(const char* pszName) override;
    bool Pre() override;
    void Run() override;

    // ILogApplier
    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }
    CDBViewOuter* GetLogFile() const override { return m_pLog; }
    CDBViewOuter* SetLogFile(CDBViewOuter* pLog) override;
    CDBViewOuter* GetReportFile() const override { return m_pReport; }
    CDBViewOuter* SetReportFile(CDBViewOuter* pReport) override;
    bool GetIndices() const override { return m_bIndices; }
    bool SetIndices(bool bIndices) override;
    int GetErrors() const override { return m_nErrors; }

    // Writes one report line: the log's alias, its current record and
    // strText. Without a report table nothing is written; when the table
    // cannot grow, its last line becomes "Report full". During a batch the
    // line waits for the batch's transaction to end, committed or rolled
    // back: a report table of the library's own would otherwise lose with a
    // failed batch the lines the error count keeps.
    void Report(const CText& strText);

    // Tests only: each transaction holds exactly nRecords log records (and
    // is not ended by time), so that a test knows where batches end; 0
    // puts the default back (a few hundred records or about 50 ms).
    static void SetBatchLimit(int nRecords);

private:
    using CTableCache = std::map<std::string, std::unique_ptr<CDBViewOuter>>;
    class CBatchReport;

    // Writes a report line to the report table now.
    void WriteReportLine(const CText& strLine);

    // The whole replay; false when it was stopped between batches.
    bool Replay();
    void ApplyRecord(CTableCache& cache);
    CDBViewOuter& Target(CTableCache& cache, const std::string& strName);
    void Append(CDBViewOuter& table, const std::string& strName, long nRecNo);
    void Edit(CDBViewOuter& table, const std::string& strName, long nRecNo);
    void AppendBlank(CDBViewOuter& table, const std::string& strName);
    void Mismatch(const std::string& strName, const CText& strField, const CText& strOld, const CText& strNew);
    void Problem(const std::string& strName, unsigned nText);

    IProgress* m_pProgress = nullptr;
    CDBViewOuter* m_pLog = nullptr;
    CDBViewOuter* m_pReport = nullptr;
    bool m_bIndices = false;
    int m_nErrors = 0;
    // The report lines of the batch under way (CBatchReport).
    std::vector<CText> m_vecBatchLines;
    bool m_bInBatch = false;
};
