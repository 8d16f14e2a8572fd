// CZMTField: FIELD grammar, classification and evaluation.
#include "ZMTField.h"

#include "KelRept/ReportCommand.h"
#include "KelRept/ReportDatabase.h"
#include "QORDB32/DBView.h"
#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"
#include "ZMTColumn.h"
#include "ZMTFile.h"

#include <cmath>

namespace {

// The type a type letter sets, or -1.
int TypeOfLetter(const CText& strToken)
{
    if (strToken.GetLength() != 1)
        return -1;
    switch (strToken.GetAt(0))
    {
    case 'S': return CZMTField::typeString;
    case 'N': return CZMTField::typeNumber;
    case 'D': return CZMTField::typeDate;
    case 'L': return CZMTField::typeLogical;
    case 'R': return CZMTField::typeReal;
    case '$': return CZMTField::typeMoney;
    default: return -1;
    }
}

CText FromNumber(double dValue, int nType)
{
    CText str;
    switch (nType)
    {
    case CZMTField::typeNumber:
        str.FromLong(static_cast<long>(std::trunc(dValue)));
        break;
    case CZMTField::typeReal:
        str.FromDouble(dValue, -1, 0);
        break;
    case CZMTField::typeMoney:
        str = CZMTField::MoneyText(dValue);
        break;
    default:
        break;
    }
    return str;
}

} // namespace

CText CZMTField::MoneyText(double dValue)
{
    // A whole number of cents (nearly every fine and price) is written from
    // its digits: a long report has one on every line, and the formatted
    // print costs more than the rest of the field. Where dValue * 100 is a
    // whole number the value lies far closer to it than half a cent, so the
    // formatted print rounds to the same digits.
    const double dCents = dValue * 100.0;
    if (!(std::fabs(dCents) < 1e13) || std::floor(dCents) != dCents)
        return CText().FromDouble(dValue, 2, 0);
    const long long nCents = static_cast<long long>(dCents);
    unsigned long long n = static_cast<unsigned long long>(nCents < 0 ? -nCents : nCents);
    char szText[32];
    char* p = szText + sizeof szText;
    *--p = '\0';
    for (int i = 0; i < 2; ++i, n /= 10)
        *--p = static_cast<char>('0' + n % 10);
    *--p = '.';
    do
        *--p = static_cast<char>('0' + n % 10);
    while ((n /= 10) != 0);
    // No sign on zero: the formatted print drops it from "-0.00" too.
    if (nCents < 0)
        *--p = '-';
    return CText(p);
}

void CZMTField::Parse(CZMTFile& file, CText& strToken)
{
    NextToken(file, m_sName, false);
    NextToken(file, strToken);
    for (int nType; (nType = TypeOfLetter(strToken)) >= 0;)
    {
        m_nType = nType;
        NextToken(file, strToken);
    }
    Classify();
}

void CZMTField::ParseName(CZMTFile& file, CText& strName, CText& strToken)
{
    m_sName = strName;
    m_nType = typeReal;
    Classify();
    NextToken(file, strToken);
}

void CZMTField::Classify()
{
    const int nLength = m_sName.GetLength();
    if (nLength >= 2 && m_sName.GetAt(0) == '"' && m_sName.GetAt(nLength - 1) == '"')
    {
        // The blanks around the caption stay; the caption between them is
        // put into the user's language.
        m_nSource = sourceLiteral;
        const CText strInner = m_sName.Mid(1, nLength - 2);
        int nStart = 0;
        int nEnd = strInner.GetLength();
        while (nStart < nEnd && strInner.GetAt(nStart) == ' ')
            ++nStart;
        while (nEnd > nStart && strInner.GetAt(nEnd - 1) == ' ')
            --nEnd;
        CText strCaption = strInner.Mid(nStart, nEnd - nStart);
        strCaption.MakeXLat(0);
        m_sName = strInner.Left(nStart) + strCaption + strInner.Mid(nEnd);
        return;
    }
    const CText strUpper = m_sName.Upper();
    if (StartsWith(strUpper, "#"))
    {
        m_nSource = sourceCounter;
        m_sName = strUpper;
    }
    else if (StartsWith(strUpper, "REPORT->"))
    {
        m_nSource = sourceReport;
        m_sName = strUpper.Mid(8);
    }
    else if (StartsWith(strUpper, "REPORTDB->"))
    {
        m_nSource = sourceDialog;
        m_sName = strUpper.Mid(10);
    }
    else if (StartsWith(strUpper, "PARAM->"))
    {
        m_nSource = sourceParam;
        m_sName = strUpper.Mid(7);
    }
    else
        m_nSource = sourceView;
}

void CZMTField::Settle(CDBViewOuter& view)
{
    if (m_nSource != sourceView || m_nType != typeString || &view == m_pPlainView)
        return;
    // A name the view cannot describe (a link a temporary table answers
    // itself) throws here; the answer is the view's, so it is kept too
    // rather than thrown again at every record.
    bool bDate = false;
    try
    {
        bDate = view.GetFieldLength(m_sName) >= 1 && view.GetFieldType(m_sName) == 'D';
    }
    catch (CException* pEx)
    {
        pEx->Delete();
    }
    catch (const CException&)
    {
    }
    if (bDate)
        m_nType = typeDate;
    else
        m_pPlainView = &view;
}

CText CZMTField::ViewText(CDBViewOuter& view)
{
    if (m_nType == typeString)
        Settle(view);
    return TypedText(view);
}

CText CZMTField::TypedText(CDBViewOuter& view) const
{
    switch (m_nType)
    {
    case typeString:
        return view.GetString(m_sName, 1);
    case typeNumber:
        return CText().FromLong(view.GetLong(m_sName));
    case typeDate:
        return view.GetDate(m_sName).Export(-2);
    case typeLogical:
        return view.GetBool(m_sName) ? CText(kTextTrue, true) : CText(kTextFalse, true);
    case typeReal:
        return CText().FromDouble(view.GetDouble(m_sName), -1, 0);
    case typeMoney:
        return MoneyText(view.GetDouble(m_sName));
    default:
        return CText();
    }
}

bool CZMTField::IsSharedSafe() const
{
    return m_nSource == sourceLiteral || m_nSource == sourceReport || m_nSource == sourceParam ||
           m_nSource == sourceView;
}

CText CZMTField::Evaluate(CZMTFile& file, CDBViewOuter* pView, SZMTLineCounts* pCounts)
{
    return Text(file, pView, pCounts, false);
}

CText CZMTField::EvaluateShared(CZMTFile& file, CDBViewOuter* pView, SZMTLineCounts* pCounts)
{
    return Text(file, pView, pCounts, true);
}

CText CZMTField::Text(CZMTFile& file, CDBViewOuter* pView, SZMTLineCounts* pCounts, bool bShared)
{
    CText strText;
    switch (m_nSource)
    {
    case sourceLiteral:
        strText = m_sName;
        break;
    case sourceReport:
        strText = file.GetReportValue(m_sName);
        break;
    case sourceDialog:
        if (IReportDatabase* pReportDB = file.GetReportDB())
            strText = pReportDB->Retrieve(m_sName);
        break;
    case sourceParam:
        strText = file.GetParamValue(m_sName);
        break;
    case sourceCounter:
        strText = FromNumber(file.GetCounter(m_sName), m_nType);
        break;
    case sourceView:
        // Where no record is current (a line of the report body, the start
        // heading, a block without a view) a view field is empty.
        if (pView)
            strText = bShared ? TypedText(*pView) : ViewText(*pView);
        break;
    default:
        break;
    }
    if (pCounts)
    {
        const bool bFilled = !strText.IsEmpty();
        if (bFilled)
            ++pCounts->nFilled;
        if (m_nSource != sourceLiteral)
        {
            ++pCounts->nData;
            if (bFilled)
                ++pCounts->nDataFilled;
        }
    }
    return strText;
}
