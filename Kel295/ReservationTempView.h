// CReservationTempView: the reservation table of the reservations list,
// "TEMPRSVN.D" in the process's temporary folder: one record per
// reservation, or per candidate copy of a reserved title, with the loan of
// the copy and its rank within the title (fields in CreateAndIndex).
// Orders: 1 DTOS(RESERVDATE)+BORRCODE, 2 DTOS(EXPIRY)+BORRCODE+BRLK+
// DTOS(DUEDATE), 3 LOANNAME+LOANCODE, 4 BRLK+DTOS(DUEDATE).
//
// Links for the layouts, each read from a view of the table the link names
// (opened on first use, kept while this view lives): CopyBarcode->, by
// BARCODE; BorrBarcode->, by BORRCODE; ResBRLK->, by BRLK; BorrLoanBarcode->
// (the borrower who has the copy), by LOANCODE. A record or view that
// cannot be found answers an empty value, an unknown link too.
//
// The filter: nothing once the abort flag is raised; otherwise, with the
// switches on, only first-ranked records, records with a copy, records
// with a loan.
#pragma once

#include "VUMAX32/TempView.h"

#include <memory>

class CDate;

class CReservationTempView : public CTempView
{
public:
    CReservationTempView();
    ~CReservationTempView() override;

    virtual bool OpenCopyView();
    virtual bool OpenBorrowerView();
    virtual bool OpenTitleView();
    // Creates the empty table and its four indexes, opens it shared and
    // selects order 1. True only when every step succeeded; false, never an
    // exception, otherwise.
    virtual bool CreateAndIndex();

    CText GetString(const char* pszName, int nTrim = 1) override;
    long GetLong(const char* pszName) override;
    CDate GetDate(const char* pszName) override;
    int PassFilter() override;
    CDBViewOuter* NewView() override;

    // The switches of the filter.
    void SetFirstRankOnly(bool b) { m_bFirstRank = b; }
    void SetBarcodeRequired(bool b) { m_bBarcode = b; }
    void SetLoanCodeRequired(bool b) { m_bLoanCode = b; }
    void SetSwitches(bool bFirstRank, bool bBarcode, bool bLoanCode)
    {
        m_bFirstRank = bFirstRank;
        m_bBarcode = bBarcode;
        m_bLoanCode = bLoanCode;
    }

private:
    // The record of a link's view for this record; null when the link is
    // unknown, its view cannot be opened or the record is missing.
    CDBViewOuter* LinkRecord(const CText& strLink);

    std::unique_ptr<CDBViewOuter> m_pCopies;
    std::unique_ptr<CDBViewOuter> m_pBorrowers;
    std::unique_ptr<CDBViewOuter> m_pTitles;
    bool m_bFirstRank = false;
    bool m_bBarcode = false;
    bool m_bLoanCode = false;
};
