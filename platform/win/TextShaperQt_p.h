// How the Qt page surface shapes a text for one font: the glyphs of the
// font's main face and where each goes, and how far the text advances.
//
// Qt's text layout does it for any text (ShapeWithLayout), but for a text
// of a few letters most of its cost is the layout itself. CQtTextShaper
// does the common case without it: a level text of Latin letters, digits
// and marks (no tab, no mark that combines, nothing right to left), each
// of them in the font's main face, is the glyphs the face maps the
// characters to, advanced by the face's advances and the kerning of each
// pair as the layout places it (a face may kern in its positioning table
// alone, which the face's own kerning does not read). A character is
// taken only once the layout has shaped it beside every character taken
// before (each pair, both ways) to exactly those glyphs and positions,
// every pair kerned alike wherever it stands, and to the width the font's
// metrics give; what the shaper does not take (or a font that underlines
// or strikes out) the caller shapes with the layout, as before.
//
// Digits, blanks and signs belong to no script: the layout shapes them as
// Latin in a text with a letter, and as no script in a text of them
// alone, where a face may kern a pair otherwise (Liberation Sans and
// Serif kern "11" so at many sizes). Such a character is learnt beside a
// letter, whatever texts brought it, and shaped again beside the others
// of its kind alone; a pair the two shapings kern differently is taken
// only in a text with a letter, and a text without one that holds it is
// the layout's. So a text's shape never depends on which texts the font
// met first.
//
// A shaper belongs to one font of one surface, on that surface's thread.
// What it learns of the font (the characters taken or refused, their
// glyphs, advances and kerning) is its own, or, for a shaper made by
// Shared, the process's for that font: a report run finds the characters
// every run before it took, whichever thread printed them, and learns only
// what they did not meet. Shaping the same text gives the same glyphs
// either way, since every character is taken only as the layout shapes it.
#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kelwin
{
// A text shaped in one font.
struct CShapedText
{
    // Whether the text is one run of glyphs in the font's main face; if not
    // (another face for some of it, several runs, an empty text) it is
    // drawn as text.
    bool bGlyphs = false;
    QList<quint32> listGlyphs;
    QList<QPointF> listPositions;  // device pixels from the text's start; y is the baseline
    double fBaseline = 0;          // drop from the text's top to its baseline, device pixels
    double fAdvance = 0;           // what the text advances, unscaled device pixels
    bool bUnderline = false, bOverline = false, bStrikeOut = false;
};

// The text shaped by Qt's text layout as one line; mainFace is the font's
// main face (QRawFont::fromFont).
CShapedText ShapeWithLayout(const QFont& font, const QRawFont& mainFace, const QString& strText);

class CQtTextShaper
{
public:
    // A shaper that learns on its own.
    explicit CQtTextShaper(const QFont& font);
    // A shaper that learns with every other shaper Shared made for a font
    // of the same description (QFont::key and hinting), in any thread.
    static std::unique_ptr<CQtTextShaper> Shared(const QFont& font);
    CQtTextShaper(const CQtTextShaper&) = delete;
    CQtTextShaper& operator=(const CQtTextShaper&) = delete;

    const QFont& GetFont() const { return m_font; }
    // Found on first use: a shaper whose tables hold every character of
    // its texts never looks for it.
    const QRawFont& MainFace() const;

    // Shapes the UTF-8 text as the layout would; false (shaped untouched)
    // where the text is not one the shaper takes.
    bool Shape(std::string_view svText, CShapedText& shaped);
    // The text's width as the font's metrics measure it (unscaled device
    // pixels); false where the text is not one the shaper takes.
    bool Width(std::string_view svText, double& fWidth);
    // Appends the text's glyphs, shaped as Shape shapes them, to
    // listGlyphs, and their places to listPositions: Shape's positions
    // from (fLeft, fTop - its baseline), fTop the text's top. False (the
    // lists untouched) where the text is not one the shaper takes. A text
    // measured by Width just before is not decoded again: a text is
    // mostly measured, then drawn.
    bool AppendShaped(std::string_view svText, double fLeft, double fTop, QList<quint32>& listGlyphs,
                      QList<QPointF>& listPositions);

    // The last character the shaper may take (Latin Extended-B's end).
    static constexpr char32_t kLastChar = 0x24F;
    // The longest text the shaper takes, in bytes: no text is taken longer
    // than a text the layout was seen to shape as one run.
    static constexpr size_t kPiece = 1024;

private:
    // Slots of characters: kUntried, kRefused or an index into the tables.
    static constexpr int16_t kUntried = -1;
    static constexpr int16_t kRefused = -2;
    // The kerning rows' mark of a pair taken only in a text with a
    // letter (its kerning there is mapKerning's).
    static constexpr int32_t kLetterPair = INT32_MIN;

    // What the shaper has learnt of its font.
    struct CTableData
    {
        double fBaseline = 0;  // from the layout, for every text of the font
        bool bHaveBaseline = false;
        std::array<int16_t, kLastChar + 1> aSlotOf;  // by character
        std::vector<char32_t> vecChars;              // by slot
        std::vector<quint32> vecGlyphs;              // by slot
        std::vector<int32_t> vecAdvances;            // by slot, 1/64 device pixel
        // Kerning of a pair of slots (PairKey), 1/64 device pixel; pairs
        // without are not kept.
        std::unordered_map<uint32_t, int32_t> mapKerning;
        std::vector<uint8_t> vecKernsFirst;  // by slot: whether a pair it begins is kerned
        // The same kerning as rows for shaping (Advance64), made again
        // from the map whenever it grows or a slot is added: the row of
        // each slot that begins a kerned pair (vecKernRowOf, -1: none),
        // by the second slot (vecKernRows, nKernWidth a row; kLetterPair
        // for a pair of setLetterPairs). A text's pairs are found without
        // a search.
        std::vector<int16_t> vecKernRowOf;
        std::vector<int32_t> vecKernRows;
        size_t nKernWidth = 0;
        std::vector<uint8_t> vecLetters;  // by slot: whether it is a letter (of the Latin script)

        CTableData() { aSlotOf.fill(kUntried); }
    };
    // The tables shaper's share, held under their lock. They only grow: a
    // character's slot, once taken or refused, stays as it is, and so do
    // the slots' glyphs, advances and kerning.
    struct CTables : CTableData
    {
        std::mutex mutex;
        // Pairs of characters of no script that the layout kerns one way
        // beside a letter (as mapKerning holds) and another in a text of
        // such characters alone (PairKey; their first slots are marked
        // in vecKernsFirst).
        std::unordered_set<uint32_t> setLetterPairs;
        // A letter of the face (0: it has none), set before the first
        // character of no script is tried: the text it begins is Latin.
        char32_t cLetter = 0;
        quint32 nLetterGlyph = 0;
        bool bHaveLetter = false;
    };

    CQtTextShaper(const QFont& font, std::shared_ptr<CTables> pTables);

    // The text's characters as slots (m_pSlots), with their glyphs and
    // advances (m_pGlyphs, m_pAdvances) and the text's width (m_nWidth64);
    // false where one is not taken (or the text is not UTF-8, or empty).
    // Reads this shaper's copy of the tables (m_local), without the lock,
    // unless a character is new to it.
    bool Slots(std::string_view svText);
    // A character the copy has not seen: tried under the tables' lock if
    // no shaper has tried it, and the copy brought up to date. Its slot, or
    // kRefused.
    int16_t Learn(char32_t c);
    // Takes the character if the layout shapes it beside every one taken
    // so far as the tables say; refuses it for good if not.
    bool Admit(char32_t c, CTables& t);
    // Learns the kerning of the pairs the new slot nSlot makes in the
    // test text vecTest (see Admit), shaped after cLead (0: nothing) as
    // one line, and checks the text's shape against the tables; new
    // pairs go to vecNewPairs. False where the layout shapes it otherwise.
    bool LearnPairs(CTables& t, int nSlot, const std::vector<int>& vecTest, char32_t cLead,
                    std::vector<uint32_t>& vecNewPairs);
    // Shapes the new slot nSlot, of no script, beside every such slot
    // taken, in texts of them alone, and leaves each pair kerned there
    // otherwise than beside a letter to texts with a letter
    // (setLetterPairs; the pairs put there in vecNewLetterPairs). False
    // where the character itself shapes otherwise there.
    bool CheckWithoutLetters(CTables& t, int nSlot, std::vector<uint32_t>& vecNewLetterPairs);
    // The face's letter (CTables::cLetter), found once.
    void FindLetter(CTables& t);
    // Kerning of the glyph in slot nSlot followed by nNext, in 1/64
    // device pixel.
    static int32_t KerningOf(const CTableData& t, int nSlot, int nNext)
    {
        const int16_t nRow = t.vecKernRowOf[static_cast<size_t>(nSlot)];
        return nRow < 0 ? 0 : t.vecKernRows[static_cast<size_t>(nRow) * t.nKernWidth + static_cast<size_t>(nNext)];
    }
    // Advance of the glyph in slot nSlot followed by nNext (-1: none), in
    // 1/64 device pixel.
    static int32_t Advance64(const CTableData& t, int nSlot, int nNext)
    {
        return t.vecAdvances[static_cast<size_t>(nSlot)] + (nNext >= 0 ? KerningOf(t, nSlot, nNext) : 0);
    }
    // Kerning of a pair of setLetterPairs, beside a letter (out of the
    // shaping loop: met seldom).
    [[gnu::noinline]] static int32_t LetterKerning(const CTableData& t, int nFirst, int nSecond);
    static uint32_t PairKey(int nFirst, int nSecond) { return static_cast<uint32_t>(nFirst) << 16 | static_cast<uint32_t>(nSecond); }
    static void MakeKernTable(CTables& t);

    QFont m_font;
    mutable QRawFont m_mainFace;
    mutable bool m_bHaveFace = false;
    bool m_bUsable = false;  // the font prints plain glyphs (no underline or strike-out line)
    std::shared_ptr<CTables> m_pTables;
    // The tables as this shaper last copied them (its own thread's): a
    // report's texts are shaped without taking the lock for each, once
    // their characters are known.
    CTableData m_local;
    // The text at hand (m_pSlotted, m_nSlotted bytes; whether the
    // shaper takes it): its characters' slots, their glyphs and advances
    // (1/64 device pixel, the kerning with the next character's in), and
    // its width. A slot, glyph or advance, once in the tables, stays as it
    // is: what a text was found to be holds as long as the text is the
    // same, and a text that goes on from it (a line measured word by word)
    // is found from there on.
    std::unique_ptr<char[]> m_pSlotted{new char[kPiece]};
    size_t m_nSlotted = 0;
    bool m_bSlottedTaken = false;
    std::unique_ptr<int[]> m_pSlots{new int[kPiece]};
    std::unique_ptr<quint32[]> m_pGlyphs{new quint32[kPiece]};
    std::unique_ptr<int32_t[]> m_pAdvances{new int32_t[kPiece]};
    size_t m_nCount = 0;  // characters
    int64_t m_nWidth64 = 0;
};
} // namespace kelwin
