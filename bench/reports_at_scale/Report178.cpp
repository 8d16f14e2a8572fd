// Catalogue update notices (178): two thousand borrowers' interest
// profiles, an author and a subject each, matched against every title
// catalogued in the fifteen years.
#include "Kel178Ids.h"
#include "Reports.h"
#include "ScaleLibrary.h"

#include "QORDB32/Controls.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorDlg.h"
#include "VUMAX32/LSDI.h"

namespace
{

// Writes two records for each of 2000 steps, one with FILE "A" and an author's code, one with FILE
// "S" and a subject's code, both for the same borrower. The twin's two halves select on those
// letters.
void AddProfiles()
{
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    const scale::SSizes sizes = scale::Sizes();
    CDBTransaction transaction("add the interest profiles");
    CLSDI profiles;
    profiles.MustUse(1, 1);
    for (long i = 1; i <= 2000; ++i)
    {
        // The multipliers 7, 11 and 13 scatter the picks, and the remainder keeps them within what
        // the library holds: step 1 takes borrower 8, author 12 and subject 14 where the sizes are
        // larger than that. None of the three sizes may be zero.
        const std::string strBorrower = scale::Numbered("B", 1 + (i * 7) % sizes.nBorrowers);
        profiles.AppendBlank();
        profiles.Replace("BORRCODE", strBorrower.c_str());
        profiles.Replace("FILE", "A");
        profiles.Replace("CODE", scale::Numbered("", 1 + (i * 11) % sizes.nAuthors).substr(1).c_str());
        profiles.ReplaceRecord();
        profiles.AppendBlank();
        profiles.Replace("BORRCODE", strBorrower.c_str());
        profiles.Replace("FILE", "S");
        profiles.Replace("CODE", scale::Numbered("", 1 + (i * 13) % sizes.nSubjects).substr(1).c_str());
        profiles.ReplaceRecord();
    }
    transaction.Commit();
}

// The twin looks codes up as key prefixes: a code AB is padded to six characters and matched from
// there up to the same text with '~' added, which sorts after letters and digits. CROSS JOIN makes
// SQLite keep the written order, so the profiles drive the index lookups. The LEFT JOIN keeps
// titles without an author.
const scale::CReportRegistration s_report{{
    .strName = "178 catalogue update notices",
    .pszModule = "Kel178",
    .pszComponent = "178",
    .nTemplate = IDD_SDINOTICE,
    .fnPrint =
        [](CQorDlg& dlg) {
            // The start is written out to agree with the 20100101 in the twin's DATEADDED range;
            // changing one means changing the other.
            scale::Text(dlg, IDC_178_DATE_FROM, "01/01/2010");
            scale::Text(dlg, IDC_178_DATE_TO, scale::LastDate());
            // Entries count from 0, so this picks the third.
            if (auto* pEmail = GetDlgItemAs<CComboBox>(&dlg, IDC_178_EMAIL))
                pEmail->SetCurSel(2);
            scale::Layout(dlg, IDC_178_FORMAT, "01");
            scale::Click(dlg, IDC_178_PRINT);
        },
    // Each borrower's profile matched to the titles added in the dates, by
    // author or subject, with the title and its authors as the notice
    // shows them.
    .strTwin = "WITH authors AS MATERIALIZED (SELECT l.BRLK, group_concat(a.AUTNAME, '; ') AS names FROM LAUTCAT l "
               "JOIN LAUTHOR a ON a._k1 = printf('%-6s', l.AUTCODE) AND a._del = 0 WHERE l._del = 0 GROUP BY "
               "l.BRLK), matched AS MATERIALIZED (SELECT p.BORRCODE, l.BRLK, p.FILE, p.CODE FROM LSDI p CROSS JOIN "
               "LAUTCAT l INDEXED BY \"LAUTCAT#k2\" ON l._k2 BETWEEN printf('%-6s', p.CODE) AND printf('%-6s', p.CODE) "
               "|| '~' AND l._del = 0 WHERE p._del = 0 AND p.FILE = 'A' UNION ALL SELECT p.BORRCODE, s.BRLK, p.FILE, "
               "p.CODE FROM LSDI p CROSS JOIN LSUBCAT s INDEXED BY \"LSUBCAT#k2\" ON s._k2 BETWEEN 'S' || "
               "printf('%-6s', p.CODE) AND 'S' || printf('%-6s', p.CODE) || '~' AND s._del = 0 WHERE p._del = 0 AND "
               "p.FILE = 'S') SELECT m.BORRCODE, b.SURNAME, b.GIVENNAME, t.TITLE, n.names, m.FILE, m.CODE FROM "
               "matched m CROSS JOIN LBIBRES t INDEXED BY \"LBIBRES#k1\" ON t._k1 = printf('%-7s', m.BRLK) AND t._del "
               "= 0 AND t.DATEADDED BETWEEN '20100101' AND '20251231' CROSS JOIN LBORROW b INDEXED BY \"LBORROW#k1\" "
               "ON b._k1 = printf('%-14s', m.BORRCODE) AND b._del = 0 LEFT JOIN authors n ON n.BRLK = m.BRLK ORDER "
               "BY m.BORRCODE, t.TITLE",
    .fnPrepare = &AddProfiles,
}};

}  // namespace
