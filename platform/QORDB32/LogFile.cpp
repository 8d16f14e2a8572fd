#include "QORDB32/LogFile.h"

#include "QORDB32/QorException.h"
#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/TableFile.h"

#include <algorithm>
#include <mutex>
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
        auto pFile = std::make_unique<qordb::CTableFile>(strDirectory, kFile, "LCHGLOG");
        pFile->Open(&Definition());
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
    m_pFile.reset();
    m_aRows.clear();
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

    // Every record of the change in one go; the buffers of the last
    // change are used again.
    size_t nRows = 0;
    for (const SEntry& e : aEntries)
    {
        std::string strData;
        if (e.cType == 'E')
            strData = qordb::StoreText(e.strOld) + "|" + qordb::StoreText(e.strNew);
        else
            strData = e.strNew;
        bool bFirst = true;
        size_t nPos = 0;
        do
        {
            if (m_aRows.size() <= nRows)
                m_aRows.push_back(m_pFile->Blank());
            qordb::SRecord& rec = m_aRows[nRows++];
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
    m_pFile->InsertMany(m_aRows, nRows);
    tx.Commit();
}
