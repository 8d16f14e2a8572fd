// CAccessionRegisterView: the copies in accession-number order (REFNO) as
// the accession register lists them. The dialog restricts it to a range of
// accession numbers; its filter keeps to a range of accession dates and a
// range of barcodes, each of which applies only when the dialog switches it
// on with usable bounds.
//
// Titles of a run: copies of one title lie far apart in accession order, so
// a layout that prints a title field ("ResBRLK->TITLE") for every copy seeks
// a title per copy. While the dialog has the view remember titles (from
// PreReport to PostReport), each title field is sought once per title key,
// by a title view of the link's class, and kept: the link's answer, a title
// not on file included. A title changed during the run prints as first read.
// One thread at a time.
#pragma once

#include "FixedKeyTable.h"

#include "QORDB32/Date.h"
#include "VUMAX32/LBaritem.h"

#include <memory>
#include <string>
#include <vector>

class CAccessionRegisterView : public CCopyAccession
{
public:
    // The date range applies when bOn and its From date is set.
    virtual void SetDateRange(bool bOn);
    // Stores the dates; true when From is set (the range is usable).
    virtual bool SetDates(const CDate& from, const CDate& to);
    // Applies when bOn and both barcodes are set; returns whether it does.
    virtual bool SetBarcodeRange(bool bOn);
    virtual void SetBarcodes(const CText& strFrom, const CText& strTo);
    // Forgets the titles remembered; on: title fields are remembered from
    // now on (see above), for one run.
    virtual void RememberTitles(bool bOn);

    [[nodiscard]] bool IsDateRangeOn() const { return m_bDateRange; }
    [[nodiscard]] bool IsBarcodeRangeOn() const { return m_bBarcodeRange; }

    CText GetString(const char* pszName, int nTrim = 1) override;
    int PassFilter() override;
    CDBViewOuter* NewView() override;

private:
    // The title view that answers for the link; null when it cannot be
    // opened (the link then answers itself).
    CDBViewOuter* Titles();

    // One title field's answers of the run: side by side in one string, by
    // the key the copy links with, rather than a map node and a string or
    // two a title.
    struct STitleField
    {
        std::string strName;  // the field's name (case as first asked)
        int nTrim = 0;
        struct SAnswer
        {
            size_t nStart = 0;   // in strAnswers
            size_t nLength = 0;
        };
        CFixedKeyTable<SAnswer> answers;
        std::string strAnswers;
    };
    // The kept answers of the field (its name after the link) and trim,
    // made empty when it is new.
    STitleField& TitleField(const char* pszField, int nTrim);

    CDate m_dateFrom, m_dateTo;
    bool m_bDatesUsable = false;
    bool m_bDateRange = false;
    CText m_strBarcodeFrom, m_strBarcodeTo;
    bool m_bBarcodeRange = false;
    bool m_bRememberTitles = false;
    // By field name and trim; a layout asks one or two.
    std::vector<std::unique_ptr<STitleField>> m_aTitleFields;
    std::unique_ptr<CDBViewOuter> m_pTitles;
    bool m_bTitlesTried = false;  // m_pTitles was opened, or could not be
};
