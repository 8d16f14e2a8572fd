// CImg: the picture control made by its class id in a dialog, with its
// filename property.
#include "desk/Img.h"

#include "QORDB32/QorDlg.h"
#include "outside/PictureControl.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

namespace
{
constexpr UINT IDD_IMG_HOST = 59301;
constexpr int IDC_PHOTO = 1005;

// The custom item has the id that the test later gives to CImg::Create, so looking up IDC_PHOTO in
// the dialog must then find the control that was made.
const DLGITEM s_itemsHost[] = {
    {.nID = IDC_PHOTO, .nKind = DLG_CUSTOM, .cx = 80, .cy = 80},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK"},
};
const CDlgTemplateReg s_regHost(IDD_IMG_HOST, "Borrower images", s_itemsHost);
} // namespace

TEST(CImgTest, CreatesThePictureControlAndSetsItsFilename)
{
    // The directory and the picture in it are removed when dir goes out of scope, so it is
    // declared first and outlasts the dialog and the control. The sides differ, 20 by 10, so a
    // width of 20 cannot be the height read by mistake.
    QTemporaryDir dir;
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::green);
    std::string strPath = dir.filePath("photo.png").toStdString();
    ASSERT_TRUE(image.save(QString::fromStdString(strPath)));

    CQorDlg dlg(IDD_IMG_HOST);
    ASSERT_TRUE(dlg.Create());
    CImg img;
    EXPECT_TRUE(img.GetFilename().IsEmpty());
    ASSERT_TRUE(img.Create("", 0, 0, 0, 100, 100, &dlg, IDC_PHOTO));
    EXPECT_FALSE(img.Create("", 0, 0, 0, 100, 100, &dlg, IDC_PHOTO)); // once
    // The cast shows that the control really is a CImgCtrl, and gives access to the loaded image,
    // which CImg is not asked for here.
    auto* pCtrl = dynamic_cast<CImgCtrl*>(img.GetControl());
    ASSERT_NE(pCtrl, nullptr);
    EXPECT_EQ(dlg.GetDlgItem(IDC_PHOTO), pCtrl);

    img.SetFilename(strPath.c_str());
    EXPECT_EQ(img.GetFilename().str(), strPath);
    EXPECT_TRUE(pCtrl->IsLoaded());
    EXPECT_EQ(pCtrl->GetImage().GetWidth(), 20);

    img.ShowWindow(SW_HIDE);
    EXPECT_FALSE(pCtrl->IsWindowVisible());
    dlg.DestroyWindow();
}

TEST(CImgTest, WithoutAParentWindowNothingIsCreated)
{
    CImg img;
    EXPECT_FALSE(img.Create("", 0, 0, 0, 10, 10, nullptr, 7));
    EXPECT_EQ(img.GetControl(), nullptr);
    img.SetFilename("x.png"); // harmless without a control
    EXPECT_TRUE(img.GetFilename().IsEmpty());
}
