// The article tabs and the images dialog on a screen: inside 1024x768, no
// control over another; screenshots for people to look at.
#include "ArticleFixture.h"

#include "ArticleImagesDlg.h"

#include "testing/ScreenCheck.h"

#include <QWidget>

using namespace kel201test;

namespace
{

class CArticleScreenTest : public CArticleTest
{
protected:
    // pWindow shown and fitting the screen; pPart (the window, or a page of
    // it) without layout faults.
    static void CheckWindow(QWidget* pWindow, const char* pszName, QWidget* pPart = nullptr)
    {
        SCOPED_TRACE(pszName);
        ASSERT_NE(pWindow, nullptr);
        screencheck::Show(pWindow);
        EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, pszName).empty());
        EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
        for (const std::string& strFault : screencheck::LayoutFaults(pPart ? pPart : pWindow))
            ADD_FAILURE() << strFault;
    }
};

TEST_F(CArticleScreenTest, TheArticleTabsAndTheImagesDialogFitAndNothingOverlaps)
{
    AddHeldIssue(CDate(1, 2, 2026), "February");
    AddArticle("0000001", "Tides of the moon", CDate(1, 2, 2026));
    AddLink<CLKeyart>("0000001", "KEYWORD", "TIDES");
    for (int nTab : {IDC_TAB_ALL_ARTICLES, IDC_TAB_ARTICLES_HELD})
    {
        Open();
        m_pDlg->OnTab(nTab);
        CheckWindow(static_cast<QWidget*>(m_pDlg->GetNativeWidget()),
                    nTab == IDC_TAB_ALL_ARTICLES ? "all-articles" : "articles-held",
                    static_cast<QWidget*>(m_pDlg->GetPage(nTab)->GetNativeWidget()));
        Close();
    }
    CAllArticlesPage& page = OpenAll();
    Edit();
    m_user.OnModal(IDD_ARTICLE_IMAGES, [](CWnd* pWnd) -> INT_PTR {
        CheckWindow(static_cast<QWidget*>(static_cast<CQorDlg*>(pWnd)->GetNativeWidget()), "article-images");
        return IDCANCEL;
    });
    Click(page, IDC_ART_IMAGES);
}

} // namespace
