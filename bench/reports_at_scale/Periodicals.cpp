/*
 * Fills the run's library with periodical data in one transaction: agencies, then a periodical,
 * subscription and journal record per title, then articles, and last new dates on copies already
 * there. Codes computed from the loop counter tie the records together: SUPCODE leads to the
 * agency, PERCODE joins periodical and subscription, and BRLK joins the periodical to its journal
 * record, articles and copies. The copies must exist beforehand, since none are added here.
 */
#include "Periodicals.h"

#include "ScaleLibrary.h"

#include "QORDB32/DBTransaction.h"
#include "VUMAX32/LArticle.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibjnl.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPersub.h"
#include "VUMAX32/LSupplr.h"
#include "testing/LibraryBuilder.h"

#include <string>

namespace scale
{

void AddPeriodicals()
{
    // Several reports name this function as their fnPrepare, so the flag lets only the first call
    // write. It is set before the writing starts, so a call that breaks off is not tried again.
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    const SSizes sizes = Sizes();
    const CDate today = Today();
    CDBTransaction transaction("add the periodicals");
    for (long i = 1; i <= 5; ++i)
    {
        CLSupplr agencies;
        CLibraryBuilder::AddRecord(agencies, {{"SUPCODE", ("AG" + std::to_string(i)).c_str()},
                                              {"SUPNAME", ("Agency " + std::to_string(i)).c_str()}},
                                   {});
    }
    CLPeriod periodicals;
    periodicals.MustUse(1, 1);
    CLPersub subscriptions;
    subscriptions.MustUse(1, 1);
    CLBibjnl journals;
    journals.MustUse(1, 1);
    for (long i = 1; i <= sizes.nPeriodicals; ++i)
    {
        const std::string strBrlk = TitleCode(i);
        const std::string strCode = "P" + std::to_string(10000 + i);
        // The remainder keeps to the five agencies written above: periodical 4 goes to AG5,
        // periodical 5 to AG1.
        const std::string strAgency = "AG" + std::to_string(1 + i % 5);
        periodicals.AppendBlank();
        periodicals.Replace("PERCODE", strCode.c_str());
        periodicals.Replace("TITLE", ("Periodical " + std::to_string(i)).c_str());
        periodicals.Replace("BRLK", strBrlk.c_str());
        periodicals.Replace("SUPCODE", strAgency.c_str());
        periodicals.Replace("ITEMCODE", ("IT" + std::to_string(i)).c_str());
        periodicals.Replace("FORMULA", "No. <ISS>");
        periodicals.Replace("TIMEUNIT", "M");
        periodicals.Replace("UNITS", 1L);
        periodicals.Replace("UNIT1", "1");
        periodicals.Replace("SUBNO", 12L);
        periodicals.Replace("NXTISSNUM", 1L);
        periodicals.ReplaceRecord();
        subscriptions.AppendBlank();
        subscriptions.Replace("PERCODE", strCode.c_str());
        subscriptions.Replace("SUBNUMBER", 1L);
        // Renewals fall three days apart: today + 8 for the first periodical, today + 185 for the
        // sixtieth.
        subscriptions.Replace("RENEWDATE", (today + 5 + i * 3).DtoS());
        subscriptions.Replace("START", (today - 300).DtoS());
        subscriptions.Replace("FINISH", (today + 65).DtoS());
        subscriptions.Replace("COPIES", 1L + i % 2);
        subscriptions.Replace("COST", 40.0 + i);
        subscriptions.Replace("DESC_SUB", "Library");
        subscriptions.Replace("SUBUNIT", 12L);
        subscriptions.Replace("SUBLNGTH", "M");
        subscriptions.Replace("RENEWUNIT", 12L);
        subscriptions.Replace("RENEWLNGTH", "M");
        subscriptions.Replace("GENISSUES", true);
        subscriptions.Replace("PAYMENT", "D");
        subscriptions.ReplaceRecord();
        journals.AppendBlank();
        journals.Replace("SOURCE", "L");
        journals.Replace("BRLK", strBrlk.c_str());
        journals.Replace("MONTHS", 6L);
        journals.ReplaceRecord();
    }
    // Ten indexed articles a periodical, in its recent issues.
    CLArticle articles;
    articles.MustUse(1, 1);
    for (long i = 1; i <= sizes.nPeriodicals * 10; ++i)
    {
        articles.AppendBlank();
        articles.Replace("SOURCE", "L");
        articles.Replace("ARTKEY", ("A" + std::to_string(100000 + i)).c_str());
        articles.Replace("ARTNAME", ("Article " + std::to_string(i)).c_str());
        articles.Replace("BRLK", TitleCode(1 + (i - 1) % sizes.nPeriodicals).c_str());
        // 17 and 1000 share no factor, so a thousand articles get a thousand different days, 20 to
        // 1019 days back; article 59 gives 1003 % 1000 = 3, hence 23 days back.
        articles.Replace("FULLPDATE", (today - 20 - (i * 17) % 1000).DtoS());
        articles.ReplaceRecord();
    }
    // The copies of those titles are their issues.
    CCopyBRLK issues;
    issues.MustUse(1, 1);
    long n = 0;
    // A title can have several copies, so the walk goes on until BRLK changes. n is not reset
    // between titles, which spreads the dates over all the issues together.
    for (long i = 1; i <= sizes.nPeriodicals; ++i)
        for (int bOn = issues.Seek(issues.Key(TitleCode(i).c_str())); bOn && issues.GetString("BRLK") == TitleCode(i).c_str();
             bOn = issues.Skip(1))
        {
            issues.Replace("FULLPDATE", (today - 20 - (++n * 17) % 1000).DtoS());
            issues.ReplaceRecord();
        }
    transaction.Commit();
}

}  // namespace scale
