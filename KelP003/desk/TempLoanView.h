// CTempLoanView: the temporary loans table "TEMPLOAN.D", a scratch list of
// loans (shelf location, class, suffix, barcode, due date, title, member)
// that the desk fills for the loan slip and the borrower loans list's
// printout. Report layouts read the copy's fields through "CopyBarcode->"
// names and, for an item lent without a catalogue record, the title entered
// for its temporary loan. The maker creates the table (CreateLoanTable),
// fills it, hands it to the report engine, and closes and erases it.
//
// Fields: LOCATION C3, DEWCLASS C40, DEWSUFFIX C5, BARCODE C14, DUEDATE D8,
// TITLE C40, MEMBER C40. Index 1 "TEMPLOAN.X1" QORORD(LOCATION) +
// QORORD(DEWCLASS) + QORORD(DEWSUFFIX) (shelf order); index 2 "TEMPLOAN.X2"
// DTOS(DUEDATE) + COMPACT(TITLE), 43 characters (due-date order).
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/TempView.h"

#include <memory>

class CCopyBarcode;
class CLTmploan;

class CTempLoanView : public CTempView
{
public:
    CTempLoanView();
    ~CTempLoanView() override;

    // The companion views, made and opened on first use; false when one
    // cannot be opened (its link reads then give empty values).
    virtual bool OpenCopyView();
    virtual bool OpenTempLoanView();
    // Creates the empty table and its two indexes and selects index 1;
    // false when the table or an index cannot be made.
    virtual bool CreateLoanTable();

    CText GetString(const char* pszName, int nTrim = 1) override;
    long GetLong(const char* pszName) override;
    double GetDouble(const char* pszName) override;
    bool GetBool(const char* pszName) override;
    CDate GetDate(const char* pszName) override;
    // A new view of the kind, its table not yet created.
    CDBViewOuter* NewView() override;

private:
    // Positions the copy view on this record's barcode; false when not found.
    bool SeekCopy(bool bTrimmed);

    std::unique_ptr<CCopyBarcode> m_pCopyBarcode;
    std::unique_ptr<CLTmploan> m_pTmploan;
};
