#include "VUMAX32/TempView.h"

#include "QORDB32/Date.h"

#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/LargeTempFile.h"
#include "QORDB32/internal/Paths.h"
#include "QORDB32/internal/TableFile.h"
#include "QORDB32/internal/TextWidth.h"
#include "QORDB32/internal/ViewState.h"

#include <algorithm>

namespace {

// Links without fields, for subclasses that declare none.
const STableDef& NoDefinition()
{
    static const STableDef def{"", {}, {}, {}};
    return def;
}

}  // namespace

CTempView::CTempView(const STableDef* pLinks) : CDBViewOuter(pLinks ? *pLinks : NoDefinition())
{
    SetNumberOfIndices(0);
    SetLogFile(0);
    SetPath(qordb::SessionTempDirectory().c_str());
    // Made fresh by this process and erased by it: no stored file relies on
    // the form of its keys.
    State().bTrimKeys = true;
}

void CTempView::PrepareFile()
{
    const qordb::SViewState& s = State();
    if (!m_bLargeFill || s.strName.empty())
        return;
    (void)qordb::MakeLargeTempFile(s.Directory(), s.FileName());
}

int CTempView::CreateTable(const std::vector<CDBField*>& aFields)
{
    PrepareFile();
    return CDBView::CreateTable(aFields);
}

int CTempView::CreateTable(const std::vector<CDBField>& aFields)
{
    PrepareFile();
    return CDBView::CreateTable(aFields);
}

std::string CTempView::FieldText(const char* pszField, const std::string& strValue)
{
    const int nWidth = GetFieldLength(pszField);
    return nWidth > 0 ? qordb::FitText(strValue, static_cast<size_t>(nWidth)) : std::string();
}

CTempView::CFillApartFromLog::CFillApartFromLog(CTempView& table)
{
    qordb::SViewState& s = table.State();
    if (!s.pFile)
        return;
    std::shared_ptr<qordb::CConnection> pConn = s.File().Connection();
    if (pConn && pConn->ApartFromLog())
        m_pConn = std::move(pConn);
}

CTempView::CFillApartFromLog::~CFillApartFromLog()
{
    if (!m_pConn)
        return;
    try
    {
        m_pConn->BackToLog();
    }
    catch (...)
    {
        // The next connection to open the file switches it back.
    }
}

CTempView::CAppendBatch::CAppendBatch(CTempView& table, size_t nBatch)
    : m_table(table), m_nBatch(std::max<size_t>(nBatch, 1))
{
    m_pBlank = std::make_unique<qordb::SRecord>(table.State().File().Blank());
}

CTempView::CAppendBatch::~CAppendBatch() = default;

int CTempView::CAppendBatch::Field(const char* pszName) const
{
    const qordb::SViewState& s = m_table.State();
    const auto& aFields = s.File().Schema().aFields;
    const std::string strName = qordb::Upper(pszName ? pszName : "");
    for (size_t i = 0; i < aFields.size(); ++i)
        if (aFields[i].strName == strName)
            return static_cast<int>(i);
    s.Fail("no field " + strName);
}

void CTempView::CAppendBatch::Begin()
{
    if (m_nCount == m_aRecords.size())
        m_aRecords.push_back(*m_pBlank);
    else
    {
        // The strings keep their room from the batch before.
        qordb::SRecord& rec = m_aRecords[m_nCount];
        for (size_t i = 0; i < rec.aText.size(); ++i)
            rec.aText[i].assign(m_pBlank->aText[i]);
        rec.aNumber = m_pBlank->aNumber;
    }
    m_bBegun = true;
}

qordb::SRecord& CTempView::CAppendBatch::Current()
{
    if (!m_bBegun)
        m_table.State().Fail("a field set with no record begun");
    return m_aRecords[m_nCount];
}

void CTempView::CAppendBatch::SetText(int nField, std::string_view strValue)
{
    qordb::SRecord& rec = Current();
    const auto& f = m_table.State().File().Schema().aFields.at(static_cast<size_t>(nField));
    std::string& str = rec.aText[static_cast<size_t>(nField)];
    if (f.cType != 'C')
        m_table.State().Fail("field " + f.strName + " takes no text here");
    str.assign(strValue);
    qordb::FitTextInPlace(str, static_cast<size_t>(f.nWidth));
}

void CTempView::CAppendBatch::SetNumber(int nField, double dValue)
{
    qordb::SRecord& rec = Current();
    const auto& f = m_table.State().File().Schema().aFields.at(static_cast<size_t>(nField));
    if (f.cType != 'N')
        m_table.State().Fail("field " + f.strName + " takes no number");
    rec.aNumber[static_cast<size_t>(nField)] = qordb::RoundTo(dValue, f.nDecimals);
}

void CTempView::CAppendBatch::SetDate(int nField, const CDate& date)
{
    qordb::SRecord& rec = Current();
    const auto& f = m_table.State().File().Schema().aFields.at(static_cast<size_t>(nField));
    if (f.cType != 'D')
        m_table.State().Fail("field " + f.strName + " takes no date");
    std::string& str = rec.aText[static_cast<size_t>(nField)];
    if (date.IsEmpty())
    {
        str.clear();
        return;
    }
    if (!date.IsValid())
        m_table.State().Fail("field " + f.strName + " takes a date (YYYYMMDD or blank)");
    str.assign(date.DtoS().str());
}

void CTempView::CAppendBatch::Add()
{
    Current();
    m_bBegun = false;
    if (++m_nCount >= m_nBatch)
        Flush();
}

void CTempView::CAppendBatch::Flush()
{
    const size_t nCount = m_nCount;
    m_nCount = 0;
    m_bBegun = false;
    if (nCount > 0 && !m_table.AppendRecords(m_aRecords, nCount))
        m_table.State().Fail("the records could not be appended");
}
