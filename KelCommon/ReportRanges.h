// CReportRanges: the four range groups of the circulation report dialogs
// (roll class, dates, borrower barcode and borrower name, each a From and a
// To field with its label) and their Clear button, with the same control
// ids in every such template. The dialog holds one, binds it from its
// DoDataExchange and hands it the titles of the restrictions text from its
// own string table (KEL_THIS_MODULE_STRINGS), since this library has none.
//
// Criteria: the "CRITERIA" text of the layouts, built from the fields as
// they stand: one line per group with a bound set, "Title: from A to B".
// Pass: whether a loan event's date, roll class description, borrower
// barcode and name fall in the ranges now in the fields.
// UI thread (the owning dialog's).
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/Text.h"
#include "win/WinTypes.h"

class CDataExchange;
class CStringTable;

// The controls of the range groups.
constexpr int IDC_RANGE_CLEAR = 1007;
constexpr int IDC_RANGE_ROLL_GROUP = 1008;
constexpr int IDC_RANGE_ROLL_FROM_LABEL = 1002;
constexpr int IDC_RANGE_ROLL_TO_LABEL = 1003;
constexpr int IDC_RANGE_ROLL_FROM = 1004;
constexpr int IDC_RANGE_ROLL_TO = 1005;
constexpr int IDC_RANGE_DATE_GROUP = 1027;
constexpr int IDC_RANGE_DATE_FROM_LABEL = 1031;
constexpr int IDC_RANGE_DATE_TO_LABEL = 1032;
constexpr int IDC_RANGE_DATE_FROM = 1039;
constexpr int IDC_RANGE_DATE_TO = 1006;
constexpr int IDC_RANGE_BARCODE_FROM_LABEL = 7000;
constexpr int IDC_RANGE_BARCODE_TO_LABEL = 7001;
constexpr int IDC_RANGE_BARCODE_FROM = 1040;
constexpr int IDC_RANGE_BARCODE_TO = 1042;
constexpr int IDC_RANGE_NAME_FROM_LABEL = 7002;
constexpr int IDC_RANGE_NAME_TO_LABEL = 7003;
constexpr int IDC_RANGE_NAME_FROM = 1041;
constexpr int IDC_RANGE_NAME_TO = 1043;

class CReportRanges
{
public:
    // String ids, in the module's table pTexts, of the group titles and of
    // the words "from" and "to" of the restrictions text; nFrom 0: a
    // from-bound stands without a word.
    struct STexts
    {
        UINT nRollClass;
        UINT nDate;
        UINT nBarcode;
        UINT nName;
        UINT nFrom;
        UINT nTo;
    };

    CReportRanges(const STexts& texts, const CStringTable* pTexts);

    // Binds the sixteen labels and fields and the Clear button.
    void Exchange(CDataExchange* pDX);
    // Empties the eight fields.
    void Clear();
    // The labels and fields (not the Clear button).
    void Enable(bool bEnable);
    // The restrictions text (see the file header); empty with no bound set.
    CText Criteria() const;
    // The borrower name is compared in capitals, the roll class description
    // as stored; both by their first characters, as many as the bound has,
    // trimmed; the barcode whole. A set bound refuses an empty value. Both
    // ends are included.
    bool Pass(const CDate& date, const char* pszRollClass, const char* pszBarcode, const char* pszName) const;

    // The bounds as the fields hold them when taken, for a count that tests
    // every record of a table: the fields are read and their dates parsed
    // once, not once a record. Pass is PassDate and PassBorrower together;
    // a borrower's part depends on the borrower alone, so a count may test
    // it once a borrower.
    class CBounds
    {
    public:
        bool PassDate(const CDate& date) const;
        bool PassBorrower(const char* pszRollClass, const char* pszBarcode, const char* pszName) const;
        bool Pass(const CDate& date, const char* pszRollClass, const char* pszBarcode, const char* pszName) const
        {
            return PassDate(date) && PassBorrower(pszRollClass, pszBarcode, pszName);
        }

    private:
        friend class CReportRanges;
        CDate m_dateFrom;
        CDate m_dateTo;
        CText m_strRollFrom;
        CText m_strRollTo;
        CText m_strBarcodeFrom;
        CText m_strBarcodeTo;
        CText m_strNameFrom;
        CText m_strNameTo;
    };
    CBounds Bounds() const;

    // The text of a range field by id (as typed); the date of a date field
    // (empty when it holds none).
    CText FieldText(int nID) const;
    CDate FieldDate(int nID) const;

    CDateEdit& DateFrom() { return m_cDateFrom; }
    CDateEdit& DateTo() { return m_cDateTo; }
    CEdit& BarcodeFrom() { return m_cBarcodeFrom; }
    CEdit& BarcodeTo() { return m_cBarcodeTo; }

private:
    const CEdit* Field(int nID) const;

    STexts m_texts;
    const CStringTable* m_pTexts;
    CStatic m_cRollFromLabel;
    CStatic m_cRollToLabel;
    CEdit m_cRollFrom;
    CEdit m_cRollTo;
    CStatic m_cDateFromLabel;
    CStatic m_cDateToLabel;
    CDateEdit m_cDateFrom;
    CDateEdit m_cDateTo;
    CStatic m_cBarcodeFromLabel;
    CStatic m_cBarcodeToLabel;
    CEdit m_cBarcodeFrom;
    CEdit m_cBarcodeTo;
    CStatic m_cNameFromLabel;
    CStatic m_cNameToLabel;
    CEdit m_cNameFrom;
    CEdit m_cNameTo;
    CButton m_cClear;
};
