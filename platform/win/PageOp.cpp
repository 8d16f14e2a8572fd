// Print font descriptions (see PageOp_p.h).
#include "win/PageOp_p.h"

#include <algorithm>

namespace kelwin
{
QFont CQtFontSpec::MakeFont() const
{
    QFont font(strFace);
    // Advances of whole device pixels: measured and printed alike, and a
    // page's glyph positions are short numbers in the PDF.
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(nWeight, 100, 900)));
    font.setItalic(bItalic);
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
