// The report dialog base; the run is described in the header.
#include "KelDlg/ReportDlg.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "KelDlg/ReportCombo.h"
#include "KelRept/ReportInterfaces.h"
#include "QORDB32/DBView.h"
#include "QORDB32/DBWalk.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorProgressCtrl.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/StringTable.h"
#include "QORDB32/SystemParameters.h"
#include "outside/ReportPrinter.h"
#include "win/Path.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace
{

const CStringTable& Table()
{
    static const CStringTable table("KelDlgReport", R"KELSTR(
1 Report error
2 No report format selected!
3 Report
4 Could not open report layout file!
5 No data in report layout!
6 Nothing to print.
7 Print needs
8 a report format
9 a choice under
11 Printing the report
12 Stop the report; nothing of it is printed
13 a date in
14 filled in
15 a choice in
16 or
17 the right to print
18 a range whose end is not before its start
)KELSTR");
    return table;
}

bool EqualNoCase(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// A report that runs longer than this shows its progress window.
constexpr UINT kProgressDelayMs = 1000;
constexpr UINT_PTR kProgressTimer = 0x4B52;  // the timer id of that delay
constexpr int kProgressMargin = 8;           // pixels between the progress window and the screen's foot

// The progress window of a running report.
constexpr UINT IDD_REPORT_PROGRESS = 0xF0E2;
constexpr int IDC_REPORT_PROGRESS_STATUS = 1001;
constexpr int IDC_REPORT_PROGRESS_BAR = 1002;
const DLGITEM s_aProgressItems[] = {
    {.nID = IDC_REPORT_PROGRESS_STATUS, .nKind = DLG_STATIC, .pszText = "", .cx = 180},
    {.nID = IDC_REPORT_PROGRESS_BAR, .nKind = DLG_PROGRESS, .cx = 180},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
};
const CDlgTemplateReg s_regProgress(IDD_REPORT_PROGRESS, "Report", s_aProgressItems);

// The outputs a report may go to, in the order they are offered.
const char* const s_aOutputs[] = {"406", "412"};

// One question of the report printer's thread, run on the UI thread.
struct SUIThreadCall
{
    std::function<void()> fn;
    std::exception_ptr pError;
};

// The parts of a path between its separators ('\\' or '/'); a leading "."
// (".\\RZEMAR\\x") is the library home and is dropped.
std::vector<std::string> PathParts(const std::string& strPath)
{
    std::vector<std::string> vecParts(1);
    for (char c : strPath)
    {
        if (c == '\\' || c == '/')
            vecParts.emplace_back();
        else
            vecParts.back() += c;
    }
    if (vecParts.size() > 1 && vecParts.front() == ".")
        vecParts.erase(vecParts.begin());
    return vecParts;
}

// The file name of a layout path that names one file of the RZEMAR folder;
// empty for any other path.
std::string LayoutPathName(const std::string& strPath)
{
    const std::vector<std::string> vecParts = PathParts(strPath);
    if (vecParts.size() != 2 || !EqualNoCase(vecParts[0].c_str(), "RZEMAR") || !CPath::IsSafeName(vecParts[1].c_str()))
        return {};
    return vecParts[1];
}

// The layout number of a layout path: the digits that end its stem.
std::string LayoutPathNumber(const std::string& strPath)
{
    const std::string strName = LayoutPathName(strPath);
    const std::string strStem = strName.substr(0, strName.rfind('.'));
    std::size_t n = strStem.size();
    while (n > 0 && std::isdigit(static_cast<unsigned char>(strStem[n - 1])))
        --n;
    return strStem.substr(n);
}

// A control's text without its access-key mark ("&All" is "All").
std::string PlainText(const char* psz)
{
    std::string str;
    for (; psz && *psz; ++psz)
        if (*psz != '&')
            str += *psz;
    return str;
}

// One radio group of a template: its radios (consecutive radio items, a
// new group at WS_GROUP) and the caption of the group box before them.
struct SRadioGroup
{
    std::vector<const DLGITEM*> vecRadios;
    std::string strCaption;
};

std::vector<SRadioGroup> RadioGroups(const CDlgTemplate& tpl)
{
    std::vector<SRadioGroup> vecGroups;
    std::string strBox;
    bool bInGroup = false;
    for (const DLGITEM* p = tpl.pItems; p < tpl.pItems + tpl.nItems; ++p)
    {
        if (p->nKind == DLG_GROUPBOX)
            strBox = PlainText(p->pszText);
        if (p->nKind != DLG_RADIO)
        {
            bInGroup = false;
            continue;
        }
        if (!bInGroup || (p->dwStyle & WS_GROUP))
        {
            vecGroups.emplace_back();
            vecGroups.back().strCaption = strBox;
        }
        bInGroup = true;
        vecGroups.back().vecRadios.push_back(p);
    }
    return vecGroups;
}

// The first line of a template text ("From\nThe first date" is "From"),
// without its access-key mark and a closing colon.
std::string FirstLine(const char* psz)
{
    std::string str = PlainText(psz);
    str = str.substr(0, str.find('\n'));
    while (!str.empty() && (str.back() == ':' || str.back() == ' '))
        str.pop_back();
    return str;
}

// The caption of the group an item sits in: its own pszGroup; in a placed
// template the group box around it; else, for a radio or a check box, the
// last group box before it in the table (as RadioGroups reads them).
std::string GroupOf(const CDlgTemplate& tpl, const DLGITEM* pItem)
{
    if (pItem->pszGroup && *pItem->pszGroup)
        return FirstLine(pItem->pszGroup);
    if (pItem->x >= 0 && pItem->y >= 0)
    {
        for (const DLGITEM* p = tpl.pItems; p < tpl.pItems + tpl.nItems; ++p)
            if (p->nKind == DLG_GROUPBOX && p->x >= 0 && p->y >= 0 && pItem->x >= p->x && pItem->y >= p->y &&
                pItem->x < p->x + p->cx && pItem->y < p->y + p->cy)
                return FirstLine(p->pszText);
        return {};
    }
    if (pItem->nKind != DLG_RADIO && pItem->nKind != DLG_CHECK)
        return {};
    for (const DLGITEM* p = pItem; p-- > tpl.pItems;)
        if (p->nKind == DLG_GROUPBOX)
            return FirstLine(p->pszText);
    return {};
}

// The label the user reads for an item: its own text, else the static just
// before it (the label of a field that has none of its own), else its group.
std::string LabelOf(const CDlgTemplate& tpl, const DLGITEM* pItem)
{
    std::string str = FirstLine(pItem->pszText);
    if (str.empty() && pItem > tpl.pItems && pItem[-1].nKind == DLG_STATIC)
        str = FirstLine(pItem[-1].pszText);
    if (str.empty() && pItem->pszGroup)
        str = FirstLine(pItem->pszGroup);
    return str;
}

// "A", "A or B", "A, B or C"; a label met twice is named once.
std::string JoinOr(std::vector<std::string> vecParts, const std::string& strOr)
{
    std::vector<std::string> vecOnce;
    for (std::string& str : vecParts)
        if (!str.empty() && std::find(vecOnce.begin(), vecOnce.end(), str) == vecOnce.end())
            vecOnce.push_back(std::move(str));
    std::string strAll;
    for (std::size_t i = 0; i < vecOnce.size(); ++i)
        strAll += (i == 0 ? "" : i + 1 == vecOnce.size() ? " " + strOr + " " : ", ") + vecOnce[i];
    return strAll;
}

// The labels of fields, "From or To", and the group they all sit in when it
// says more ("From or To (Range)").
std::string FieldLabels(const CDlgTemplate& tpl, const std::vector<const DLGITEM*>& vecItems, const std::string& strOr)
{
    std::vector<std::string> vecLabels;
    std::string strGroup = GroupOf(tpl, vecItems.front());
    for (const DLGITEM* pItem : vecItems)
    {
        vecLabels.push_back(LabelOf(tpl, pItem));
        if (GroupOf(tpl, pItem) != strGroup)
            strGroup.clear();
    }
    std::string strLabels = JoinOr(vecLabels, strOr);
    if (!strGroup.empty() && strLabels.find(strGroup) == std::string::npos)
        strLabels += " (" + strGroup + ")";
    return strLabels;
}

} // namespace

// ---- CPrintNeeds ---------------------------------------------------------------------

bool CPrintNeeds::Need(bool bMet, std::vector<int> vecIDs)
{
    return Need(bMet, CText(), std::move(vecIDs));
}

bool CPrintNeeds::Need(bool bMet, const CText& strWhat, std::vector<int> vecIDs)
{
    if (!bMet)
        m_vecMissing.push_back({strWhat, std::move(vecIDs)});
    return bMet;
}

CText ReportDlgText(EReportDlgText nID)
{
    CText str;
    (void)str.LoadString(nID, &Table());
    return str;
}

// ---- CAnimateCtrl -------------------------------------------------------------------

BOOL CAnimateCtrl::Open(const char* pszClip)
{
    if (!pszClip || !*pszClip)
        return FALSE;
    m_strClip = pszClip;
    return TRUE;
}

BOOL CAnimateCtrl::Play(UINT, UINT, UINT)
{
    m_bPlaying = true;
    return TRUE;
}

BOOL CAnimateCtrl::Stop()
{
    m_bPlaying = false;
    return TRUE;
}

BOOL CAnimateCtrl::Close()
{
    m_bPlaying = false;
    m_strClip.Empty();
    return TRUE;
}

// ---- The progress window of a running report -------------------------------------------

// Shown beside the report dialog while a report runs long: what runs, a bar
// that moves while it runs, and Cancel, which raises the report's abort
// flag (the layout processor then stops before its next record, and the
// output abandons the document). UI thread.
class CReportDlg::CRunProgress final : public CQorDlg
{
public:
    CRunProgress(CWnd* pParent, bool* pAbort, const CText& strCaption)
        : CQorDlg(IDD_REPORT_PROGRESS, pParent, 1, nullptr), m_pAbort(pAbort), m_strCaption(strCaption)
    {
    }

    void OnCancel() override
    {
        // The window stays until the report is over.
        *m_pAbort = true;
        m_stStatus.SetWindowText(ReportDlgText(kReportDlgCancelTip));
    }

    CQorProgressCtrl m_progress;
    CStatic m_stStatus;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CQorDlg::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_REPORT_PROGRESS_BAR, m_progress);
        DDX_Control(pDX, IDC_REPORT_PROGRESS_STATUS, m_stStatus);
    }
    int InitDialog() override
    {
        if (!CQorDlg::InitDialog())
            return 0;
        m_progress.SetStatusStatic(&m_stStatus);
        // No count is known ahead: the bar shows that the report runs.
        m_progress.SetRange(0);
        m_progress.SetCaption(m_strCaption);
        if (auto* pCancel = GetDlgItemAs<CButton>(this, IDCANCEL))
            pCancel->SetToolTip(ReportDlgText(kReportDlgCancelTip));
        return 1;
    }

private:
    bool* m_pAbort;
    CText m_strCaption;
};

// ---- The report database the printer's threads see ------------------------------------

// Hands every question to the dialog on the UI thread and waits for the
// answer there, unless the dialog answers on any thread; an exception of the
// dialog's answer is raised again on the asking thread, where the layout
// processor expects it.
class CReportDlg::CUIThreadDatabase final : public IReportDatabase
{
public:
    explicit CUIThreadDatabase(CReportDlg& dlg) : m_dlg(dlg) {}

    CDBViewOuter* GetDBFile(const char* pszName) override
    {
        CDBViewOuter* pView = nullptr;
        Call([&] { pView = m_dlg.GetDBFile(pszName); });
        return pView;
    }
    CText Retrieve(const char* pszName) override
    {
        CText str;
        Call([&] { str = m_dlg.Retrieve(pszName); });
        return str;
    }
    bool OpenViews() override
    {
        bool b = false;
        Call([&] { b = m_dlg.OpenViews(); });
        return b;
    }

private:
    void Call(const std::function<void()>& fn)
    {
        if (IsUIThread() || !m_dlg.GetSafeHwnd() || m_dlg.AnswersOffUIThread())
        {
            fn();
            return;
        }
        SUIThreadCall call{fn, nullptr};
        ::SendMessage(m_dlg.GetSafeHwnd(), m_dlg.m_nCallMessage, 0, reinterpret_cast<LPARAM>(&call));
        if (call.pError)
            std::rethrow_exception(call.pError);
    }

    CReportDlg& m_dlg;
};

// ---- CReportDlg -----------------------------------------------------------------------

CReportDlg::CReportDlg(UINT nIDTemplate, CWnd* pParent, const char* pszPrefix, const char* pszLayoutFile, int nMode,
                       CPermission* pPermission)
    : CQorDlg(nIDTemplate, pParent, 1, pPermission),
      m_strPrefix(pszPrefix ? pszPrefix : ""),
      m_strLayoutFile(pszLayoutFile ? pszLayoutFile : ""),
      m_nMode(nMode),
      m_nCallMessage(RegisterWindowMessage("KelReportDlgCall"))
{
    MapMessage(m_nCallMessage, &CReportDlg::OnUIThreadCall);
    MapMessage(WM_TIMER, &CReportDlg::OnRunTimer);
}

CReportDlg::~CReportDlg()
{
    for (auto& entry : m_vecViews)
        if (entry.second)
            entry.second->Close();
}

void CReportDlg::AddView(const char* pszAlias, CDBViewOuter* pView)
{
    if (!pszAlias || !pView)
        return;
    // Cancel during a run must stop a view in the middle of a long walk,
    // whether or not the derived dialog remembered to tell it.
    pView->SetAbortPtr(&m_bAbort);
    for (auto& entry : m_vecViews)
        if (EqualNoCase(entry.first, pszAlias))
        {
            entry.second.reset(pView);
            return;
        }
    m_vecViews.emplace_back(CText(pszAlias), std::unique_ptr<CDBViewOuter>(pView));
}

CDBViewOuter* CReportDlg::GetView(const char* pszAlias)
{
    for (auto& entry : m_vecViews)
        if (EqualNoCase(entry.first, pszAlias))
            return entry.second.get();
    return nullptr;
}

void CReportDlg::SetControls()
{
    EnableWindow(1);
    Check();
}

void CReportDlg::UpdateControls()
{
    if (!m_bBusy)
    {
        Check();
        UpdatePrintTip();
    }
}

CButton* CReportDlg::FindPrintButton(const CDlgTemplate& tpl) const
{
    // The button Check enables, whatever its caption ("OK" in some).
    if (m_pPrintButton && m_pPrintButton->GetNative())
        return m_pPrintButton;
    for (const DLGITEM* p = tpl.pItems; p < tpl.pItems + tpl.nItems; ++p)
        if (p->nKind == DLG_BUTTON && PlainText(p->pszText) == "Print")
            return GetDlgItemAs<CButton>(const_cast<CReportDlg*>(this), p->nID);
    return nullptr;
}

CButton* CReportDlg::GetPrintButton() const
{
    CDlgTemplate tpl;
    return CDlgTemplate::Find(GetTemplateID(), tpl) ? FindPrintButton(tpl) : nullptr;
}

void CReportDlg::ChooseDefaults(const char* pszLayout)
{
    if (m_pReportCombo && m_pReportCombo->GetNative() && m_pReportCombo->GetCurSel() < 0 &&
        m_pReportCombo->GetCount() > 0 && !m_pReportCombo->ChooseLayout(pszLayout))
        (void)m_pReportCombo->ChooseLayout(m_pReportCombo->GetLayoutNumber(0));
    CDlgTemplate tpl;
    if (!CDlgTemplate::Find(GetTemplateID(), tpl))
        return;
    for (const SRadioGroup& group : RadioGroups(tpl))
    {
        CButton* pAll = nullptr;
        bool bChosen = false;
        for (const DLGITEM* pItem : group.vecRadios)
        {
            auto* pRadio = GetDlgItemAs<CButton>(this, pItem->nID);
            if (!pRadio)
                continue;
            bChosen = bChosen || pRadio->GetCheck() == BST_CHECKED;
            if (PlainText(pItem->pszText) == "All" && pRadio->IsWindowEnabled())
                pAll = pRadio;
        }
        // Clicked as the user would: the dialog's own handler disables the
        // range that goes with it.
        if (!bChosen && pAll)
            pAll->Click();
    }
}

CPrintNeeds CReportDlg::FormatNeeds() const
{
    CPrintNeeds needs;
    if (m_pReportCombo && m_pReportCombo->GetNative() && !IsLayoutPathForm())
        (void)needs.Need(m_pReportCombo->GetCurSel() >= 0, ReportDlgText(kReportDlgMissingFormat),
                         {m_pReportCombo->GetDlgCtrlID()});
    return needs;
}

BOOL CReportDlg::EnablePrint(CQorButton& print, const CPrintNeeds& needs)
{
    m_printNeeds = needs;
    m_pPrintButton = &print;
    const BOOL bOn = print.Enable(needs.IsMet() ? TRUE : FALSE);
    UpdatePrintTip();
    return bOn;
}

CText CPrintNeeds::Name(UINT nIDTemplate, const SMissing& missing)
{
    if (!missing.strWhat.IsEmpty())
        return missing.strWhat;
    CDlgTemplate tpl;
    if (missing.vecIDs.empty() || !CDlgTemplate::Find(nIDTemplate, tpl))
        return {};
    std::vector<const DLGITEM*> vecItems;
    for (int nID : missing.vecIDs)
        if (const DLGITEM* pItem = tpl.FindItem(nID))
            vecItems.push_back(pItem);
    if (vecItems.empty())
        return {};
    const std::string strOr = ReportDlgText(kReportDlgOr).str();
    std::vector<std::string> vecLabels;
    std::string strName;
    switch (vecItems.front()->nKind)
    {
    case DLG_RADIO:
    case DLG_CHECK:
    {
        // A choice of a group is named by its group; boxes outside any
        // group by their own captions.
        std::string strGroup = GroupOf(tpl, vecItems.front());
        if (strGroup.empty())
        {
            for (const DLGITEM* pItem : vecItems)
                vecLabels.push_back(FirstLine(pItem->pszText));
            strGroup = JoinOr(vecLabels, strOr);
        }
        strName = ReportDlgText(kReportDlgMissingChoice).str() + " " + strGroup;
        break;
    }
    case DLG_DATEEDIT:
        strName = ReportDlgText(kReportDlgMissingDate).str() + " " + FieldLabels(tpl, vecItems, strOr);
        break;
    case DLG_COMBO:
    case DLG_LISTBOX:
    case DLG_LISTVIEW:
    case DLG_CHECKLISTBOX:
    case DLG_TREEVIEW:
        strName = ReportDlgText(kReportDlgMissingPick).str() + " " + FieldLabels(tpl, vecItems, strOr);
        break;
    default:
        strName = FieldLabels(tpl, vecItems, strOr) + " " + ReportDlgText(kReportDlgMissingEntry).str();
        break;
    }
    return CText(strName.c_str());
}

void CReportDlg::UpdatePrintTip()
{
    CDlgTemplate tpl;
    if (!IsOpen() || !CDlgTemplate::Find(GetTemplateID(), tpl))
        return;
    CButton* pPrint = FindPrintButton(tpl);
    if (!pPrint)
        return;
    const DLGITEM* pItem = tpl.FindItem(pPrint->GetDlgCtrlID());
    const CText strTip(pItem && pItem->pszTip ? pItem->pszTip : "");
    if (pPrint->IsWindowEnabled() || m_bBusy)
    {
        pPrint->SetToolTip(strTip);
        return;
    }
    // Named from the conditions Check enabled Print by (EnablePrint), in
    // the order it tested them; with all met only the right is missing.
    const CText strWaiting = ReportDlgText(kReportDlgPrintNeeds);
    CText strMissing = m_printNeeds.Describe(GetTemplateID(), strWaiting);
    if (strMissing.IsEmpty())
    {
        auto* pQor = dynamic_cast<CQorButton*>(pPrint);
        if (!pQor || pQor->GetType() == 0 || !pQor->GetPermission() ||
            pQor->GetPermission()->Get(static_cast<unsigned>(pQor->GetType())))
        {
            // Nothing Check reported: the button's own tip.
            pPrint->SetToolTip(strTip);
            return;
        }
        strMissing = strWaiting + ": " + ReportDlgText(kReportDlgMissingRight);
    }
    pPrint->SetToolTip(strMissing);
}

CText CPrintNeeds::Describe(UINT nIDTemplate, const char* pszWaiting) const
{
    std::vector<CText> vecNames;
    for (const SMissing& missing : m_vecMissing)
    {
        const CText strName = Name(nIDTemplate, missing);
        if (!strName.IsEmpty() && std::find(vecNames.begin(), vecNames.end(), strName) == vecNames.end())
            vecNames.push_back(strName);
    }
    if (vecNames.empty())
        return {};
    CText str = CText(pszWaiting ? pszWaiting : "") + ":";
    for (std::size_t i = 0; i < vecNames.size(); ++i)
        str += CText(i == 0 ? " " : "; ") + vecNames[i];
    return str;
}

void CReportDlg::EnableWindow(int bEnable)
{
    if (m_pReportCombo)
        m_pReportCombo->CWnd::EnableWindow(bEnable != 0);
}

void CReportDlg::Check() {}

bool CReportDlg::PreReport()
{
    return true;
}

void CReportDlg::PostReport()
{
    if (m_pAnimateCtrl)
        m_pAnimateCtrl->Stop();
}

bool CReportDlg::RetrieveOutputs()
{
    m_vecOutputs.clear();
    for (const char* pszNumber : s_aOutputs)
    {
        std::unique_ptr<CQorComponent> pOutput(CMenuComponents().GetComponent(pszNumber));
        if (pOutput && pOutput->ConvertTo("IReportOutput") && pOutput->ConvertTo("IReadReportBuffer"))
            m_vecOutputs.emplace_back(pszNumber);
    }
    return !m_vecOutputs.empty();
}

CText CReportDlg::OutputSetting() const
{
    return CText("ReportOutput") + GetReportPrefix();
}

CText CReportDlg::GetRememberedOutput() const
{
    return CQorControl::m_sParams.GetText(OutputSetting()).AllTrim();
}

void CReportDlg::RememberOutput(const CText& strOutput)
{
    if (strOutput.IsEmpty() || GetRememberedOutput() == strOutput)
        return;
    // A choice that cannot be kept still prints; it is asked again next time.
    CQorControl::m_sParams.SetText(OutputSetting(), strOutput);
    (void)CQorControl::m_sParams.SaveL2Appl();
}

CText CReportDlg::GetChosenOutput() const
{
    const auto found = [this](const CText& strOutput) {
        return !strOutput.IsEmpty() &&
               std::find(m_vecOutputs.begin(), m_vecOutputs.end(), strOutput) != m_vecOutputs.end();
    };
    if (m_cOutputs.GetNative())
    {
        const int nSel = m_cOutputs.GetCurSel();
        if (nSel >= 0 && nSel < static_cast<int>(m_vecListed.size()) && found(m_vecListed[nSel]))
            return m_vecListed[nSel];
    }
    const CText strRemembered = GetRememberedOutput();
    if (found(strRemembered))
        return strRemembered;
    return m_vecOutputs.empty() ? CText() : m_vecOutputs.front();
}

void CReportDlg::FillOutputs()
{
    m_cOutputs.ResetContent();
    m_vecListed.clear();
    // The base's search: a derived RetrieveOutputs may prepare a run.
    if (!CReportDlg::RetrieveOutputs())
    {
        m_cOutputs.CWnd::EnableWindow(false);
        return;
    }
    for (const CText& strNumber : m_vecOutputs)
    {
        std::unique_ptr<CQorComponent> pOutput(CMenuComponents().GetComponent(strNumber));
        CText strName = pOutput ? pOutput->GetAliasPart("IReportOutput", 0, 0) : CText();
        if (strName.IsEmpty())
            strName = strNumber;
        if (m_cOutputs.AddString(strName) >= 0)
            m_vecListed.push_back(strNumber);
    }
    const CText strChosen = GetChosenOutput();
    const auto it = std::find(m_vecListed.begin(), m_vecListed.end(), strChosen);
    m_cOutputs.SetCurSel(it == m_vecListed.end() ? 0 : static_cast<int>(it - m_vecListed.begin()));
}

CDBViewOuter* CReportDlg::GetDBFile(const char* pszName)
{
    return GetView(pszName);
}

CText CReportDlg::Retrieve(const char* pszName)
{
    if (InRun())
    {
        for (const auto& [strName, strAnswer] : m_vecRunAnswers)
            if (pszName && strName == pszName)
                return strAnswer;
        if (EqualNoCase(pszName, "PREFIX"))
            return m_strRunPrefix;
        if (EqualNoCase(pszName, "LAYOUT"))
            return m_strRunLayout;
        return {};
    }
    if (EqualNoCase(pszName, "PREFIX"))
        return GetReportPrefix();
    if (EqualNoCase(pszName, "LAYOUT"))
    {
        if (IsLayoutPathForm())
            return CText(LayoutPathNumber(m_strPrefix.str()).c_str());
        return m_pReportCombo ? m_pReportCombo->GetSelectedNumber() : CText();
    }
    return {};
}

void CReportDlg::FixRunAnswers(std::initializer_list<const char*> aNames)
{
    // Asked before the run's answers stand: the dialog answers from its
    // inputs as they are now.
    m_bRunAnswers = false;
    m_vecRunAnswers.clear();
    for (const char* pszName : aNames)
    {
        CText strAnswer = Retrieve(pszName);
        m_vecRunAnswers.emplace_back(CText(pszName), std::move(strAnswer));
    }
    m_strRunPrefix = CReportDlg::Retrieve("PREFIX");
    m_strRunLayout = CReportDlg::Retrieve("LAYOUT");
    m_bRunAnswers = true;
}

bool CReportDlg::OpenViews()
{
    for (auto& entry : m_vecViews)
        if (!entry.second->IsOpen() && !entry.second->Use(0, 1))
            return false;
    return true;
}

void CReportDlg::SetPrefix(const char* pszPrefix)
{
    m_strPrefix = pszPrefix ? pszPrefix : "";
    if (m_pReportCombo && m_pReportCombo->GetNative())
        m_pReportCombo->FillLayouts(m_strPrefix, m_strLayoutFile);
}

bool CReportDlg::IsLayoutPathForm() const
{
    return m_strPrefix.str().find_first_of("\\/.:") != std::string::npos;
}

CText CReportDlg::GetReportPrefix() const
{
    if (!IsLayoutPathForm())
        return m_strPrefix;
    const std::string strName = LayoutPathName(m_strPrefix.str());
    std::string strStem = strName.substr(0, strName.rfind('.'));
    strStem.resize(strStem.size() - LayoutPathNumber(m_strPrefix.str()).size());
    return CText(strStem.c_str());
}

CText CReportDlg::GetLayoutPath() const
{
    if (IsLayoutPathForm())
    {
        // The path may come from a setting or a caller's text: only a file
        // of the layout folder itself is printed.
        const std::string strName = LayoutPathName(m_strPrefix.str());
        return strName.empty() ? CText() : CText((".\\RZEMAR\\" + strName).c_str());
    }
    return m_pReportCombo ? CReportCombo::LayoutPath(m_strPrefix, m_pReportCombo->GetSelectedNumber()) : CText();
}

void CReportDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    if (m_cOutputs.GetNative() || GetDlgItem(IDC_REPORT_OUTPUT))
        DDX_Control(pDX, IDC_REPORT_OUTPUT, m_cOutputs);
}

int CReportDlg::InitDialog()
{
    const int nResult = CQorDlg::InitDialog();
    if (nResult && m_pReportCombo && m_pReportCombo->GetNative())
        m_pReportCombo->FillLayouts(m_strPrefix, m_strLayoutFile);
    if (nResult && m_cOutputs.GetNative())
        FillOutputs();
    return nResult;
}

void CReportDlg::PostInitDialog()
{
    ChooseDefaults();
    SetControls();
    UpdatePrintTip();
}

BOOL CReportDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const BOOL bHandled = CQorDlg::OnCommand(wParam, lParam);
    const int nID = LOWORD(wParam);
    const WORD nCode = HIWORD(wParam);
    const bool bInput = nCode == EN_CHANGE || nCode == CBN_SELCHANGE || nCode == CBN_EDITCHANGE ||
                        nCode == LBN_SELCHANGE || nCode == BN_CLICKED;
    if (bInput && nID != IDCANCEL && nID != IDOK && IsOpen())
        UpdateControls();
    return bHandled;
}

void CReportDlg::OnOK()
{
    CDlgTemplate tpl;
    if (CDlgTemplate::Find(GetTemplateID(), tpl) && tpl.FindItem(IDOK))
        CQorDlg::OnOK();
}

void CReportDlg::OnCancel()
{
    if (m_bBusy)
    {
        m_bAbort = true;
        return;
    }
    CQorDlg::OnCancel();
}

void CReportDlg::ShowMessage(EReportDlgText nText, EReportDlgText nCaption, UINT nIcon)
{
    MessageBoxA(ReportDlgText(nText), ReportDlgText(nCaption), MB_OK | nIcon);
}

bool CReportDlg::CheckLayoutFile(const CText& strLayout)
{
    std::ifstream in(CPath::MapPath(strLayout), std::ios::binary);
    if (!in)
    {
        ShowMessage(kReportDlgNoLayout, kReportDlgError, MB_ICONSTOP);
        return false;
    }
    // The first line is the layout's title; a layout is empty when nothing
    // but blanks follows it.
    std::string strTitle;
    std::getline(in, strTitle);
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it)
        if (!std::isspace(static_cast<unsigned char>(*it)))
            return true;
    ShowMessage(kReportDlgNoData, kReportDlgError, MB_ICONSTOP);
    return false;
}

void CReportDlg::OnReport()
{
    if (m_bBusy)
        return;
    const CText strLayout = GetLayoutPath();
    if (strLayout.IsEmpty() && IsLayoutPathForm())
    {
        ShowMessage(kReportDlgNoLayout, kReportDlgError, MB_ICONSTOP);
        return;
    }
    if (strLayout.IsEmpty())
    {
        ShowMessage(kReportDlgNoFormat, kReportDlgCaption, MB_ICONEXCLAMATION);
        return;
    }
    if (!CheckLayoutFile(strLayout))
        return;

    // Whatever happens below, the dialog comes back unlocked. The output
    // list is the base's own, so the base locks it whatever EnableWindow
    // a derived dialog has.
    // Ready again for the next report: what the run's PostReport cleared
    // is chosen again, the layout just printed first.
    struct CRunGuard
    {
        CReportDlg& dlg;
        bool bOutputs;
        CText strLayout;
        ~CRunGuard()
        {
            dlg.m_bBusy = false;
            dlg.m_bRunAnswers = false;
            if (bOutputs)
                dlg.m_cOutputs.CWnd::EnableWindow(true);
            dlg.EnableWindow(1);
            if (dlg.IsOpen())
                dlg.ChooseDefaults(strLayout);
            dlg.Check();
            dlg.UpdatePrintTip();
        }
    };
    m_bBusy = true;
    m_bAbort = false;
    const bool bOutputs = m_cOutputs.GetNative() && m_cOutputs.IsWindowEnabled();
    CRunGuard guard{*this, bOutputs, m_pReportCombo ? m_pReportCombo->GetSelectedNumber() : CText()};
    if (bOutputs)
        m_cOutputs.CWnd::EnableWindow(false);
    EnableWindow(0);
    if (!OpenViews())
    {
        ShowMessage(kReportDlgError, kReportDlgCaption, MB_ICONSTOP);
        return;
    }
    if (!PreReport())
        return;
    RunPrinter(strLayout);
    PostReport();
}

void CReportDlg::RunPrinter(const CText& strLayout)
{
    std::unique_ptr<CQorComponent> pPrinter(CMenuComponents().GetComponent("401"));
    auto* pReport = pPrinter ? static_cast<IReportPrinter*>(pPrinter->ConvertTo("IReportPrinter")) : nullptr;
    m_bOutputsReported = false;
    if (!pReport || !RetrieveOutputs())
    {
        if (!m_bOutputsReported)
            ShowMessage(kReportDlgError, kReportDlgCaption, MB_ICONSTOP);
        return;
    }
    CUIThreadDatabase database(*this);
    pReport->SetDatabase(&database);
    (void)pReport->SetReportFile(strLayout);
    (void)pReport->SetReportPrefix(GetReportPrefix());
    const CText strOutput = GetChosenOutput();
    pReport->AddOutput(CMenuComponents().GetComponent(strOutput));
    RememberOutput(strOutput);
    pPrinter->SetAbortPtr(&m_bAbort);

    if (m_pAnimateCtrl)
        m_pAnimateCtrl->Play();
    BeginWaitCursor();
    // A report that runs longer than a moment shows its progress window;
    // it goes when the report is over, however it ends.
    struct CProgressGuard
    {
        CReportDlg& dlg;
        ~CProgressGuard()
        {
            if (dlg.GetSafeHwnd())
                (void)::KillTimer(dlg.GetSafeHwnd(), kProgressTimer);
            if (dlg.m_pRunProgress)
                dlg.m_pRunProgress->DestroyWindow();
            dlg.m_pRunProgress.reset();
        }
    } progress{*this};
    if (GetSafeHwnd())
        (void)::SetTimer(GetSafeHwnd(), kProgressTimer, kProgressDelayMs);
    bool bPrinted = false;
    {
        // The dialog answers the report's questions on this thread while it
        // runs, a few for every record printed: one read of the library for
        // all of them (DBWalk.h).
        CDBWalk walk;
        bPrinted = pPrinter->Do(true);
    }
    EndWaitCursor();
    if (m_pAnimateCtrl)
        m_pAnimateCtrl->Stop();
    if (bPrinted)
        return;
    CText strReason = pPrinter->GetReason();
    if (strReason.IsEmpty())
        strReason = ReportDlgText(kReportDlgError);
    MessageBoxA(strReason, ReportDlgText(m_bAbort ? kReportDlgCaption : kReportDlgError),
                MB_OK | (m_bAbort ? MB_ICONEXCLAMATION : MB_ICONSTOP));
}

LRESULT CReportDlg::OnRunTimer(WPARAM wParam, LPARAM)
{
    if (wParam != kProgressTimer)
        return 0;
    (void)::KillTimer(GetSafeHwnd(), kProgressTimer);
    if (!m_bBusy || m_pRunProgress)
        return 0;
    auto pProgress = std::make_unique<CRunProgress>(this, &m_bAbort,
                                                    ReportDlgText(kReportDlgPrinting) + ": " + GetReportPrefix());
    // The window that has the keyboard keeps it (the print setup, when it
    // is open; a print setup opened later centres over the active window,
    // which must not be the progress at the screen's foot).
    const bool bWidgets = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    QPointer<QWidget> pActive = bWidgets ? QApplication::activeWindow() : nullptr;
    if (pProgress->Create(this))
    {
        m_pRunProgress = std::move(pProgress);
        PlaceRunProgress();
        if (pActive && QApplication::activeWindow() != pActive)
            pActive->activateWindow();
    }
    return 0;
}

void CReportDlg::PlaceRunProgress()
{
    auto* pDialog = static_cast<QWidget*>(GetNativeWidget());
    auto* pProgress = m_pRunProgress ? static_cast<QWidget*>(m_pRunProgress->GetNativeWidget()) : nullptr;
    QScreen* pScreen = pDialog ? pDialog->screen() : QGuiApplication::primaryScreen();
    if (!pProgress || !pScreen)
        return;
    // The print setup opens centred over the report dialog while the run
    // waits for it, and its printer and output file lines are in its upper
    // half: the progress keeps to the foot of the screen, under the
    // dialog's middle, where it covers neither.
    const QRect area = pScreen->availableGeometry();
    const QSize size = pProgress->frameGeometry().size().expandedTo(pProgress->sizeHint());
    const int nCentre = pDialog ? pDialog->frameGeometry().center().x() : area.center().x();
    const int x = std::clamp(nCentre - size.width() / 2, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int y = std::max(area.top(), area.bottom() + 1 - size.height() - kProgressMargin);
    pProgress->move(x, y);
}

void CReportDlg::ShowRunProgress()
{
    OnRunTimer(kProgressTimer, 0);
}

CQorDlg* CReportDlg::GetRunProgress() const
{
    return m_pRunProgress.get();
}

LRESULT CReportDlg::OnUIThreadCall(WPARAM, LPARAM lParam)
{
    auto* pCall = reinterpret_cast<SUIThreadCall*>(lParam);
    if (!pCall)
        return 0;
    try
    {
        pCall->fn();
    }
    catch (...)
    {
        pCall->pError = std::current_exception();
    }
    return 1;
}
