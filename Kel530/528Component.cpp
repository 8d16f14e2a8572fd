/*
 * Looks up a periodical in the database and saves it, as a new record or over an existing one. The
 * caller sets the operation and the periodical, then calls Run, which hands them to the lookup or
 * the save. A save starts with the same lookup, and its grade decides between adding and updating.
 * Both ways end in one routine that locks the record, opens its log and writes the fields. The two
 * search views and the table open on first use and stay open between runs until a run fails or the
 * component is destroyed.
 */
#include "528Component.h"

#include "Kel530Ids.h"
#include "KelPeriodical500.h"
#include "LoadRules.h"

#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LPeriod.h"

#include <cstring>

namespace
{
bool Is(const char* psz, const char* pszName) { return psz && std::strcmp(psz, pszName) == 0; }

} // namespace

C528Component::C528Component(int nFlags) : CQorComponent("528", nFlags, false) {}

C528Component::~C528Component() { DeleteViews(); }

void* C528Component::ConvertTo(const char* pszName)
{
    // The cast fixes which base the void pointer addresses, so the caller must cast it back to
    // IPeriodicalDB and to no other type.
    if (Is(pszName, "IPeriodicalDB"))
        return static_cast<IPeriodicalDB*>(this);
    return CQorComponent::ConvertTo(pszName);
}

CText C528Component::GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart)
{
    if (Is(pszAlias, "IPeriodicalDB") && nIndex == 0 && nPart == 0)
        return CText(IDS_528_CAPTION, true);
    return CText();
}

IPeriodicalDB::Operation C528Component::SetOperation(Operation e)
{
    const Operation ePrevious = m_eOperation;
    m_eOperation = e;
    return ePrevious;
}

// Only the pointer is kept and nothing here deletes it, so the periodical must stay alive until
// Run has returned.
CKelPeriodical500* C528Component::SetPeriodical(CKelPeriodical500* p)
{
    CKelPeriodical500* pPrevious = m_pPeriodical;
    m_pPeriodical = p;
    return pPrevious;
}

void C528Component::Run()
{
    CQorComponent::Run();
    // Both flags describe the latest run only, so they are cleared before any work.
    m_bHeld = false;
    m_bRefused = false;
    if (!RunCatching([&] {
            switch (m_eOperation)
            {
            case Exists: DoExists(m_pPeriodical); break;
            case Save: DoSave(m_pPeriodical, false); break;
            case SaveAll: DoSave(m_pPeriodical, true); break;
            default: break;
            }
        }))
        DeleteViews();
}

void C528Component::OpenViews()
{
    if (!m_pItemCodes)
    {
        m_pItemCodes = std::make_unique<CPeriodItemCode>();
        m_pItemCodes->MustUse(0, 1);
    }
    if (!m_pTitles)
    {
        m_pTitles = std::make_unique<CPeriodTitle>();
        m_pTitles->MustUse(0, 1);
    }
}

void C528Component::DeleteViews()
{
    m_pTable.reset();
    m_pItemCodes.reset();
    m_pTitles.reset();
}

void C528Component::DoLoad(CKelPeriodical500*) {}

void C528Component::DoExists(CKelPeriodical500* pPeriodical)
{
    if (!pPeriodical)
        return;
    OpenViews();
    // The grade is 1 for no match, 2 for a matching item code and 3 for a matching title. It
    // starts at 1, so the early return for an empty title leaves a valid answer.
    pPeriodical->SetExists(1);
    const CText strItemCode = pPeriodical->GetItemCode();
    // An item code match takes precedence over the title, and it leaves the view on the record for
    // DoSave to use.
    if (!strItemCode.IsEmpty() && m_pItemCodes->Seek(m_pItemCodes->Key(strItemCode.Pad(10, ' '))))
    {
        pPeriodical->SetExists(2);
        return;
    }
    const CText strTitle = pPeriodical->GetTitle();
    if (strTitle.IsEmpty())
        return;
    m_pTitles->SetKeyPrefix(0, strTitle);
    for (int bOn = m_pTitles->GoTop(); bOn; bOn = m_pTitles->Skip(1))
    {
        // The prefix can also admit longer titles, as "Time" would admit "Time Out", so the whole
        // title is compared.
        if (m_pTitles->GetString("TITLE", 1) == strTitle)
        {
            pPeriodical->SetExists(3);
            break;
        }
    }
    // The loop is left with break and not return so that the prefix is cleared either way; the
    // view is used again by later searches.
    m_pTitles->SetKeyPrefix(0, nullptr);
}

void C528Component::DoSave(CKelPeriodical500* pPeriodical, bool)
{
    if (!pPeriodical)
        return;
    if (!m_pTable)
    {
        m_pTable = std::make_unique<CLPeriod>();
        m_pTable->MustUse(1, 1);
    }
    OpenViews();
    DoExists(pPeriodical);
    const CText strTitle = pPeriodical->GetTitle();
    if (pPeriodical->GetExists() == 1)
    {
        if (!strTitle.IsEmpty())
            DoAdd(pPeriodical);
        return;
    }
    if (strTitle.IsEmpty())
        return;
    // Stays below 1 until a record to update has been chosen.
    long nRecNo = -1;
    if (pPeriodical->GetExists() == 2)
    {
        // DoExists left the view on the record found, unless it moved.
        if (m_pItemCodes->GetString("ITEMCODE", 1) != pPeriodical->GetItemCode() &&
            !m_pItemCodes->Seek(m_pItemCodes->Key(pPeriodical->GetItemCode())))
            return;
        nRecNo = m_pItemCodes->RecNo();
    }
    else
    {
        if (!m_pTitles->Seek(m_pTitles->Key(strTitle)))
            return;
        // A title match is updated only where the record has no item code. If "Nature" is stored
        // once with a code and once without, the one without is taken; if both have codes, a new
        // record is added.
        if (m_pTitles->GetString("ITEMCODE", 1).IsEmpty())
            nRecNo = m_pTitles->RecNo();
        else
        {
            const CText strFound = m_pTitles->GetString("TITLE", 1);
            m_pTitles->SetKeyPrefix(0, strFound);
            for (int bOn = m_pTitles->GoTop(); bOn; bOn = m_pTitles->Skip(1))
            {
                if (m_pTitles->GetString("TITLE", 1) == strFound && m_pTitles->GetString("ITEMCODE", 1).IsEmpty())
                {
                    nRecNo = m_pTitles->RecNo();
                    break;
                }
            }
            m_pTitles->SetKeyPrefix(0, nullptr);
            if (nRecNo < 1)
            {
                DoAdd(pPeriodical);
                return;
            }
        }
    }
    // The views supply only the record number; the table must stand on that record before
    // WriteLocked, which works on the current one.
    if (nRecNo < 1 || !m_pTable->GoTo(nRecNo))
        return;
    WriteLocked(*pPeriodical, true);
}

bool C528Component::DoAdd(CKelPeriodical500* pPeriodical)
{
    if (!pPeriodical)
        return false;
    if (!m_pTable)
    {
        m_pTable = std::make_unique<CLPeriod>();
        m_pTable->MustUse(1, 1);
    }
    OpenViews();
    // An empty result means that nothing was added. The title is stored by this call, so
    // WriteLocked is told to leave it out.
    if (m_pTable->AddItem(pPeriodical->GetTitle()).IsEmpty())
        return false;
    WriteLocked(*pPeriodical, false);
    return true;
}

void C528Component::WriteLocked(CKelPeriodical500& periodical, bool bTitle)
{
    CLPeriod& table = *m_pTable;
    // The lock is declared before the log, so on each way out, exceptions included, the log is
    // closed first and the lock released last.
    const CRecordLock lock(table, 1);
    if (!lock.IsLocked())
    {
        m_bHeld = true;
        return;
    }
    // Tested under the lock, because another user could delete the record between the search and
    // this point.
    if (table.IsDeleted())
        return;
    const CLogFileScope log(table, periodical.GetPerCode());
    if (!log.IsOpen())
    {
        m_bHeld = true;
        return;
    }
    try
    {
        WriteFields(periodical, bTitle);
    }
    catch (const CException&)
    {
        // Only the values are set here, nothing is written yet: the fault is
        // the record's own.
        m_bRefused = true;
        // Passed on to Run, which then drops the views; ReplaceRecord is not reached.
        throw;
    }
    table.ReplaceRecord();
}

// Empty texts and dates, and numbers of zero or less, are skipped, so the record keeps its old
// value: a lead time of 0 leaves a stored 14 as it is. A field therefore cannot be emptied through
// these helpers.
void C528Component::WriteFields(CKelPeriodical500& p, bool bTitle)
{
    CLPeriod& t = *m_pTable;
    auto Text = [&t](const char* pszField, const CText& str) {
        if (!str.IsEmpty())
            t.Replace(pszField, str);
    };
    auto Date = [&t](const char* pszField, const CDate& date) {
        if (!date.IsEmpty())
            t.Replace(pszField, date);
    };
    auto Count = [&t](const char* pszField, int n) {
        if (n > 0)
            t.Replace(pszField, static_cast<long>(n));
    };
    auto Amount = [&t](const char* pszField, double d) {
        if (d > 0.0)
            t.Replace(pszField, d);
    };
    Text("BRLK", p.GetBRLK());
    if (bTitle)
        Text("TITLE", p.GetTitle());
    Text("PREVTITLE", p.GetPrevTitle());
    Date("CHANGED", p.GetChanged());
    Text("SUPCODE", p.GetSupCode());
    Text("PSUPCODE", p.GetPSupCode());
    Amount("SUBSCOST", p.GetSubsCost());
    Date("RENEWAL", p.GetRenewal());
    Text("FREQUENCY", p.GetFrequency());
    Date("FIRSTISSUE", p.GetFirstIssue());
    Date("NEXTISSUE", p.GetNextIssue());
    Count("LEADTIME", p.GetLeadTime());
    Count("SUBNO", p.GetSubNo());
    Count("SUBCOPIES", p.GetSubCopies());
    Text("COMMENT", p.GetComment());
    Text("NEWISSUE", p.GetNewIssue());
    Text("ISSN", p.GetISSN());
    Text("FORMULA", p.GetFormula());
    Text("TIMEUNIT", p.GetTimeUnit());
    Count("UNITS", p.GetUnits());
    Date("INCVOLUME", p.GetIncVolume());
    Text("ORDER", p.GetOrder());
    Text("TRACK", p.GetTrack());
    Text("ITEMCODE", p.GetItemCode());
    // Unlike the other fields, both parts are replaced even if one is empty, so an old location
    // does not remain beside a new publisher.
    const CText strJoined = p.GetPubCode();
    if (!strJoined.IsEmpty())
    {
        CText strPubCode, strLocation;
        SplitPublisher(strJoined, strPubCode, strLocation);
        t.Replace("PUBCODE", strPubCode);
        t.Replace("LOCATION", strLocation);
    }
    Text("ORDERBY", p.GetOrderBy());
    Count("NEXTVOL", p.GetNextVol());
    Count("NEXTFOLIO", p.GetNextFolio());
    Date("FOVOLCHG", p.GetFOVolChg());
    Count("NXTISSNUM", p.GetNxtIssNum());
    Text("UNIT1", p.GetUnit1());
    Text("UNIT2", p.GetUnit2());
    Text("UNIT3", p.GetUnit3());
    Text("UNIT4", p.GetUnit4());
    Text("UNIT5", p.GetUnit5());
    Amount("COSTISSUE", p.GetCostIssue());
    Text("ISSUES", p.GetIssues());
}
