/*
 * Offers the fine receipt dialog under two menu aliases and, through IPrintFineReceipt, to callers
 * that already have a receipt. One static definition feeds both the constructor and the alias
 * methods. The receipt and copies are read only when NewDialog runs, so they must be set before
 * that.
 */
#include "circfiles/077Component.h"

#include "circfiles/FineReceiptDlg.h"
#include "circfiles/ReceiptTexts.h"
#include "ReportModule.h"

#include <new>
#include <cstring>

const SReportComponent& C077Component::Definition()
{
    // Built on the first call, so it is ready even when the constructor needs it to initialise its
    // base.
    static const SReportComponent def{
        "077",
        false,
        0,
        {{IDS_RECEIPT_CIRCULATION, IDS_RECEIPT_NOTICES, IDS_RECEIPT_FINE_RECEIPT, 95},
         {IDS_RECEIPT_REPORTS, IDS_RECEIPT_CIRC_NOTICES, IDS_RECEIPT_FINE_RECEIPT1, 95}},
        2,
    };
    return def;
}

C077Component::C077Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C077Component::~C077Component() = default;

CText C077Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C077Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

void* C077Component::ConvertTo(const char* pszName)
{
    // The cast selects the interface's own subobject, whose address can differ from this; a void
    // pointer could not correct that later.
    if (pszName && strcmp(pszName, "IPrintFineReceipt") == 0)
        return static_cast<IPrintFineReceipt*>(this);
    return CDlgComponent::ConvertTo(pszName);
}

void C077Component::SetReceipt(const char* pszReceipt)
{
    m_sReceipt = pszReceipt ? pszReceipt : "";
}

void C077Component::SetCopies(int nCopies)
{
    m_nCopies = nCopies;
}

CQorDlg* C077Component::NewDialog()
{
    return new (std::nothrow) CFineReceiptDlg(nullptr, &m_DlgPermission, m_sReceipt.c_str(), m_nCopies);
}
