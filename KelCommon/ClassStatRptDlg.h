// CClassStatRptDlg: the report dialog of a class-bucket statistic (the
// disposal list and the collection statistics, ClassStatistics.h). It holds
// the controls of a statistics dialog (DateRangeRptDlg.h) and the class
// table the layouts read under the dialog's alias.
// PreReport reads the date range and the catalogue's own limits, runs the
// class-bucket pass over the copies in title order ("COPYBRLK") with the
// catalogue's test of a copy and fills the table; "Nothing to print" when
// no title qualified. "CRITERIA" describes the date range and the
// catalogue's own limits. PreReport shows the wait cursor for the pass;
// every way out of the run ends it again.
//
// The table is made when the dialog opens; when it cannot be, the dialog
// says so and ends with 3. It is erased with the dialog.
//
// CClassStatTemplateReg registers such a dialog's template: the format
// list, the animation and the date group, the dialog's own groups, then
// OK, Cancel and Help. The disposal statistics' dialog, which runs no
// class-bucket pass, registers its template through it too. UI thread.
#pragma once

#include "ClassStatistics.h"
#include "DateRangeRptDlg.h"

#include "QORDB32/DlgTemplate.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CStringTable;

class CClassStatTemplateReg
{
public:
    template <std::size_t N>
    CClassStatTemplateReg(UINT nID, const char* pszCaption, const char* pszDateGroup, const DLGITEM (&own)[N])
        : CClassStatTemplateReg(nID, pszCaption, pszDateGroup, own, N)
    {
    }
    // Without groups of the dialog's own.
    CClassStatTemplateReg(UINT nID, const char* pszCaption, const char* pszDateGroup)
        : CClassStatTemplateReg(nID, pszCaption, pszDateGroup, nullptr, 0)
    {
    }
    CClassStatTemplateReg(UINT nID, const char* pszCaption, const char* pszDateGroup, const DLGITEM* pOwn,
                          std::size_t nOwn);
    ~CClassStatTemplateReg();
    CClassStatTemplateReg(const CClassStatTemplateReg&) = delete;
    CClassStatTemplateReg& operator=(const CClassStatTemplateReg&) = delete;

private:
    UINT m_nID;
    std::string m_strDateGroup;
    std::vector<DLGITEM> m_vecItems;
};

class CClassStatRptDlg : public CDateRangeRptDlg
{
public:
    // The ids, in the module's string table, of the messages and of the
    // date's criteria label.
    struct STexts
    {
        UINT nNoTemp;   // "Unable to create temporary file"
        UINT nFileOpen; // "File Open"
        UINT nNothing;  // "Nothing to print"
        UINT nReport;   // "Report"
        UINT nDate;     // the date group's label in "CRITERIA"
    };

    // pszAlias: the name the layouts read the class table by.
    CClassStatRptDlg(UINT nIDTemplate, CWnd* pParent, const char* pszPrefix, CPermission* pPermission,
                     const char* pszAlias, const STexts& texts, const CStringTable* pTexts);
    ~CClassStatRptDlg() override;

    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;

    const SClassBuckets& GetBuckets() const { return m_buckets; }

protected:
    int InitDialog() override;

    // ---- What the statistic supplies ---------------------------------------------
    // A new class table of the module (not yet created).
    virtual std::unique_ptr<CClassStatTempView> NewTable() = 0;
    // Check's tests of the dialog's own groups, each with its controls.
    virtual void NeedOwnLimits(CPrintNeeds& needs) {}
    // Reads the dialog's own limits before a pass.
    virtual void ReadOwnLimits() {}
    // Whether the copy the view stands on passes the limits.
    virtual bool Passes(CDBViewOuter& copy) = 0;
    // The text and date fields of a copy that Passes reads, when it reads
    // no other: the pass then reads them of every copy at once and walks
    // only the copies PassesValues lets through (RunClassBucketPassByValues).
    // Empty (the default): the pass walks every copy.
    virtual std::vector<const char*> FieldsPassesReads() const { return {}; }
    // Passes's verdict from the values of those fields, in that order, as
    // a read of the table gives them (CDBView::ReadFieldsOfAll).
    virtual bool PassesValues(const std::string_view* aValues) { return false; }
    // Adds the criteria lines of the dialog's own limits to strText.
    virtual void AddOwnCriteria(CText& strText) {}

    // Whether a date passes the date range read for the run (always with All).
    bool InDateRange(const CDate& date) const;
    CClassStatTempView* Table() const { return m_pTable.get(); }

private:
    // The table and the accumulators emptied, the wait cursor ended: a run
    // that prints nothing.
    bool RefuseRun();
    CText Text(UINT nID) const;

    const char* m_pszAlias;
    STexts m_texts;
    const CStringTable* m_pTexts;
    std::unique_ptr<CClassStatTempView> m_pTable; // from InitDialog to the dialog's end
    SClassBuckets m_buckets;
    // The date range of the run, read by PreReport.
    CDate m_dateFrom, m_dateTo;
};
