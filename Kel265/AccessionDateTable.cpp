// The accession register's date table; see the header.
#include "AccessionDateTable.h"

#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LBaritem.h"

#include <cstring>
#include <strings.h>

namespace
{
constexpr const char* kCopyLink = "CopyBarcode->";
} // namespace

CAccessionDateTable::CAccessionDateTable()
{
    SetName("LTEMP265.D");
    SetLogFile(0);
    SetViewIndex(0);
}

CAccessionDateTable::~CAccessionDateTable() = default;

int CAccessionDateTable::OpenCopyBarcode()
{
    // m_pCopies is set only after the view has opened, so a failed open leaves it null and the
    // next linked name tries again.
    if (!m_pCopies)
    {
        auto pCopies = std::make_unique<CCopyBarcode>();
        if (!pCopies->UseIfOpen(0, 1))
            return 0;
        m_pCopies = std::move(pCopies);
    }
    return 1;
}

// Closes the table first, so it can be called on one already open. A failed step or a
// CQorException ends in 0 and may leave files behind; BuildDateTable closes and erases them.
int CAccessionDateTable::CreateDateTable()
{
    try
    {
        Close();
        SetNumberOfIndices(0);
        // DTOS writes a date as YYYYMMDD, so text order in the index is date order: 5 March 2024
        // becomes 20240305 and sorts ahead of 20240312.
        if (!CreateTable({CDBField("BARCODE", 'C', 14), CDBField("RECEIVED", 'D', 8), CDBField("REFNO", 'C', 14)}) ||
            !Use(1, 1))
            return 0;
        // DTOS(RECEIVED) is 8 characters.
        if (!CreateIndex(GetPath() + "LTEMP265.X1", 'C', "DTOS(RECEIVED)+BARCODE+REFNO", 14 + 14 + 8))
            return 0;
        ReIndex(-1, nullptr);
        SetOrderTo(1);
        return 1;
    }
    catch (const CQorException&)
    {
        return 0;
    }
}

// True means only that the name has the prefix, in upper or lower case. pCopy can still be null,
// so callers must test it before reading. pszField points into pszName, and is left untouched when
// the answer is false.
bool CAccessionDateTable::Linked(const char* pszName, CDBViewOuter*& pCopy, const char*& pszField)
{
    pCopy = nullptr;
    if (!pszName || strncasecmp(pszName, kCopyLink, std::strlen(kCopyLink)) != 0)
        return false;
    pszField = pszName + std::strlen(kCopyLink);
    if (OpenCopyBarcode() && HookView(m_pCopies.get(), m_pCopies->Key(CTempView::GetString("BARCODE", 0)), m_anHook))
        pCopy = m_pCopies.get();
    return true;
}

CText CAccessionDateTable::GetString(const char* pszName, int nTrim)
{
    CDBViewOuter* pCopy = nullptr;
    const char* pszField = nullptr;
    if (!Linked(pszName, pCopy, pszField))
        return CTempView::GetString(pszName, nTrim);
    return pCopy ? pCopy->GetString(pszField, nTrim) : CText();
}

double CAccessionDateTable::GetDouble(const char* pszName)
{
    CDBViewOuter* pCopy = nullptr;
    const char* pszField = nullptr;
    if (!Linked(pszName, pCopy, pszField))
        return CTempView::GetDouble(pszName);
    return pCopy ? pCopy->GetDouble(pszField) : 0.0;
}

CDate CAccessionDateTable::GetDate(const char* pszName)
{
    CDBViewOuter* pCopy = nullptr;
    const char* pszField = nullptr;
    if (!Linked(pszName, pCopy, pszField))
        return CTempView::GetDate(pszName);
    return pCopy ? pCopy->GetDate(pszField) : CDate();
}

CDBViewOuter* CAccessionDateTable::NewView() { return CopyViewSettings(*this, new CAccessionDateTable); }
