// A face the PDF page writer cannot embed as a font program (a Type 1
// face, a bitmap face, CID-keyed CFF outlines: CPdfFontSubset takes
// TrueType and CFF outlines only) written as Type 3 fonts: each glyph a
// document shows is drawn once, its outline in a procedure of the font
// (in thousandths of the em, as the face draws it at a thousand pixels),
// and every use of it on a page is a code shown as text, so the page
// keeps its text layer (a ToUnicode map reads each code as the character
// the face maps to its glyph) and stays small.
//
// A Type 3 font's codes are single bytes: the glyphs take codes in the
// order the document first shows them, 256 a font, a new font (a
// dictionary of its own) for the next 256. Pages are handed to the
// writer's thread in order and their runs in this face are written there,
// so a document's codes and fonts are the same however its pages were
// drawn. The writer's thread only.
#pragma once

#include <QList>
#include <QPointF>
#include <QRawFont>

#include <string>
#include <unordered_map>
#include <vector>

namespace kelwin
{
class CPdfFile;

class CPdfType3Font
{
public:
    explicit CPdfType3Font(const QRawFont& face);

    // Writes a text object showing the glyphs at origin + positions
    // (device pixels, pre-stretch; y the baseline), stretched across by
    // fScale, in the face at fSize pixels.
    void PutRun(std::string& s, CPdfFile& file, double fSize, double fScale, const QPointF& origin,
                const QList<quint32>& listGlyphs, const QList<QPointF>& listPositions, qsizetype nGlyphs);

    // The fonts' objects, at the document's end; and their entries for
    // the pages' resources ("/Fn n 0 R").
    void Write(CPdfFile& file) const;
    std::string ResourceEntries() const;

private:
    struct CGlyph
    {
        int nFont = 0;        // which of the fonts
        int nCode = 0;        // its code there
        double fWidth = 0;    // thousandths of the em, as /Widths writes it
        std::string strProc;  // its procedure
        char32_t c = 0;       // the character it reads as (0: none)
    };
    const CGlyph& GlyphOf(quint32 nGlyph, CPdfFile& file);
    void MakeCharacters();

    QRawFont m_face;  // at a thousand pixels
    std::string m_strName;
    bool m_bHaveCharacters = false;
    std::unordered_map<quint32, char32_t> m_mapCharOf;  // by glyph
    std::unordered_map<quint32, CGlyph> m_mapGlyphs;
    // By font: its object and its glyphs, by code.
    std::vector<int> m_vecFonts;
    std::vector<std::vector<quint32>> m_vecCodes;
};
} // namespace kelwin
