// The Periodical tab: loading and clearing, read-only while browsing, the
// reload rule, "&New resource", the alternative build's location, and the
// "no resource yet" placeholder of a new periodical.
#include "PeriodicalFixture.h"

#include "PerSubs.h"
#include "PeriodicalPage.h"

#include "VUMAX32/LBibres.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LSupplr.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

using namespace kel201test;

namespace
{

class CPeriodicalPageTest : public CPeriodicalTest
{
protected:
    // Goes through m_pDlg on each call, so the dialog must be open before this or the helpers
    // built on it are used.
    CPeriodicalPage& Page() { return *m_pDlg->GetPeriodicalPage(); }
    CText Text(int nID) { return Page().GetDlgItemText(nID); }
    bool ReadOnly(int nID) { return GetDlgItemAs<CEdit>(&Page(), nID)->IsReadOnly(); }
    static CText TitleField(const char* pszBrlk, const char* pszField)
    {
        CResBRLK titles;
        EXPECT_TRUE(titles.Use(0, 1));
        return titles.Seek(titles.Key(pszBrlk)) ? titles.GetString(pszField) : CText("<none>");
    }
};

} // namespace

TEST_F(CPeriodicalPageTest, LoadsTheRecordAndAnEmptyFileClearsEveryField)
{
    // The title and the supplier are stored before Open(), because the page looks up their
    // descriptions while it loads the periodical.
    m_library.AddTitle("0000042", "Nature weekly");
    CLSupplr suppliers;
    CLibraryBuilder::AddRecord(suppliers, {{"SUPCODE", "SUP1"}, {"SUPNAME", "Subscriptions Ltd"}}, {});
    AddPeriodical("P1", "Nature",
                  {{"PREVTITLE", "Old nature"}, {"NOTE", "Kept two years"}, {"CHANGED", "20040301"},
                   {"BRLK", "0000042"}, {"SUPCODE", "SUP1"}, {"ORDERBY", "By post"}, {"TRACK", "T"},
                   {"NEWISSUE", "T"}});
    Open();
    EXPECT_EQ(Text(IDC_PER_CODE), "P1");
    EXPECT_EQ(Text(IDC_PER_TITLE), "Nature");
    EXPECT_EQ(Text(IDC_PER_PREVTITLE), "Old nature");
    EXPECT_EQ(Text(IDC_PER_NOTES), "Kept two years");
    EXPECT_EQ(Text(IDC_PER_ORDERBY), "By post");
    // The field list above leaves ITEMCODE out; the periodical's own code is expected in its
    // place.
    EXPECT_EQ(Text(IDC_PER_ITEMCODE), "P1");
    // Stored as year, month, day and built here as day, month, year: "20040301" is 1 March 2004.
    EXPECT_EQ(Page().GetChanged(), CDate(1, 3, 2004));
    EXPECT_EQ(Text(IDC_PER_RESOURCE), "0000042");
    // "Nature weekly" is 13 characters long. Comparing just these leaves open what the description
    // shows after the title.
    EXPECT_EQ(Text(IDC_PER_RESOURCE_DESC).Left(13), "Nature weekly");
    EXPECT_EQ(Text(IDC_PER_SUPPLIER_DESC), "Subscriptions Ltd");
    EXPECT_EQ(Page().IsDlgButtonChecked(IDC_PER_TRACK), BST_CHECKED);
    EXPECT_EQ(Page().IsDlgButtonChecked(IDC_PER_NEWISSUE), BST_CHECKED);
    EXPECT_FALSE(Enabled(Page(), IDC_PER_NEW_RESOURCE)) << "linked already";

    // Deleting the only periodical leaves the empty file: every field blank.
    m_user.ExpectMessageBox("Are you sure?  All associated data will be deleted.", IDYES);
    m_user.ExpectMessageBox("There are no records available.", IDOK);
    Click(*m_pDlg, IDC_FM_DELETE);
    // Fatal, because the blank fields below prove something only once the dialog has reached the
    // empty state.
    ASSERT_EQ(m_pDlg->GetState(), CFileMainDlg::StateEmpty);
    for (int nID : {IDC_PER_CODE, IDC_PER_TITLE, IDC_PER_PREVTITLE, IDC_PER_NOTES, IDC_PER_ORDERBY,
                    IDC_PER_ITEMCODE, IDC_PER_RESOURCE, IDC_PER_SUPPLIER, IDC_PER_CHANGED})
        EXPECT_EQ(Text(nID), "") << nID;
    EXPECT_EQ(Page().IsDlgButtonChecked(IDC_PER_TRACK), BST_UNCHECKED);
    EXPECT_EQ(Page().IsDlgButtonChecked(IDC_PER_NEWISSUE), BST_UNCHECKED);
    // No resource is linked now, yet the button stays disabled: there is no periodical left to
    // link one to.
    EXPECT_FALSE(Enabled(Page(), IDC_PER_NEW_RESOURCE));
}

TEST_F(CPeriodicalPageTest, FieldsAreReadOnlyUnlessEditingAndTheTabReloadsOnlyOnAnotherRecord)
{
    AddPeriodical("P1", "Alpha");
    AddPeriodical("P2", "Beta");
    Open();
    // The code field is left out of the list and checked by itself, since it stays read-only
    // during an edit as well.
    const int aEdits[] = {IDC_PER_ITEMCODE, IDC_PER_TITLE,    IDC_PER_PREVTITLE,    IDC_PER_NOTES,
                          IDC_PER_ORDERBY,  IDC_PER_RESOURCE, IDC_PER_PREVSUPPLIER, IDC_PER_PUBLISHER};
    for (int nID : aEdits)
        EXPECT_TRUE(ReadOnly(nID)) << nID;
    EXPECT_TRUE(ReadOnly(IDC_PER_CODE));
    EXPECT_FALSE(Enabled(Page(), IDC_PER_RESOURCE_SEARCH));
    EXPECT_FALSE(Enabled(Page(), IDC_PER_TRACK));
    // This button goes against the others: enabled while browsing a periodical without a resource,
    // disabled during an edit.
    EXPECT_TRUE(Enabled(Page(), IDC_PER_NEW_RESOURCE)) << "no resource while browsing";

    Click(*m_pDlg, IDC_FM_EDITSAVE);
    ASSERT_EQ(m_pDlg->GetState(), CFileMainDlg::StateEdit);
    for (int nID : aEdits)
        EXPECT_FALSE(ReadOnly(nID)) << nID;
    EXPECT_TRUE(ReadOnly(IDC_PER_CODE)) << "the code never changes";
    EXPECT_TRUE(Enabled(Page(), IDC_PER_SUPPLIER_SEARCH));
    EXPECT_TRUE(Enabled(Page(), IDC_PER_NEWISSUE));
    EXPECT_TRUE(Enabled(Page(), IDC_PER_TRACK));
    EXPECT_FALSE(Enabled(Page(), IDC_PER_NEW_RESOURCE));
    // Cancelling during an edit ends the edit and leaves the dialog open, so the browsing checks
    // can go on.
    m_pDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    ASSERT_EQ(m_pDlg->GetState(), CFileMainDlg::StateBrowse);

    // Counted from here, after the cancel, so loads made by opening and editing do not matter.
    // Choosing the tab again must add none, and Next, which moves from P1 to P2, exactly one.
    const int nLoads = Page().GetRefreshCount();
    m_pDlg->OnTab(IDC_TAB_PERIODICAL);
    EXPECT_EQ(Page().GetRefreshCount(), nLoads) << "the same record is not loaded again";
    Click(*m_pDlg, IDC_NEXT);
    EXPECT_EQ(Page().GetRefreshCount(), nLoads + 1);
    EXPECT_EQ(Text(IDC_PER_TITLE), "Beta");
}

TEST_F(CPeriodicalPageTest, EditedFieldsAreSaved)
{
    CLSupplr suppliers;
    CLibraryBuilder::AddRecord(suppliers, {{"SUPCODE", "S2"}, {"SUPNAME", "Second supplier"}}, {});
    AddPeriodical("P1", "Alpha");
    Open();
    Click(*m_pDlg, IDC_FM_EDITSAVE);
    Page().SetDlgItemText(IDC_PER_TITLE, "Alpha monthly");
    Page().SetDlgItemText(IDC_PER_NOTES, "A note");
    Page().SetDlgItemText(IDC_PER_SUPPLIER, "S2");
    // Typed as day, month, year: 02/05/2006 is 2 May and must be stored as "20060502".
    Page().SetDlgItemText(IDC_PER_CHANGED, "02/05/2006");
    Page().CheckDlgButton(IDC_PER_TRACK, BST_CHECKED);
    Click(*m_pDlg, IDC_FM_EDITSAVE);
    EXPECT_EQ(m_pDlg->GetState(), CFileMainDlg::StateBrowse);
    EXPECT_EQ(PeriodicalField("P1", "TITLE"), "Alpha monthly");
    EXPECT_EQ(PeriodicalField("P1", "NOTE"), "A note");
    EXPECT_EQ(PeriodicalField("P1", "SUPCODE"), "S2");
    EXPECT_EQ(PeriodicalField("P1", "CHANGED"), "20060502");
    EXPECT_EQ(PeriodicalField("P1", "TRACK"), "T");
    // Just the code S2 was typed; the page must find the name itself once the record is saved.
    EXPECT_EQ(Text(IDC_PER_SUPPLIER_DESC), "Second supplier");
}

TEST_F(CPeriodicalPageTest, NewResourceMakesALinkedTitleAndPositionsCataloguing)
{
    // The ISSN and the note are set so that their way into the new title can be followed: ISSN
    // ends up in ISBN, NOTE in NOTE.
    AddPeriodical("P1", "Alpha", {{"ISSN", "1234-5678"}, {"NOTE", "Quarterly index"}});
    // Gives the catalogue a highest number of 0000007, from which the new title must get 0000008,
    // and the second one below 0000009.
    m_library.AddTitle("0000007", "Something else");
    Open();
    ASSERT_TRUE(Enabled(Page(), IDC_PER_NEW_RESOURCE));
    Click(Page(), IDC_PER_NEW_RESOURCE);

    const CText strBrlk = PeriodicalField("P1", "BRLK");
    EXPECT_EQ(strBrlk, "0000008") << "the next free number";
    EXPECT_EQ(TitleField("0000008", "TITLE"), "Alpha");
    EXPECT_EQ(TitleField("0000008", "GMDCODE"), "TE");
    EXPECT_EQ(TitleField("0000008", "ISBN"), "1234-5678");
    EXPECT_EQ(TitleField("0000008", "NOTE"), "Quarterly index");
    EXPECT_EQ(Text(IDC_PER_RESOURCE), "0000008");
    EXPECT_FALSE(Enabled(Page(), IDC_PER_NEW_RESOURCE));
    using SCall = std::pair<std::string, std::string>;
    // Comparing whole lists checks the order, 131 before 110, and that no further call was made.
    // Both carry the number of the new title.
    EXPECT_EQ(CPositionCataloguingStandIn::Calls(), (std::vector<SCall>{{"131", "0000008"}, {"110", "0000008"}}));

    // The Subscriptions sub-page asks for the same through command 1031.
    AddPeriodical("P2", "Beta");
    Click(*m_pDlg, IDC_NEXT);
    // Built as a button's own notification would be, with the control id in the low word and
    // BN_CLICKED in the high word.
    Page().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PER_NEW_RESOURCE, BN_CLICKED), 0);
    EXPECT_EQ(PeriodicalField("P2", "BRLK"), "0000009");
}

TEST_F(CPeriodicalPageTest, NewResourceWritesNothingWhenTheCatalogueRefusesTheRecord)
{
    AddPeriodical("P1", "Alpha");
    m_library.AddTitle("0000001", "Something else");
    // Comes after AddTitle(), so that the setup is not refused along with the new resource.
    m_library.RefuseAppends("LBibres");
    Open();
    Click(Page(), IDC_PER_NEW_RESOURCE);
    // A refused record must leave no trace: no number in the periodical, no call to cataloguing,
    // and the button still enabled for another attempt.
    EXPECT_EQ(PeriodicalField("P1", "BRLK"), "");
    EXPECT_TRUE(CPositionCataloguingStandIn::Calls().empty());
    EXPECT_TRUE(Enabled(Page(), IDC_PER_NEW_RESOURCE));
}

TEST_F(CPeriodicalPageTest, ANewPeriodicalShowsNoResourceAndSavesItsResourceEmpty)
{
    AddPeriodical("P1", "Alpha", {{"BRLK", "0000000"}});
    Open();
    EXPECT_EQ(Text(IDC_PER_RESOURCE), "");
    EXPECT_TRUE(Enabled(Page(), IDC_PER_NEW_RESOURCE));
    // The first press starts the edit, the second saves it with nothing typed. The stored
    // "0000000" was shown as blank, so it is written back as blank.
    Click(*m_pDlg, IDC_FM_EDITSAVE);
    Click(*m_pDlg, IDC_FM_EDITSAVE);
    EXPECT_EQ(m_pDlg->GetState(), CFileMainDlg::StateBrowse);
    EXPECT_EQ(PeriodicalField("P1", "BRLK"), "");
}

TEST_F(CPeriodicalPageTest, AlternativeBuildShowsAndSavesTheLocationAndHidesAutoCirculation)
{
    // The bit is shared beyond this dialog and is set before Open(), so that the page is built
    // with it. The test after this one relies on it being off again.
    CQorComponent::m_nCurrentBuild |= 0x200;
    CLLocatn locations;
    CLibraryBuilder::AddRecord(locations, {{"LOCATION", "REF"}, {"DESC", "Reference"}}, {});
    CLLocatn more;
    CLibraryBuilder::AddRecord(more, {{"LOCATION", "PER"}, {"DESC", "Periodicals room"}}, {});
    AddPeriodical("P1", "Alpha", {{"LOCATION", "REF"}});
    Open();
    auto* pLocation = GetDlgItemAs<CLocnCombo>(&Page(), IDC_PER_LOCATION);
    EXPECT_TRUE(pLocation->IsWindowVisible());
    EXPECT_TRUE(Page().GetDlgItem(IDC_PER_LOCATION_LABEL)->IsWindowVisible());
    EXPECT_FALSE(Page().GetDlgItem(IDC_PER_TRACK)->IsWindowVisible());
    EXPECT_FALSE(Page().GetDlgItem(IDC_PER_TRACK_LABEL)->IsWindowVisible());
    EXPECT_EQ(pLocation->GetCode(), "REF");
    EXPECT_FALSE(pLocation->IsWindowEnabled());

    Click(*m_pDlg, IDC_FM_EDITSAVE);
    EXPECT_TRUE(pLocation->IsWindowEnabled());
    // The hidden box stays disabled even during an edit, when the ordinary build enables it.
    EXPECT_FALSE(Enabled(Page(), IDC_PER_TRACK));
    ASSERT_TRUE(pLocation->SelectCode("PER"));
    Click(*m_pDlg, IDC_FM_EDITSAVE);
    EXPECT_EQ(PeriodicalField("P1", "LOCATION"), "PER");
}

TEST_F(CPeriodicalPageTest, WithoutTheAlternativeBuildTheLocationIsHiddenAndKept)
{
    AddPeriodical("P1", "Alpha", {{"LOCATION", "REF"}});
    Open();
    EXPECT_FALSE(Page().GetDlgItem(IDC_PER_LOCATION)->IsWindowVisible());
    EXPECT_TRUE(Page().GetDlgItem(IDC_PER_TRACK)->IsWindowVisible());
    // An edit is started and saved while the location combo is hidden. The save must not write the
    // unseen combo over the stored "REF".
    Click(*m_pDlg, IDC_FM_EDITSAVE);
    Click(*m_pDlg, IDC_FM_EDITSAVE);
    EXPECT_EQ(PeriodicalField("P1", "LOCATION"), "REF");
}

TEST_F(CPeriodicalPageTest, RendersThePeriodicalAndSubscriptionsTabsWithinTheScreen)
{
    AddPeriodical("P1", "Nature", {{"NOTE", "Kept two years"}, {"SUBSCOST", "120.00"}});
    AddSubscription("P1", 0, {{"DESC", "Library copy"}, {"PAYMENT", "D"}, {"START", "20260301"}, {"SUBUNIT", "12"},
                              {"SUBLNGTH", "M"}});
    Open();
    auto* pWidget = static_cast<QWidget*>(m_pDlg->GetNativeWidget());
    ASSERT_NE(pWidget, nullptr);
    pWidget->show();
    // The order matters: 0 switches to no tab, so the Periodical shot has to come first, while the
    // dialog still shows the tab it opened on.
    const struct
    {
        const char* pszFile;
        int nSubPage;  // on the Ordering tab; 0 the Periodical tab
    } aShots[] = {{"PeriodicalTab.png", 0}, {"PeriodicalPricing.png", IDC_SUBTAB_PRICING},
                  {"PeriodicalSubscriptions.png", IDC_SUBTAB_SUBSCRIPTIONS}};
    for (const auto& shot : aShots)
    {
        SCOPED_TRACE(shot.pszFile);
        if (shot.nSubPage)
        {
            m_pDlg->OnTab(IDC_TAB_ORDERING);
            m_pDlg->GetOrderingPage()->OnSubPage(static_cast<UINT>(shot.nSubPage));
        }
        // Lets pending layout and paint events run first, so that the picture shows the tab just
        // chosen.
        QCoreApplication::processEvents();
        const QImage image = pWidget->grab().toImage();
        // A null image has width and height 0 and would pass both size checks below, hence the
        // fatal check.
        ASSERT_FALSE(image.isNull());
        EXPECT_LE(image.width(), 1024);
        EXPECT_LE(image.height(), 768);
        EXPECT_TRUE(image.save(QCoreApplication::applicationDirPath() + "/" + shot.pszFile));
    }
}
