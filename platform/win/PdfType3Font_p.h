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
// order the document first shows them, 255 a font (its first code is a
// reference glyph no page shows), a new font for the next 255; each is
// named after the face and its style (its BaseFont, which a reader lists
// as the font's name: a Type 3 font has no name of its own). Each size
// the face is drawn at has dictionaries of its own, sharing the glyphs'
// procedures and their ToUnicode maps, whose codes are as wide as the
// glyphs' advances at that size as the text was laid out (to a tenth of a
// thousandth of the em): the reader's pen then goes from glyph to glyph as
// the layout placed them, and a page moves only the glyphs placed
// otherwise. Pages are handed to the writer's thread in order and their
// runs in this face are resolved there (their glyphs' codes and fonts),
// so a document's codes and fonts are the same however its pages were
// drawn and written; the page's worker writes the runs' bytes out. The
// writer's thread only, but for PutResolved.
#pragma once

#include <QList>
#include <QPointF>
#include <QRawFont>

#include <cstdint>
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

    // A glyph of a run as the writer's thread resolved it: the object of
    // its font's dictionary at the run's size (0: placed nowhere, not
    // shown; a glyph placed nowhere may also have its code, and is left
    // out all the same), its code there, and its width at the size.
    struct CCode
    {
        double fWidth = 0;
        int nFont = 0;
        uint32_t nCode = 0;
    };

    // Resolves the glyphs at origin + positions (device pixels,
    // pre-stretch; y the baseline), in the face at its size (face: the
    // face as drawn), onto vecCodes, one a glyph: their codes, their
    // procedures' and dictionaries' objects are given in the order the
    // document shows them. False (nothing added) for a run not drawn.
    bool Resolve(std::vector<CCode>& vecCodes, CPdfFile& file, const QRawFont& face, const QPointF& origin,
                 const QList<quint32>& listGlyphs, const QList<QPointF>& listPositions, qsizetype nGlyphs);
    // Writes a text object showing resolved glyphs (fSize: the face's
    // size), stretched across by fScale. Any thread: it reads only what
    // it is given, so a page's worker writes the run's bytes.
    static void PutResolved(std::string& s, double fSize, double fScale, const QPointF& origin,
                            const QPointF* pPositions, const CCode* pCodes, qsizetype nGlyphs);
    // Both at once, on the writer's thread.
    void PutRun(std::string& s, CPdfFile& file, const QRawFont& face, double fScale, const QPointF& origin,
                const QList<quint32>& listGlyphs, const QList<QPointF>& listPositions, qsizetype nGlyphs);

    // The fonts' objects, at the document's end; and their entries for
    // the pages' resources ("/Fn n 0 R").
    void Write(CPdfFile& file) const;
    std::string ResourceEntries() const;

private:
    struct CGlyph
    {
        quint32 nGlyph = 0;
        size_t nSlot = 0;     // in the order first shown: its font (of 255 codes) and its code
        int nProc = 0;        // its procedure's object
        double fWidth = 0;    // its design width, thousandths of the em to a tenth
        std::string strProc;  // its procedure
        char32_t c = 0;       // the character it reads as (0: none)
        double afBox[4] = {0, 0, 0, 0};  // its box, as its procedure has it
    };
    // The face at one size: its dictionaries, by font (0: not used at the
    // size), and the widths of its codes, by slot (negative: not shown).
    struct CSize
    {
        double fSize = 0;
        std::vector<int> vecFonts;
        std::vector<double> vecWidths;
        std::vector<CCode> vecByGlyph;  // by glyph: as shown at the size (nFont 0: not yet)
    };
    const CGlyph& GlyphOf(quint32 nGlyph, CPdfFile& file);
    CSize& SizeOf(double fSize);
    void MakeCharacters();

    QRawFont m_face;  // at a thousand pixels
    std::string m_strName;  // the face's name, as a PDF name
    bool m_bHaveCharacters = false;
    std::unordered_map<quint32, char32_t> m_mapCharOf;  // by glyph
    std::vector<CGlyph> m_vecGlyphs;   // by slot
    std::vector<int32_t> m_vecSlotOf;  // by glyph (-1: not shown yet)
    std::vector<CSize> m_vecSizes;    // in the order first drawn
    size_t m_nSizeLast = 0;
    std::vector<CCode> m_vecCodes;  // PutRun's run
};
} // namespace kelwin
