// CQorImage: loading and its failures, the format list, and the arithmetic
// of the visible part at each zoom level.
#include "QORDB32/QorImage.h"

#include "QORDB32/QorException.h"
#include "testing/RecordingSurface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace
{
std::string MakePng(const QTemporaryDir& dir, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QString strPath = dir.filePath("p.png");
    EXPECT_TRUE(image.save(strPath));
    return strPath.toStdString();
}
} // namespace

TEST(CQorImageTest, FormatListEndsWithAnEmptyName)
{
    std::vector<std::string> aNames;
    for (int i = 0; !CQorImage::GetFormat(i, false).IsEmpty(); ++i)
        aNames.push_back(CQorImage::GetFormat(i, false).str());
    EXPECT_EQ(aNames, (std::vector<std::string>{"BMP", "GIF", "JPEG", "JPG", "PBM", "PGM", "PNG", "PPM", "XBM", "XPM"}));
    EXPECT_TRUE(CQorImage::GetFormat(-1, false).IsEmpty());
    EXPECT_EQ(CQorImage::GetFormat(6, true), CText("*.png"));
}

TEST(CQorImageTest, MissingFileThrowsAFileExceptionAndLeavesNothingLoaded)
{
    CQorImage image;
    try
    {
        image.Open("/nonexistent/photo.png");
        FAIL() << "no exception";
    }
    catch (CFileException* e)
    {
        EXPECT_EQ(e->GetCause(), CFileException::fileNotFound);
        EXPECT_STREQ(e->what(), "File not found: /nonexistent/photo.png");
        e->Delete();
    }
    EXPECT_FALSE(image.IsLoaded());
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetMaxZoom(), 0);
}

TEST(CQorImageTest, VisiblePartShrinksAsTheZoomGrows)
{
    QTemporaryDir dir;
    CQorImage image;
    image.Open(MakePng(dir, 400, 200).c_str());
    EXPECT_EQ(image.GetView().right, 399);
    EXPECT_EQ(image.GetView().bottom, 199);

    struct Case
    {
        int nZoom;
        int nVisibleWidth; // picture pixels in an output of 200 by 200
    };
    // Level 0 fits the width (scale 0.5); level z enlarges by 1 + z / 10.
    const Case aCases[] = {{0, 400}, {10, 200}, {30, 100}, {40, 80}, {99, 80}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.nZoom);
        image.SetZoom(c.nZoom);
        CImageRect rcVisible;
        CImageRect rcOutput;
        image.GetRects(200, 200, rcVisible, rcOutput);
        EXPECT_EQ(rcVisible.Width(), c.nVisibleWidth);
        EXPECT_LE(rcOutput.Width(), 200);
        EXPECT_LE(rcOutput.Height(), 200);
    }
    // Level 0: the whole picture, centred vertically in the output.
    image.SetZoom(0);
    CImageRect rcVisible;
    CImageRect rcOutput;
    image.GetRects(200, 200, rcVisible, rcOutput);
    EXPECT_EQ(rcVisible.Height(), 200);
    EXPECT_EQ(rcOutput.top, 50);
    EXPECT_EQ(rcOutput.Height(), 100);

    // A view moved past the end is held inside the picture.
    image.SetZoom(40);
    image.SetView({390, 0, 399 + 390, 199});
    image.GetRects(200, 200, rcVisible, rcOutput);
    EXPECT_EQ(rcVisible.right, 399);

    image.Unload();
    EXPECT_FALSE(image.IsLoaded());
}

TEST(CQorImageTest, PrintPlacesTheWholePictureCentredInTheTarget)
{
    QTemporaryDir dir;
    CQorImage image;
    std::string strFile = MakePng(dir, 400, 200);
    image.Open(strFile.c_str());
    CRecordingSurface surface;
    CLogRect rc;
    rc.left = 1000;
    rc.top = 5000;
    rc.right = 3000; // 2000 wide
    rc.bottom = 3000; // 2000 high, downwards with y up
    image.Print(surface, rc);
    auto vecPictures = surface.GetRecording()->Of(CSurfaceRecord::Picture);
    ASSERT_EQ(vecPictures.size(), 1u);
    const CSurfaceRecord& r = vecPictures[0];
    EXPECT_EQ(r.strText, strFile);
    EXPECT_NEAR(std::abs(r.x2 - r.x), 2000, 2);
    EXPECT_NEAR(std::abs(r.y2 - r.y), 1000, 2); // the aspect kept
    EXPECT_NEAR(std::min(r.y, r.y2), 3500, 2);  // centred: 500 above and below

    CQorImage empty;
    empty.Print(surface, rc);
    EXPECT_EQ(surface.GetRecording()->Of(CSurfaceRecord::Picture).size(), 1u);
}
