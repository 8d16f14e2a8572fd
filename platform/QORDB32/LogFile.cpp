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

namespace
{

// Where a column of the log's rows takes its value from.
enum class ESource : unsigned char
{
    kType,
    kRecNo,
    kTable,
    kOperator,
    kField,
    kData,
    kBlank,  // a field the log does not fill
};

struct SColumn
{
    ESource eSource;
    char cType;
    size_t nWidth;
};

// The columns of one layout of the log table, worked out when the layout
// is first met: a chain's views each log a change or two and are gone, and
// finding six fields by name for every change cost more than their values.
struct SLayout
{
    std::shared_ptr<const qordb::SSchema::FieldMap> pMap;  // the layout's, kept so that its address names it
    std::vector<SColumn> aColumns;
    size_t nKeys = 0;
    size_t nDataWidth = 0;
    bool bDirect = false;  // rows bound from the entries; else built as records first

    bool Describes(const qordb::SSchema& schema) const
    {
        if (pMap != schema.pFieldMap || aColumns.size() != schema.aFields.size() || nKeys != schema.aIndexes.size())
            return false;
        for (size_t i = 0; i < aColumns.size(); ++i)
            if (aColumns[i].cType != schema.aFields[i].cType ||
                aColumns[i].nWidth != static_cast<size_t>(schema.aFields[i].nWidth))
                return false;
        return true;
    }

    void Build(const qordb::SSchema& schema)
    {
        pMap = schema.pFieldMap;
        nKeys = schema.aIndexes.size();
        aColumns.clear();
        nDataWidth = 0;
        bool bFound[6] = {};
        // A log table with keys, or whose own fields are not of their
        // declared kinds, is written through records as any table is.
        bDirect = nKeys == 0;
        for (const auto& f : schema.aFields)
        {
            static const char* const kNames[] = {"TYPE", "RECNO", "FNAME", "OPERATOR", "FLDNAME", "DATA"};
            SColumn col{ESource::kBlank, f.cType, static_cast<size_t>(f.nWidth)};
            for (size_t n = 0; n < 6; ++n)
                if (!bFound[n] && f.strName == kNames[n])
                {
                    bFound[n] = true;
                    col.eSource = static_cast<ESource>(n);
                }
            const bool bNumber = col.eSource == ESource::kRecNo || col.eSource == ESource::kOperator;
            if (col.eSource != ESource::kBlank && (bNumber ? f.cType != 'N' && f.cType != 'L' : f.cType != 'C'))
                bDirect = false;
            if (col.eSource == ESource::kData)
                nDataWidth = col.nWidth;
            aColumns.push_back(col);
        }
    }
};

// One record of the log: its texts as they are before being cut to their
// fields.
struct SLogRow
{
    const CChangeLog::SEntry* pEntry;
    char cType;
    bool bJoined;  // DATA lies in the joined edits, else in the entry's strNew
    size_t nFrom;
    size_t nLength;
};

// The stored form of a text field: cut to the field's width (in bytes, as
// a record's field holds it), without its trailing blanks.
void BindText(sqlite3_stmt* p, int nCol, const char* pText, size_t nLength, size_t nWidth)
{
    size_t n = std::min(nLength, nWidth);
    while (n > 0 && pText[n - 1] == ' ')
        --n;
    sqlite3_bind_text(p, nCol, n == 0 ? "" : pText, static_cast<int>(n), SQLITE_STATIC);
}

void BindNumber(sqlite3_stmt* p, int nCol, char cType, double d)
{
    if (cType == 'L')
        sqlite3_bind_int(p, nCol, d != 0 ? 1 : 0);
    else
        sqlite3_bind_double(p, nCol, d);
}

}  // namespace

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

    // The thread's, used again by every log it writes: the layout and the
    // rows of the change, its edits' DATA joined one after another.
    struct SScratch
    {
        SLayout layout;
        std::vector<SLogRow> aRows;
        std::string strJoined;
    };
    thread_local SScratch scratch;
    SLayout& layout = scratch.layout;
    if (!layout.Describes(schema))
        layout.Build(schema);
    std::vector<SLogRow>& aRows = scratch.aRows;
    std::string& strJoined = scratch.strJoined;
    aRows.clear();
    strJoined.clear();
    const size_t nWidth = layout.nDataWidth > 0 ? layout.nDataWidth : static_cast<size_t>(kDataWidth);
    for (const SEntry& e : aEntries)
    {
        const bool bJoined = e.cType == 'E';
        size_t nFrom = 0, nLength = e.strNew.size();
        if (bJoined)
        {
            nFrom = strJoined.size();
            qordb::AppendStoreText(strJoined, e.strOld);
            strJoined += '|';
            qordb::AppendStoreText(strJoined, e.strNew);
            nLength = strJoined.size() - nFrom;
        }
        size_t nPos = 0;
        do
        {
            aRows.push_back({&e, nPos == 0 ? e.cType : ' ', bJoined, nFrom + nPos, std::min(nWidth, nLength - nPos)});
            nPos += nWidth;
        } while (nPos < nLength);
    }

    auto text = [&](const SLogRow& row, ESource eSource) -> std::pair<const char*, size_t> {
        switch (eSource)
        {
        case ESource::kType: return {&row.cType, 1};
        case ESource::kTable: return {strName.data(), strName.size()};
        case ESource::kField: return {row.pEntry->strField.data(), row.pEntry->strField.size()};
        case ESource::kData:
            return {(row.bJoined ? strJoined.data() : row.pEntry->strNew.data()) + row.nFrom, row.nLength};
        default: return {"", 0};
        }
    };
    auto number = [&](const SLogRow& row, ESource eSource) {
        return eSource == ESource::kRecNo ? static_cast<double>(row.pEntry->nRecNo) : dOperator;
    };

    qordb::CWriteScope tx(*m_pFile, "write the change log");
    if (layout.bDirect)
    {
        m_pFile->InsertBound(aRows.size(), [&](sqlite3_stmt* p, size_t nRow, int nFirst) {
            const SLogRow& row = aRows[nRow];
            int nCol = nFirst;
            for (const SColumn& col : layout.aColumns)
            {
                switch (col.eSource)
                {
                case ESource::kRecNo:
                case ESource::kOperator: BindNumber(p, nCol, col.cType, number(row, col.eSource)); break;
                case ESource::kBlank:
                    if (col.cType == 'N' || col.cType == 'L')
                        BindNumber(p, nCol, col.cType, 0);
                    else
                        sqlite3_bind_text(p, nCol, "", 0, SQLITE_STATIC);
                    break;
                default:
                {
                    const auto [pText, nLength] = text(row, col.eSource);
                    BindText(p, nCol, pText, nLength, col.nWidth);
                }
                }
                ++nCol;
            }
        });
    }
    else
    {
        // Records as a view writes them, their keys computed from them.
        std::vector<qordb::SRecord> aRecords(aRows.size(), m_pFile->Blank());
        for (size_t r = 0; r < aRows.size(); ++r)
            for (size_t i = 0; i < layout.aColumns.size(); ++i)
            {
                const SColumn& col = layout.aColumns[i];
                if (col.eSource == ESource::kBlank)
                    continue;
                if (col.eSource == ESource::kRecNo || col.eSource == ESource::kOperator)
                {
                    aRecords[r].aNumber[i] = number(aRows[r], col.eSource);
                    continue;
                }
                const auto [pText, nLength] = text(aRows[r], col.eSource);
                std::string& t = aRecords[r].aText[i];
                t.assign(pText, nLength);
                t.resize(col.nWidth, ' ');
            }
        m_pFile->InsertMany(aRecords, aRecords.size());
    }
    tx.Commit();
    // A long text's many rows are not kept.
    constexpr size_t kRowsKept = 64;
    if (aRows.capacity() > kRowsKept)
        std::vector<SLogRow>().swap(aRows);
    if (strJoined.capacity() > kRowsKept * static_cast<size_t>(kDataWidth))
        std::string().swap(strJoined);
}
