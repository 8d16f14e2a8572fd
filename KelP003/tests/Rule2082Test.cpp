// Loan worker 2082: the note about a copy marked missing or disposed, and the
// reservations walk that decides which reservation a loan fills or takes.
#include "Rule2080ChainFixture.h"

#include "rules/2082Component.h"

#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LReserve.h"

#include <functional>

using namespace rules_test;

namespace {

// Puts reservations for a title on file, starts the chain at 2082 and checks what the detail says
// afterwards: whether the loan fills a reservation and which record it names. 4 lets the loan go
// on, 104 stops it. Starting at 2082 skips the classification of the barcode, so a test that needs
// its findings sets them in the detail itself.
class Rule2082Test : public CLoanRuleTest
{
protected:
    // pszBrlk takes the title's number. bAvail with a barcode means that this copy is held for the
    // borrower; no bAvail and an empty barcode means waiting for any copy. Returns the record
    // number that the tests compare with GetReservationRec.
    long AddReservation(const char* pszBorrower, const char* pszBrlk, bool bAvail, const char* pszBarcode,
                        const CDate& dEnd)
    {
        return m_library.AddReservation(pszBorrower, pszBrlk,
                                        {{"AVAIL", bAvail ? "T" : "F"}, {"BARCODE", pszBarcode}, {"ENDDATE", dEnd.DtoS()}});
    }
    // Lends the copy on a part-day loan type from now on.
    void MakePartDay(const char* pszItem)
    {
        m_library.AddLoanCategory("P", "Period", {{"PARTDAY", "T"}});
        CCopyBarcode copies;
        // The ASSERT macros return from the function they stand in, which is why this one is void.
        // A failure here ends only MakePartDay, and the calling test goes on.
        ASSERT_TRUE(copies.Use(1, 1));
        ASSERT_TRUE(copies.Seek(copies.Key(pszItem)));
        copies.Replace("LOANSTATUS", "P");
        copies.ReplaceRecord();
    }
    std::string Reserved(const char* pszBarcode) const
    {
        return Text(IDS_2082_ITEM).str() + " " + pszBarcode + " " + Text(IDS_2082_IS_RESERVED).str() + ".";
    }
};

TEST_F(Rule2082Test, ReservationsWalkDecidesWhatTheLoanFillsAndWhatIsAsked)
{
    const CDate dCurrent = m_dToday + 10;
    const CDate dExpired = m_dToday - 1;
    struct Case
    {
        const char* pszName;
        // A result of -1 stands for no record. The functions run in the loop below, once the
        // case's title and copy are on file.
        std::function<long(const char* pszTitle, const char* pszItem)> fnSetUp; // the record the loan should name
        bool bImport;
        bool bOverrider;      // the operator is in the OverResv groups
        // Cases without a prompt carry 2, so at the desk an unwanted prompt would also turn the
        // end status into 104. In the import case the fixture answers with the first button
        // instead, and only the prompt count would show it.
        int nAnswer;
        bool bAsked;
        std::string strLine1; // "%" stands for the item, "@" for the other held copy
        std::string strLine2;
        const char* pszSound;
        unsigned nButton1;
        // True only for the borrower's own reservation. Overriding another borrower's leaves it
        // false, while the detail still names that record.
        bool bFills;
        long nEnd;
    };
    const Case aCases[] = {
        {"this copy held for this borrower",
         [&](const char* t, const char* i) { return AddReservation(kBorrower, t, true, i, dCurrent); }, false, false, 2,
         false, "", "", "", 0, true, 4},
        {"this copy held for another, operator without rights refuses",
         [&](const char* t, const char* i) { return AddReservation(kOther, t, true, i, dCurrent); }, false, false, 2,
         true, "%", Text(IDS_2082_ASSIGNED).str(), "ItemReserved.wav", IDS_2082_OVERRIDE, false, 104},
        {"this copy held for another, overridden",
         [&](const char* t, const char* i) { return AddReservation(kOther, t, true, i, dCurrent); }, false, true, 1,
         true, "%", Text(IDS_2082_ASSIGNED).str(), "ItemReserved.wav", IDS_2082_OVERRIDE, false, 4},
        {"this copy held for another, import circulation",
         [&](const char* t, const char* i) { return AddReservation(kOther, t, true, i, dCurrent); }, true, false, 2,
         false, "", "", "", 0, false, 4},
        {"the borrower's own waiting reservation for any copy",
         [&](const char* t, const char*) { return AddReservation(kBorrower, t, false, "", dCurrent); }, false, false, 2,
         false, "", "", "", 0, true, 4},
        {"the borrower's own waiting reservation, part-day loan type: not filled",
         [&](const char* t, const char* i) {
             // The reservation is the same as in the case above, where it is filled; the part-day
             // type alone makes the difference.
             MakePartDay(i);
             AddReservation(kBorrower, t, false, "", dCurrent);
             return -1L;
         },
         false, false, 2, false, "", "", "", 0, false, 4},
        {"expired and other-copy reservations are ignored",
         [&](const char* t, const char*) {
             // One reservation has run out, the other waits for a different copy; neither may lead
             // to a prompt or be named in the detail.
             AddReservation(kOther, t, false, "", dExpired);
             AddReservation(kOther, t, false, "ELSEWHERE", dCurrent);
             return -1L;
         },
         false, false, 2, false, "", "", "", 0, false, 4},
        {"another copy held for this borrower and another borrower waiting: only the held copy is asked",
         [&](const char* t, const char*) {
             // Either reservation could lead to a prompt, but only the one for the held copy may
             // appear. Its record is named yet not filled, because the copy being lent is not
             // HELD1.
             AddReservation(kOther, t, false, "", dCurrent);
             return AddReservation(kBorrower, t, true, "HELD1", dCurrent);
         },
         false, true, 1, true, "@", "", "OtherReserved.wav", IDS_2082_ACCEPT, false, 4},
        {"another borrower waiting, refused",
         [&](const char* t, const char*) {
             AddReservation(kOther, t, false, "", dCurrent);
             return -1L;
         },
         false, true, 2, true, "%", Text(IDS_2082_NOT_ASSIGNED).str(), "ItemReserved.wav", IDS_2082_ACCEPT, false, 104},
    };
    m_library.SetParameter("OverResv", "SUP");
    int nCase = 0;
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // Each case gets its own title, R1 with copy RI1 and so on, because reservations belong to
        // the title and stay on file after the case.
        std::string strTitle = "R" + std::to_string(++nCase);
        std::string strItem = "RI" + std::to_string(nCase);
        m_library.AddTitle(strTitle.c_str());
        m_library.AddCopy(strItem.c_str(), strTitle.c_str());
        long nRecord = c.fnSetUp(strTitle.c_str(), strItem.c_str());
        m_library.SetOperator("TST", 1, c.bOverrider ? "SUP" : "");
        CLoanDetail detail(m_window.GetSafeHwnd(), false, nullptr);
        detail.SetHelper(&m_helper);
        detail.SetBorrower(kBorrower);
        detail.SetBarcode(strItem.c_str());
        detail.SetLoanDate(m_dToday);
        detail.SetImport(c.bImport);
        m_nAnswer = c.nAnswer;
        m_vecPrompts.clear();
        RunChain("2082", detail);

        EXPECT_EQ(EndOf(2082), c.nEnd);
        EXPECT_EQ(detail.IsFillsReservation(), c.bFills);
        if (c.nEnd == 4)
            EXPECT_EQ(detail.GetReservationRec(), nRecord);
        EXPECT_EQ(detail.GetErrorMessage(), "");
        ASSERT_EQ(m_vecPrompts.size(), c.bAsked ? 1u : 0u);
        if (!c.bAsked)
            continue;
        const CCirculationPrompt& p = m_vecPrompts[0];
        std::string strLine1 = c.strLine1 == "%" ? Reserved(strItem.c_str())
                                                 : Text(IDS_2082_COPY).str() + " HELD1 " +
                                                       Text(IDS_2082_HELD_FOR_BORROWER).str();
        EXPECT_EQ(p.GetMessage1(), strLine1);
        EXPECT_EQ(p.GetMessage2(), c.strLine2);
        EXPECT_EQ(p.GetSound1(), c.pszSound);
        EXPECT_EQ(p.GetSound2(), "");
        EXPECT_EQ(p.GetButton1Text(), Text(c.nButton1));
        EXPECT_EQ(p.GetButton2Text(), Text(IDS_2082_DO_NOT_ALLOW));
        EXPECT_EQ(p.m_bButton1Shown, c.bOverrider);
    }
}

TEST_F(Rule2082Test, CopyMarkedMissingOrDisposedIsNotedAndTemporaryItemsPass)
{
    struct Case
    {
        const char* pszName;
        const char* pszCopyStatus; // the copy record now
        // Differs from the copy record in the disposed case: the copy's status is empty by now, so
        // the note adds the word for previously.
        const char* pszStatus;     // as the classification found it
        const char* pszDesc;
        CDate dStatus;
        bool bTemp;
        // An empty description falls back on the text for missing, and an empty date drops the
        // "on" part. The note ends with a full stop and two blanks.
        std::string strNote;
    };
    const std::string strItem = Text(IDS_2082_ITEM).str() + " ";
    const Case aCases[] = {
        {"missing, no description or date", "M", "M", "", CDate(),
         false, strItem + Text(IDS_2082_MARKED_AS).str() + " " + Text(IDS_2082_MISSING).str() + ".  "},
        {"disposed, found since, with a date", "", "D", "Withdrawn", CDate(1, 2, 2025), false,
         strItem + Text(IDS_2082_PREVIOUSLY).str() + " " + Text(IDS_2082_MARKED_AS).str() + " Withdrawn " +
             Text(IDS_2082_ON).str() + " 01/02/2025.  "},
        {"temporary item", "M", "M", "", CDate(), true, ""},
    };
    // One waiting reservation on T1 serves all three copies, S1 to S3. The two that are not
    // temporary are asked about it and pass with the first answer.
    AddReservation(kOther, "T1", false, "", m_dToday + 5);
    int nCase = 0;
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        std::string strCopy = "S" + std::to_string(++nCase);
        m_library.AddCopy(strCopy.c_str(), "T1", {{"STATUS", c.pszCopyStatus}});
        CLoanDetail detail(m_window.GetSafeHwnd(), false, nullptr);
        detail.SetHelper(&m_helper);
        detail.SetBorrower(kBorrower);
        detail.SetBarcode(strCopy.c_str());
        detail.SetLoanDate(m_dToday);
        detail.SetStatus(c.pszStatus);
        detail.SetStatusDesc(c.pszDesc);
        detail.SetStatusDate(c.dStatus);
        // The copy of the temporary case is on file and marked missing as well, so only this flag
        // keeps the note and the prompt away.
        detail.SetTempItem(c.bTemp ? 1 : 0);
        m_nAnswer = CCirculationPrompt::ANSWER_FIRST;
        m_vecPrompts.clear();
        RunChain("2082", detail);
        EXPECT_EQ(EndOf(2082), 4);
        EXPECT_EQ(detail.GetInfoMessage(), c.strNote);
        // The other borrower's waiting reservation is asked about, but not for a temporary item.
        EXPECT_EQ(m_vecPrompts.size(), c.bTemp ? 0u : 1u);
    }
}

} // namespace
