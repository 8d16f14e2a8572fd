// The import error table; see LRecirc.h.
#include "circulation/LRecirc.h"

#include "QORDB32/DBField.h"
#include "VUMAX32/LBaritem.h"

#include <string>
#include <vector>

// Holds the import's error rows and lets a report read copy data through them. Plain field names
// are answered from the row itself; a name with an arrow goes through SeekCopy, which moves one
// shared copy view to the row's barcode. Each such read seeks again, so it follows the current
// row.
CLRecirc::CLRecirc()
{
    SetName("LRECIRC.D");
    SetNumberOfIndices(0);
    SetOrderTo(0);
    SetLogFile(0);
}

CLRecirc::~CLRecirc() = default;

int CLRecirc::CreateTable()
{
    const std::vector<CDBField> aFields = {
        CDBField("TRANS", 'C', 7),       CDBField("BARCODE", 'C', 14),    CDBField("BORRCODE", 'C', 14),
        CDBField("MESSAGE1", 'C', 127), CDBField("MESSAGE2", 'C', 127),
    };
    return CTempView::CreateTable(aFields);
}

CDBViewOuter* CLRecirc::NewView()
{
    return new CLRecirc;
}

bool CLRecirc::OpenCopyBarcode()
{
    if (!m_pCopyBarcode)
    {
        m_pCopyBarcode = std::make_unique<CCopyBarcode>();
        // A view that fails to open is dropped, so the next arrow name tries again.
        if (!m_pCopyBarcode->UseIfOpen(1, 1))
            m_pCopyBarcode.reset();
    }
    return m_pCopyBarcode != nullptr;
}

CText CLRecirc::Key(const char* pszPart1, const char*, const char*, const char*)
{
    if (GetOrder() != 0)
        return CTempView::Key(pszPart1);
    return CText(pszPart1 ? pszPart1 : "");
}

bool CLRecirc::SeekCopy(const char* pszName, CText& strRest)
{
    const std::string strName = pszName ? pszName : "";
    const std::size_t nArrow = strName.find("->");
    // The prefix must match exactly, case included, and is tested before the copy view is opened.
    // "CopyBarcode->ResBRLK->TITLE" splits at the first arrow, position 11, leaving
    // "ResBRLK->TITLE" for the copy view.
    if (nArrow == std::string::npos || strName.compare(0, nArrow, "CopyBarcode") != 0 || !OpenCopyBarcode())
        return false;
    strRest = CText(strName.substr(nArrow + 2).c_str());
    const CText strBarcode = CTempView::GetString("BARCODE", 1);
    // An empty barcode is refused before the seek, so it cannot land on some copy.
    return !strBarcode.IsEmpty() && m_pCopyBarcode->Seek(m_pCopyBarcode->Key(strBarcode.c_str())) != 0;
}

CText CLRecirc::GetString(const char* pszName, int nTrim)
{
    if (!pszName || std::string(pszName).find("->") == std::string::npos)
        return CTempView::GetString(pszName, nTrim);
    CText strRest;
    return SeekCopy(pszName, strRest) ? m_pCopyBarcode->GetString(strRest.c_str(), nTrim) : CText();
}

CDate CLRecirc::GetDate(const char* pszName)
{
    if (!pszName || std::string(pszName).find("->") == std::string::npos)
        return CTempView::GetDate(pszName);
    CText strRest;
    return SeekCopy(pszName, strRest) ? m_pCopyBarcode->GetDate(strRest.c_str()) : CDate();
}
