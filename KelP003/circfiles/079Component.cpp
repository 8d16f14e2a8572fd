/*
 * Offers the daily reconciliation report dialog under two menu aliases. The static definition is
 * the single source for the component number, the menu texts and the positions, so constructor and
 * alias methods cannot disagree.
 */
#include "circfiles/079Component.h"

#include "circfiles/DailyReconciliationDlg.h"
#include "circfiles/ReceiptTexts.h"
#include "ReportModule.h"

#include <new>

const SReportComponent& C079Component::Definition()
{
    // The 2 after the alias rows is their count, so a row added or removed must change it too.
    static const SReportComponent def{
        "079",
        false,
        0,
        {{IDS_RECEIPT_CIRCULATION1, IDS_RECEIPT_REPORTS1, IDS_RECEIPT_RECONCILIATION, 95},
         {IDS_RECEIPT_REPORTS2, IDS_RECEIPT_CIRC_REPORTS, IDS_RECEIPT_RECONCILIATION, 95}},
        2,
    };
    return def;
}

C079Component::C079Component(CQorDlg* pOwner, int n)
    : CDlgComponent(Definition().pszNumber, kReportComponentFlags, pOwner, n, true)
{
    InitReportComponent(*this, Definition());
}

C079Component::~C079Component() = default;

CText C079Component::GetAliasPart(unsigned nIndex, unsigned nPart)
{
    return GetReportAliasPart(Definition(), nIndex, nPart, KEL_THIS_MODULE_STRINGS);
}

unsigned C079Component::GetAliasPosition(unsigned nIndex)
{
    return GetReportAliasPosition(Definition(), nIndex);
}

CQorDlg* C079Component::NewDialog()
{
    return new (std::nothrow) CDailyReconciliationDlg(nullptr, &m_DlgPermission);
}
