// C406Component: the report output "406", "Printer (variable pitch)". The
// report printer ("401") gives it the report queue and the layout prefix and
// runs it on a thread of its own while the layout processor (402) fills the
// queue; it chooses a printer (the default one without asking when the
// prefix ends in "D", otherwise through the print setup), composes the
// units it reads into label cells and sheets, and prints them.
//
// Files of the class: 406Component.cpp (the component, the printer and the
// run), 406Page.cpp (page size, fonts, pages and units), 406Lines.cpp
// (lines, columns, borders, pictures), 406Barcode.cpp (Code 39 symbols).
//
// Coordinates: the device context's logical units in hundredths of a
// millimetre, y growing upward: the top of the printable area is 0 and
// positions further down are negative. "Pixel" is one device pixel in these
// units, the step of every border line.
//
// Result of a run (m_bSucceeded): 1 printed; 2 no printer chosen (reason
// "Print job cancelled by user"); 0 failed with a reason: the printer did
// not accept the document, no font could be made, a barcode text holds a
// character Code 39 does not encode (the rest is printed, that symbol is
// not), or an exception while printing. The reader place in the queue is
// released at the end of every run, so the processor can always finish.
#pragma once

#include "KELCPNT/QorComponent.h"
#include "KelRept/ReportInterfaces.h"
#include "win/PrintSurface.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CLColumnCommand;
class CLLineCommand;

class C406Component : public CQorComponent, public IReportOutput, public IReadReportBuffer
{
public:
    explicit C406Component(const char* pszNumber = "406");
    ~C406Component() override;

    CText GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(const char* pszAlias, unsigned nIndex) override;
    void* ConvertTo(const char* pszName) override;
    bool Pre() override;
    void Run() override;
    void Post() override;
    // The face of the page font: the profile string "font"/"variable", the
    // system parameter PrintFace, the main window's font (its "MS Sans
    // Serif" printed as "Arial"), or "Arial".
    virtual CText GetFontFace();

    // IReportOutput
    int GetInputType() override;
    void SetPrefix(const char* pszPrefix) override;
    // IReadReportBuffer
    void SetReadBuffer(CReportBuffer* pBuffer) override;

protected:
    // ---- The printer (406Component.cpp) ----
    // Chooses the printer for m_sPrefix and makes m_pDC; false when there is
    // none (cancelled, or no printer).
    bool CreateDCA();
    void DestroyDC();
    // "<prefix>: Report: Kel", the name of the document (and of a PDF file).
    CText DocumentName() const;
    // Starts the document; false when refused.
    bool BeginPrintJob();
    // Ends the document and tells the operator where a PDF file went; a
    // report the user stopped (the abort flag) is abandoned instead, with
    // the success word 2.
    void EndPrintJob();
    // Hundredths of a millimetre, y up.
    void InitialiseDC();

    // ---- Pages (406Page.cpp) ----
    void DeterminePaperSize();
    // The template font, m_nCharWidth, m_nLineHeight, m_textMetric; throws
    // CQorException when not even the template font can be made.
    void CreateFontTemplate();
    // The font of a column: size (4 normal; below 1 counts as 1), styles,
    // escapement in tenths of a degree; fitted so that the report's line
    // width of eights fits the cell. Cached; null when none can be made.
    CPrintFont* GetFont(int nSize, bool bBold, bool bUnderline, bool bItalic, int nEscapement);
    // GetFont, or the template font when that gives none; throws
    // CQorException when neither can be made. (Here, not in the source:
    // nearly every column asks for a font a column before it asked for.)
    CPrintFont* GetFontOrTemplate(int nSize, bool bBold, bool bUnderline, bool bItalic, int nEscapement)
    {
        if (CPrintFont* pRecent = RecentFont(FontKey(nSize, bBold, bUnderline, bItalic, nEscapement)))
            return pRecent;
        return FontOrTemplate(nSize, bBold, bUnderline, bItalic, nEscapement);
    }
    // GetFontOrTemplate for a font not among the recent ones.
    CPrintFont* FontOrTemplate(int nSize, bool bBold, bool bUnderline, bool bItalic, int nEscapement);
    void DestroyFonts();
    int MMtoLP(int nValue) const { return nValue; }
    int LPtoMM(int nValue) const { return nValue; }
    void DPtoLP(CLogSize&) const {}
    void BeginPhysicalPage();
    void EndPhysicalPage();
    // A new label cell, or a new sheet after the last cell or with bForce.
    void BeginLogicalPage(bool bForce);
    void EndLogicalPage();
    // Draws (or with bMeasure only measures) the unit's lines from the
    // current position; returns the height used. bDrawAll: every line;
    // otherwise only the lines that fit above the footer area (a body unit
    // loses the lines it printed, unless bKeep: a unit printed whole).
    int DrawUnit(CReportUnit* pUnit, bool bDrawAll, bool bMeasure, bool bKeep = false);
    // One body, heading or footer unit read from the queue. The queue's unit
    // is not changed (other outputs may read it): a unit that fits where it
    // is prints as it stands, the others from a copy.
    void PrintUnit(CReportUnit& unit);
    // Asks for the memory of the units queued after the one just read,
    // ahead of their printing (406Page.cpp).
    void PrefetchUnitsAhead();

    // ---- Lines and columns (406Lines.cpp) ----
    void DrawLine(CLLineCommand* pLine, CReportUnit* pUnit, bool bMeasure);
    void DrawBlankLine(CLLineCommand* pLine, CReportUnit* pUnit, bool bMeasure);
    void DrawTextLine(CLLineCommand* pLine, CReportUnit* pUnit, bool bMeasure);
    void DrawHorizontalLine(CLLineCommand* pLine, CReportUnit* pUnit, bool bDashed, bool bMeasure);
    void DrawColumn(CLColumnCommand* pColumn, std::vector<int>& vecBorderX, CLColumnCommand* pNext, CReportUnit* pUnit,
                    bool bMeasure);
    // A text line's height, as DrawTextLine would measure it, without
    // laying out what measuring leaves aside: nearly every column of a
    // report is measured by its box and its font's line alone, and the
    // line is measured before it is drawn, so this is half of all the
    // columns laid out. The position moves as DrawTextLine's would.
    void MeasureTextLine(const CLLineCommand& line, CReportUnit* pUnit);
    // A text column measured by its box and font (DrawColumn's measure):
    // the position moves down to its bottom and across past it. False,
    // and nothing moved, where its text decides its height or it holds no
    // text. nLimit: the lowest its box may reach (above the footer).
    bool MeasureTextColumn(const CLColumnCommand& column, LONG nLimit);
    // What DrawColumn and MeasureTextColumn both work out, so that a column
    // measures as it is drawn:
    // the height of a line of pFont's text (kept for the font last asked);
    int FontTextHeight(CPrintFont* pFont);
    // the bottom of a text column's box from nTop: its fixed lines of
    // nFontHeight, or down to nLimit, never below nLimit;
    static LONG TextBoxBottom(const CLColumnCommand& column, int nTop, LONG nLimit, int nFontHeight);
    // where the position goes below a column nHeight high;
    int ColumnBottom(int nStyle, int nTop, int nHeight) const;
    // the room across before a column's box (for a left border) and after
    // it (half a character by a right border, else a character's gap).
    int RoomBeforeColumn(int nStyle) const;
    int GapAfterColumn(int nStyle) const;
    // Cuts a column's text box to the part inside the printable area across
    // (leaves it as it is when none of it is). A line whose columns and gaps
    // add up to more than the report's width reaches past the printable
    // area, where nothing prints: its text is laid out in the part that
    // does, so right-aligned or centred text ends inside the sheet instead
    // of losing its last letters at the edge. A box inside the area, nearly
    // every box, is not written again (see m_rcColumn).
    void ClipToPrintable(CLogRect& box) const
    {
        const LONG nLeft = box.left > 0 ? box.left : 0;
        const LONG nRight = box.right < m_nPrintWidth ? box.right : m_nPrintWidth;
        if (nRight <= nLeft)
            return;
        if (nLeft != box.left)
            box.left = nLeft;
        if (nRight != box.right)
            box.right = nRight;
    }
    // Continues the open vertical borders of the last line down to y, then
    // moves there.
    void ContinueBorderTo(int nY);
    // A font of that size and weight that even at its lowest height cannot
    // fit the report's line of nChars eights across: its lines are cut at
    // the cell's edge. Notes it in the program log once per font and run.
    void NoteUnfitFont(int nSize, bool bBold, int nChars);
    // A text line whose columns and gaps reach past the report's width loses
    // its end at the edge: notes it in the program log, naming the layout,
    // the line and the first column cut, once per layout line and run.
    void NoteCutLine(const CLLineCommand& line);

    // ---- Barcodes (406Barcode.cpp) ----
    // A bar of nWidth device pixels and nHeight lines (0: two lines), filled
    // when bBrush and not measuring; moves right by its width.
    void DrawBar(bool bBrush, int nWidth, int nHeight, bool bMeasure);
    // One character's bars and spaces, and the narrow gap after it unless
    // bLast; c 0 is the start/stop character.
    void DrawBarcodeChar(char c, int nHeight, bool bLast, bool bMeasure);
    void DrawBarcodeChar(int nHeight, bool bLast, bool bMeasure);
    // The whole symbol of strText (upper case, all encodable) with its
    // quiet zones from the current position.
    void DrawBarcode(const CText& strText, int nHeight, bool bMeasure);

    // ---- Helpers ----
    int CellBottom() const { return m_nCellTop - m_nCellHeight; }
    bool IsFooter(const CReportUnit* pUnit) const { return pUnit && (pUnit == m_pFooter || pUnit == m_pPreviousFooter); }
    int Dir() const { return m_bRTL ? -1 : 1; }
    // The report's line width in characters, at least 1.
    int LineWidth() const;
    void SelectBlackPen(int nStyle);
    void DrawSegment(int x1, int y1, int x2, int y2);

    CReportBuffer* m_pReadBuffer = nullptr;  // not owned
    CBufferPosition m_posRead;               // this reader's place in the queue
    CText m_sPrefix;                         // layout prefix; upper case from the start of Run

    std::unique_ptr<CPageSurface> m_pDC;     // the printer's device context during a run
    bool m_bRTL = false;                     // right-to-left reading

    // Page state: see the file header for units.
    CReportUnit* m_pHeading = nullptr;       // owned copy; carries the report's geometry
    CReportUnit* m_pFooter = nullptr;        // owned copy
    int m_nFooterHeight = 0;
    CReportUnit* m_pPreviousFooter = nullptr;  // owned copy
    int m_nPreviousFooterHeight = 0;
    int m_nHeadingRule = 1;                  // 1 always, 2 never, 3 first, 4 not first
    int m_nPhysicalPage = -1;                // sheet being printed; -1 before the first
    int m_nPhysicalPages = 0;                // sheets begun
    int m_nLogicalPages = 0;                 // label cells begun; reset by FIRSTPAGE
    int m_nLastPage = -1;                    // m_nLogicalPages when the last cell was begun
    int m_nCellColumn = 0;
    int m_nCellRow = 0;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    int m_nPrintWidth = 0;                   // printable area
    int m_nPrintHeight = 0;
    int m_nOffsetX = 0;                      // unprintable margins
    int m_nOffsetY = 0;
    int m_nCellLeft = 0;                     // origin of the current cell
    int m_nCellTop = 0;
    int m_nX = 0;                            // current position
    int m_nY = 0;
    int m_nCharWidth = 0;                    // one character column
    int m_nLineHeight = 0;                   // one line
    int m_nBarWidth = 0;                     // narrow barcode element, device pixels
    int m_nColours = 0;                      // colours of the device
    int m_nPixelX = 1;                       // one device pixel across and down
    int m_nPixelY = 1;
    CLogFont m_logFont;                      // the template font
    CTextMetric m_textMetric;                // metrics of the normal font
    std::map<int, std::unique_ptr<CPrintFont>> m_mapFonts;  // by key, see GetFont
    // The fonts GetFont gave lately, by their keys (a line's columns take
    // turns among a few); null where none (the fonts went).
    struct SRecentFont
    {
        int nKey = 0;
        CPrintFont* pFont = nullptr;
    };
    static constexpr size_t kRecentFonts = 4;
    SRecentFont m_aRecentFonts[kRecentFonts];
    size_t m_nNextRecentFont = 0;
    CPrintFont* RememberFont(int nKey, CPrintFont* pFont);
    // The key GetFont keeps a font by (a size below 1 counts as 1).
    static int FontKey(int nSize, bool bBold, bool bUnderline, bool bItalic, int nEscapement)
    {
        const int nStyle = (bBold ? 1 : 0) + 2 * (bUnderline ? 1 : 0) + 4 * (bItalic ? 1 : 0);
        const int nSized = nSize < 1 ? 1 : nSize;
        return static_cast<int>((static_cast<unsigned>(nEscapement) << 16) | ((nSized + 8 * nStyle) & 0xFFFF));
    }
    // The font kept lately by the key; null when none.
    CPrintFont* RecentFont(int nKey) const
    {
        for (const SRecentFont& recent : m_aRecentFonts)
            if (recent.pFont && recent.nKey == nKey)
                return recent.pFont;
        return nullptr;
    }
    // The height of a line of the font a text column measured last (the
    // device's metrics), by the font; null when none (the fonts went).
    CPrintFont* m_pHeightFont = nullptr;
    int m_nHeightOfFont = 0;

    // The box of the column DrawColumn lays out. A member, so that its sides
    // are written as the column is laid out, well before the surface reads
    // the box whole to draw the text in it: a box written a side at a time
    // just before it is read back at once has the reading wait for the
    // writes, once for every column of the report.
    CLogRect m_rcColumn;

    // Borders (406Lines.cpp).
    std::vector<int> m_aBorderX;             // vertical borders of the line drawn last
    std::vector<int> m_vecMeasureBorderX;    // DrawColumn's borders while a line is measured (not used)
    bool m_bOpenBox = false;                 // that line has no top or bottom border line
    int m_nLastBorderX = -1;                 // last vertical border of the last bordered text line

    // Barcode texts that could not be encoded (the first is named in the reason).
    std::vector<CText> m_vecBadBarcodes;
    // Fonts (size, bold) noted as unable to fit in this run.
    std::set<std::pair<int, bool>> m_setUnfitFonts;
    // Layout lines (layout, line of the file) noted as cut in this run.
    std::set<std::pair<std::string, int>> m_setCutLines;
    // The pictures graphic columns named in this run, by their text; null
    // where the text names no picture that may be printed (406Lines.cpp).
    const CQorImage* Picture(const std::string& strText);
    static constexpr size_t kMaxPictures = 64;
    std::map<std::string, std::unique_ptr<CQorImage>> m_mapPictures;
};
