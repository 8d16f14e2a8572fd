/*
 * Builds the indexed temporary table of late order lines and lets a reader reach from a line to
 * its supplier, order and title. The typed getters hand the field name to Linked, which splits it
 * at "->", opens the link view and places it on the record matching the current line; the getter
 * then reads the field there. Names without an arrow go to CTempView. Create has to succeed before
 * lines are added or read.
 */
#include "LateOrderView.h"

#include "OpenLinkView.h"

#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LOrder.h"
#include "VUMAX32/LSupplr.h"

namespace
{

// The widths set both the fields and the index key, 6 + 20 = 26 characters, so they must not be
// changed in one place alone.
constexpr int kSupCodeWidth = 6;
constexpr int kOrderNoWidth = 20;

} // namespace

CLateOrderView::CLateOrderView()
{
    SetName("LLATEORD.D");
}

CLateOrderView::~CLateOrderView() = default;

// Creates the table, reopens it to build the index, and closes it again before the final Use(1,
// 1), which is tried only if the index was made. A CQorException counts as failure too, and
// InitDialog answers 0 by closing the dialog.
int CLateOrderView::Create()
{
    try
    {
        if (!CreateTable({CDBField("SUPCODE", 'C', kSupCodeWidth), CDBField("BRLK", 'C', 7),
                          CDBField("ORDERNO", 'C', kOrderNoWidth), CDBField("QUANTITY", 'N', 3),
                          CDBField("COST", 'N', 19, 2), CDBField("RECNO", 'N', 9)}))
            return 0;
        Close();
        if (!Use(3, 1))
            return 0;
        const int nResult =
            CreateIndex(GetPath() + "LLATEORD.X1", 'C', "SUPCODE+ORDERNO", kSupCodeWidth + kOrderNoWidth);
        ReIndex(-1, nullptr);
        SetOrderTo(1);
        Close();
        return nResult && Use(1, 1);
    }
    catch (const CQorException&)
    {
        return 0;
    }
}

CText CLateOrderView::Key(const char* pszPart1, const char* pszPart2, const char* pszPart3, const char* pszPart4)
{
    // Parts two to four are ignored once the first is given, so a supplier's key is its code
    // without an order number.
    if (!pszPart1)
        return CTempView::Key(pszPart1, pszPart2, pszPart3, pszPart4);
    return CText(pszPart1);
}

bool CLateOrderView::OpenSuppCode()
{
    return OpenLinkView(m_pSuppliers, m_anSupplier);
}

bool CLateOrderView::OpenOrder()
{
    return OpenLinkView(m_pOrders, m_anOrder);
}

bool CLateOrderView::OpenResBRLK()
{
    return OpenLinkView(m_pTitles, m_anTitle);
}

CDBViewOuter* CLateOrderView::Linked(const char* pszName, bool& bLink, CText& strField)
{
    const CText strName(pszName ? pszName : "");
    const int nLink = strName.Find("->");
    // Set before the record test, so that a link name read with no current line gives an empty
    // value and is not looked up as a field of this table.
    bLink = nLink >= 0;
    if (!bLink || RecNo() < 0)
        return nullptr;
    // "LOrder->DATE" has the arrow at 6, giving the link LORDER and, from position 8, the field
    // DATE.
    const CText strLink = strName.Left(nLink).MakeUpper();
    strField = strName.Mid(nLink + 2);
    if (strLink == "SUPPCODE")
    {
        if (!OpenSuppCode())
            return nullptr;
        // The base getter is called directly because the key fields are the table's own and need
        // no pass through Linked.
        const CText strKey = m_pSuppliers->Key(CTempView::GetString("SUPCODE", 1).c_str());
        return HookView(m_pSuppliers.get(), strKey.c_str(), m_anSupplier) ? m_pSuppliers.get() : nullptr;
    }
    if (strLink == "LORDER")
    {
        if (!OpenOrder())
            return nullptr;
        const CText strKey = m_pOrders->Key(CTempView::GetString("SUPCODE", 1).c_str(),
                                            CTempView::GetString("ORDERNO", 1).c_str());
        return HookView(m_pOrders.get(), strKey.c_str(), m_anOrder) ? m_pOrders.get() : nullptr;
    }
    if (strLink == "RESBRLK")
    {
        if (!OpenResBRLK())
            return nullptr;
        const CText strKey = m_pTitles->Key(CTempView::GetString("BRLK", 1).c_str());
        return HookView(m_pTitles.get(), strKey.c_str(), m_anTitle) ? m_pTitles.get() : nullptr;
    }
    return nullptr;
}

CText CLateOrderView::GetString(const char* pszName, int nTrim)
{
    bool bLink = false;
    CText strField;
    CDBViewOuter* pLinked = Linked(pszName, bLink, strField);
    if (!bLink)
        return CTempView::GetString(pszName, nTrim);
    return pLinked ? pLinked->GetString(strField.c_str(), nTrim) : CText();
}

long CLateOrderView::GetLong(const char* pszName)
{
    bool bLink = false;
    CText strField;
    CDBViewOuter* pLinked = Linked(pszName, bLink, strField);
    if (!bLink)
        return CTempView::GetLong(pszName);
    return pLinked ? pLinked->GetLong(strField.c_str()) : 0;
}

double CLateOrderView::GetDouble(const char* pszName)
{
    // Worked out, not stored: 3 copies at 12.50 give 37.50. The other getters do not know this
    // name.
    if (pszName && CText(pszName).MakeUpper() == "QUANTITY_TIMES_COST")
        return static_cast<double>(CTempView::GetLong("QUANTITY")) * CTempView::GetDouble("COST");
    bool bLink = false;
    CText strField;
    CDBViewOuter* pLinked = Linked(pszName, bLink, strField);
    if (!bLink)
        return CTempView::GetDouble(pszName);
    return pLinked ? pLinked->GetDouble(strField.c_str()) : 0.0;
}

CDate CLateOrderView::GetDate(const char* pszName)
{
    bool bLink = false;
    CText strField;
    CDBViewOuter* pLinked = Linked(pszName, bLink, strField);
    if (!bLink)
        return CTempView::GetDate(pszName);
    return pLinked ? pLinked->GetDate(strField.c_str()) : CDate();
}

CDBViewOuter* CLateOrderView::NewView()
{
    return CopyViewSettings(*this, new CLateOrderView);
}
