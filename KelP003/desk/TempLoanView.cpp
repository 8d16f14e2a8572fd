/*
 * Keeps a temporary table of loans and lets its rows be read as if joined to the catalogue. A
 * field name without a link is read from the table itself, apart from CALLNO; a name starting with
 * "CopyBarcode->" is looked up in the copy view by the row's barcode. The copy and temporary loan
 * views are opened at the first read that needs them and then kept.
 */
#include "desk/TempLoanView.h"

#include "QORDB32/DBField.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LTmploan.h"

#include <string>
#include <vector>

namespace
{
// Splits "Link->rest" at the first "->"; false when the name has none.
bool SplitLink(const char* pszName, std::string& strLink, std::string& strRest)
{
    // Only the first arrow splits: "CopyBarcode->ResBRLK->TITLE" gives "CopyBarcode" and
    // "ResBRLK->TITLE", leaving the inner link for the copy view to follow. A null name counts as
    // empty, so it has no link.
    const std::string strName = pszName ? pszName : "";
    const std::size_t nArrow = strName.find("->");
    if (nArrow == std::string::npos)
        return false;
    strLink = strName.substr(0, nArrow);
    strRest = strName.substr(nArrow + 2);
    return true;
}
} // namespace

CTempLoanView::CTempLoanView()
{
    SetName("TEMPLOAN.D");
    SetLogFile(0);
}

CTempLoanView::~CTempLoanView() = default;

CDBViewOuter* CTempLoanView::NewView()
{
    return new CTempLoanView;
}

bool CTempLoanView::OpenCopyView()
{
    if (!m_pCopyBarcode)
    {
        m_pCopyBarcode = std::make_unique<CCopyBarcode>();
        // A view that fails to open is dropped, so the next call tries again instead of using a
        // closed one.
        if (!m_pCopyBarcode->UseIfOpen(1, 1))
            m_pCopyBarcode.reset();
    }
    return m_pCopyBarcode != nullptr;
}

bool CTempLoanView::OpenTempLoanView()
{
    if (!m_pTmploan)
    {
        m_pTmploan = std::make_unique<CLTmploan>();
        if (!m_pTmploan->UseIfOpen(1, 1))
            m_pTmploan.reset();
    }
    return m_pTmploan != nullptr;
}

bool CTempLoanView::CreateLoanTable()
{
    const std::vector<CDBField> aFields = {
        CDBField("LOCATION", 'C', 3),   CDBField("DEWCLASS", 'C', 40), CDBField("DEWSUFFIX", 'C', 5),
        CDBField("BARCODE", 'C', 14),   CDBField("DUEDATE", 'D', 8),   CDBField("TITLE", 'C', 40),
        CDBField("MEMBER", 'C', 40),
    };
    if (!CreateTable(aFields))
        return false;
    Close();
    // The table must be open again before the indexes below are built on it.
    if (!Use(3, 1))
        return false;
    const std::string strPath = GetPath().str();
    // The key length is the sum of the three field widths, 48, and must change with them.
    CreateIndex((strPath + "TEMPLOAN.X1").c_str(), 'C', "QORORD(LOCATION)+QORORD(DEWCLASS)+QORORD(DEWSUFFIX)", 3 + 40 + 5);
    // DTOS gives eight characters, year first, so text order is date order; 35 of the 43 are left
    // for the title.
    const int bSecond = CreateIndex((strPath + "TEMPLOAN.X2").c_str(), 'C', "DTOS(DUEDATE)+COMPACT(TITLE)", 43);
    ReIndex(-1, nullptr);
    SetOrderTo(1);
    return bSecond != 0;
}

// Moves the shared copy view to the current row's barcode. Each linked read seeks again, since the
// row may have changed since the last one.
bool CTempLoanView::SeekCopy(bool bTrimmed)
{
    if (!OpenCopyView())
        return false;
    const CText strBarcode = CTempView::GetString("BARCODE", bTrimmed ? 1 : 0);
    return m_pCopyBarcode->Seek(m_pCopyBarcode->Key(strBarcode.c_str())) != 0;
}

CText CTempLoanView::GetString(const char* pszName, int nTrim)
{
    std::string strLink, strRest;
    if (!SplitLink(pszName, strLink, strRest))
    {
        // CALLNO is no column of this table, so it has to come from the copy.
        if (std::string(pszName) == "CALLNO")
            return SeekCopy(true) ? m_pCopyBarcode->GetString("CALLNO", 1) : CText();
        return CTempView::GetString(pszName, nTrim);
    }
    if (strLink == "CopyBarcode")
    {
        // A failed seek falls through to the temporary loan, which can answer only names that
        // begin with the title link.
        if (SeekCopy(false))
            return m_pCopyBarcode->GetString(strRest.c_str(), 1);
        // An item lent without a catalogue record: its temporary loan's title.
        if (strRest.rfind("ResBRLK->TITLE", 0) == 0 && OpenTempLoanView() &&
            m_pTmploan->Seek(m_pTmploan->Key(CTempView::GetString("BARCODE", 0).c_str())))
            return m_pTmploan->GetString("TITLE", 1);
    }
    return CText();
}

long CTempLoanView::GetLong(const char* pszName)
{
    std::string strLink, strRest;
    if (!SplitLink(pszName, strLink, strRest))
        return CTempView::GetLong(pszName);
    // An unknown link or a copy not found gives 0, the same as a stored zero.
    return strLink == "CopyBarcode" && SeekCopy(true) ? m_pCopyBarcode->GetLong(strRest.c_str()) : 0;
}

double CTempLoanView::GetDouble(const char* pszName)
{
    std::string strLink, strRest;
    if (!SplitLink(pszName, strLink, strRest))
        return CTempView::GetDouble(pszName);
    return strLink == "CopyBarcode" && SeekCopy(true) ? m_pCopyBarcode->GetDouble(strRest.c_str()) : 0.0;
}

bool CTempLoanView::GetBool(const char* pszName)
{
    std::string strLink, strRest;
    if (!SplitLink(pszName, strLink, strRest))
        return CTempView::GetBool(pszName);
    return strLink == "CopyBarcode" && SeekCopy(true) ? m_pCopyBarcode->GetBool(strRest.c_str()) : false;
}

CDate CTempLoanView::GetDate(const char* pszName)
{
    std::string strLink, strRest;
    if (!SplitLink(pszName, strLink, strRest))
    {
        if (std::string(pszName) == "CALLNO")
            return SeekCopy(true) ? m_pCopyBarcode->GetDate("CALLNO") : CDate();
        return CTempView::GetDate(pszName);
    }
    if (strLink == "CopyBarcode")
    {
        if (SeekCopy(true))
            return m_pCopyBarcode->GetDate(strRest.c_str());
        if (strRest.rfind("ResBRLK->TITLE", 0) == 0 && OpenTempLoanView() &&
            m_pTmploan->Seek(m_pTmploan->Key(CTempView::GetString("BARCODE", 0).c_str())))
            return m_pTmploan->GetDate("TITLE");
    }
    return CDate();
}
