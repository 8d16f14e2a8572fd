// CRecordingSurface: a page surface that draws nothing and records every
// document, page, text, line, fill and picture, in logical units, so that a
// test can check what a report output put where. Its device is an A4 sheet
// at 2540 dots per inch (one pixel a hundredth of a millimetre, so recorded
// positions are exact) with unprintable margins of 4 mm; both can be
// changed. Its fonts have simple, fixed metrics: a character cell of the
// asked height (ascent 80 %, descent 20 %) and every character as wide as
// the asked width, or half the height when no width is asked; so every
// recorded text breaks and fits the same way on any machine.
//
// The recording lives in a CSurfaceRecording shared with whoever made the
// surface, so it outlasts the surface (the report output deletes its device
// context when it ends). One thread uses a surface at a time; read the
// recording after the print has ended.
#pragma once

#include "win/PrintSurface.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct CSurfaceRecord
{
    enum EKind
    {
        StartDoc,
        EndDoc,
        AbortDoc,
        StartPage,
        EndPage,
        Text,     // x, y: the text cell's top-left; strText; font; clip
        Line,     // x, y to x2, y2; pen style and width
        Fill,     // x, y: top-left; x2, y2: bottom-right
        Picture,  // as Fill; strText the picture's file
    };
    EKind eKind = Text;
    int nPage = -1;        // the sheet (0 the first) it was drawn on; -1 outside a page
    double x = 0, y = 0;   // logical units (hundredths of a millimetre, y up)
    double x2 = 0, y2 = 0;
    std::string strText;   // text, document name or picture file
    CLogFont font;         // Text: the font as described (logical units)
    int nEscapement = 0;   // Text: tenths of a degree
    bool bClipped = false; // Text: cut to a box
    double clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    int nPenStyle = PS_SOLID;
    COLORREF cr = 0;       // text, pen or brush colour
};

class CSurfaceRecording
{
public:
    std::vector<CSurfaceRecord> m_vecRecords;

    // Records of one kind, on page nPage (-1: every page).
    std::vector<CSurfaceRecord> Of(CSurfaceRecord::EKind eKind, int nPage = -1) const;
    std::vector<CSurfaceRecord> Texts(int nPage = -1) const { return Of(CSurfaceRecord::Text, nPage); }
    std::vector<CSurfaceRecord> Lines(int nPage = -1) const { return Of(CSurfaceRecord::Line, nPage); }
    std::vector<CSurfaceRecord> Fills(int nPage = -1) const { return Of(CSurfaceRecord::Fill, nPage); }
    // The texts of a page in drawing order, joined by "|".
    std::string TextLine(int nPage = -1) const;
    // Sheets begun.
    int PageCount() const;
    // The first text record whose text is strText; null when none.
    const CSurfaceRecord* FindText(const std::string& strText) const;
};

class CRecordingSurface : public CPageSurface
{
public:
    explicit CRecordingSurface(std::shared_ptr<CSurfaceRecording> pRecording = nullptr);

    std::shared_ptr<CSurfaceRecording> GetRecording() const { return m_pRecording; }

    // The device: dots per inch, sheet size and margins in device pixels.
    void SetResolution(int nDpi) { m_nDpi = nDpi; }
    void SetSheet(int nWidth, int nHeight, int nOffsetX, int nOffsetY);
    void SetColours(int nColours) { m_nColours = nColours; }
    // StartDoc answers 0 (the spooler refuses) from now on.
    void RefuseDocuments(bool bRefuse) { m_bRefuse = bRefuse; }
    // EndDoc ends the document but answers 0 (a sheet or the file could not
    // be written) from now on.
    void FailDocumentEnds(bool bFail) { m_bFailEnd = bFail; }
    // Fonts for which fnFail answers true cannot be made (CreateFontIndirect
    // gives null); fnFail sees the description in logical units.
    void FailFonts(std::function<bool(const CLogFont&)> fnFail) { m_fnFailFont = std::move(fnFail); }

    int StartDoc(const char* pszDocName) override;
    int EndDoc() override;
    int AbortDoc() override;
    int StartPage() override;
    int EndPage() override;
    int GetDeviceCaps(int nIndex) const override;

protected:
    std::unique_ptr<CPrintFont> MakeDeviceFont(const CLogFont& devFont, const CLogFont& logFont) override;
    CDevMetrics DeviceMetrics(const CPrintFont& font) const override;
    double DeviceTextWidth(const CPrintFont& font, const std::string& strText) const override;
    void DeviceText(const CPrintFont& font, double x, double y, int nEscapement, const std::string& strText,
                    const CDevRect* pClip, COLORREF cr, bool bRightToLeft) override;
    void DeviceLine(double x1, double y1, double x2, double y2, int nStyle, double fWidth, COLORREF cr) override;
    void DeviceFill(const CDevRect& rc, COLORREF cr) override;
    void DevicePicture(const CQorImage& image, int nSrcLeft, int nSrcTop, int nSrcWidth, int nSrcHeight,
                       const CDevRect& rc) override;

private:
    CSurfaceRecord& Add(CSurfaceRecord::EKind eKind);
    double LogX(double x) const;
    double LogY(double y) const;

    std::shared_ptr<CSurfaceRecording> m_pRecording;
    int m_nDpi = 2540;
    int m_nSheetWidth = 21000;   // A4, device pixels
    int m_nSheetHeight = 29700;
    int m_nOffsetX = 400;
    int m_nOffsetY = 400;
    int m_nColours = 256;
    bool m_bRefuse = false;
    bool m_bFailEnd = false;
    bool m_bInDoc = false;
    int m_nPage = -1;
    std::function<bool(const CLogFont&)> m_fnFailFont;
};
