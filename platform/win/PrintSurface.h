// CPageSurface: the printer device context the report outputs draw on, in
// the shape of the Windows one: documents and pages, device measures, a
// mapping mode, fonts and their metrics, text drawn into a box with word
// breaks and ellipsis, text at a point (also turned), pens, lines, filled
// rectangles and pictures.
//
// Implementations: Qt's painter on a printer or a PDF file (PrintService.h
// makes them), and the recording surface of the tests
// (testing/RecordingSurface.h). They supply the device primitives below in
// device pixels (x right, y down from the printable area's top-left corner);
// this base does the mapping and the text layout once for all of them, so a
// recorded drawing breaks its text exactly as a printed one would.
//
// Mapping modes: MM_TEXT (one unit a device pixel, y down) and MM_HIMETRIC
// (one unit a hundredth of a millimetre, y up: the top of the printable area
// is 0 and positions further down are negative; a rectangle's top is above
// its bottom). Font heights and widths are in logical units as well.
//
// One thread uses a surface at a time. Fonts made by a surface belong to the
// caller (delete them after they are deselected) and serve that surface only.
#pragma once

#include "win/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CQorImage;

// ---- Numbers of the device context calls ------------------------------------

// GetDeviceCaps
constexpr int HORZRES = 8;           // printable width, device pixels
constexpr int VERTRES = 10;          // printable height, device pixels
constexpr int NUMCOLORS = 24;        // colours the device prints (2: black and white)
constexpr int LOGPIXELSX = 88;       // pixels per inch across
constexpr int LOGPIXELSY = 90;       // pixels per inch down
constexpr int PHYSICALWIDTH = 110;   // whole sheet, device pixels
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112; // unprintable margin left, device pixels
constexpr int PHYSICALOFFSETY = 113; // unprintable margin top, device pixels

// SetMapMode
constexpr int MM_TEXT = 1;
constexpr int MM_HIMETRIC = 3;

// DrawText formats
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;
constexpr UINT DT_RTLREADING = 0x20000;

// ExtTextOut options
constexpr UINT ETO_CLIPPED = 0x0004;

// Pen styles
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;

// Font weights
constexpr int FW_NORMAL = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_BOLD = 700;

constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FF_DONTCARE = 0;
constexpr int LF_FACESIZE = 32;

// ---- Value types --------------------------------------------------------------

// A rectangle in logical units. Under MM_HIMETRIC top > bottom.
struct CLogRect
{
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

struct CLogSize
{
    LONG cx = 0;
    LONG cy = 0;
};

// A font description (the Windows LOGFONT). lfHeight > 0 is the character
// cell's height, < 0 the em height, 0 a default; lfWidth the average
// character width, 0 the face's own proportion. lfEscapement in tenths of a
// degree turns the text clockwise as seen on the page (900: the text runs
// down the page, its tops facing right; -900: up the page).
struct CLogFont
{
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = DEFAULT_CHARSET;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    char lfFaceName[LF_FACESIZE] = {};

    void SetFaceName(const char* pszFace);
};

// Metrics of the selected font, in logical units (the Windows TEXTMETRIC,
// in part). tmHeight = tmAscent + tmDescent is the line step of DrawText.
struct CTextMetric
{
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
};

// What a device made of a text it measured for drawing it as it stands
// (its glyphs, shaped): kept with the text's width, so that drawing the
// text right after measuring it searches for nothing again.
class CDrawnText
{
public:
    virtual ~CDrawnText() = default;
};

// A text's width in a font, and what the device made of it to draw it
// (null where the text was measured only).
struct CTextWidth
{
    double fWidth = 0;
    std::unique_ptr<const CDrawnText> pDrawn;
};

// The texts a font measured, with their widths: an open table of slots,
// each holding the text's hash and the text itself (a short text stands in
// its slot), so that finding a text hashes it once and reads its slot,
// where a map of nodes reads a bucket, a node and the text. Texts are never
// taken out one by one, only all at once (Clear).
class CTextWidthStore
{
public:
    struct SEntry
    {
        uint64_t nHash = 0;  // 0: a free slot
        std::string strText;
        CTextWidth width;
    };
    // The hash a text is found by (never 0).
    static uint64_t HashOf(std::string_view svText)
    {
        return static_cast<uint64_t>(std::hash<std::string_view>{}(svText)) | 1;
    }
    // The entry of the text with that hash, or null.
    SEntry* Find(std::string_view svText, uint64_t nHash) const;
    // Adds a text not held yet. The entries may move: an address of one
    // holds only while Generation() stays as it was.
    SEntry& Add(std::string&& strText, uint64_t nHash, CTextWidth&& width);
    size_t Size() const { return m_nUsed; }
    // Lets go of every text. What the device made of them to draw them
    // goes to pSpare (when given, up to nMaxSpare in all), to be filled
    // again with other texts rather than made anew.
    void Clear(std::vector<std::unique_ptr<CDrawnText>>* pSpare = nullptr, size_t nMaxSpare = 0);
    unsigned Generation() const { return m_nGeneration; }

private:
    size_t SlotOf(uint64_t nHash) const { return static_cast<size_t>(nHash >> 1) & (m_vecSlots.size() - 1); }
    void Grow();

    mutable std::vector<SEntry> m_vecSlots;  // a power of two, at most half used
    // The slots' hashes (0: free) on their own: a search steps through
    // eight bytes a slot, not a slot's text and width, and reads an entry
    // only where its hash is the text's.
    std::vector<uint64_t> m_vecHashes;
    size_t m_nUsed = 0;
    unsigned m_nGeneration = 0;  // times the entries moved or went
};

// A font made by a surface; its description as asked for. It keeps what
// the surface measured in it (its metrics, the widths of texts), so that a
// report measures each text once however often it lays it out.
class CPrintFont
{
public:
    virtual ~CPrintFont() = default;
    const CLogFont& GetLogFont() const { return m_logFont; }

protected:
    explicit CPrintFont(const CLogFont& logFont);

private:
    friend class CPageSurface;
    CLogFont m_logFont;
    // Tells fonts apart where an address may have been reused.
    const unsigned long long m_nSerial;
    // Device measures, filled by CPageSurface as it asks the device.
    mutable bool m_bHaveMetrics = false;
    mutable double m_aMetrics[4] = {};  // ascent, descent, average and widest character
    mutable CTextWidthStore m_widths;
    // The metrics in logical units, for the device pixels a unit had then.
    mutable CTextMetric m_tmLogical;
    mutable double m_fTmPixelsPerUnit = 0;
};

// ---- The surface ----------------------------------------------------------------

class CPageSurface
{
public:
    virtual ~CPageSurface();
    CPageSurface(const CPageSurface&) = delete;
    CPageSurface& operator=(const CPageSurface&) = delete;

    // Documents and pages. StartDoc returns a positive job number, or 0 or
    // less when the printer (its spooler, the file) refuses the document;
    // nothing may be drawn then. The others return a positive number on
    // success. StartPage after StartDoc begins the first sheet.
    virtual int StartDoc(const char* pszDocName) = 0;
    virtual int EndDoc() = 0;
    virtual int AbortDoc() = 0;
    virtual int StartPage() = 0;
    virtual int EndPage() = 0;
    // The file the last document went to (a PDF file); empty for a printer
    // and for a document that was aborted.
    virtual std::string GetDocumentFile() const { return {}; }

    // The "printing" mark of a device context made for a print job.
    bool IsPrinting() const { return m_bPrinting; }
    void SetPrinting(bool bPrinting) { m_bPrinting = bPrinting; }

    virtual int GetDeviceCaps(int nIndex) const = 0;

    // Returns the previous mode; an unknown mode changes nothing and
    // returns 0.
    int SetMapMode(int nMode)
    {
        if (nMode != MM_TEXT && nMode != MM_HIMETRIC)
            return 0;
        const int nOld = m_nMapMode;
        m_nMapMode = nMode;
        return nOld;
    }
    int GetMapMode() const { return m_nMapMode; }
    // Device pixels to logical units (a size: no sign change; rounded).
    void DPtoLP(CLogSize& size) const;
    // Logical units to device pixels (rounded).
    void LPtoDP(CLogSize& size) const;

    // The description of the stock system font (a plain sans face of the
    // device's default size).
    CLogFont GetSystemFont() const;
    // A new font for the description, owned by the caller; null when the
    // device cannot make it.
    CPrintFont* CreateFontIndirect(const CLogFont& logFont);
    // Selects pFont (made by this surface; null: the stock font) and
    // returns the font selected before (null: the stock font).
    CPrintFont* SelectFont(CPrintFont* pFont)
    {
        CPrintFont* pOld = m_pFont;
        m_pFont = pFont;
        return pOld;
    }
    CPrintFont* GetCurrentFont() const { return m_pFont; }
    void GetTextMetrics(CTextMetric& tm) const
    {
        // (The selected font's, as it stands, without a call: a report
        // asks for every text it draws.)
        if (m_pFont && m_pFont->m_fTmPixelsPerUnit == PixelsPerUnit())
            tm = m_pFont->m_tmLogical;
        else
            MeasureTextMetrics(tm);
    }
    // Width and height (tmHeight) of the text in the selected font, as one
    // line; nCount bytes, -1 to the end.
    CLogSize GetTextExtent(const char* pszText, int nCount = -1) const;

    COLORREF SetTextColor(COLORREF cr)
    {
        const COLORREF crOld = m_crText;
        m_crText = cr;
        return crOld;
    }
    COLORREF GetTextColor() const { return m_crText; }

    // Draws the text into rc in the selected font and returns the height
    // used. DT_WORDBREAK breaks lines at spaces to fit the width (a word
    // wider than the box stands alone and is cut at the box); line breaks
    // in the text break lines unless DT_SINGLELINE. Lines follow each other
    // by tmHeight from the top; a line that does not fit whole in the box
    // is not drawn, except the first, and the height counts only the lines
    // drawn. DT_END_ELLIPSIS ends with "..." a line cut at the box's side,
    // and the last line drawn when lines were left out below it.
    // DT_CENTER and DT_RIGHT align each line. DT_CALCRECT draws nothing: the
    // height of every line, unbounded, is returned and rc's bottom moved to
    // it. DT_NOPREFIX is the only prefix handling there is (an ampersand is
    // always printed as it stands).
    int DrawText(const char* pszText, int nCount, CLogRect& rc, UINT nFormat);
    // Draws the text with the top-left corner of its first character cell
    // at (x, y), turned by the selected font's escapement; with
    // ETO_CLIPPED, cut to pClip.
    bool ExtTextOut(int x, int y, UINT nOptions, const CLogRect* pClip, const char* pszText, int nCount = -1);

    // The pen for MoveTo/LineTo: PS_SOLID or PS_DASH, width in logical
    // units (at least one device pixel is drawn), colour.
    void SelectPen(int nStyle, int nWidth, COLORREF cr);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // Fills the rectangle (its four edges as given, in any order) with a
    // solid brush of colour cr.
    void FillRect(const CLogRect& rc, COLORREF cr);
    // Prints the part rcSource of the picture (picture pixels, inclusive)
    // scaled into rcTarget.
    void DrawPicture(const CQorImage& image, int nSrcLeft, int nSrcTop, int nSrcWidth, int nSrcHeight,
                     const CLogRect& rcTarget);

    // A text drawn (DrawText without DT_CALCRECT, or ExtTextOut) with the
    // state it is drawn in. A surface that lays its texts out on other
    // threads (DeferText) draws it there on a surface of its own, in the
    // same state, as it would have drawn it here.
    struct CTextCall
    {
        bool bAt = false;                  // ExtTextOut at (x, y); otherwise DrawText into rc
        const CPrintFont* pFont = nullptr; // selected; null: the stock font
        int nMapMode = MM_TEXT;
        COLORREF crText = 0;
        CLogRect rc;                       // DrawText: the box (unless pBox); ExtTextOut: the clip (bClip)
        UINT nFormat = 0;                  // DrawText: the format; ExtTextOut: the options
        int x = 0;
        int y = 0;
        bool bClip = false;
        std::string_view svText;
        // DrawText's box where its caller keeps it, in place of rc. The
        // caller has most often just written it a side at a time: copied
        // whole, the box would be read in wider pieces than it was
        // written, and the reading would wait until those writes had gone
        // to memory, behind every write before them. Read a side at a
        // time where the call is recorded, it is not waited for.
        const CLogRect* pBox = nullptr;
        const CLogRect& Box() const { return pBox ? *pBox : rc; }
    };

protected:
    CPageSurface() = default;

    static constexpr double kUnitsPerInch = 2540.0;  // MM_HIMETRIC: hundredths of a millimetre

    // A rectangle in device pixels, y down.
    struct CDevRect
    {
        double x = 0, y = 0, w = 0, h = 0;
    };
    // Metrics of a device font in device pixels.
    struct CDevMetrics
    {
        double ascent = 0, descent = 0, avgWidth = 0, maxWidth = 0;
    };

    // The device primitives. pFont is a font this surface made (never
    // null: the base makes a stock font for "none"). Texts are UTF-8.
    // Makes the device font for a description already in device pixels
    // (height > 0 the cell, < 0 the em; width the average character width,
    // 0 natural); null when it cannot.
    virtual std::unique_ptr<CPrintFont> MakeDeviceFont(const CLogFont& devFont, const CLogFont& logFont) = 0;
    virtual CDevMetrics DeviceMetrics(const CPrintFont& font) const = 0;
    virtual double DeviceTextWidth(const CPrintFont& font, const std::string& strText) const = 0;
    // The width of a text that is drawn as it stands once measured (a line
    // that fits its box). A device that shapes a text to draw it may take
    // the width from that shaping where it is the same; DeviceTextWidth
    // unless the device says otherwise.
    // It may hand back in pDrawn what it made of the text to draw it, which
    // the font keeps with the width (KnownDrawnText). pDrawn holds on entry
    // what this device made of an earlier text, for the device to fill
    // again, or null; on return what it made of this text, or null.
    virtual double DeviceDrawnTextWidth(const CPrintFont& font, const std::string& strText,
                                        std::unique_ptr<CDrawnText>& pDrawn) const
    {
        pDrawn.reset();
        return DeviceTextWidth(font, strText);
    }
    // Text with its cell's top-left at (x, y), turned by nEscapement
    // (tenths of a degree, clockwise on the page), cut to pClip when given.
    virtual void DeviceText(const CPrintFont& font, double x, double y, int nEscapement, const std::string& strText,
                            const CDevRect* pClip, COLORREF cr, bool bRightToLeft) = 0;
    virtual void DeviceLine(double x1, double y1, double x2, double y2, int nStyle, double fWidth, COLORREF cr) = 0;
    virtual void DeviceFill(const CDevRect& rc, COLORREF cr) = 0;
    virtual void DevicePicture(const CQorImage& image, int nSrcLeft, int nSrcTop, int nSrcWidth, int nSrcHeight,
                               const CDevRect& rc) = 0;

    // The device's metrics and text widths through the font's store: each
    // is asked of the device once for a font (the widths of at most
    // kMaxWidths texts are kept; then the store starts again; a text goes
    // to the store once met a few times, m_vecOnce). bDrawn: the
    // text is drawn as it stands (DeviceDrawnTextWidth), and ppDrawn (if
    // given) is set to what the device made of it for that, or null.
    CDevMetrics MetricsOf(const CPrintFont& font) const;
    double TextWidthOf(const CPrintFont& font, std::string_view svText, bool bDrawn = false,
                       const CDrawnText** ppDrawn = nullptr) const;
    // In DeviceText called by DrawText: what the device made of the text
    // when it measured it for drawing (DeviceDrawnTextWidth), or null.
    const CDrawnText* KnownDrawnText(const CPrintFont& font, const std::string& strText) const
    {
        return &font == m_pKnownFont && strText.data() == m_pKnownText && strText.size() == m_nKnownLength
                   ? m_pKnownDrawn
                   : nullptr;
    }
    static constexpr size_t kMaxWidths = 8192;

    // A surface that measures texts a device always measures alike (see
    // DeviceExactTextWidth) asks the device each time, and keeps no store
    // of them: a surface that draws pages recorded elsewhere meets most
    // texts once, and measuring one costs less than finding it.
    void SetExactWidths(bool bExact) { m_bExactWidths = bExact; }
    // The text's width where the device finds it the same whatever it met
    // before, and the same as DeviceTextWidth and DeviceDrawnTextWidth
    // would give (a text its own shaping takes whole); false where it does
    // not, and TextWidthOf measures through the font's store. bDrawn: what
    // the device made of the text to draw it goes to ppDrawn, held until
    // the next such call.
    virtual bool DeviceExactTextWidth(const CPrintFont& /*font*/, std::string_view /*svText*/, bool /*bDrawn*/,
                                      double& /*fWidth*/, const CDrawnText** /*ppDrawn*/) const
    {
        return false;
    }

    // While set, each text drawn goes to DeferText, with DrawText's height
    // worked out here (measuring only what decides it).
    void SetDeferTexts(bool bDefer) { m_bDeferTexts = bDefer; }
    // True when the surface took the text to draw it later, in its place
    // among the drawing calls; false: drawn here as usual. The call's text
    // holds only during the call.
    virtual bool DeferText(const CTextCall&) { return false; }
    // Draws a text another surface deferred, in pFont (this surface's
    // counterpart of the call's font; null: the stock font).
    void DrawCall(const CTextCall& call, CPrintFont* pFont);
    // A text call (DrawText's or ExtTextOut's) in the surface's present
    // state, with its format or options and its text; the rest is the
    // caller's. CallText: the text a call names (nCount < 0: to its end).
    // (Here, not in the source: a report draws hundreds of texts a page,
    // and these, with PixelsPerUnit, were calls of their own for each.)
    CTextCall CallInState(UINT nFormat, std::string_view svText) const
    {
        CTextCall call;
        call.pFont = m_pFont;
        call.nMapMode = m_nMapMode;
        call.crText = m_crText;
        call.nFormat = nFormat;
        call.svText = svText;
        return call;
    }
    static std::string_view CallText(const char* pszText, int nCount)
    {
        return pszText ? (nCount < 0 ? std::string_view(pszText) : std::string_view(pszText, nCount))
                       : std::string_view();
    }

    // A surface whose resolution never changes (the same dots per inch
    // across and down) says so once: the mapping then does not ask
    // GetDeviceCaps at every step of every text.
    void SetFixedResolution(int nDotsPerInch)
    {
        m_nFixedResolution = nDotsPerInch;
        m_fFixedPixelsPerUnit = nDotsPerInch / kUnitsPerInch;
    }

    // Logical to device and back, under the current mapping mode.
    double ToDevX(double x) const;
    double ToDevY(double y) const;
    double ToDevLength(double n) const;
    double ToLogLength(double n) const;
    CDevRect ToDevRect(const CLogRect& rc) const;

private:
    double PixelsPerUnit() const
    {
        if (m_nMapMode == MM_TEXT)
            return 1.0;
        // Worked out once where the resolution is fixed: a division is
        // slow, and every text drawn asks it, as its font's metrics are
        // found.
        if (m_nFixedResolution > 0)
            return m_fFixedPixelsPerUnit;
        return DotsPerInch(LOGPIXELSX) / kUnitsPerInch;
    }
    // GetDeviceCaps(nIndex) for LOGPIXELSX or LOGPIXELSY.
    int DotsPerInch(int nIndex) const { return m_nFixedResolution > 0 ? m_nFixedResolution : GetDeviceCaps(nIndex); }
    const CPrintFont& FontInUse() const;
    // GetTextMetrics where the font's metrics are not at hand.
    void MeasureTextMetrics(CTextMetric& tm) const;
    // Lines of the text as DrawText breaks them for the width (logical);
    // no more than nMaxLines of the first (the breaking of the first lines
    // never depends on the text after them).
    std::vector<std::string> BreakLines(std::string_view strText, double fWidth, UINT nFormat,
                                        size_t nMaxLines = SIZE_MAX) const;
    double LogTextWidth(std::string_view strText) const;
    // The height DrawText returns for the text (not DT_CALCRECT), without
    // drawing it: the text is measured only where the box holds more than
    // a line.
    int DrawnTextHeight(std::string_view svText, const CLogRect& rc, UINT nFormat) const;
    // strLine cut to fit fWidth with "..." at its end; unless bAlways,
    // unchanged when it fits as it is.
    std::string WithEllipsis(const std::string& strLine, double fWidth, bool bAlways) const;

    bool m_bPrinting = false;
    bool m_bDeferTexts = false;
    bool m_bExactWidths = false;
    int m_nMapMode = MM_TEXT;
    int m_nFixedResolution = 0;               // 0: asked of GetDeviceCaps
    double m_fFixedPixelsPerUnit = 0;         // under MM_HIMETRIC, of m_nFixedResolution
    CPrintFont* m_pFont = nullptr;            // selected; not owned; null: the stock font
    mutable std::unique_ptr<CPrintFont> m_pStockFont;
    COLORREF m_crText = 0;
    int m_nPenStyle = PS_SOLID;
    int m_nPenWidth = 0;
    COLORREF m_crPen = 0;
    int m_nPosX = 0;
    int m_nPosY = 0;
    // The width of the text DrawText hands to DeviceText, measured already
    // (the text's bytes, by address, in the font): asked again there, it is
    // answered without a lookup.
    const CPrintFont* m_pKnownFont = nullptr;
    const char* m_pKnownText = nullptr;
    size_t m_nKnownLength = 0;
    double m_fKnownWidth = 0;
    const CDrawnText* m_pKnownDrawn = nullptr;
    // Widths found lately, by the address of the text: a report measures
    // the texts of its lines where they stand and then draws them from the
    // same place, and the second asking needs no hashing nor search. An
    // entry holds only while its font's store has not moved or let go of its
    // entries, and answers only a text equal to the one it was found for.
    struct SRecentWidth
    {
        unsigned long long nFontSerial = 0;  // 0: none
        unsigned nGeneration = 0;  // of the font's store
        const char* pText = nullptr;
        const CTextWidthStore::SEntry* pEntry = nullptr;
    };
    static constexpr size_t kRecentWidths = 64;
    mutable SRecentWidth m_aRecentWidths[kRecentWidths];
    // Texts met lately that the font's store does not hold yet, by a hash
    // of the text and the font, one a slot: a text is measured here the
    // first time it is met and answered from here while it stays; met
    // kStoreAfter times, it goes to its font's store with its measure.
    // What a report prints once (a name, a barcode, a line cut to fit),
    // measured and then drawn, costs no entry of a store, while what it
    // prints on every line (a date, a count) is stored after a few lines.
    struct SOnceWidth
    {
        uint64_t nKey = 0;  // 0: free
        unsigned long long nFontSerial = 0;
        unsigned nMet = 0;
        std::string strText;
        double fWidth = 0;
        bool bDrawn = false;                 // pDrawn is what the device made of strText
        std::unique_ptr<CDrawnText> pDrawn;  // or a buffer of an earlier text to fill again
    };
    static constexpr unsigned kStoreAfter = 3;
    static constexpr size_t kOnceSlots = 1024;
    mutable std::vector<SOnceWidth> m_vecOnce;  // kOnceSlots, once a text is measured
    // What the device made of texts a font's store let go of, their room
    // kept: a text met for the first time is made in one of them, where a
    // new one would grow its lists glyph run by glyph run again.
    mutable std::vector<std::unique_ptr<CDrawnText>> m_vecSpareDrawn;
    // What the device made of the text met last for the first time, to
    // draw it (see TextWidthOf); null before.
    mutable std::unique_ptr<CDrawnText> m_pFirstDrawn;
    // The line DrawText hands to DeviceText, its room kept between calls.
    std::string m_strLine;
};
