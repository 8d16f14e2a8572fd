// CReportRangeTemplateReg: registers the template of a circulation report
// dialog with range groups (ReportRanges.h): the dialog's own items at the
// top (format list, output list, animation), then the heading
// "Restrictions" and the four range groups, then the dialog's own items at
// the bottom (Print, Clear, Cancel, Help). Only the title of the date group
// differs between the dialogs. Like CDlgTemplateReg, a static object of the
// module: it registers when constructed and withdraws when destroyed.
#pragma once

#include "QORDB32/DlgTemplate.h"

#include <string>
#include <vector>

class CReportRangeTemplateReg
{
public:
    template <std::size_t NTop, std::size_t NBottom>
    CReportRangeTemplateReg(UINT nID, const char* pszCaption, const DLGITEM (&top)[NTop], const char* pszDateGroup,
                            const DLGITEM (&bottom)[NBottom])
        : CReportRangeTemplateReg(nID, pszCaption, top, NTop, pszDateGroup, bottom, NBottom)
    {
    }
    CReportRangeTemplateReg(UINT nID, const char* pszCaption, const DLGITEM* pTop, std::size_t nTop,
                            const char* pszDateGroup, const DLGITEM* pBottom, std::size_t nBottom);
    ~CReportRangeTemplateReg();
    CReportRangeTemplateReg(const CReportRangeTemplateReg&) = delete;
    CReportRangeTemplateReg& operator=(const CReportRangeTemplateReg&) = delete;

private:
    UINT m_nID;
    std::string m_strDateGroup;
    std::vector<DLGITEM> m_vecItems;
};
