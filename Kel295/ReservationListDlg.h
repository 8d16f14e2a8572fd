// CReservationListDlg: the report dialog of the reservations list
// (template 29501, layouts "RESRVL"). The user picks a layout and the range
// of dates reserved (From, To; an empty To is taken as From). The layouts
// ask for the lists by name (GetDBFile, built in ReservationLists.cpp):
//   RESERVATIONS_TO_RETRIEVE       one line per reservation not yet
//                                  available, and within it
//   RESERVATIONS_TO_RETRIEVE_COPY  the copies that could fill it, ranked
//                                  within the title by due date;
//   RESERVATIONS_TO_RETRIEVE_RANK  each borrower who has a first-ranked
//                                  copy on loan, and within it
//   RESERVATIONS_TO_RETRIEVE_RANK_COPY  those copies;
//   RESERVATION                    the available reservations;
//   RESERVATIONS_NOT_FILLED        every reservation with the date a copy
//                                  is expected back;
//   ONLOAN                         one loan of each reserved title (the
//                                  format numbered 51, which reads no
//                                  dates: its date fields are disabled).
// "CRITERIA" is the date range; every other name is an empty text.
// UI thread; while a report runs the range and "CRITERIA" are fixed, and
// the printer's threads ask for the lists directly (AnswersOffUIThread).
#pragma once

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CReservationTempView;
class CReservedOnLoanView;

class CReservationListDlg : public CReportDlg
{
public:
    CReservationListDlg(CWnd* pParent, CPermission* pPermission);
    ~CReservationListDlg() override;

    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;

    // ---- The lists (ReservationLists.cpp) ------------------------------------------
    virtual void BuildRetrieveList();
    void BuildAvailable();
    void BuildNotFilled();
    // Runs one of the three in one read of the library and one transaction
    // of the list's table. Within a run, whose range is fixed, a list the
    // layout asks for again is the one already built.
    void Build(void (CReservationListDlg::*pfnBuild)());

    // The number a format's entry begins with selects the date fields.
    void OnReportFormatChange();

    CReservationTempView* GetTable() { return m_pTable.get(); }
    CReservationTempView* GetSecondView() { return m_pSecond.get(); }
    CReservedOnLoanView* GetOnLoanView() { return m_pOnLoan.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    void OnUpdateFrom() { m_cFrom.OnUpdate(); }
    void OnUpdateTo() { m_cTo.OnUpdate(); }
    // The range of dates reserved; an empty To becomes From, and the To
    // field shows it. Within a run, the range read when it began.
    void ReadRange(CDate& dFrom, CDate& dTo);
    // The table emptied, in order nOrder, with no switch, unique reading
    // or restriction.
    void PrepareTable(int nOrder);
    // A copy of a reserved title as the retrieve list reads it.
    struct SCopyState
    {
        CText strBarcode;     // at its full width
        CText strLoanStatus;  // at its full width, a key part of the loan rules
        CText strStatus;
    };
    // The copies of a title in barcode order, read once a list.
    const std::vector<SCopyState>& CopiesOfTitle(const CText& strTitle);
    // A loan rule exists for the borrower category and loan status; asked
    // of the rules once a list.
    bool MayBorrow(const CText& strCategory, const CText& strLoanStatus);

    CReportCombo m_cReportCombo;
    CDateEdit m_cTo;
    CDateEdit m_cFrom;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    std::unique_ptr<CReservationTempView> m_pTable;
    std::unique_ptr<CReservationTempView> m_pSecond;
    std::unique_ptr<CReservedOnLoanView> m_pOnLoan;
    bool m_bTableMade = false;
    // The run's range, read on the dialog's thread before the run, and the
    // list built in the table during the run (null: none yet).
    CDate m_dRunFrom;
    CDate m_dRunTo;
    void (CReservationListDlg::*m_pfnRunBuilt)() = nullptr;
    // What the retrieve list being built has read, by title, and by
    // category and loan status.
    std::unordered_map<std::string, std::vector<SCopyState>> m_mapTitleCopies;
    std::unordered_map<std::string, bool> m_mapMayBorrow;
};
