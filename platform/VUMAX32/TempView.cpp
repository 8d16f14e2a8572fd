#include "VUMAX32/TempView.h"

#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/LargeTempFile.h"
#include "QORDB32/internal/Paths.h"
#include "QORDB32/internal/TableFile.h"
#include "QORDB32/internal/TextWidth.h"
#include "QORDB32/internal/ViewState.h"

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
