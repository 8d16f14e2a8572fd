// CDisposalListRptDlg: the disposal list by classification (template 8501,
// layouts "DISPOR"). Counts the disposed copies (status "D") by the class
// of their titles, optionally within a range of disposal dates, into the
// class table that the layouts read as "DISPLIST" (ClassStatRptDlg.h).
// UI thread.
#pragma once

#include "ClassStatRptDlg.h"

class CDisposalListTempView;

class CDisposalListRptDlg : public CClassStatRptDlg
{
public:
    CDisposalListRptDlg(CWnd* pParent, CPermission* pPermission);
    ~CDisposalListRptDlg() override;

    CDisposalListTempView* GetTable();

protected:
    std::unique_ptr<CClassStatTempView> NewTable() override;
    bool Passes(CDBViewOuter& copy) override;
    std::vector<const char*> FieldsPassesReads() const override;
    bool PassesValues(const std::string_view* aValues) override;
};
