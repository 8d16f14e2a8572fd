// The page surface's shaping without a text layout: every text it takes
// comes out as the layout shapes it (the same glyphs at the same positions,
// the same advance and width), and what it does not take (tabs, marks that
// combine, right-to-left and non-Latin scripts, decorated fonts, broken
// UTF-8) is left to the layout.
#include "win/PageWriterQt_p.h"
#include "win/TextShaperQt_p.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using kelwin::CQtFontSpec;
using kelwin::CQtTextShaper;
using kelwin::CShapedText;

CQtFontSpec Spec(const char* pszFace, int nPixels, int nWeight = 400, bool bItalic = false)
{
    CQtFontSpec spec;
    spec.strFace = pszFace;
    spec.nPixels = nPixels;
    spec.nWeight = nWeight;
    spec.bItalic = bItalic;
    return spec;
}

std::string LongText(size_t nBytes)
{
    std::string str;
    while (str.size() < nBytes)
        str += "Wave To AV office fjord 1,234.50 ";
    str.resize(nBytes);
    return str;
}

// What the layout makes of the text, compared with the shaper's.
void ExpectAsLayout(CQtTextShaper& shaper, const std::string& strText, const CShapedText& fast)
{
    const QString str = QString::fromUtf8(strText);
    const CShapedText full = kelwin::ShapeWithLayout(shaper.GetFont(), shaper.MainFace(), str);
    ASSERT_TRUE(full.bGlyphs);
    EXPECT_EQ(fast.listGlyphs, full.listGlyphs);
    ASSERT_EQ(fast.listPositions.size(), full.listPositions.size());
    for (qsizetype i = 0; i < full.listPositions.size(); ++i)
    {
        // Exactly: the PDF's glyph positions are written from these.
        EXPECT_EQ(fast.listPositions[i].x(), full.listPositions[i].x()) << "glyph " << i;
        EXPECT_EQ(fast.listPositions[i].y(), full.listPositions[i].y()) << "glyph " << i;
    }
    EXPECT_EQ(fast.fAdvance, full.fAdvance);
    EXPECT_EQ(fast.fBaseline, full.fBaseline);
    EXPECT_FALSE(full.bUnderline || full.bOverline || full.bStrikeOut);
    double fWidth = -1;
    ASSERT_TRUE(shaper.Width(strText, fWidth));
    EXPECT_EQ(fWidth, QFontMetricsF(shaper.GetFont()).horizontalAdvance(str));
}
} // namespace

TEST(CQtTextShaperTest, TextsItTakesComeOutAsTheLayoutShapesThem)
{
    const struct
    {
        std::string strText;
        bool bTaken;
    } cases[] = {
        {"Loan Statistics by Borrower", true},
        {"AVATAR Wave Tokyo, P. Yo LT", true},         // kerned pairs
        {"office affine fjord fi fl ffi", true},       // pairs a ligature would join
        {"\xc3\x89mile Zo\xc3\xab, Fa\xc3\xa7" "ade \xc3\x98re \xc3\x9f", true},  // Latin-1 letters
        {"\xc5\x81\xc3\xb3" "d\xc5\xba \xc5\xa0\xc5\xa5" "astn\xc3\xbd", true},  // Latin Extended-A
        {"  Indented, 1,234.50   ", true},             // blanks at both ends
        {"x", true},
        {"12/03/2026 - [#7] 50% {ok} ~ \"q\" 'a' @ \\ |", true},
        {LongText(1000), true},
        {"", false},
        {"a\tb", false},                                // the layout's tab stops
        {"co\xc2\xad" "operate", false},                // soft hyphen
        {"e\xcc\x81t\xc3\xa9", false},                  // a mark that combines
        {"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", false},    // Hebrew, right to left
        {"\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7", false},  // Arabic
        {"Book \xe6\xbc\xa2\xe5\xad\x97", false},       // glyphs the face lacks
        {"Price 5 \xe2\x82\xac", false},
        {"bad \xff\xfe", false},                        // not UTF-8
        {"line\nbreak", false},
        {LongText(5000), false},                        // longer than the longest checked
    };
    std::vector<CQtFontSpec> vecSpecs = {Spec("DejaVu Sans", 50), Spec("DejaVu Sans", 83, 700),
                                         Spec("DejaVu Serif", 33, 400, true), Spec("DejaVu Sans Mono", 41)};
    // An OpenType face kerned in its positioning table alone, where the
    // printing system's fonts are installed.
    if (QFontDatabase::families().contains(QStringLiteral("Nimbus Sans [UKWN]")))
        vecSpecs.push_back(Spec("Nimbus Sans [UKWN]", 50));
    for (const CQtFontSpec& spec : vecSpecs)
    {
        SCOPED_TRACE(spec.strFace.toStdString() + " " + std::to_string(spec.nPixels));
        CQtTextShaper shaper(spec.MakeFont());
        // Twice: the second time every character has been seen.
        for (int nPass = 0; nPass < 2; ++nPass)
            for (const auto& c : cases)
            {
                SCOPED_TRACE(c.strText.substr(0, 40));
                CShapedText fast;
                const bool bTaken = shaper.Shape(c.strText, fast);
                EXPECT_EQ(bTaken, c.bTaken);
                double fWidth = 0;
                EXPECT_EQ(shaper.Width(c.strText, fWidth), c.bTaken);
                if (bTaken)
                    ExpectAsLayout(shaper, c.strText, fast);
                else
                    EXPECT_FALSE(fast.bGlyphs);
            }
    }
}

TEST(CQtTextShaperTest, AnUnderlinedOrStruckOutFontIsLeftToTheLayout)
{
    for (const bool bUnderline : {true, false})
    {
        CQtFontSpec spec = Spec("DejaVu Sans", 50);
        spec.bUnderline = bUnderline;
        spec.bStrikeOut = !bUnderline;
        CQtTextShaper shaper(spec.MakeFont());
        CShapedText fast;
        EXPECT_FALSE(shaper.Shape("Plain text", fast));
        const CShapedText full = kelwin::ShapeWithLayout(shaper.GetFont(), shaper.MainFace(), "Plain text");
        EXPECT_TRUE(full.bGlyphs);
        EXPECT_EQ(full.bUnderline, bUnderline);
        EXPECT_EQ(full.bStrikeOut, !bUnderline);
    }
}

// A font's first text may begin with blanks, or be blanks only: the blank
// is still taken for the texts that follow.
TEST(CQtTextShaperTest, ABlankMetFirstIsTakenLikeAnyCharacter)
{
    for (const char* pszFirst : {" ", "   ", "  12"})
    {
        SCOPED_TRACE(std::string("'") + pszFirst + "'");
        CQtTextShaper shaper(Spec("DejaVu Sans", 50).MakeFont());
        CShapedText first;
        const bool bFirst = shaper.Shape(pszFirst, first);
        const CShapedText full = kelwin::ShapeWithLayout(shaper.GetFont(), shaper.MainFace(), pszFirst);
        EXPECT_EQ(bFirst, full.bGlyphs);
        if (bFirst)
            ExpectAsLayout(shaper, pszFirst, first);
        CShapedText fast;
        ASSERT_TRUE(shaper.Shape("Two words", fast));
        ExpectAsLayout(shaper, "Two words", fast);
    }
}

// Shapers made by Shared learn together, per font: whatever shapers of
// other sizes, weights and faces learnt before, on other threads, and
// while another thread shapes in the same font, every text comes out as
// the layout shapes it in the shaper's own font.
TEST(CQtTextShaperTest, SharedShapersShapeAsTheLayoutWhateverOthersLearntFirst)
{
    const std::vector<std::string> vecTexts = {"AVATAR Wave Tokyo, P. Yo LT", "office affine fjord",
                                               "\xc3\x89mile Zo\xc3\xab 1,234.50", "  x  ", "Quixby {7/8} ~"};
    // Run one: texts in one order, in fonts of one family at odd sizes.
    const std::vector<CQtFontSpec> vecSpecs = {Spec("DejaVu Sans", 47), Spec("DejaVu Sans", 61, 700),
                                               Spec("DejaVu Sans", 61), Spec("DejaVu Serif", 47, 400, true)};
    auto ShapeAll = [&](bool bBackwards) {
        for (const CQtFontSpec& spec : vecSpecs)
        {
            SCOPED_TRACE(spec.strFace.toStdString() + " " + std::to_string(spec.nPixels) + " " +
                         std::to_string(spec.nWeight));
            const std::unique_ptr<CQtTextShaper> pShaper = CQtTextShaper::Shared(spec.MakeFont());
            for (size_t n = 0; n < vecTexts.size(); ++n)
            {
                const std::string& strText = vecTexts[bBackwards ? vecTexts.size() - 1 - n : n];
                CShapedText fast;
                ASSERT_TRUE(pShaper->Shape(strText, fast)) << strText;
                ExpectAsLayout(*pShaper, strText, fast);
            }
        }
    };
    std::thread(ShapeAll, false).join();
    std::thread(ShapeAll, true).join();
    // Two threads at once, each through fonts the other is shaping in.
    std::thread first(ShapeAll, true), second(ShapeAll, false);
    first.join();
    second.join();
}

// A shaper reads its own copy of what the font's shapers learnt: a copy
// taken before another shaper learnt more characters still shapes a text
// of old and new characters as the layout does, and a character one
// refused is refused by the other.
TEST(CQtTextShaperTest, AShaperFindsWhatAnotherLearntSinceItLastLooked)
{
    const CQtFontSpec spec = Spec("DejaVu Sans", 53, 600);
    const std::unique_ptr<CQtTextShaper> pFirst = CQtTextShaper::Shared(spec.MakeFont());
    const std::unique_ptr<CQtTextShaper> pSecond = CQtTextShaper::Shared(spec.MakeFont());
    CShapedText fast;
    ASSERT_TRUE(pSecond->Shape("AV to", fast));
    ExpectAsLayout(*pSecond, "AV to", fast);
    // The first learns characters the second has not met, and refuses a
    // tab.
    ASSERT_TRUE(pFirst->Shape("Wyk 1,234.50 fjord", fast));
    EXPECT_FALSE(pFirst->Shape("a\tb", fast));
    for (const char* psz : {"Wyk AV to 1,234.50", "fjord to AV", "AVAV toto kyW"})
    {
        ASSERT_TRUE(pSecond->Shape(psz, fast)) << psz;
        ExpectAsLayout(*pSecond, psz, fast);
    }
    double fWidth = 0;
    EXPECT_FALSE(pSecond->Shape("to\tAV", fast));
    EXPECT_FALSE(pSecond->Width("to\tAV", fWidth));
}

// A line is measured word by word, each text going on from the one before,
// and then drawn: every prefix measures as it measures on its own (the
// kerning of the pair where one text ended and the next goes on
// included), and the glyphs appended are Shape's, placed from the text's
// top-left to the bit. A text cut inside a character, refused, does not
// make the text it goes on to refused.
TEST(CQtTextShaperTest, TextsGoingOnFromTheOneBeforeMeasureAndPlaceAsOnTheirOwn)
{
    const CQtFontSpec spec = Spec("DejaVu Sans", 57);
    CQtTextShaper shaper(spec.MakeFont());
    CQtTextShaper fresh(spec.MakeFont());
    const std::string strLine = "AVA Wave To\xc3\x89mile Yo, 1,234.50 LT";
    for (size_t nEnd = 1; nEnd <= strLine.size(); ++nEnd)
    {
        const std::string strPrefix = strLine.substr(0, nEnd);
        SCOPED_TRACE(strPrefix);
        double fWidth = -1, fAlone = -1;
        const bool bTaken = shaper.Width(strPrefix, fWidth);
        // Measured after another text, not going on from the one before.
        (void)fresh.Width("x", fAlone);
        ASSERT_EQ(bTaken, fresh.Width(strPrefix, fAlone));
        if (!bTaken)
            continue;
        EXPECT_EQ(fWidth, fAlone);
        CShapedText shaped;
        ASSERT_TRUE(fresh.Shape(strPrefix, shaped));
        QList<quint32> listGlyphs = {7};
        QList<QPointF> listPositions = {QPointF(1, 2)};
        const double fLeft = 10.25, fTop = 331.5;
        ASSERT_TRUE(shaper.AppendShaped(strPrefix, fLeft, fTop, listGlyphs, listPositions));
        ASSERT_EQ(listGlyphs.size(), shaped.listGlyphs.size() + 1);
        ASSERT_EQ(listPositions.size(), listGlyphs.size());
        EXPECT_EQ(listGlyphs.mid(1), shaped.listGlyphs);
        const QPointF origin(fLeft, fTop - shaped.fBaseline);
        for (qsizetype i = 0; i < shaped.listPositions.size(); ++i)
        {
            const QPointF at = origin + shaped.listPositions[i];
            EXPECT_EQ(listPositions[i + 1].x(), at.x()) << "glyph " << i;
            EXPECT_EQ(listPositions[i + 1].y(), at.y()) << "glyph " << i;
        }
    }
    // Only a character's first byte, then the whole character.
    double fWidth = 0;
    EXPECT_FALSE(shaper.Width("To\xc3", fWidth));
    EXPECT_TRUE(shaper.Width("To\xc3\x89", fWidth));
    EXPECT_FALSE(shaper.Width("To\xc3\x89\t", fWidth));
    EXPECT_TRUE(shaper.Width("To\xc3\x89", fWidth));
}

// A face may kern a pair of digits or signs one way in a text of those
// alone and another way beside letters (Liberation Sans and Serif kern
// "11" so at most sizes): whichever texts a shaper met first, and so
// learnt its characters in, every text it takes comes out as the layout
// shapes it, and it takes the same texts.
TEST(CQtTextShaperTest, TextsShapeAsTheLayoutWhateverOrderTheirCharactersWereLearntIn)
{
    // What a fresh shaper meets before the texts: nothing, letters first,
    // digits and signs first, or both in one text.
    const char* const apszFirst[] = {"", "Room", "11/11 1 11", "0123456789 /.,-:()", "Room 11/11"};
    const char* const apszTexts[] = {"11/11",   "1 11",     "a11",   "11a",      "Room 11",  "11",
                                     "111-11",  "(11)",     "1.11",  "11:11",    "1/1",      "01/11/2011",
                                     "11 Room", "x 11/11 y", "7/7",  "1,111.11", "Room 101"};
    int nFaces = 0;
    for (const char* pszFace : {"Liberation Sans", "Liberation Serif"})
        for (const int nPixels : {13, 20, 21, 22, 23, 24, 25, 26, 27, 42})
        {
            const QFont font = Spec(pszFace, nPixels).MakeFont();
            // Fontconfig may stand another face in for a missing one.
            if (QRawFont::fromFont(font).familyName() != QLatin1String(pszFace))
                continue;
            ++nFaces;
            std::vector<bool> vecTakenFirst;  // by the shaper that met nothing first
            for (const char* pszFirst : apszFirst)
            {
                SCOPED_TRACE(std::string(pszFace) + " " + std::to_string(nPixels) + ", first '" + pszFirst + "'");
                CQtTextShaper shaper(font);
                CShapedText fast;
                (void)shaper.Shape(pszFirst, fast);
                std::vector<bool> vecTaken;
                for (const char* pszText : apszTexts)
                {
                    SCOPED_TRACE(pszText);
                    vecTaken.push_back(shaper.Shape(pszText, fast));
                    if (vecTaken.back())
                        ExpectAsLayout(shaper, pszText, fast);
                }
                if (vecTakenFirst.empty())
                    vecTakenFirst = vecTaken;
                EXPECT_EQ(vecTaken, vecTakenFirst);
            }
        }
    if (nFaces == 0)
        GTEST_SKIP() << "Liberation Sans and Serif are not on this machine";
}

// Figures, dates and signs, alone and beside letters, in every kind of face
// a school's machine prints with (TrueType, OpenType CFF and Type 1, as the
// printing system's fonts bring them): the shaper takes each, whatever it
// met first, and places every glyph where the layout places it. A report's
// columns of dates and amounts are most of its texts; one refused here is
// laid out by the layout, text by text.
TEST(CQtTextShaperTest, FiguresDatesAndSignsShapeAsTheLayoutPlacesThemInEveryKindOfFace)
{
    const char* const apszTexts[] = {"12/03/2026", "01/11/2011", "11:11",    "2026-03-12", "1,234.50", "-17.25",
                                     "$3.20",      "(42)",       "100%",     "#7",         "+1",       "0123456789",
                                     "3 x 4 = 12", "*",          "1",        "Page 1 of 12", "Due 12/03/2026"};
    // What a fresh shaper meets before them: nothing, letters, or figures.
    const char* const apszFirst[] = {"", "Loan Statistics by Borrower", "9"};
    const char* const apszBases[] = {"DejaVu Sans",  "DejaVu Serif",       "DejaVu Sans Mono", "Nimbus Sans",
                                     "Nimbus Roman", "Nimbus Sans Narrow", "Nimbus Mono PS"};
    enum EKind
    {
        kTrueType,
        kCff,
        kType1
    };
    bool abMet[3] = {};
    for (const QString& strFamily : QFontDatabase::families())
    {
        // A family in files of several kinds is listed once for each
        // foundry ("Nimbus Sans [urw]", "Nimbus Sans [UKWN]").
        const QString strBase = strFamily.section(QLatin1String(" ["), 0, 0);
        if (std::none_of(std::begin(apszBases), std::end(apszBases),
                         [&](const char* psz) { return strBase == QLatin1String(psz); }))
            continue;
        for (const int nPixels : {25, 50, 67, 83, 100, 167})
            for (const int nWeight : {400, 700})
            {
                const QFont font = Spec(strFamily.toUtf8().constData(), nPixels, nWeight).MakeFont();
                const QRawFont face = QRawFont::fromFont(font);
                ASSERT_TRUE(face.isValid());
                const EKind eKind = !face.fontTable("glyf").isEmpty()   ? kTrueType
                                    : !face.fontTable("CFF ").isEmpty() ? kCff
                                                                        : kType1;
                abMet[eKind] = true;
                for (const char* pszFirst : apszFirst)
                {
                    SCOPED_TRACE(strFamily.toStdString() + " " + std::to_string(nPixels) + " px, weight " +
                                 std::to_string(nWeight) + ", kind " + std::to_string(eKind) + ", first '" +
                                 pszFirst + "'");
                    CQtTextShaper shaper(font);
                    CShapedText fast;
                    (void)shaper.Shape(pszFirst, fast);
                    for (const char* pszText : apszTexts)
                    {
                        SCOPED_TRACE(pszText);
                        ASSERT_TRUE(shaper.Shape(pszText, fast));
                        ExpectAsLayout(shaper, pszText, fast);
                    }
                }
            }
    }
    EXPECT_TRUE(abMet[kTrueType]);
    // Which kinds this machine has: URW's faces come as CFF, Type 1 or both.
    RecordProperty("cff", abMet[kCff] ? "met" : "not installed");
    RecordProperty("type1", abMet[kType1] ? "met" : "not installed");
}
