// A font face of a PDF written by the PDF page writer: a Type 0 font whose
// codes are the face's glyph ids (Identity-H, CIDToGIDMap /Identity), with
// the widths of the glyphs used, a ToUnicode map that reads each glyph as
// the first character the face's character map gives it (as Qt's PDF
// writer reads it), and the face embedded as a TrueType font of only the
// glyphs used (composite glyphs with their parts), every glyph keeping its
// id. The face's tables come through QRawFont::fontTable.
//
// A face without TrueType outlines (no 'glyf' table: CFF outlines, bitmap
// faces) is not usable here; the writer draws its glyphs as outlines.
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
    // The number of the font's object, which pages name.
    int Object() const { return m_nObject; }
    void SetObject(int nObject) { m_nObject = nObject; }
    // The glyph as the font has it: one it does not have is its unknown
    // glyph.
    quint32 Known(quint32 nGlyph) const { return nGlyph < m_pFace->m_nGlyphs ? nGlyph : 0; }
    // Marks a known glyph used; its width in the PDF, in thousandths of the
    // em. Any thread: the writer's workers write pages of the same fonts
    // at once (a glyph used is seldom new, and the flag is only read then:
    // the workers share its line without passing it back and forth).
    int Use(quint32 nGlyph)
    {
        std::atomic<uint8_t>& used = m_pUsed[nGlyph];
        if (!used.load(std::memory_order_relaxed))
            used.store(1, std::memory_order_relaxed);
        return m_pFace->m_vecWidths[nGlyph];
    }
    // Known and Use for a run's glyphs, one after another: what they read
    // of the font, read once (a glyph's bytes written between them might
    // otherwise be taken to change it, and it would be read again for each).
    class CGlyphUser
    {
    public:
        explicit CGlyphUser(CPdfFontSubset& subset)
            : m_nGlyphs(subset.m_pFace->m_nGlyphs), m_pWidths(subset.m_pFace->m_vecWidths.data()),
              m_pUsed(subset.m_pUsed.get())
        {
        }
        quint32 Known(quint32 nGlyph) const { return nGlyph < m_nGlyphs ? nGlyph : 0; }
        int Use(quint32 nGlyph) const
        {
            std::atomic<uint8_t>& used = m_pUsed[nGlyph];
            if (!used.load(std::memory_order_relaxed))
                used.store(1, std::memory_order_relaxed);
            return m_pWidths[nGlyph];
        }

    private:
        quint32 m_nGlyphs;
        const int* m_pWidths;
        std::atomic<uint8_t>* m_pUsed;
    };

    // Writes the font's objects (at the document's end, the pages written).
    void Write(CPdfFile& file) const;

private:
    // A face as the PDF needs it; not changed once made.
    class CFace
    {
    public:
        explicit CFace(const QRawFont& face);
        void Write(CPdfFile& file, int nObject, const std::vector<uint8_t>& vecUsed) const;

        bool m_bUsable = false;
        quint32 m_nGlyphs = 0;
        std::vector<int> m_vecWidths;  // by glyph

    private:
        std::string FontFile(const std::vector<uint8_t>& vecUsed) const;
        std::string ToUnicode(const std::vector<uint8_t>& vecUsed) const;
        std::vector<uint16_t> ReverseMap() const;
        // The glyph's data in 'glyf' (empty for a glyph without outlines).
        QByteArrayView GlyphData(quint32 nGlyph) const;

        int m_nUnitsPerEm = 1000;
        bool m_bLongLoca = false;
        int m_nHMetrics = 0;
        QByteArray m_head, m_hhea, m_maxp, m_hmtx, m_loca, m_glyf, m_cvt, m_fpgm, m_prep, m_cmap;
        std::vector<uint16_t> m_vecChar;   // by glyph: the character it reads as (ReverseMap)
        std::string m_strName;             // the PostScript name, as a PDF name
        double m_fBox[4] = {0, 0, 0, 0};   // thousandths of the em
        double m_fAscent = 0, m_fDescent = 0, m_fStem = 0;
    };
    static std::shared_ptr<const CFace> FaceOf(const QRawFont& face, const QString& strFaceKey);

    std::shared_ptr<const CFace> m_pFace;
    int m_nObject = 0;
    std::unique_ptr<std::atomic<uint8_t>[]> m_pUsed;  // by glyph
};
} // namespace kelwin
