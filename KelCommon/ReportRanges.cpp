// The range groups of the circulation report dialogs.
#include "ReportRanges.h"

#include "QORDB32/QorDlg.h"

#include <initializer_list>

namespace
{

CText EditText(const CEdit& edit)
{
    // Returns the text exactly as typed, untrimmed, so a field holding only blanks counts as a set
    // bound.
    CText str;
    edit.GetWindowText(str);
    return str;
}

CText DateText(const CDateEdit& edit)
{
    // The text goes through a CDate and back, so the restrictions show the date as read rather
    // than the characters typed. A field that yields an empty date gives an empty text and counts
    // as unset.
    CDate date;
    (void)edit.GetWindowText(date);
    return date.IsEmpty() ? CText() : date.Export(-2);
}

// The value's first characters, as many as the bound has, trimmed: a bound
// works as a prefix. An empty result never passes a set bound.
bool PassPrefix(const CText& strValue, const CText& strFrom, const CText& strTo)
{
    if (!strFrom.IsEmpty())
    {
        const CText str = strValue.Left(strFrom.GetLength()).AllTrim();
        if (str.IsEmpty() || !(str >= strFrom))
            return false;
    }
    if (!strTo.IsEmpty())
    {
        // Each end cuts the value to its own length. With From BA and To C, CARTER is tested as CA
        // against BA and as C against C, and passes both; uncut it would sort after C and fail.
        const CText str = strValue.Left(strTo.GetLength()).AllTrim();
        if (str.IsEmpty() || !(str <= strTo))
            return false;
    }
    return true;
}

} // namespace

// The string ids are copied, but only the pointer to the string table is kept, so the table must
// outlive this object.
CReportRanges::CReportRanges(const STexts& texts, const CStringTable* pTexts) : m_texts(texts), m_pTexts(pTexts) {}

const CEdit* CReportRanges::Field(int nID) const
{
    // The date fields are cast because the braced list needs a single element type. Ids are asked
    // of the windows themselves, so Exchange must have bound them first.
    for (const CEdit* pEdit : {&m_cRollFrom, &m_cRollTo, static_cast<const CEdit*>(&m_cDateFrom),
                               static_cast<const CEdit*>(&m_cDateTo), &m_cBarcodeFrom, &m_cBarcodeTo, &m_cNameFrom,
                               &m_cNameTo})
        if (pEdit->GetDlgCtrlID() == nID)
            return pEdit;
    return nullptr;
}

CText CReportRanges::FieldText(int nID) const
{
    const CEdit* pEdit = Field(nID);
    // An id that is not one of the eight fields gives the same empty text as an empty field.
    return pEdit ? EditText(*pEdit) : CText();
}

CDate CReportRanges::FieldDate(int nID) const
{
    CDate date;
    if (nID == IDC_RANGE_DATE_FROM)
        (void)m_cDateFrom.GetWindowText(date);
    else if (nID == IDC_RANGE_DATE_TO)
        (void)m_cDateTo.GetWindowText(date);
    return date;
}

// The group boxes have ids but no members here, so Enable leaves them as they are.
void CReportRanges::Exchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_RANGE_ROLL_FROM_LABEL, m_cRollFromLabel);
    DDX_Control(pDX, IDC_RANGE_ROLL_FROM, m_cRollFrom);
    DDX_Control(pDX, IDC_RANGE_ROLL_TO_LABEL, m_cRollToLabel);
    DDX_Control(pDX, IDC_RANGE_ROLL_TO, m_cRollTo);
    DDX_Control(pDX, IDC_RANGE_DATE_FROM_LABEL, m_cDateFromLabel);
    DDX_Control(pDX, IDC_RANGE_DATE_FROM, m_cDateFrom);
    DDX_Control(pDX, IDC_RANGE_DATE_TO_LABEL, m_cDateToLabel);
    DDX_Control(pDX, IDC_RANGE_DATE_TO, m_cDateTo);
    DDX_Control(pDX, IDC_RANGE_BARCODE_FROM_LABEL, m_cBarcodeFromLabel);
    DDX_Control(pDX, IDC_RANGE_BARCODE_FROM, m_cBarcodeFrom);
    DDX_Control(pDX, IDC_RANGE_BARCODE_TO_LABEL, m_cBarcodeToLabel);
    DDX_Control(pDX, IDC_RANGE_BARCODE_TO, m_cBarcodeTo);
    DDX_Control(pDX, IDC_RANGE_NAME_FROM_LABEL, m_cNameFromLabel);
    DDX_Control(pDX, IDC_RANGE_NAME_FROM, m_cNameFrom);
    DDX_Control(pDX, IDC_RANGE_NAME_TO_LABEL, m_cNameToLabel);
    DDX_Control(pDX, IDC_RANGE_NAME_TO, m_cNameTo);
    DDX_Control(pDX, IDC_RANGE_CLEAR, m_cClear);
}

void CReportRanges::Clear()
{
    for (CEdit* pEdit : {&m_cRollFrom, &m_cRollTo, static_cast<CEdit*>(&m_cDateFrom), static_cast<CEdit*>(&m_cDateTo),
                         &m_cBarcodeFrom, &m_cBarcodeTo, &m_cNameFrom, &m_cNameTo})
        pEdit->SetWindowText("");
}

void CReportRanges::Enable(bool bEnable)
{
    // The qualified call picks CWnd's own EnableWindow, whatever a control class declares under
    // that name.
    for (CCtrlWnd* pControl : std::initializer_list<CCtrlWnd*>{
             &m_cRollFromLabel, &m_cRollFrom, &m_cRollToLabel, &m_cRollTo, &m_cDateFromLabel, &m_cDateFrom,
             &m_cDateToLabel, &m_cDateTo, &m_cBarcodeFromLabel, &m_cBarcodeFrom, &m_cBarcodeToLabel, &m_cBarcodeTo,
             &m_cNameFromLabel, &m_cNameFrom, &m_cNameToLabel, &m_cNameTo})
        pControl->CWnd::EnableWindow(bEnable);
}

CText CReportRanges::Criteria() const
{
    CText strText;
    // Appends one group to strText, or nothing when both bounds are empty. With the title Name,
    // the words from and to, and the bounds A and C, it adds "Name: from A to C"; with nFrom 0 it
    // adds "Name: A to C".
    auto add = [&](UINT nTitle, const CText& strFrom, const CText& strTo) {
        if (strFrom.IsEmpty() && strTo.IsEmpty())
            return;
        // The break goes before a group, not after it, so the text neither starts nor ends with an
        // empty line.
        if (!strText.IsEmpty())
            strText += "\r\n";
        strText += CText(nTitle, true, false, m_pTexts) + ": ";
        if (!strFrom.IsEmpty() && m_texts.nFrom != 0)
            strText += CText(m_texts.nFrom, true, false, m_pTexts) + " " + strFrom + " ";
        else if (!strFrom.IsEmpty())
            strText += strFrom + " ";
        if (!strTo.IsEmpty())
            strText += CText(m_texts.nTo, true, false, m_pTexts) + " " + strTo;
    };
    add(m_texts.nRollClass, EditText(m_cRollFrom), EditText(m_cRollTo));
    add(m_texts.nDate, DateText(m_cDateFrom), DateText(m_cDateTo));
    add(m_texts.nBarcode, EditText(m_cBarcodeFrom), EditText(m_cBarcodeTo));
    add(m_texts.nName, EditText(m_cNameFrom), EditText(m_cNameTo));
    return strText;
}

CReportRanges::CBounds CReportRanges::Bounds() const
{
    // The result is a snapshot: later typing, Clear or Exchange does not change it.
    CBounds bounds;
    (void)m_cDateFrom.GetWindowText(bounds.m_dateFrom);
    (void)m_cDateTo.GetWindowText(bounds.m_dateTo);
    bounds.m_strRollFrom = EditText(m_cRollFrom);
    bounds.m_strRollTo = EditText(m_cRollTo);
    bounds.m_strBarcodeFrom = EditText(m_cBarcodeFrom);
    bounds.m_strBarcodeTo = EditText(m_cBarcodeTo);
    bounds.m_strNameFrom = EditText(m_cNameFrom);
    bounds.m_strNameTo = EditText(m_cNameTo);
    return bounds;
}

bool CReportRanges::Pass(const CDate& date, const char* pszRollClass, const char* pszBarcode,
                         const char* pszName) const
{
    // Reads all eight fields again on each call; a loop over many records should take Bounds once
    // and test against that.
    return Bounds().Pass(date, pszRollClass, pszBarcode, pszName);
}

bool CReportRanges::CBounds::PassDate(const CDate& date) const
{
    // An undated record fails as soon as either end is set, and passes when both are empty.
    if (!m_dateFrom.IsEmpty() && (date.IsEmpty() || date < m_dateFrom))
        return false;
    return m_dateTo.IsEmpty() || !(date.IsEmpty() || date > m_dateTo);
}

bool CReportRanges::CBounds::PassBorrower(const char* pszRollClass, const char* pszBarcode,
                                          const char* pszName) const
{
    if (!PassPrefix(CText(pszRollClass), m_strRollFrom, m_strRollTo))
        return false;
    const CText strBarcode(pszBarcode);
    // The barcode is compared whole, as text. With To 200, the barcode 2001 sorts after it and
    // fails, whereas PassPrefix would cut it to 200 and let it through.
    if (!m_strBarcodeFrom.IsEmpty() && (strBarcode.IsEmpty() || !(strBarcode >= m_strBarcodeFrom)))
        return false;
    if (!m_strBarcodeTo.IsEmpty() && (strBarcode.IsEmpty() || !(strBarcode <= m_strBarcodeTo)))
        return false;
    // Only the value is put in capitals here; the bounds are used as the fields gave them.
    return PassPrefix(CText(pszName).Upper(), m_strNameFrom, m_strNameTo);
}
