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

// Records of the log: their texts, as they are before being cut to their
// fields, lie one after another in strText.
struct SLogRows
{
    struct SText
    {
        size_t nFrom = 0;
        size_t nLength = 0;
    };
    struct SRow
    {
        char cType;
        double dRecNo;
        double dOperator;
        SText table, field, data;
    };
    std::vector<SRow> aRows;
    std::string strText;

    SText Add(const std::string& s)
    {
        SText t{strText.size(), s.size()};
        strText += s;
        return t;
    }

    // The records of one change of table strName.
    void Append(const std::string& strName, double dOperator, const std::vector<CChangeLog::SEntry>& aEntries,
                size_t nWidth)
    {
        const SText table = Add(strName);
        for (const CChangeLog::SEntry& e : aEntries)
        {
            const SText field = Add(e.strField);
            SText data{strText.size(), 0};
            if (e.cType == 'E')
            {
                qordb::AppendStoreText(strText, e.strOld);
                strText += '|';
                qordb::AppendStoreText(strText, e.strNew);
            }
            else
                strText += e.strNew;
            data.nLength = strText.size() - data.nFrom;
            size_t nPos = 0;
            do
            {
                aRows.push_back({nPos == 0 ? e.cType : ' ', static_cast<double>(e.nRecNo), dOperator, table, field,
                                 {data.nFrom + nPos, std::min(nWidth, data.nLength - nPos)}});
                nPos += nWidth;
            } while (nPos < data.nLength);
        }
    }

    void Clear()
    {
        aRows.clear();
        strText.clear();
        // A long text's many rows are not kept.
        constexpr size_t kRowsKept = 64;
        if (aRows.capacity() > kRowsKept)
            std::vector<SRow>().swap(aRows);
        if (strText.capacity() > kRowsKept * static_cast<size_t>(CChangeLog::kDataWidth))
            std::string().swap(strText);
    }

    std::pair<const char*, size_t> Text(const SRow& row, ESource eSource) const
    {
        const SText* p = nullptr;
        switch (eSource)
        {
        case ESource::kType: return {&row.cType, 1};
        case ESource::kTable: p = &row.table; break;
        case ESource::kField: p = &row.field; break;
        case ESource::kData: p = &row.data; break;
        default: return {"", 0};
        }
        return {strText.data() + p->nFrom, p->nLength};
    }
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

namespace
{

// Writes rows to the log table file, in one transaction.
void WriteRows(qordb::CTableFile& file, SLayout& layout, const SLogRows& rows)
{
    if (!layout.Describes(file.Schema()))
        layout.Build(file.Schema());
    auto number = [](const SLogRows::SRow& row, ESource eSource) {
        return eSource == ESource::kRecNo ? row.dRecNo : row.dOperator;
    };
    qordb::CWriteScope tx(file, "write the change log");
    if (layout.bDirect)
    {
        file.InsertBound(rows.aRows.size(), [&](sqlite3_stmt* p, size_t nRow, int nFirst) {
            const SLogRows::SRow& row = rows.aRows[nRow];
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
                    const auto [pText, nLength] = rows.Text(row, col.eSource);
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
        std::vector<qordb::SRecord> aRecords(rows.aRows.size(), file.Blank());
        for (size_t r = 0; r < rows.aRows.size(); ++r)
            for (size_t i = 0; i < layout.aColumns.size(); ++i)
            {
                const SColumn& col = layout.aColumns[i];
                if (col.eSource == ESource::kBlank)
                    continue;
                if (col.eSource == ESource::kRecNo || col.eSource == ESource::kOperator)
                {
                    aRecords[r].aNumber[i] = number(rows.aRows[r], col.eSource);
                    continue;
                }
                const auto [pText, nLength] = rows.Text(rows.aRows[r], col.eSource);
                std::string& t = aRecords[r].aText[i];
                t.assign(pText, nLength);
                t.resize(col.nWidth, ' ');
            }
        file.InsertMany(aRecords, aRecords.size());
    }
    tx.Commit();
}

// The log's records of an open CDBTransaction, written just before it
// commits: a loan's few changes, each with its own records, cost one
// statement rather than one each. They take their record numbers then, in
// the order of their changes, as nobody else can write meanwhile.
class CDeferredLog final : public qordb::CDeferredRows
{
public:
    CDeferredLog(const qordb::STableCache* pTable, qordb::STableLocation loc, const SLayout& layout)
        : qordb::CDeferredRows(pTable), m_loc(std::move(loc)), m_layout(layout)
    {
    }

    const qordb::STableLocation& Location() const { return m_loc; }
    SLogRows& Rows() { return m_rows; }

    void Write(qordb::CConnection& conn) override
    {
        std::unique_ptr<qordb::CTableFile> pFile =
            qordb::CTableFile::TakeSpare(m_loc, CChangeLog::kTable, &CChangeLog::Definition());
        if (!pFile)
        {
            pFile = std::make_unique<qordb::CTableFile>(m_loc, CChangeLog::kTable);
            pFile->Open(&CChangeLog::Definition());
        }
        // Only into the transaction they belong to.
        if (&pFile->Conn() != &conn || sqlite3_get_autocommit(conn.Db()))
            throw CQorException(qordb::kErrorCode,
                                ("Table " + std::string(CChangeLog::kTable) + ": the change log lost its transaction").c_str(),
                                "Database");
        WriteRows(*pFile, m_layout, m_rows);
        qordb::CTableFile::Spare(std::move(pFile));
    }

private:
    qordb::STableLocation m_loc;
    SLayout m_layout;
    SLogRows m_rows;
};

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
    qordb::CConnection& conn = m_pFile->Current();
    const qordb::SSchema& schema = m_pFile->Schema();

    // The thread's, used again by every log it writes: the layout and the
    // rows of the change.
    struct SScratch
    {
        SLayout layout;
        SLogRows rows;
    };
    thread_local SScratch scratch;
    SLayout& layout = scratch.layout;
    if (!layout.Describes(schema))
        layout.Build(schema);
    const size_t nWidth = layout.nDataWidth > 0 ? layout.nDataWidth : static_cast<size_t>(kDataWidth);

    // Inside a CDBTransaction the records wait for its commit (a rollback
    // drops them with the change), unless a rollback already happened: the
    // write then fails as any write would.
    if (layout.bDirect && conn.nTxDepth > 0 && !conn.bTxAborted && !sqlite3_get_autocommit(conn.Db()))
    {
        auto* pDeferred = dynamic_cast<CDeferredLog*>(conn.pDeferred.get());
        if (pDeferred && (pDeferred->Table() != m_pFile->Cache() ||
                          pDeferred->Location().strDbPath != m_pFile->Location().strDbPath))
        {
            conn.WriteDeferred();
            pDeferred = nullptr;
        }
        if (!pDeferred)
        {
            conn.WriteDeferred();  // rows of another kind
            auto pNew = std::make_unique<CDeferredLog>(m_pFile->Cache(), m_pFile->Location(), layout);
            pDeferred = pNew.get();
            conn.pDeferred = std::move(pNew);
        }
        pDeferred->Rows().Append(strName, dOperator, aEntries, nWidth);
        return;
    }

    SLogRows& rows = scratch.rows;
    rows.Clear();
    rows.Append(strName, dOperator, aEntries, nWidth);
    WriteRows(*m_pFile, layout, rows);
    rows.Clear();
}
