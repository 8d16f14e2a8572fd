// Print font descriptions (see PageOp_p.h).
#include "win/PageOp_p.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace kelwin
{
namespace
{
// The family and style a description is printed in, where Qt's own choice
// was not the one asked for (empty: Qt's choice stands).
struct CChosenFace
{
    QString strFamily;  // with its foundry ("Nimbus Sans [UKWN]")
    QString strStyle;
};

// How far a face's style is from the weight and slant asked for: a slant
// apart weighs more than any weight apart, and a narrowed or widened style
// (which Qt files under its family's name: "DejaVu Sans Condensed") a
// little more than a style of the face's own width.
int StyleDistance(const QFont& face, const QString& strStyle, int nWeight, bool bItalic)
{
    const bool bSlanted = face.style() != QFont::StyleNormal;
    int nDistance = (bSlanted != bItalic ? 10000 : 0) + std::abs(face.weight() - nWeight);
    for (const char* pszWidth : {"Condensed", "Narrow", "Compressed", "Expanded", "Extended"})
        if (strStyle.contains(QLatin1String(pszWidth), Qt::CaseInsensitive))
            nDistance += 50;
    return nDistance;
}

// Qt picks a style among a family's foundries by a score of its own, and
// where a family's files come from several foundries it may take a style
// of one foundry over a nearer one of another: with only URW's OpenType
// files, whose regular and bold name one foundry and whose italics
// another, a medium weight came out in italics. The face Qt picked is
// checked against every style of its family, in every foundry, for the
// weight and slant asked; a nearer one is named with its foundry and
// style. Found once for the process.
CChosenFace ChooseFace(const QFont& font, int nWeight, bool bItalic)
{
    static std::mutex s_mutex;
    static QHash<QString, CChosenFace> s_mapChosen;
    const QString strKey =
        font.family() + QLatin1Char('/') + QString::number(nWeight) + (bItalic ? QLatin1String("/i") : QLatin1String(""));
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        auto it = s_mapChosen.constFind(strKey);
        if (it != s_mapChosen.constEnd())
            return *it;
    }
    CChosenFace chosen;
    const QFontInfo info(font);
    const QString strPicked = info.family();
    const int nPicked =
        StyleDistance(QFontDatabase::font(strPicked, info.styleName(), 12), info.styleName(), nWeight, bItalic);
    // The family without its foundry, and its foundries.
    QString strBase = strPicked;
    if (const qsizetype n = strBase.indexOf(QLatin1String(" [")); n > 0 && strBase.endsWith(QLatin1Char(']')))
        strBase.truncate(n);
    int nBest = nPicked;
    const QStringList listFamilies = QFontDatabase::families();
    for (const QString& strFamily : listFamilies)
    {
        if (strFamily != strBase && !strFamily.startsWith(strBase + QLatin1String(" [")))
            continue;
        for (const QString& strStyle : QFontDatabase::styles(strFamily))
        {
            const int nDistance =
                StyleDistance(QFontDatabase::font(strFamily, strStyle, 12), strStyle, nWeight, bItalic);
            if (nDistance < nBest)
            {
                nBest = nDistance;
                chosen.strFamily = strFamily;
                chosen.strStyle = strStyle;
            }
        }
    }
    std::lock_guard<std::mutex> lock(s_mutex);
    constexpr qsizetype kMaxFaces = 1024;
    if (s_mapChosen.size() >= kMaxFaces)
        s_mapChosen.clear();
    s_mapChosen.insert(strKey, chosen);
    return chosen;
}
} // namespace

QFont CQtFontSpec::MakeFont() const
{
    QFont font(strFace);
    // Advances of whole device pixels: measured and printed alike, and a
    // page's glyph positions are short numbers in the PDF.
    font.setHintingPreference(QFont::PreferFullHinting);
    const int nQtWeight = std::clamp(nWeight, 100, 900);
    font.setWeight(static_cast<QFont::Weight>(nQtWeight));
    font.setItalic(bItalic);
    const CChosenFace chosen = ChooseFace(font, nQtWeight, bItalic);
    if (!chosen.strFamily.isEmpty())
    {
        font.setFamily(chosen.strFamily);
        font.setStyleName(chosen.strStyle);
    }
    font.setUnderline(bUnderline);
    font.setStrikeOut(bStrikeOut);
    // No ligatures: a report's text reads in the PDF as typed ("fill", not
    // a single "fi" glyph and "ll"), and prints as wide as it measured
    // letter by letter. A letter spacing of 100 per cent changes no
    // advance, but makes the shaper keep letters apart.
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    font.setPixelSize(std::max(1, nPixels));
    return font;
}
} // namespace kelwin
