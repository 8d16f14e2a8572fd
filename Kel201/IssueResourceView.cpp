/*
 * Copies a title record and its link records under a new title number. Everything to be copied is
 * read into memory first, because adding the new title moves this view off the source. The new
 * title, its fields and its links are then written inside one transaction. Links are read through
 * one set of hooked views and written through the separate Dup set.
 */
#include "IssueResourceView.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LNCACat.h"
#include "VUMAX32/LSubCat.h"

#include <utility>
#include <vector>

namespace
{
// The fields an issue's title takes over from the periodical's.
const char* const s_apszCopied[] = {"GMDCODE", "ADDTITLE", "EDITION", "ADDEDITION", "PUBYEAR",
                                    "ISBN",    "ASCISNO",  "COLLATION", "PUBCODE", "COUNTRY",
                                    "HIREFAC", "LEVEL",    "LEVELTO",   "NOTE"};
} // namespace

CDBViewOuter* CIssueResourceView::NewView() { return CopyViewSettings(*this, new CIssueResourceView); }

long CIssueResourceView::DuplicateIssueResource(long nRecNo, const char* pszTitleSuffix, const char* pszSeriesCode)
{
    // Each view is hooked before anything is written, so one that cannot be had ends the call with
    // 0 and no change made.
    CAutCatBRLK* pAuthors = HookAutCatBRLK();
    CSubCatBRLK* pSubjects = HookSubCatBRLK();
    CSerCatBRLK* pSeries = HookSerCatBRLK();
    CTopCatBRLK* pTopics = HookTopCatBRLK();
    CNCACatBRLK* pNCA = HookNCACatBRLK();
    CAutCatBRLK* pAuthorsDup = HookAutCatBRLKDup();
    CSubCatBRLK* pSubjectsDup = HookSubCatBRLKDup();
    CSerCatBRLK* pSeriesDup = HookSerCatBRLKDup();
    CTopCatBRLK* pTopicsDup = HookTopCatBRLKDup();
    CNCACatBRLK* pNCADup = HookNCACatBRLKDup();
    if (!pAuthors || !pSubjects || !pSeries || !pTopics || !pNCA || !pAuthorsDup || !pSubjectsDup || !pSeriesDup ||
        !pTopicsDup || !pNCADup || !GoTo(nRecNo))
        return 0;
    // The source's key, by which its links are found below; it must be read while the view still
    // stands on the source.
    const CText strSource = GetString("BRLK", 0);
    std::vector<std::pair<const char*, CText>> aFields;
    for (const char* pszField : s_apszCopied)
        aFields.emplace_back(pszField, GetFieldType(pszField) == 'N' ? GetString(pszField) : GetString(pszField, 0));
    // A title "Garden News" with suffix " 12 May" becomes "Garden News 12 May"; a null suffix adds
    // nothing.
    const CText strTitle = GetString("TITLE") + (pszTitleSuffix ? pszTitleSuffix : "");
    const std::vector<CText> aAuthors = LinkedCodes(*pAuthors, 0, strSource.c_str(), "AUTCODE");
    const std::vector<CText> aSubjects = LinkedCodes(*pSubjects, 1, strSource.c_str(), "SUBCODE");
    const std::vector<CText> aTopics = LinkedCodes(*pTopics, 1, strSource.c_str(), "SUBCODE");
    const std::vector<CText> aNCA = LinkedCodes(*pNCA, 0, strSource.c_str(), "NCACODE");

    // The title and its links are one change: all of it or none.
    CDBTransaction transaction("catalogue the issue");
    const CText strNew = AddItem(strTitle.c_str());
    // Returns without Commit, so nothing of the attempt is kept.
    if (strNew.IsEmpty())
        return 0;
    // Kept because the view may move before the end, and the caller needs this number.
    const long nNew = RecNo();
    {
        // The inner block ends the record lock before the link tables are written.
        CRecordLock lock(*this, 1);
        CLogFileScope log(*this, strNew.c_str());
        // A refused log leaves the bare title: it is still the issue's.
        if (!log.IsOpen())
        {
            log.Close();
            // This early commit keeps the title with just the text AddItem gave it, without copied
            // fields or links.
            transaction.Commit();
            return nNew;
        }
        for (const auto& [pszField, strValue] : aFields)
            Replace(pszField, strValue);
        ReplaceRecord();
        log.Close();
    }
    // A link table whose log is refused gets none of its links.
    (void)WriteLinks(*pAuthorsDup, strNew.c_str(), "AUTCODE", nullptr, aAuthors);
    (void)WriteLinks(*pSeriesDup, strNew.c_str(), "SUBCODE", "R", {CText(pszSeriesCode ? pszSeriesCode : "")});
    (void)WriteLinks(*pSubjectsDup, strNew.c_str(), "SUBCODE", "S", aSubjects);
    (void)WriteLinks(*pTopicsDup, strNew.c_str(), "SUBCODE", "T", aTopics);
    (void)WriteLinks(*pNCADup, strNew.c_str(), "NCACODE", nullptr, aNCA);
    // Link results were ignored above, so a title missing some links is still committed.
    transaction.Commit();
    (void)GoTo(nNew);
    return nNew;
}
