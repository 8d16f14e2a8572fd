// The small modal dialogs of the library calendar (CalendarDlg.h): the year
// to generate with a day type per weekday, the range of holidays, the year
// to purge, and the range, length and start code of a cycle-day
// allocation. Each checks its input on OK, says what is wrong (the
// calendar's action as caption) and stays open; each answers what was
// accepted and writes nothing. UI thread, run modally.
#pragma once

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Controls.h"
#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorDlg.h"
#include "VUMAX32/LCalendr.h"

#include <memory>

// Ids shared by the range dialogs.
constexpr int IDC_CAL_FROM = 1170;
constexpr int IDC_CAL_TO = 1171;
constexpr int IDC_CAL_YEAR = 1169;

class CGenerateCalendarDlg : public CQorDlg
{
public:
    enum : UINT { IDD = 15603 };
    // Day type lists, Sunday first (the weekday order of CDate).
    static constexpr int s_anDayIds[7] = {1162, 1163, 1164, 1167, 1165, 1168, 1166};

    explicit CGenerateCalendarDlg(CWnd* pParent);

    bool IsAccepted() const { return m_bAccepted; }
    int GetYear() const { return m_nYear; }
    // The day type chosen for the weekday of date.
    CText GetDayType(const CDate& date) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;

private:
    CLibraryCalendarDayCombo m_aDays[7];
    CText m_astrCodes[7];
    int m_nYear = 0;
    bool m_bAccepted = false;
};

class CHolidaysDlg : public CQorDlg
{
public:
    enum : UINT { IDD = 15604 };
    explicit CHolidaysDlg(CWnd* pParent);

    bool IsAccepted() const { return m_bAccepted; }
    CDate GetFrom() const { return m_from; }
    CDate GetTo() const { return m_to; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void Refuse(unsigned nText, CDateEdit& edit);

    CDateEdit m_editFrom;
    CDateEdit m_editTo;
    CDate m_from;
    CDate m_to;
    bool m_bAccepted = false;
};

class CPurgeCalendarDlg : public CQorDlg
{
public:
    enum : UINT { IDD = 15605 };
    explicit CPurgeCalendarDlg(CWnd* pParent);

    bool IsAccepted() const { return m_bAccepted; }
    int GetYear() const { return m_nYear; }

protected:
    int InitDialog() override;
    void OnOK() override;

private:
    CLCalendr m_calendar; // its own view: the oldest day proposes the year
    int m_nYear = 0;
    bool m_bAccepted = false;
};

class CCalendarCycleDlg : public CQorDlg
{
public:
    enum : UINT { IDD = 15606 };
    enum : int
    {
        IDC_DAYS = 1000,
        IDC_START = 1001,
    };
    CCalendarCycleDlg(CWnd* pParent, CPermission* pPermission);
    ~CCalendarCycleDlg() override;

    CDate GetFrom() const { return m_from; }
    CDate GetTo() const { return m_to; }
    int GetDaysInCycle() const { return m_nDays; }
    CText GetStartCode() const { return m_strStart; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;

private:
    void Refuse(unsigned nText, CEdit* pEdit);

    std::unique_ptr<CLCalendr> m_pCalendar; // opened at InitDialog
    CDateEdit m_editFrom;
    CDateEdit m_editTo;
    CEdit m_editDays;
    CComboBox m_comboStart;
    CDate m_from;
    CDate m_to;
    int m_nDays = 0;
    CText m_strStart;
};
