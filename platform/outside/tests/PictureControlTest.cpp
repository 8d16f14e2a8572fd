// The picture control: created by class id into a dialog's host area, shows
// BMP, JPEG and PNG files, reports a file it cannot open, zooms, scrolls and
// fires its click events.
#include "outside/PictureControl.h"

#include "QORDB32/QorDlg.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <vector>

namespace
{
constexpr UINT IDD_PICTURE = 59101;
constexpr int IDC_PHOTO = 1005;

// The custom item only reserves a place: SetUp creates the control under the same id with an empty
// rectangle, so position and size have to come from here.
const DLGITEM s_itemsPicture[] = {
    {.nID = IDC_PHOTO, .nKind = DLG_CUSTOM, .cx = 160, .cy = 120},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK"},
};
// Registers the template during static initialisation, before a fixture builds m_dlg from the same
// id.
const CDlgTemplateReg s_regPicture(IDD_PICTURE, "Picture", s_itemsPicture);

// Hosts one picture control in a real, shown dialog. m_pCtrl owns the control, m_pImg is a plain
// pointer to the same object, and fired event ids collect in m_vecEvents in firing order.
class CPictureFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here skips the test body, but TearDown still runs, so it has to cope
        // with a null m_pCtrl.
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_dlg.Create());
        auto* pDlgWidget = static_cast<QWidget*>(m_dlg.GetNativeWidget());
        pDlgWidget->show();
        m_pCtrl = CControlFactory::Create(CImgCtrl::kClassID);
        ASSERT_NE(m_pCtrl, nullptr);
        ASSERT_TRUE(m_pCtrl->CreateControl(&m_dlg, IDC_PHOTO, 0, 0, 0, 0));
        // The class id passed to the factory fixes the concrete type, which is what makes this
        // downcast valid.
        m_pImg = static_cast<CImgCtrl*>(m_pCtrl.get());
        // The sink captures the fixture, so the control must not outlive m_vecEvents; TearDown
        // destroys it before the members go.
        m_pImg->SetEventSink([this](int nDispID) { m_vecEvents.push_back(nDispID); });
        // Handles the pending show and layout events, so that the view has its size before a test
        // clicks in it or grabs it.
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The control goes before the dialog window that hosts it.
        m_pCtrl.reset();
        m_dlg.DestroyWindow();
    }

    // A picture file of w by h pixels in one colour.
    std::string MakePicture(const char* pszName, int w, int h, const char* pszFormat = nullptr)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 30));
        QString strPath = m_dir.filePath(pszName);
        // With a null format QImage picks the format from the file suffix. EXPECT is used because
        // ASSERT cannot return from a function that yields a value.
        EXPECT_TRUE(image.save(strPath, pszFormat));
        return strPath.toStdString();
    }

    QWidget* View() const
    {
        // With no name to match, the first direct child widget counts as the view. A widget placed
        // ahead of it in the host would receive the mouse events and be grabbed instead.
        auto* pHost = static_cast<QWidget*>(m_pImg->GetNativeWidget());
        return pHost->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    }

    void Mouse(QEvent::Type type, QPoint pt)
    {
        // The button state describes the moment after the event, so a release reports no button
        // held. sendEvent delivers synchronously: m_vecEvents is up to date when Mouse returns.
        QMouseEvent e(type, QPointF(pt), View()->mapToGlobal(QPointF(pt)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(View(), &e);
    }

    QTemporaryDir m_dir;
    CQorDlg m_dlg{IDD_PICTURE};
    std::unique_ptr<CHostedControl> m_pCtrl;
    CImgCtrl* m_pImg = nullptr;
    std::vector<int> m_vecEvents;
};
} // namespace

TEST_F(CPictureFixture, TakesTheTemplateHostAreaAndShowsEachFormat)
{
    EXPECT_EQ(m_dlg.GetDlgItem(IDC_PHOTO), m_pImg);
    struct Case
    {
        const char* pszFile;
        const char* pszFormat;
    };
    // The pictures replace one another without an unload between them; the BMP one is still loaded
    // when the view is grabbed after the loop.
    for (const Case& c : {Case{"a.png", "PNG"}, Case{"b.jpg", "JPEG"}, Case{"c.bmp", "BMP"}})
    {
        SCOPED_TRACE(c.pszFile);
        std::string strPath = MakePicture(c.pszFile, 64, 48, c.pszFormat);
        ASSERT_TRUE(m_pImg->SetProperty(CImgCtrl::DISPID_FILENAME, strPath.c_str()));
        EXPECT_TRUE(m_pImg->IsLoaded());
        EXPECT_EQ(m_pImg->GetImage().GetWidth(), 64);
        EXPECT_EQ(m_pImg->GetImage().GetHeight(), 48);
        EXPECT_TRUE(m_pImg->IsChildEnabled(CImgCtrl::IDC_ZOOM));
        EXPECT_TRUE(m_pImg->IsChildEnabled(CImgCtrl::IDC_RESET));
        // The whole picture fits the view: nothing to scroll.
        EXPECT_FALSE(m_pImg->IsChildEnabled(CImgCtrl::IDC_HSCROLL));
        EXPECT_FALSE(m_pImg->IsChildEnabled(CImgCtrl::IDC_VSCROLL));
        CText strName;
        ASSERT_TRUE(m_pImg->GetProperty(CImgCtrl::DISPID_FILENAME, strName));
        EXPECT_EQ(strName.str(), strPath);
    }
    // The picture is drawn: the view's centre shows its colour.
    QImage shot = View()->grab().toImage();
    QColor c = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    // The fill is red 200, green 30. The limits leave room for scaling, while a white ground would
    // fail on green.
    EXPECT_GT(c.red(), 150);
    EXPECT_LT(c.green(), 90);
}

TEST_F(CPictureFixture, MissingFileIsReportedAndLeavesNoPicture)
{
    CScriptedUser user;
    // A good picture is loaded first, to prove that a failed open also drops the picture already
    // shown.
    std::string strGood = MakePicture("good.png", 40, 40);
    m_pImg->SetFilename(strGood.c_str());
    ASSERT_TRUE(m_pImg->IsLoaded());

    std::string strMissing = m_dir.filePath("missing.png").toStdString();
    // Scripted beforehand, because the box comes up inside the SetFilename call.
    user.ExpectMessageBox("File not found: " + strMissing, IDOK, std::nullopt, MB_ICONEXCLAMATION);
    m_pImg->SetFilename(strMissing.c_str());
    EXPECT_FALSE(m_pImg->IsLoaded());
    EXPECT_FALSE(m_pImg->GetImage().IsLoaded());
    for (int nChild : {CImgCtrl::IDC_ZOOM, CImgCtrl::IDC_HSCROLL, CImgCtrl::IDC_VSCROLL, CImgCtrl::IDC_RESET})
        EXPECT_FALSE(m_pImg->IsChildEnabled(nChild)) << nChild;
    EXPECT_EQ(user.MessageBoxCount(), 1u);
}

TEST_F(CPictureFixture, FileThatIsNoPictureIsReported)
{
    CScriptedUser user;
    QString strPath = m_dir.filePath("notes.png");
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and has a picture's suffix, so only its content can make the load fail.
    file.write("not a picture");
    file.close();
    user.AnswerMessageBox(IDOK);
    m_pImg->SetFilename(strPath.toUtf8().constData());
    EXPECT_FALSE(m_pImg->IsLoaded());
    // Fatal on purpose: the next line indexes the first box.
    ASSERT_EQ(user.MessageBoxCount(), 1u);
    EXPECT_NE(user.MessageBoxes()[0].strText.find("notes.png"), std::string::npos);
}

TEST_F(CPictureFixture, SameNameTwiceOpensOnceAndEmptyNameUnloads)
{
    std::string strPath = MakePicture("once.png", 30, 30);
    m_pImg->SetFilename(strPath.c_str());
    m_pImg->SetFilename(strPath.c_str());
    // The second call finds the name unchanged and opens nothing, so setting the same path again
    // is no way to reload a file.
    EXPECT_EQ(m_pImg->GetOpenCount(), 1);
    m_pImg->SetFilename("");
    EXPECT_FALSE(m_pImg->IsLoaded());
    EXPECT_FALSE(m_pImg->IsChildEnabled(CImgCtrl::IDC_RESET));
}

TEST_F(CPictureFixture, ZoomEnablesScrollingAndResetRestoresTheWholePicture)
{
    std::string strPath = MakePicture("big.png", 400, 300);
    m_pImg->SetFilename(strPath.c_str());
    m_pImg->ZoomTo(20);
    EXPECT_EQ(m_pImg->GetImage().GetZoom(), 20);
    // Either bar will do, since the proportions of view and picture decide which direction
    // overflows.
    EXPECT_TRUE(m_pImg->IsChildEnabled(CImgCtrl::IDC_HSCROLL) || m_pImg->IsChildEnabled(CImgCtrl::IDC_VSCROLL));
    // False selects the horizontal direction: the view's left edge moves to 50.
    m_pImg->OnScroll(false, 50);
    EXPECT_EQ(m_pImg->GetImage().GetView().left, 50);

    m_pImg->ResetView();
    EXPECT_EQ(m_pImg->GetImage().GetZoom(), 0);
    EXPECT_EQ(m_pImg->GetImage().GetView().left, 0);
    // Zoom 0 stands for the whole picture, and the right edge is inclusive: 400 columns end at
    // 399.
    EXPECT_EQ(m_pImg->GetImage().GetView().right, 399);
    EXPECT_FALSE(m_pImg->IsChildEnabled(CImgCtrl::IDC_HSCROLL));
}

TEST_F(CPictureFixture, ClickWithoutDragAlsoFiresHVClickNoDrag)
{
    QPoint pt(80, 40);
    Mouse(QEvent::MouseButtonPress, pt);
    Mouse(QEvent::MouseButtonRelease, pt);
    EXPECT_EQ(m_vecEvents, (std::vector<int>{DISPID_CLICK, CImgCtrl::DISPID_HVCLICKNODRAG}));

    m_vecEvents.clear();
    Mouse(QEvent::MouseButtonPress, pt);
    // A move of 20 by 10 pixels with the button down makes this a drag, so the plain click remains
    // and the no-drag event is dropped.
    Mouse(QEvent::MouseMove, pt + QPoint(20, 10));
    Mouse(QEvent::MouseButtonRelease, pt + QPoint(20, 10));
    EXPECT_EQ(m_vecEvents, (std::vector<int>{DISPID_CLICK}));
}

TEST_F(CPictureFixture, WithoutScrollBarsNoChildShowsAndEveryClickIsNoDrag)
{
    ASSERT_TRUE(m_pImg->SetProperty(CImgCtrl::DISPID_SCROLLBARS, "0"));
    CText strValue;
    ASSERT_TRUE(m_pImg->GetProperty(CImgCtrl::DISPID_SCROLLBARS, strValue));
    EXPECT_EQ(strValue, CText("0"));
    for (int nChild : {CImgCtrl::IDC_ZOOM, CImgCtrl::IDC_HSCROLL, CImgCtrl::IDC_VSCROLL, CImgCtrl::IDC_RESET})
        EXPECT_FALSE(m_pImg->IsChildVisible(nChild)) << nChild;
    QPoint pt(30, 30);
    Mouse(QEvent::MouseButtonPress, pt);
    // With the bars shown, a move like this would suppress the no-drag event; without them there
    // is nothing to drag, and both events fire.
    Mouse(QEvent::MouseMove, pt + QPoint(25, 25));
    Mouse(QEvent::MouseButtonRelease, pt + QPoint(25, 25));
    EXPECT_EQ(m_vecEvents, (std::vector<int>{DISPID_CLICK, CImgCtrl::DISPID_HVCLICKNODRAG}));
}

TEST(CControlFactoryTest, UnknownClassGivesNullAndProgIdFindsTheControl)
{
    EXPECT_EQ(CControlFactory::Create("{00000000-0000-0000-0000-000000000000}"), nullptr);
    // Create accepts a ProgID as well as a class id.
    EXPECT_NE(CControlFactory::Create("img.imgctrl.1"), nullptr);
}

// Without its scroll bars (the desk's photo) the control is a fixed frame:
// a neutral figure while there is no picture, else the whole picture scaled
// to fit with its proportions kept.
TEST_F(CPictureFixture, WithoutScrollBarsAPictureFitsItsFrameOrAPlaceholderShows)
{
    ASSERT_TRUE(m_pImg->SetProperty(CImgCtrl::DISPID_SCROLLBARS, "0"));
    // The frame is measured only after the layout has settled without the bars.
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_pImg->IsChildVisible(CImgCtrl::IDC_ZOOM));
    EXPECT_FALSE(m_pImg->IsChildVisible(CImgCtrl::IDC_HSCROLL));
    const QSize frame = View()->size();

    QImage empty = View()->grab().toImage();
    const QColor base = QApplication::palette().color(QPalette::Base);
    // Samples the middle column at 38 percent of the height, where the figure must cover the
    // ground; the corner pixel below must stay bare.
    const QColor figure = empty.pixelColor(empty.width() / 2, empty.height() * 38 / 100);
    EXPECT_NE(figure, base) << "a figure stands in for the missing photo";
    EXPECT_EQ(empty.pixelColor(3, 3), base);

    // A wide picture: as wide as the frame, centred, the whole of it shown.
    m_pImg->SetFilename(MakePicture("wide.png", frame.width() * 4, frame.height()).c_str());
    ASSERT_TRUE(m_pImg->IsLoaded());
    QCoreApplication::processEvents();
    // The picture must adapt to the frame, not the frame to the picture.
    EXPECT_EQ(View()->size(), frame);
    QImage shot = View()->grab().toImage();
    const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    EXPECT_GT(centre.red(), 150);
    EXPECT_LT(centre.green(), 90);
    // Four times the frame's width at equal height scales to a quarter of the height: in a 160 by
    // 120 frame, 30 rows starting at 45. Row 2 is therefore ground, and the limit assumes a light
    // base colour.
    EXPECT_GT(shot.pixelColor(shot.width() / 2, 2).green(), 150) << "above the picture is the frame's ground";
}
