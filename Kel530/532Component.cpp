/*
 * Reads one load table and turns each record into a periodical and a supplier for two queues. Run
 * calls DoLoadFile, which has ChooseTable name the table, asks once which fields it has, and then
 * lets FillFromRecord build the pair record by record. A table in the load cycle is renamed before
 * it is read, so one left by a run that was cut off can be told from one still waiting. The queues
 * and the load type must be set before Run. Finding no table ends the load quietly; a cancel or a
 * bad record ends it by an exception.
 */
#include "532Component.h"

#include "Kel530Ids.h"
#include "KelPeriodical500.h"
#include "KelSupplier500.h"
#include "LoadRules.h"
#include "LoadTableCycle.h"
#include "PeriodicalLoadTable.h"

#include "QORDB32/DBView.h"
#include "QORDB32/MarcLoadHeader.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "QORDB32/QorFile.h"
#include "VUMAX32/LSupplr.h"

#include <cstring>
#include <memory>

namespace
{
constexpr const char* kFixedTable = "PERIODCL.PLD";
constexpr const char* kFixedDirectory = ".\\";

// The fields the load source knows, in the order their presence is asked.
constexpr const char* kFields[] = {
    "BRLK",      "PERCODE",  "TITLE",     "PREVTITLE", "CHANGED",  "SUBSCOST",   "RENEWAL", "FREQUENCY",
    "FIRSTISSUE", "NEXTISSUE", "LEADTIME", "SUBNO",     "SUBCOPIES", "COMMENT",  "NEWISSUE", "ISSN",
    "FORMULA",   "TIMEUNIT", "UNITS",     "INCVOLUME", "ORDER",    "TRACK",      "ITEMCODE", "PUBCODE",
    "ORDERBY",   "NEXTVOL",  "NEXTFOLIO", "FOVOLCHG",  "NXTISSNUM", "UNIT1",     "UNIT2",   "UNIT3",
    "UNIT4",     "UNIT5",    "COSTISSUE", "ISSUES",    "LOCATION", "SUPNAME",    "ADDR1",   "ADDR2",
    "ADDR3",     "ADDR4",    "POSTCODE",  "PHONE",     "CONTACT",  "LEAD",       "FAX",     "COMPANYNUM",
    "ACCOUNT",   "PHONE2",   "EMAIL",
};

CText FileName(const CText& strPath)
{
    // The later of the two separators counts, so mixed paths work: in "a/b\c.x" they stand at 1
    // and 3, and Mid(4) gives "c.x".
    const int nSlash = std::max(strPath.ReverseFind('/'), strPath.ReverseFind('\\'));
    return strPath.Mid(nSlash + 1);
}
} // namespace

C532Component::C532Component(int nFlags) : CQorComponent("532", nFlags, false) {}

C532Component::~C532Component() = default;

void* C532Component::ConvertTo(const char* pszName)
{
    // Each interface gets its own cast before the pointer becomes void*, since bases may lie at
    // different addresses. The caller must cast back to the interface it named.
    if (pszName && std::strcmp(pszName, "IPeriodicalLoadSource") == 0)
        return static_cast<IPeriodicalLoadSource*>(this);
    if (pszName && std::strcmp(pszName, "IWritePeriodicalBuffer") == 0)
        return static_cast<IWritePeriodicalBuffer*>(this);
    return CQorComponent::ConvertTo(pszName);
}

void C532Component::Run()
{
    CQorComponent::Run();
    // Cleared first, so that GetTakenTable does not name the table of an earlier run when this one
    // takes none.
    m_strTaken = CText();
    (void)RunCatching([&] { DoLoadFile(); });
    // Released after a failed load too, as the exception ends inside RunCatching; otherwise the
    // queues' readers would not learn that nothing more is coming.
    if (m_pPeriodicals)
        m_pPeriodicals->ReleaseWriter();
    if (m_pSuppliers)
        m_pSuppliers->ReleaseWriter();
}

void C532Component::FailCancelled()
{
    throw CQorException(4, CText(IDS_530_CANCELLED, true), CText(IDS_530_CANCELLED_CAPTION, true));
}

// Load type 0 reads the fixed table and leaves m_strTaken empty, as that table is not renamed.
// Load type 1 follows the load cycle: a table already under its loading name goes before a waiting
// one. Any other type finds no table.
bool C532Component::ChooseTable(CDBViewOuter& table)
{
    if (m_nLoadType == 0)
    {
        if (!CQorFile::Exists(CText(kFixedDirectory) + kFixedTable))
            return false;
        table.SetName(kFixedTable);
        table.SetPath(kFixedDirectory, 0);
        return true;
    }
    if (m_nLoadType != 1)
        return false;
    CMarcLoadHeader header('?', false, 0);
    header.SetFileType('M');
    const CText strDirectory = CLoadTableCycle::Directory();
    const std::vector<CText> aLoaded =
        CQorFile::FindFiles(CPeriodicalLoadTable::MaskFor(header, CPeriodicalLoadTable::kLoadingExtension));
    if (!aLoaded.empty())
    {
        const CText strName = FileName(aLoaded.front());
        // This run then loads nothing, even if another table is waiting; that one is left for a
        // later run.
        if (CLoadTableCycle::HasSucceeded(strName))
        {
            // Loaded whole by the last run: its time is over.
            (void)CLoadTableCycle::Remove(strName);
            return false;
        }
        // The run that took it was cut off: load it again.
        m_strTaken = strName;
    }
    else
    {
        const std::vector<CText> aWaiting =
            CQorFile::FindFiles(CPeriodicalLoadTable::MaskFor(header, CPeriodicalLoadTable::kExtension));
        if (aWaiting.empty())
            return false;
        const CText strName = FileName(aWaiting.front());
        const CText strLoading = CLoadTableCycle::LoadingName(strName);
        // The rename comes before any reading. If the run is cut off later, the search for loading
        // names above finds the table again. m_strTaken is set only once the rename has worked.
        if (!CLoadTableCycle::Take(strName, strLoading))
        {
            CText strReason;
            strReason.Format(CText(IDS_532_NOT_RENAMED, true).c_str(), strName.c_str());
            throw CQorException(4, strReason, CText(IDS_530_LOADER_FAILURE, true));
        }
        m_strTaken = strLoading;
    }
    table.SetName(m_strTaken);
    table.SetPath(strDirectory, 1);
    return true;
}

std::map<std::string, bool> C532Component::FieldPresence(CDBViewOuter& table)
{
    std::map<std::string, bool> present;
    // A field counts as present when its length is above zero. FillFromRecord treats a name
    // missing from this map as absent, so a field newly read there must be added to kFields as
    // well.
    for (const char* pszField : kFields)
        present[pszField] = table.GetFieldLength(pszField) > 0;
    return present;
}

void C532Component::DoLoadFile()
{
    CSuppCode codes;
    CSuppName names;
    if (IsAborting())
        FailCancelled();
    CDBViewOuter table;
    if (!ChooseTable(table))
        return;
    if (!table.Use(0, 1))
    {
        CText strReason;
        strReason.Format(CText(IDS_532_NOT_OPENED, true).c_str(), table.GetName().c_str());
        throw CQorException(4, strReason, CText(IDS_530_LOADER_FAILURE, true));
    }
    // Both supplier views are opened before the first record, because FillFromRecord may look up
    // or add a supplier for any of them.
    if (!codes.UseIfOpen(1, 1) || !names.MustUse(0, 1))
        throw CQorException(4, CText(IDS_532_NO_SUPPLIERS, true), CText(IDS_530_LOADER_FAILURE, true));
    if (m_pProgress)
    {
        m_pProgress->SetRange(table.RecCount(), 0);
        m_pProgress->SetStep(1, 0);
    }
    const std::map<std::string, bool> present = FieldPresence(table);
    for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
    {
        // A cancel stops before the next record; pairs already put into the queues are not taken
        // back.
        if (IsAborting())
            FailCancelled();
        auto pPeriodical = std::make_unique<CKelPeriodical500>();
        auto pSupplier = std::make_unique<CKelSupplier500>();
        try
        {
            FillFromRecord(table, present, codes, names, *pPeriodical, *pSupplier);
        }
        catch (const CException& ex)
        {
            // The first record that cannot be filled ends the whole load. The error is thrown
            // again with the table name and record number, so that the user can find the record.
            CText strReason;
            strReason.Format(CText(IDS_532_AT_RECORD, true).c_str(), ex.what(), table.GetName().c_str(),
                             table.RecNo());
            throw CQorException(4, strReason, CText(IDS_530_LOADER_FAILURE, true));
        }
        // release() hands the object over to the queue. Without a queue the unique_ptr keeps it
        // and deletes it at the end of this pass.
        if (m_pPeriodicals)
            m_pPeriodicals->Put(pPeriodical.release());
        if (m_pSuppliers)
            m_pSuppliers->Put(pSupplier.release());
        if (m_pProgress)
            m_pProgress->Step(1, 0);
    }
}

// Most periodical setters are called only for fields the table has, so an absent field leaves the
// value the object was made with. A present but empty field is still set.
void C532Component::FillFromRecord(CDBViewOuter& table, const std::map<std::string, bool>& present,
                                   CSuppCode& codes, CSuppName& names, CKelPeriodical500& p,
                                   CKelSupplier500& s)
{
    auto Has = [&present](const char* pszField) {
        const auto it = present.find(pszField);
        return it != present.end() && it->second;
    };
    // These readers give an empty text, zero or an empty date for an absent field, so the table is
    // not asked for a field it lacks.
    auto Text = [&](const char* pszField) { return Has(pszField) ? table.GetString(pszField, 1) : CText(); };
    auto Long = [&](const char* pszField) { return Has(pszField) ? table.GetLong(pszField) : 0L; };
    auto Double = [&](const char* pszField) { return Has(pszField) ? table.GetDouble(pszField) : 0.0; };
    auto Date = [&](const char* pszField) { return Has(pszField) ? table.GetDate(pszField) : CDate(); };

    if (Has("BRLK"))
        p.SetBRLK(Text("BRLK"));
    if (Has("PERCODE"))
        p.SetPerCode(Text("PERCODE"));
    if (Has("TITLE"))
        p.SetTitle(Text("TITLE"));
    if (Has("PREVTITLE"))
        p.SetPrevTitle(Text("PREVTITLE"));
    if (Has("CHANGED"))
        p.SetChanged(Date("CHANGED"));
    if (Has("SUBSCOST"))
        p.SetSubsCost(Double("SUBSCOST"));
    if (Has("RENEWAL"))
        p.SetRenewal(Date("RENEWAL"));
    if (Has("FREQUENCY"))
        p.SetFrequency(Text("FREQUENCY"));
    if (Has("FIRSTISSUE"))
        p.SetFirstIssue(Date("FIRSTISSUE"));
    if (Has("NEXTISSUE"))
        p.SetNextIssue(Date("NEXTISSUE"));
    if (Has("LEADTIME"))
        p.SetLeadTime(static_cast<int>(Long("LEADTIME")));
    if (Has("SUBCOPIES"))
        p.SetSubCopies(static_cast<int>(Long("SUBCOPIES")));
    if (Has("COMMENT"))
        p.SetComment(Text("COMMENT"));
    if (Has("NEWISSUE"))
        p.SetNewIssue(Text("NEWISSUE"));
    if (Has("ISSN"))
        p.SetISSN(Text("ISSN"));
    if (Has("FORMULA"))
        p.SetFormula(Text("FORMULA"));
    if (Has("INCVOLUME"))
        p.SetIncVolume(Date("INCVOLUME"));
    if (Has("ORDER"))
        p.SetOrder(Text("ORDER"));
    if (Has("TRACK"))
        p.SetTrack(Text("TRACK"));
    if (Has("ITEMCODE"))
        p.SetItemCode(NormaliseItemCode(Text("ITEMCODE")));
    // Set without asking for presence: an absent PUBCODE or LOCATION goes in as an empty text.
    p.SetPubCode(JoinPublisher(Text("PUBCODE"), Text("LOCATION")));
    if (Has("ORDERBY"))
        p.SetOrderBy(Text("ORDERBY"));
    if (Has("NEXTVOL"))
        p.SetNextVol(static_cast<int>(Long("NEXTVOL")));
    if (Has("NEXTFOLIO"))
        p.SetNextFolio(static_cast<int>(Long("NEXTFOLIO")));
    if (Has("FOVOLCHG"))
        p.SetFOVolChg(Date("FOVOLCHG"));
    if (Has("NXTISSNUM"))
        p.SetNxtIssNum(static_cast<int>(Long("NXTISSNUM")));
    if (Has("COSTISSUE"))
        p.SetCostIssue(Double("COSTISSUE"));

    // The issue pattern, from the issues a year.
    const long nIssues = Has("SUBNO") ? Long("SUBNO") : -1;
    if (Has("SUBNO"))
        p.SetSubNo(static_cast<int>(nIssues));
    // Covers an absent SUBNO (-1) as well as zero or less. Units becomes 0, and the unit days,
    // time unit and kind of issues are not set, even if the table has them.
    if (nIssues < 1)
        p.SetUnits(0);
    else
    {
        const SIssuePattern pattern = DeriveIssuePattern(nIssues);
        const CText strUnit1 = Text("UNIT1").AllTrim();
        // UNIT1 alone decides for all five days, so that table and derived days are not mixed:
        // with UNIT1 blank and UNIT2 "15", the "15" is ignored and the derived days are used.
        if (!strUnit1.IsEmpty())
        {
            p.SetUnit1(strUnit1);
            p.SetUnit2(Text("UNIT2").AllTrim());
            p.SetUnit3(Text("UNIT3").AllTrim());
            p.SetUnit4(Text("UNIT4").AllTrim());
            p.SetUnit5(Text("UNIT5").AllTrim());
        }
        else
        {
            p.SetUnit1(pattern.aDays[0]);
            p.SetUnit2(pattern.aDays[1]);
            p.SetUnit3(pattern.aDays[2]);
            p.SetUnit4(pattern.aDays[3]);
            p.SetUnit5(pattern.aDays[4]);
        }
        const CText strTimeUnit = Text("TIMEUNIT");
        const CText strKind = Text("ISSUES");
        const long nUnits = Long("UNITS");
        // These three describe one pattern together, so they are taken from the table only when
        // all are filled. With TIMEUNIT and UNITS given but ISSUES empty, all three are derived.
        // The choice is separate from that of the days above.
        if (!strTimeUnit.IsEmpty() && !strKind.IsEmpty() && nUnits >= 1)
        {
            p.SetTimeUnit(strTimeUnit);
            p.SetUnits(static_cast<int>(nUnits));
            p.SetIssues(strKind);
        }
        else
        {
            p.SetTimeUnit(CText(pattern.cTimeUnit));
            p.SetUnits(pattern.nCount);
            p.SetIssues(CText(pattern.cKind));
        }
    }

    // The supplier, and its code: found by name, or added for it.
    if (Has("SUPNAME"))
    {
        const CText strName = Text("SUPNAME");
        s.SetSupName(strName);
        if (!strName.IsEmpty())
        {
            CText strCode;
            // The name is padded to 30 characters to form the key. When it is not found, the
            // supplier is added through codes, and the code is read from that view rather than
            // from names.
            if (names.Seek(names.Key(strName.Pad(30, ' '))))
                strCode = names.GetString("SUPCODE", 1);
            else
            {
                (void)codes.AddItem(strName);
                strCode = codes.GetString("SUPCODE", 1);
            }
            // The same code goes to both objects, which ties the periodical to its supplier.
            // Without a supplier name neither gets a code here, and C529Component does not append
            // a supplier that lacks one.
            s.SetSupCode(strCode);
            p.SetSupCode(strCode);
        }
    }
    // Set without asking for presence, unlike the periodical's fields. That does no harm to a
    // stored supplier, because C529Component skips empty texts and a lead of zero when it writes.
    s.SetAddr1(Text("ADDR1"));
    s.SetAddr2(Text("ADDR2"));
    s.SetAddr3(Text("ADDR3"));
    s.SetAddr4(Text("ADDR4"));
    s.SetPostCode(Text("POSTCODE"));
    s.SetPhone(Text("PHONE"));
    s.SetContact(Text("CONTACT"));
    s.SetLead(static_cast<int>(Long("LEAD")));
    s.SetFax(Text("FAX"));
    s.SetCompanyNum(Text("COMPANYNUM"));
    s.SetAccount(Text("ACCOUNT"));
    s.SetPhone2(Text("PHONE2"));
    s.SetEmail(Text("EMAIL"));
}
