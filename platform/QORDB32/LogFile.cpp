#include "QORDB32/LogFile.h"

#include "QORDB32/QorException.h"
#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/TableFile.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>
#include <strings.h>

namespace {

std::mutex s_operatorMutex;  // guards s_fnOperator
std::function<long()> s_fnOperator;

}  // namespace

const STableDef& CChangeLog::Definition()
{
    static const STableDef def{
        "LCHGLOG",
        {
            {"TYPE", 'C', 1},
            {"RECNO", 'N', 10},
            {"FNAME", 'C', 8},
            {"OPERATOR", 'N', 6},
            {"FLDNAME", 'C', 10},
            {"DATA", 'C', kDataWidth},
        },
        {},
        {},
    };
    return def;
}

CChangeLog::CChangeLog() = default;
CChangeLog::~CChangeLog() = default;

bool CChangeLog::Open(const std::string& strDirectory)
{
    if (m_pFile)
        return true;
    try
    {
        // A view logs between its own OpenLogFile and CloseLogFile, again
        // and again in a chain's run: the log's file that the last one on
        // this connection closed is taken up again rather than made anew.
        qordb::STableLocation loc = qordb::CTableFile::Resolve(strDirectory, kFile);
        std::unique_ptr<qordb::CTableFile> pFile = qordb::CTableFile::TakeSpare(loc, kTable, &Definition());
        if (!pFile)
        {
            pFile = std::make_unique<qordb::CTableFile>(std::move(loc), kTable);
            pFile->Open(&Definition());
        }
        m_pFile = std::move(pFile);
        return true;
    }
    catch (const CException&)
    {
        return false;
    }
}

void CChangeLog::Close()
{
    qordb::CTableFile::Spare(std::move(m_pFile));
}

namespace
{
std::mutex s_refusedMutex;
std::string s_strRefusedTable; // guarded by s_refusedMutex
} // namespace

void CChangeLog::RefuseOpenForTesting(const std::string& strTable)
{
    std::lock_guard lock(s_refusedMutex);
    s_strRefusedTable = strTable;
}

bool CChangeLog::IsOpenRefusedForTesting(const std::string& strTable)
{
    std::lock_guard lock(s_refusedMutex);
    return !s_strRefusedTable.empty() && strcasecmp(s_strRefusedTable.c_str(), strTable.c_str()) == 0;
}

void CChangeLog::SetOperatorProvider(std::function<long()> fnOperator)
{
    std::lock_guard<std::mutex> guard(s_operatorMutex);
    s_fnOperator = std::move(fnOperator);
}

long CChangeLog::CurrentOperator()
{
    std::lock_guard<std::mutex> guard(s_operatorMutex);
    return s_fnOperator ? s_fnOperator() : 0;
}

void CChangeLog::Write(const std::string& strTable, const std::vector<SEntry>& aEntries)
{
    if (!m_pFile)
        throw CQorException(qordb::kErrorCode, ("Table " + strTable + ": the change log is not open").c_str(), "Database");
    std::string strName = qordb::Upper(strTable);
    const size_t nDot = strName.find('.');
    if (nDot != std::string::npos)
        strName.resize(nDot);
    strName.resize(std::min<size_t>(strName.size(), 8));
    const double dOperator = static_cast<double>(CurrentOperator());
    const qordb::SSchema& schema = m_pFile->Schema();
    const int nType = schema.FindField("TYPE"), nRecNo = schema.FindField("RECNO"), nName = schema.FindField("FNAME"),
              nOperator = schema.FindField("OPERATOR"), nField = schema.FindField("FLDNAME"),
              nData = schema.FindField("DATA");
    const size_t nWidth = static_cast<size_t>(schema.aFields[static_cast<size_t>(nData)].nWidth);

    // Every record of the change in one go. The records' buffers are the
    // thread's, used again by every log it writes while the layout stands:
    // a chain's views each log a change or two and are gone.
    struct SRows
    {
        std::vector<qordb::SRecord> aRows;
        std::vector<std::pair<char, int>> aLayout;  // the kind and width of each field of aRows
        std::string strData;                        // an edit's DATA before it is cut into records
    };
    thread_local SRows rows;
    std::vector<qordb::SRecord>& aRows = rows.aRows;
    bool bSameLayout = rows.aLayout.size() == schema.aFields.size() && !aRows.empty() &&
                       aRows.front().aKey.size() == schema.aIndexes.size();
    for (size_t i = 0; bSameLayout && i < rows.aLayout.size(); ++i)
        bSameLayout = rows.aLayout[i].first == schema.aFields[i].cType &&
                      rows.aLayout[i].second == schema.aFields[i].nWidth;
    if (!bSameLayout)
    {
        aRows.clear();
        rows.aLayout.clear();
        for (const auto& f : schema.aFields)
            rows.aLayout.emplace_back(f.cType, f.nWidth);
    }
    size_t nRows = 0;
    for (const SEntry& e : aEntries)
    {
        const std::string* pData = &e.strNew;
        if (e.cType == 'E')
        {
            rows.strData.clear();
            qordb::AppendStoreText(rows.strData, e.strOld);
            rows.strData += '|';
            qordb::AppendStoreText(rows.strData, e.strNew);
            pData = &rows.strData;
        }
        const std::string& strData = *pData;
        bool bFirst = true;
        size_t nPos = 0;
        do
        {
            if (aRows.size() <= nRows)
                aRows.push_back(m_pFile->Blank());
            qordb::SRecord& rec = aRows[nRows++];
            auto setText = [&](int nAt, const char* p, size_t n) {
                std::string& t = rec.aText[static_cast<size_t>(nAt)];
                t.assign(p, n);
                t.resize(static_cast<size_t>(schema.aFields[static_cast<size_t>(nAt)].nWidth), ' ');
            };
            const char cType = bFirst ? e.cType : ' ';
            setText(nType, &cType, 1);
            rec.aNumber[static_cast<size_t>(nRecNo)] = static_cast<double>(e.nRecNo);
            setText(nName, strName.data(), strName.size());
            rec.aNumber[static_cast<size_t>(nOperator)] = dOperator;
            setText(nField, e.strField.data(), e.strField.size());
            setText(nData, strData.data() + std::min(nPos, strData.size()),
                    std::min(nWidth, strData.size() - std::min(nPos, strData.size())));
            nPos += nWidth;
            bFirst = false;
        } while (nPos < strData.size());
    }
    qordb::CWriteScope tx(*m_pFile, "write the change log");
    m_pFile->InsertMany(aRows, nRows);
    tx.Commit();
    // A long text's many records are not kept.
    constexpr size_t kRowsKept = 16;
    if (aRows.size() > kRowsKept)
        aRows.resize(kRowsKept);
}
