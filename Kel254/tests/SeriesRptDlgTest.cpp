// The series catalogue dialog over the fixture library: the series listed,
// their titles with their parts, and the export's caption.
#include "SeriesFixture.h"

#include "Kel254Ids.h"
#include "SeriesRptDlg.h"

#include "QORDB32/Permission.h"
#include "testing/ScreenCheck.h"

#include <QWidget>

using namespace kel254test;

namespace
{

class CSeriesRptDlgTest : public CSeriesFixture
{
protected:
    CSeriesRptDlgTest() { m_permission.SetRights(CPermission::RightAll); }

    // For each series listed: its name, then each title's field values.
    static std::string Catalogue(CSeriesRptDlg& dlg, const char* pszField)
    {
        std::string str;
        CDBViewOuter& series = *dlg.GetView("SERIESCATALOGUE");
        for (int bOn = series.GoTop(); bOn; bOn = series.Skip(1))
            str += series.GetString("SUBNAME").str() + ": " + Names(*dlg.GetDBFile("SERIESTITLES"), pszField) + "\n";
        return str;
    }

    CPermission m_permission;
};

} // namespace

TEST_F(CSeriesRptDlgTest, SeriesWithTheirTitlesAndParts)
{
    for (int nMode : {0, 1})
    {
        SCOPED_TRACE(nMode);
        CSeriesRptDlg dlg(nMode, nullptr, &m_permission);
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.GetWindowTextString(),
                  nMode ? "Series: Catalogue export: Management: Kel" : "Series: Catalogues: Reports: Kel");
        EXPECT_EQ(dlg.GetPrefix(), CText(nMode ? "SERIEB" : "SERIEC"));
        // Both range edits empty: every series with a passing title, and
        // only those.
        ASSERT_TRUE(dlg.PreReport());
        EXPECT_EQ(Catalogue(dlg, "TITLE"), "ART SERIES: Art history|Painting\nBIRD BOOKS: Birds of prey\n");
        // The part as stored, else the title's language, else nothing.
        EXPECT_EQ(Catalogue(dlg, "SERIESPART"), "ART SERIES: |Vol. 1\nBIRD BOOKS: ENG\n");
        EXPECT_EQ(Catalogue(dlg, "SERIESPART_TITLE"),
                  "ART SERIES: Art history|Vol. 1. Painting\nBIRD BOOKS: ENG. Birds of prey\n");
        EXPECT_EQ(Catalogue(dlg, "SERIESNAME"), "ART SERIES: ART SERIES|ART SERIES\nBIRD BOOKS: BIRD BOOKS\n");
        EXPECT_EQ(Catalogue(dlg, "ResBRLK->LANGUAGE"), "ART SERIES: |\nBIRD BOOKS: ENG\n");
        // Title fields through the link filter come from its title view.
        CDBViewOuter& links = *dlg.GetView("SERCATFILTER");
        ASSERT_TRUE(links.Seek(links.Key("R2")));
        EXPECT_EQ(links.GetString("ResBRLK->TITLE"), CText("Birds of prey"));
        dlg.PostReport();
        EXPECT_FALSE(dlg.IsWaitCursor());

        // A range: the series from the first to BIRD BOOKS.
        dlg.SetDlgItemText(IDC_254_HEADING_TO, "BIRD");
        ASSERT_TRUE(dlg.PreReport());
        EXPECT_EQ(Names(*dlg.GetView("SERIESCATALOGUE"), "SUBNAME"), "ART SERIES|BIRD BOOKS");
        EXPECT_NE(dlg.Retrieve("CRITERIA").str().find("From: first series"), std::string::npos);
        dlg.PostReport();
        dlg.SetDlgItemText(IDC_254_HEADING_FROM, "CAT");
        m_user.ExpectMessageBox("Nothing to print.", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
        EXPECT_FALSE(dlg.PreReport());
        EXPECT_FALSE(dlg.IsWaitCursor());
        if (nMode == 1)
        {
            auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
            screencheck::Show(pWindow);
            EXPECT_TRUE(screencheck::FitsScreen(pWindow));
            for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
                ADD_FAILURE() << strFault;
        }
        dlg.DestroyWindow();
    }
}
