// A font face of a PDF written by the PDF page writer: Type 0 fonts whose
// codes are the face's glyph ids (Identity-H; for a TrueType face
// CIDToGIDMap /Identity, or a map where glyphs have second codes, see
// below), with the widths of the glyphs used, a ToUnicode map that reads
// each glyph as the first character the face's character map gives it (as
// Qt's PDF writer reads it), and the face embedded with only the glyphs
// used (composite glyphs with their parts), every glyph keeping its id,
// as HarfBuzz's subsetter cuts it down: a TrueType face (glyf outlines) as
// a TrueType font (FontFile2), an OpenType face with CFF outlines as a
// bare CFF font (FontFile3, CIDFontType0C). The face's tables come
// through QRawFont::fontTable.
//
// The face has a font dictionary for each size it is drawn at (CSized),
// all of them sharing the one embedded font, its descriptor and its maps:
// in a dictionary a glyph's code is as wide as the glyph's advance at that
// size as the text was laid out (whole 1/64 pixels, hinted; to a tenth of
// a thousandth of the em), so that the reader's pen takes each glyph
// where the layout put it and a page moves only kerned and otherwise
// placed glyphs (a text array's adjustment for nearly every glyph was
// most of a page's bytes). A glyph of a TrueType face that ends a word as
// a reader reads it (before a space, a gap or the line's end) is shown by
// a second code of the glyph, as wide as its design width: a word then
// measures in the text layer what it measured before, and in Qt's PDF.
// (An advance far from the design width, a small size's, keeps the design
// width.) A CFF font's codes can name each glyph once only (its CIDs are
// its glyph ids), and its words end on the glyph's advance.
//
// A face with neither (a Type 1 face, a bitmap face, CID-keyed CFF
// outlines), or one the subsetter cannot cut down, is not usable here;
// the writer makes Type 3 fonts of it (PdfType3Font_p.h).
#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelwin
{
class CPdfFile;

class CPdfFontSubset
{
public:
    // strFaceKey tells the face from every other face. What does not
    // depend on the glyphs a document uses (the face's tables, widths and
    // character map) is read once for the process and shared by every
    // document's font of the face, whichever thread writes it.
    CPdfFontSubset(const QRawFont& face, const QString& strFaceKey);

    bool IsUsable() const { return m_pFace->m_bUsable; }

    // The face's font dictionary for one size, which pages name.
    class CSized
    {
    public:
        // The number of its object.
        int Object() const { return m_nObject; }
        // Each code's width, in thousandths of the em, exactly as the
        // dictionary writes it (the reader's pen moves by these): whole
        // tenths.
        const double* Widths() const { return m_vecWidths.data(); }
        // How a glyph is shown: the widths of its codes in tenths (of its
        // number, as wide as its advance, and of its second code, as wide
        // as its design width), that code, and whether a reader ends a
        // word before the glyph (it reads as white space, or as nothing).
        struct CGlyph
        {
            int32_t nTenths;
            int32_t nClosingTenths;
            uint16_t nClosing;
            uint8_t bBreaks;
        };

    private:
        friend class CPdfFontSubset;
        int m_nObject = 0;
        std::vector<double> m_vecWidths;  // by code
        std::vector<CGlyph> m_vecGlyphs;  // by glyph
    };
    // The dictionary for the face at its size: made on first use, the
    // codes of the glyphs of the characters text is mostly written in as
    // wide as the face's advances (QRawFont::advancesForGlyphIndexes, as
    // the text shaper has them), the rest as wide as their design widths.
    // A size whose advances are those of a dictionary made before shares
    // it. The writer's thread only; the dictionary stays as it is once
    // made, and so do the glyphs' second codes, given with the first.
    const CSized* SizedFor(const QRawFont& face, CPdfFile& file);
    // The dictionaries made, in the order made.
    const std::vector<std::unique_ptr<CSized>>& Sizes() const { return m_vecSized; }

    // What a run's glyphs read of the font for one dictionary, read once
    // (a glyph's bytes written between them might otherwise be taken to
    // change it, and it would be read again for each).
    class CGlyphUser
    {
    public:
        CGlyphUser(CPdfFontSubset& subset, const CSized& sized)
            : m_nGlyphs(subset.m_pFace->m_nGlyphs), m_pGlyphs(sized.m_vecGlyphs.data()),
              m_pUsed(subset.m_pUsed.get())
        {
        }
        // The glyph as the font has it: one it does not have is its unknown
        // glyph.
        quint32 Known(quint32 nGlyph) const { return nGlyph < m_nGlyphs ? nGlyph : 0; }
        // Marks a known glyph used. Any thread: the writer's workers write
        // pages of the same fonts at once (a glyph used is seldom new, and
        // the flag is only read then: the workers share its line without
        // passing it back and forth).
        void Use(quint32 nGlyph) const
        {
            std::atomic<uint8_t>& used = m_pUsed[nGlyph];
            if (!used.load(std::memory_order_relaxed))
                used.store(1, std::memory_order_relaxed);
        }
        // How a known glyph is shown.
        const CSized::CGlyph& Of(quint32 nGlyph) const { return m_pGlyphs[nGlyph]; }

    private:
        quint32 m_nGlyphs;
        const CSized::CGlyph* m_pGlyphs;
        std::atomic<uint8_t>* m_pUsed;
    };

    // Writes the font's objects (at the document's end, the pages
    // written): nothing for a face no page drew with.
    void Write(CPdfFile& file) const;

private:
    // A face as the PDF needs it; not changed once made.
    class CFace
    {
    public:
        explicit CFace(const QRawFont& face);
        // The font's objects: its dictionaries, and what they share. The
        // glyphs used, by glyph; the glyphs with a second code, in the
        // order of their codes (from m_nGlyphs on).
        void Write(CPdfFile& file, const std::vector<std::unique_ptr<CSized>>& vecSized,
                   const std::vector<uint8_t>& vecUsed, const std::vector<quint32>& vecSecond) const;

        bool m_bUsable = false;
        bool m_bCff = false;  // CFF outlines (else TrueType)
        quint32 m_nGlyphs = 0;
        std::vector<int> m_vecWidths;     // by glyph
        std::vector<uint8_t> m_vecBreaks;  // by glyph: see CSized::CGlyph

    private:
        // The font program of the glyphs used (by glyph; HarfBuzz's
        // subsetter): a TrueType font, or a bare CFF font. Empty where it
        // cannot be made.
        std::string FontFile(const std::vector<uint8_t>& vecUsed) const;
        // The codes' characters, for the codes used (by code: the glyph,
        // or none).
        std::string ToUnicode(const std::vector<quint32>& vecCodes) const;
        std::vector<uint16_t> ReverseMap() const;

        int m_nUnitsPerEm = 1000;
        bool m_bLongLoca = false;
        int m_nHMetrics = 0;
        QByteArray m_head, m_hhea, m_maxp, m_hmtx, m_loca, m_glyf, m_cvt, m_fpgm, m_prep, m_cmap, m_cff;
        std::vector<uint16_t> m_vecChar;   // by glyph: the character it reads as (ReverseMap)
        std::string m_strName;             // the PostScript name, as a PDF name
        double m_fBox[4] = {0, 0, 0, 0};   // thousandths of the em
        double m_fAscent = 0, m_fDescent = 0, m_fStem = 0;
    };
    static std::shared_ptr<const CFace> FaceOf(const QRawFont& face, const QString& strFaceKey);

    std::shared_ptr<const CFace> m_pFace;
    std::vector<std::unique_ptr<CSized>> m_vecSized;
    // The glyphs with a second code, in the order of their codes (from the
    // face's number of glyphs on); by glyph, the code as wide as its design
    // width (the glyph's own where it has no second).
    std::vector<quint32> m_vecSecond;
    std::vector<quint32> m_vecClosing;
    std::unique_ptr<std::atomic<uint8_t>[]> m_pUsed;  // by glyph
};
} // namespace kelwin
