// CCalendarDlg: the file dialog of the library calendar (CLCalendr), opened
// by component 156. One day at a time: its date and weekday, its day type
// (the only field the operator edits), its cycle day code and the day's
// counts, which other parts of the system write. Days are made a whole year
// at a time by Generate and removed a year at a time by Purge; Holidays
// marks a range closed, and Cycle gives the open days of a range the
// letters of a repeating cycle (AllocateCycleDays). Each of these runs in
// one engine transaction with the dialog disabled and its find list locked.
// UI thread; the dialog owns its calendar view.
#pragma once

#include "KelDlg/FileMainDlg.h"
#include "KelDlg/FindDlg.h"
#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Controls.h"
#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"
#include "VUMAX32/LCalendr.h"

// The find list of the calendar: a date is typed in its own date edit and
// sought in the display format.
class CCalendarFindDlg : public CFindDlg
{
public:
    enum : UINT { IDD = 15602 };
    enum : int { IDC_FIND_DATE = 1080 };
    explicit CCalendarFindDlg(CWnd* pParent);

    // The typed date in the display format; empty when none can be read.
    CText GetFindText() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CDateEdit m_editDate;
};

class CCalendarDlg : public CFileMainDlg
{
public:
    enum : UINT { IDD = 15601 };
    enum : int
    {
        IDC_DATE = 1157,
        IDC_WEEKDAY = 1158,
        IDC_DAYTYPE = 1161,
        IDC_CYCLE = 1160,
        IDC_LOANS = 1031,
        IDC_RENEWALS = 1013,
        IDC_STAFF = 1032,
        IDC_OPAC = 1033,
        IDC_WEB = 1034,
        IDC_GENERATE = 1025,
        IDC_PURGE = 1022,
        IDC_HOLIDAYS = 1026,
        IDC_CYCLE_BUTTON = 1079,
    };
    // What AllocateCycleDays did.
    enum ECycleResult : int
    {
        CycleDone = 0,
        CycleNoDates = 1,   // no day in the range
        CycleNoOpenDay = 2, // every day of the range is closed
    };

    CCalendarDlg(CWnd* pParent, CPermission* pPermission);
    ~CCalendarDlg() override;

    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void Save() override;
    void SetControls(int nState) override;
    int PreFind() override;
    void EnableBrowse(bool) override {}
    void EnableFields(bool bEditing);
    void EnableButtons(bool bEnable);

    // Gives the open days from from to to (both included) the letters of a
    // cycle of nDays letters from "A", beginning with strStart; closed days
    // ("W", "H") keep their codes, and after a week closed from its Monday
    // the cycle starts again on the next week boundary of its letters (A, F,
    // K, P, U, Z). Works on calendar (restricted to the range while it runs,
    // the restriction removed after) in one transaction, each day locked
    // around its write; leaves calendar on the last day of the range.
    static ECycleResult AllocateCycleDays(CLCalendr& calendar, const CDate& from, const CDate& to, int nDays,
                                          const CText& strStart);

    CLCalendr& GetCalendar() { return m_calendar; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    void OnGenerate();
    void OnHolidays();
    void OnCycle();
    void OnPurge();
    // Before and after each year or range operation.
    void BeginOperation();
    void EndOperation();

    CLCalendr m_calendar; // the index view
    CLibraryCalendarDayCombo m_comboDayType;
    CQorButton m_btnGenerate;
    CQorButton m_btnPurge;
    CQorButton m_btnHolidays;
    CQorButton m_btnCycle;
};
