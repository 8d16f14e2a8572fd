// The Other page's Interests sub-page; see InterestProfilePage.h.
#include "borrowers/InterestProfilePage.h"

#include "borrowers/AddInterestDlg.h"
#include "borrowers/BorrowerDetailsDlg.h"
#include "borrowers/BorrowerOtherPage.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/PlaceOverArea.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LDept.h"
#include "VUMAX32/LLevel.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LSeesub.h"
#include "VUMAX32/LSubhead.h"
#include "win/User.h"

#include <iterator>
#include <strings.h>

namespace
{
using I = CInterestProfilePage;

constexpr unsigned IDS_UNABLE_TO_ADD = 15175;
constexpr unsigned IDS_ENTRY_EXISTS = 15186;
constexpr unsigned IDS_LEVELS_CONFLICT = 15187;
constexpr unsigned IDS_UNABLE_TO_SAVE = 15188;
constexpr unsigned IDS_SAVE = 15189;
constexpr unsigned IDS_ADD = 15481;
constexpr int kFindLines = 5;
constexpr int kFindSetting = 1000;
// One stop is enough because a list line holds a single tab, the one CProfileView::GetString puts
// between the file name and the entry.
constexpr int s_anTabStops[] = {50};
constexpr unsigned IDS_PROFILE_HEADINGS = 17962; // "File\tInterest"

// The combos start disabled and the entry read-only, the same condition SetEditable(false) gives,
// so nothing can be changed before a state is set. IDC_LIST_AREA is only a placeholder:
// CreateFindDlg lays the list over it.
const DLGITEM s_itemsInterestProfile[] = {
    {.nID = I::IDC_LIST_AREA, .nKind = DLG_CUSTOM, .x = 4, .y = 2, .cx = 392, .cy = 56},
    {.nID = I::IDC_FILE, .nKind = DLG_COMBO, .pszText = "File",
     .pszTip = "The authority file from which this item comes", .dwStyle = CBS_DROPDOWNLIST | WS_DISABLED, .x = 56,
     .y = 62, .cx = 130, .cy = 12, .nLabelCx = 50},
    {.nID = I::IDC_ENTRY, .nKind = DLG_EDIT, .pszText = "Entry", .pszTip = "Entry from the selected authority file",
     .dwStyle = ES_READONLY, .x = 56, .y = 80, .cx = 180, .cy = 12, .nLabelCx = 50},
    {.nID = I::IDC_LEVEL_FROM, .nKind = DLG_COMBO, .pszText = "Level from",
     .pszTip = "The lowest suitability level of resources to match this criteria",
     .dwStyle = CBS_DROPDOWNLIST | WS_DISABLED, .x = 300, .y = 62, .cx = 92, .cy = 12, .nLabelCx = 50},
    {.nID = I::IDC_LEVEL_TO, .nKind = DLG_COMBO, .pszText = "Level to",
     .pszTip = "The highest suitability level of resources to match this criteria",
     .dwStyle = CBS_DROPDOWNLIST | WS_DISABLED, .x = 300, .y = 80, .cx = 92, .cy = 12, .nLabelCx = 50},
};
const CDlgTemplateReg s_regInterestProfile(IDD_INTEREST_PROFILE_PAGE, "Interests", s_itemsInterestProfile, 400, 110);

// LBS_USETABSTOPS is needed for the tab stops CreateFindDlg sets; without it the list box would
// not expand the tab in each line.
const DLGITEM s_findItems[] = {
    {.nID = 2013, .nKind = DLG_LISTBOX, .pszTip = "Select the item to be displayed below",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS},
    {.nID = 2014, .nKind = DLG_SCROLLBAR, .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_regFind(IDD_INTEREST_PROFILE_FIND, "Interests", s_findItems);

// The profile as the page and its list read it: each entry's list line
// names the file, the entry with its description and the levels.
class CProfileView : public CSDIBorr
{
public:
    // The view keeps a reference to the page and uses it only when a list line is read, so it may
    // be built first in the page's constructor, before the authority views that Describe needs.
    explicit CProfileView(CInterestProfilePage& page) : m_page(page) {}

    // Answers one made-up field name, the one CreateFindDlg gives the list, and passes every other
    // name on to the table. Levels from J to T end the line with "[J-T]", J to J gives "[J]", and
    // an entry without levels gets no brackets.
    CText GetString(const char* pszName, int nTrim = 1) override
    {
        if (!pszName || strcasecmp(pszName, "FILEDESC_CODEDESCRIPTION_LEVELS") != 0)
            return CSDIBorr::GetString(pszName, nTrim);
        const CText strFile = CSDIBorr::GetString("FILE");
        const CText strCode = CSDIBorr::GetString("CODE");
        // An empty FILE gives 0, which matches no row of Describe's table, so the description is
        // then empty.
        const char cFile = strFile.IsEmpty() ? 0 : strFile.c_str()[0];
        const CText strFrom = CSDIBorr::GetString("LEVELFROM");
        const CText strTo = CSDIBorr::GetString("LEVELTO");
        CText strLevels = strFrom;
        if (!strTo.IsEmpty() && strTo != strFrom)
            strLevels += "-" + strTo;
        return CSDIAuthorityFile::GetName(cFile) + "\t" + strCode + " " + m_page.Describe(cFile, strCode) +
               (strLevels.IsEmpty() ? CText() : "  [" + strLevels + "]");
    }

private:
    CInterestProfilePage& m_page;
};

// Seeks strCode whole in view (keyed by it); false when it is not there.
bool SeekCode(CDBViewOuter& view, const char* pszField, const CText& strCode)
{
    const CText strTrimmed = CText(strCode).AllTrim();
    // The field of the record found is compared as well, so landing on a longer code, say HISTORY
    // for HIS, does not count as a hit. On success the view stands on the record, and callers read
    // their other fields from there.
    return !strTrimmed.IsEmpty() && view.Seek(view.Key(strTrimmed.c_str())) &&
           view.GetString(pszField).AllTrim() == strTrimmed;
}
} // namespace

CInterestProfilePage::CInterestProfilePage(CBorrowerOtherPage* pParent, CBorrowerDetailsDlg* pFrame, int nTab,
                                           CThumbButton* pButton)
    : CFileMainDlg(IDD_INTEREST_PROFILE_PAGE, pParent, 2, nTab, pButton, nullptr), m_pFrame(pFrame), m_pOther(pParent)
{
    m_pProfile = std::make_unique<CProfileView>(*this);
    m_pAuthors = std::make_unique<CAuthorCode>();
    m_pPeriodicals = std::make_unique<CPeriodCode>();
    m_pSeries = std::make_unique<CSeriesCode>();
    m_pSubjects = std::make_unique<CSubjectCode>();
    m_pTopics = std::make_unique<CTopicCode>();
    m_pSee = std::make_unique<CSee>();
    m_pDepts = std::make_unique<CLDept>();
    m_pLevels = std::make_unique<CLevelCode>();
}

CInterestProfilePage::~CInterestProfilePage() = default;

void CInterestProfilePage::DoDataExchange(CDataExchange* pDX)
{
    CFileMainDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILE, m_cmbFile);
    DDX_Control(pDX, IDC_LEVEL_FROM, m_cmbLevelFrom);
    DDX_Control(pDX, IDC_LEVEL_TO, m_cmbLevelTo);
}

// Opens whichever views are not yet open and returns 0 after reporting an exception, in which case
// the profile is not handed to the file dialog as its index. Describe and LevelOrder test IsOpen
// themselves.
int CInterestProfilePage::OpenFiles()
{
    try
    {
        for (CDBViewOuter* pView : {static_cast<CDBViewOuter*>(m_pProfile.get()), m_pAuthors.get(),
                                    m_pPeriodicals.get(), m_pSeries.get(), m_pSubjects.get(), m_pTopics.get(),
                                    m_pSee.get(), m_pDepts.get(), m_pLevels.get()})
            if (!pView->IsOpen())
                pView->MustUse(pView == m_pProfile.get() ? 1 : 0, 1);
        // Describe seeks departments by DEPCODE through SeekCode, which needs the view keyed by
        // the code.
        m_pDepts->SetOrderTo(1);
        // Nobody's entries until a borrower is loaded.
        m_pProfile->SetKeyPrefix(0, "");
    }
    catch (const CException& e)
    {
        e.ReportError();
        return 0;
    }
    SetIndex(0, m_pProfile.get());
    return 1;
}

CWnd* CInterestProfilePage::CreateFindDlg()
{
    auto* pFind = new CFindDlg(IDD_INTEREST_PROFILE_FIND, this, 0, nullptr);
    // List and page share one view object, so a move in either changes the record the other reads.
    // This is why Conflicts and Exists must return to the record they started from.
    pFind->SetIndex(0, m_pProfile.get());
    pFind->SetListField("FILEDESC_CODEDESCRIPTION_LEVELS");
    pFind->SetNumLines(kFindLines);
    pFind->SetSetting(kFindSetting);
    pFind->SetTabStops(static_cast<int>(std::size(s_anTabStops)), s_anTabStops);
    pFind->SetHeadings(CText(IDS_PROFILE_HEADINGS, true).c_str());
    pFind->Create(this);
    PlaceOverArea(*this, IDC_LIST_AREA, *pFind, true);
    return pFind;
}

void CInterestProfilePage::PostInitDialog()
{
    m_cmbFile.Fill();
    for (CLevelCombo* pLevel : {&m_cmbLevelFrom, &m_cmbLevelTo})
    {
        pLevel->SetOption(1);
        pLevel->Fill();
    }
    CFileMainDlg::PostInitDialog();
}

CText CInterestProfilePage::Barcode() const
{
    CDBViewOuter* pView = m_pFrame ? m_pFrame->GetView() : nullptr;
    // Reads the record the frame's view stands on now; m_nRecNo only tells whether there is a
    // borrower, and below 1 the result is empty. The barcode is asked for untrimmed because Load's
    // key prefix relies on its padding.
    return pView && m_nRecNo >= 1 ? pView->GetString("BARCODE", 0) : CText();
}

void CInterestProfilePage::Load(long nRecNo, bool bForce)
{
    // m_nRecNo starts at 0, so an unforced Load(0) at the start does nothing and the empty prefix
    // from OpenFiles stays in force.
    if (!bForce && nRecNo == m_nRecNo)
        return;
    // Must be set before the call of Barcode below, which tests it.
    m_nRecNo = nRecNo;
    // The key holds the barcode padded to its width: a longer barcode's
    // entries are not his.
    if (m_pProfile->IsOpen())
        m_pProfile->SetKeyPrefix(0, Barcode().c_str());
    OnGoTop();
}

CText CInterestProfilePage::Describe(char cFile, const CText& strCode)
{
    struct SDesc
    {
        char cFile;
        CDBViewOuter* pView;
        const char* pszCode;
        const char* pszDesc;
    };
    // Maps the file letter to the view and the names of its code and description fields. Series,
    // subjects and topics use the same field names but separate views. A letter not listed, a
    // closed view or a code not found all give an empty text. A lookup moves the authority view,
    // not the profile.
    const SDesc aDescs[] = {
        {'A', m_pAuthors.get(), "AUTCODE", "AUTNAME"}, {'D', m_pDepts.get(), "DEPCODE", "DESC"},
        {'P', m_pPeriodicals.get(), "PERCODE", "TITLE"}, {'R', m_pSeries.get(), "SUBCODE", "SUBNAME"},
        {'S', m_pSubjects.get(), "SUBCODE", "SUBNAME"}, {'T', m_pTopics.get(), "SUBCODE", "SUBNAME"},
    };
    for (const SDesc& desc : aDescs)
        if (desc.cFile == cFile)
            return desc.pView->IsOpen() && SeekCode(*desc.pView, desc.pszCode, strCode)
                       ? desc.pView->GetString(desc.pszDesc)
                       : CText();
    return CText();
}

long CInterestProfilePage::LevelOrder(const CText& strLevel)
{
    return m_pLevels->IsOpen() && SeekCode(*m_pLevels, "CODE", strLevel) ? m_pLevels->GetLong("ORDER") : 0;
}

void CInterestProfilePage::Redraw()
{
    // Paired with DecNoClose at the end; a return added between them would leave the count raised.
    IncNoClose();
    if (GetState() == StateEmpty || m_pProfile->RecNo() <= 0)
    {
        m_cmbFile.ClearSelection();
        SetDlgItemText(IDC_ENTRY, "");
        m_cmbLevelFrom.SelectCode("  ");
        m_cmbLevelTo.SelectCode("  ");
    }
    else
    {
        const CText strFile = m_pProfile->GetString("FILE");
        const char cFile = strFile.IsEmpty() ? 0 : strFile.c_str()[0];
        // The file is selected by its name, the levels below by their codes.
        m_cmbFile.SelectText(CSDIAuthorityFile::GetName(cFile).c_str());
        SetDlgItemText(IDC_ENTRY, Describe(cFile, m_pProfile->GetString("CODE")));
        m_cmbLevelFrom.SelectCode(m_pProfile->GetString("LEVELFROM").c_str());
        m_cmbLevelTo.SelectCode(m_pProfile->GetString("LEVELTO").c_str());
    }
    DecNoClose();
}

void CInterestProfilePage::SetEditable(bool bEditable)
{
    // Only the level range of an entry is changed in place.
    m_cmbFile.EnableWindow(FALSE);
    if (auto* pEntry = GetDlgItemAs<CEdit>(this, IDC_ENTRY))
        pEntry->SetReadOnly(TRUE);
    m_cmbLevelFrom.EnableWindow(bEditable ? TRUE : FALSE);
    m_cmbLevelTo.EnableWindow(bEditable ? TRUE : FALSE);
}

void CInterestProfilePage::SetControls(int nState)
{
    // Sub-page states can arrive while the frame is still being set up; until it is initialised
    // neither the toolbar nor the fields are touched.
    if (!m_pFrame || !m_pFrame->IsInitialised())
        return;
    CFileMainDlg::SetControls(nState);
    if (m_pOther)
        m_pOther->SetListToolbar(nState);
    // Only editing opens the level combos. Adding takes its input from CAddInterestDlg, so the
    // page's own fields stay closed then.
    SetEditable(nState == StateEdit);
}

CText CInterestProfilePage::LogTitle(const CText& strBorrower, char cFile, const CText& strCode) const
{
    // Barcode "123 ", file S and code "HIST " give "123 S HIST". A file letter of 0 becomes a
    // space, since a NUL inside the title would cut it short when it is passed on through c_str().
    return CText(strBorrower).AllTrim() + " " + CText(std::string(1, cFile ? cFile : ' ')) + " " +
           CText(strCode).AllTrim();
}

bool CInterestProfilePage::Conflicts(char cFile, const CText& strCode, const CText& strFrom, const CText& strTo,
                                     long nSkip, bool bAnyWhenBlank)
{
    const long nWas = m_pProfile->RecNo();
    const std::string strFile(1, cFile);
    // Narrows the view to one file and code. Part 0 of the key, the barcode set by Load, stays in
    // force, so only this borrower's entries are walked.
    m_pProfile->SetKeyPrefix(1, strFile.c_str());
    m_pProfile->SetKeyPrefix(2, CText(strCode).AllTrim().c_str());
    bool bConflict = false;
    const long nFrom = LevelOrder(strFrom);
    const long nTo = LevelOrder(strTo);
    // The loop ends through the flag and not by a return, so that the prefixes are taken off below
    // whatever the outcome.
    for (int bOn = m_pProfile->GoTop(); bOn && !bConflict; bOn = m_pProfile->Skip(1))
    {
        if (m_pProfile->RecNo() == nSkip || m_pProfile->IsDeleted())
            continue;
        const CText strTheirFrom = m_pProfile->GetString("LEVELFROM");
        // An entry stored without a lower level counts as covering all levels and so conflicts
        // with any range. With bAnyWhenBlank the same holds the other way round for a blank new
        // range.
        if (strTheirFrom.IsEmpty() || (bAnyWhenBlank && CText(strFrom).AllTrim().IsEmpty()))
            bConflict = true;
        else
            // Ranges that touch meet.
            bConflict = !(LevelOrder(m_pProfile->GetString("LEVELTO")) < nFrom || nTo < LevelOrder(strTheirFrom));
    }
    // The prefixes come off before GoTo, so the view covers all the borrower's entries again when
    // it returns to the old record. With no record to return to, it is left where the walk ended.
    m_pProfile->SetKeyPrefix(2, nullptr);
    m_pProfile->SetKeyPrefix(1, nullptr);
    if (nWas > 0)
        m_pProfile->GoTo(nWas);
    return bConflict;
}

bool CInterestProfilePage::Exists(char cFile, const CText& strCode)
{
    const long nWas = m_pProfile->RecNo();
    const std::string strFile(1, cFile);
    m_pProfile->SetKeyPrefix(1, strFile.c_str());
    m_pProfile->SetKeyPrefix(2, CText(strCode).AllTrim().c_str());
    bool bFound = false;
    for (int bOn = m_pProfile->GoTop(); bOn && !bFound; bOn = m_pProfile->Skip(1))
        bFound = !m_pProfile->IsDeleted();
    m_pProfile->SetKeyPrefix(2, nullptr);
    m_pProfile->SetKeyPrefix(1, nullptr);
    if (nWas > 0)
        m_pProfile->GoTo(nWas);
    return bFound;
}

int CInterestProfilePage::PreAdd()
{
    int nAdded = 0;
    for (;;)
    {
        CAddInterestDlg dlg(this);
        // The dialog opens on the file and code of the current entry, which eases adding several
        // similar ones.
        if (m_pProfile->RecNo() > 0 && !m_pProfile->GetString("FILE").IsEmpty())
        {
            dlg.SetFile(m_pProfile->GetString("FILE").c_str()[0]);
            dlg.SetCode(m_pProfile->GetString("CODE").c_str());
        }
        if (dlg.DoModal() != IDOK || !dlg.IsAccepted())
            break;
        CWaitScope wait(*this);
        const char cFile = dlg.GetFile();
        CText strCode = dlg.GetCode().AllTrim();
        const CText strFrom = dlg.GetLevelFrom().AllTrim();
        CText strTo = dlg.GetLevelTo().AllTrim();
        // The entry a see-reference points to is the one stored.
        if (cFile == 'S' && m_pSee->IsOpen() && SeekCode(*m_pSee, "SUBCODE", strCode))
            strCode = m_pSee->GetString("RSUBCODE").AllTrim();
        else if (cFile == 'A' && SeekCode(*m_pAuthors, "AUTCODE", strCode) &&
                 !m_pAuthors->GetString("SEE").AllTrim().IsEmpty())
            strCode = m_pAuthors->GetString("SEE").AllTrim();
        // The refusal is only noted inside the lambda and shown after it, so the logical lock is
        // not held while the user reads the message.
        unsigned nRefusal = 0;
        bool bAdded = false;
        Guarded([&] {
            // Check and append share one lock, so another station taking the same lock cannot add
            // a clashing entry between them. Without the lock nothing is checked or written.
            CHeldLogicalLock lock(*m_pProfile);
            if (!lock.IsHeld())
                return;
            // A new entry without levels covers all of them, so any existing entry for the same
            // code refuses it.
            if (strFrom.IsEmpty() && strTo.IsEmpty())
            {
                if (Exists(cFile, strCode))
                    nRefusal = IDS_ENTRY_EXISTS;
            }
            else
            {
                // A lower level alone means just that level: J and blank become J to J, for the
                // check and for the record.
                if (strTo.IsEmpty())
                    strTo = strFrom;
                // Record number -1 leaves no entry out, as the new one is not yet stored.
                if (Conflicts(cFile, strCode, strFrom, strTo, -1, false))
                    nRefusal = IDS_LEVELS_CONFLICT;
            }
            if (nRefusal)
                return;
            const long nWas = m_pProfile->RecNo();
            const CText strBarcode = Barcode();
            bAdded = AppendLogged(*m_pProfile, LogTitle(strBarcode, cFile, strCode).c_str(), [&] {
                m_pProfile->Replace("BORRCODE", strBarcode);
                m_pProfile->Replace("FILE", std::string(1, cFile).c_str());
                m_pProfile->Replace("CODE", strCode);
                m_pProfile->Replace("LEVELFROM", strFrom);
                m_pProfile->Replace("LEVELTO", strTo);
            });
            // A failed append goes back to the earlier entry, which the redraw below and the next
            // dialog then read.
            if (!bAdded && nWas > 0)
                m_pProfile->GoTo(nWas);
        });
        if (nRefusal)
            MessageBoxA((CText(IDS_UNABLE_TO_ADD, true) + "\r\n" + CText(nRefusal, true)).c_str(),
                        CText(IDS_ADD, true).c_str(), MB_OK | MB_ICONEXCLAMATION);
        nAdded += bAdded ? 1 : 0;
        Redraw();
        PositionFindDlg(0);
    }
    // Tells whether anything was added in the whole run, even if the last pass was refused or
    // cancelled.
    return nAdded > 0 ? 1 : 0;
}

void CInterestProfilePage::PostAdd()
{
    CFileMainDlg::PostAdd();
    // The entries are written: the page shows the last one, browsing.
    SetState(StateBrowse);
    Redraw();
    PositionFindDlg(0);
}

int CInterestProfilePage::PreEditSave()
{
    // While browsing there is no change to check, so the save may go on; any state other than
    // browsing or editing stops it.
    if (GetState() == StateBrowse)
        return 1;
    if (GetState() != StateEdit || m_pProfile->RecNo() <= 0)
        return 0;
    CWaitScope wait(*this);
    const CText strFile = m_pProfile->GetString("FILE");
    const char cFile = strFile.IsEmpty() ? ' ' : strFile.c_str()[0];
    const CText strCode = m_pProfile->GetString("CODE");
    const CText strFrom = m_cmbLevelFrom.GetCode().AllTrim();
    CText strTo = m_cmbLevelTo.GetCode().AllTrim();
    if (strTo.IsEmpty())
        strTo = strFrom;
    // The entry's own record is left out, or it would conflict with its old range. Passing true
    // makes a range cleared to blank clash with any other entry for the same code.
    if (!Conflicts(cFile, strCode, strFrom, strTo, m_pProfile->RecNo(), true))
        return 1;
    MessageBoxA((CText(IDS_UNABLE_TO_SAVE, true) + "\r\n" + CText(IDS_LEVELS_CONFLICT, true)).c_str(),
                CText(IDS_SAVE, true).c_str(), MB_OK | MB_ICONEXCLAMATION);
    // Puts the stored levels back into the combos, dropping the refused choice.
    Redraw();
    PositionFindDlg(1);
    return 0;
}

void CInterestProfilePage::Save()
{
    if (m_pProfile->RecNo() <= 0)
        return;
    CWaitScope wait(*this);
    const CText strFile = m_pProfile->GetString("FILE");
    const char cFile = strFile.IsEmpty() ? ' ' : strFile.c_str()[0];
    const CText strCode = m_pProfile->GetString("CODE");
    const CText strBorrower = m_pProfile->GetString("BORRCODE");
    const CText strFrom = m_cmbLevelFrom.GetCode().AllTrim();
    const CText strTo = m_cmbLevelTo.GetCode().AllTrim();
    Guarded([&] {
        // The log is opened before the first change; if it cannot be, the record is left as it
        // was. Close comes last, so an exception from the writing skips it.
        CLogFileScope log(*m_pProfile, LogTitle(strBorrower, cFile, strCode).c_str());
        if (!log.IsOpen())
            return;
        m_pProfile->Replace("LEVELFROM", strFrom);
        m_pProfile->Replace("LEVELTO", strTo);
        m_pProfile->ReplaceRecord();
        log.Close();
    });
}

int CInterestProfilePage::PreDelete()
{
    if (m_pProfile->RecNo() <= 0 || !AskDelete())
        return 0;
    CWaitScope wait(*this);
    bool bDeleted = false;
    Guarded([&] {
        CRecordLock lock(*m_pProfile, 0);
        // The deleted mark is tested again under the lock, as another station may have deleted the
        // entry while the question was on screen.
        if (!lock.IsLocked() || m_pProfile->IsDeleted())
            return;
        const CText strFile = m_pProfile->GetString("FILE");
        CLogFileScope log(*m_pProfile, LogTitle(m_pProfile->GetString("BORRCODE"), strFile.IsEmpty() ? ' ' : strFile.c_str()[0],
                                               m_pProfile->GetString("CODE"))
                                          .c_str());
        if (!log.IsOpen())
            return;
        m_pProfile->Delete();
        // Set right after the deletion, so the result tells of the record itself and not of the
        // closing of the log. A missing lock or log leaves it false and the caller gets 0.
        bDeleted = true;
        log.Close();
    });
    return bDeleted ? 1 : 0;
}
