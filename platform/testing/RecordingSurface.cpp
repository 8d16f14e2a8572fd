// The recording page surface of the tests (see RecordingSurface.h).
#include "testing/RecordingSurface.h"

#include "QORDB32/QorImage.h"

#include <cmath>

namespace
{
// The fixed metrics travel with the font, in device pixels, beside the logical description the
// base class keeps; DeviceMetrics and DeviceTextWidth cast back to this type to read them.
class CFixedFont : public CPrintFont
{
public:
    CFixedFont(const CLogFont& logFont, double fCell, double fChar) : CPrintFont(logFont), m_fCell(fCell), m_fChar(fChar) {}
    double m_fCell;  // device pixels
    double m_fChar;  // device pixels per character
};

// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx): the bytes C3 A9 count
// as one, so an accented letter is as wide as a plain one.
size_t CodePoints(const std::string& str)
{
    size_t n = 0;
    for (char c : str)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}
} // namespace

std::vector<CSurfaceRecord> CSurfaceRecording::Of(CSurfaceRecord::EKind eKind, int nPage) const
{
    std::vector<CSurfaceRecord> vec;
    for (const CSurfaceRecord& r : m_vecRecords)
        if (r.eKind == eKind && (nPage < 0 || r.nPage == nPage))
            vec.push_back(r);
    return vec;
}

std::string CSurfaceRecording::TextLine(int nPage) const
{
    std::string str;
    for (const CSurfaceRecord& r : Texts(nPage))
    {
        if (!str.empty())
            str += "|";
        str += r.strText;
    }
    return str;
}

int CSurfaceRecording::PageCount() const
{
    return static_cast<int>(Of(CSurfaceRecord::StartPage).size());
}

// The pointer leads into m_vecRecords, so it holds only until another record is added.
const CSurfaceRecord* CSurfaceRecording::FindText(const std::string& strText) const
{
    for (const CSurfaceRecord& r : m_vecRecords)
        if (r.eKind == CSurfaceRecord::Text && r.strText == strText)
            return &r;
    return nullptr;
}

CRecordingSurface::CRecordingSurface(std::shared_ptr<CSurfaceRecording> pRecording)
    : m_pRecording(pRecording ? std::move(pRecording) : std::make_shared<CSurfaceRecording>())
{
}

void CRecordingSurface::SetSheet(int nWidth, int nHeight, int nOffsetX, int nOffsetY)
{
    m_nSheetWidth = nWidth;
    m_nSheetHeight = nHeight;
    m_nOffsetX = nOffsetX;
    m_nOffsetY = nOffsetY;
}

// Stamps the record with the last sheet begun, or -1 before the first StartPage. The reference
// points into the vector and the next Add may move it, so callers fill the record at once.
CSurfaceRecord& CRecordingSurface::Add(CSurfaceRecord::EKind eKind)
{
    CSurfaceRecord r;
    r.eKind = eKind;
    r.nPage = m_nPage;
    m_pRecording->m_vecRecords.push_back(r);
    return m_pRecording->m_vecRecords.back();
}

// In MM_HIMETRIC a pixel becomes hundredths of a millimetre: at 600 dpi, pixel 300 gives 300 *
// 2540 / 600 = 1270. In other modes the record keeps device pixels.
double CRecordingSurface::LogX(double x) const
{
    return GetMapMode() == MM_HIMETRIC ? x * 2540.0 / m_nDpi : x;
}

// Device y grows downwards and MM_HIMETRIC y upwards, hence the sign: at 2540 dpi, pixel row 400
// is recorded as -400.
double CRecordingSurface::LogY(double y) const
{
    return GetMapMode() == MM_HIMETRIC ? -y * 2540.0 / m_nDpi : y;
}

// A refused document, or one begun while another is open, leaves no record and no open document of
// its own.
int CRecordingSurface::StartDoc(const char* pszDocName)
{
    if (m_bRefuse || m_bInDoc)
        return 0;
    m_bInDoc = true;
    Add(CSurfaceRecord::StartDoc).strText = pszDocName ? pszDocName : "";
    return 1;
}

int CRecordingSurface::EndDoc()
{
    if (!m_bInDoc)
        return 0;
    m_bInDoc = false;
    Add(CSurfaceRecord::EndDoc);
    // A failing end still closes the document and is recorded, so a later AbortDoc answers 0 and
    // adds nothing.
    return m_bFailEnd ? 0 : 1;
}

int CRecordingSurface::AbortDoc()
{
    if (!m_bInDoc)
        return 0;
    m_bInDoc = false;
    Add(CSurfaceRecord::AbortDoc);
    return 1;
}

int CRecordingSurface::StartPage()
{
    if (!m_bInDoc)
        return 0;
    // Counted before Add, so the StartPage record bears its own sheet's number, 0 for the first.
    // Nothing resets the count, so a second document on the same surface goes on from there.
    ++m_nPage;
    Add(CSurfaceRecord::StartPage);
    return 1;
}

int CRecordingSurface::EndPage()
{
    if (!m_bInDoc)
        return 0;
    Add(CSurfaceRecord::EndPage);
    return 1;
}

int CRecordingSurface::GetDeviceCaps(int nIndex) const
{
    switch (nIndex)
    {
    case HORZRES:
        // The margin is taken off both sides: 21000 - 2 * 400 = 20200 pixels by default.
        return m_nSheetWidth - 2 * m_nOffsetX;
    case VERTRES:
        return m_nSheetHeight - 2 * m_nOffsetY;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return m_nDpi;
    case PHYSICALWIDTH:
        return m_nSheetWidth;
    case PHYSICALHEIGHT:
        return m_nSheetHeight;
    case PHYSICALOFFSETX:
        return m_nOffsetX;
    case PHYSICALOFFSETY:
        return m_nOffsetY;
    case NUMCOLORS:
        return m_nColours;
    default:
        return 0;
    }
}

std::unique_ptr<CPrintFont> CRecordingSurface::MakeDeviceFont(const CLogFont& devFont, const CLogFont& logFont)
{
    // The test's callback sees the logical description, not the device one that the sizes below
    // come from.
    if (m_fnFailFont && m_fnFailFont(logFont))
        return nullptr;
    // Height 0 falls back to a sixth of an inch, and a negative height counts by its size. At 2540
    // dpi the fallback cell is 423.33 pixels and, with no width asked, a character is
    // floor(211.67) = 211 pixels wide.
    double fCell = devFont.lfHeight == 0 ? m_nDpi / 6.0 : std::abs(devFont.lfHeight);
    double fChar = devFont.lfWidth > 0 ? devFont.lfWidth : std::floor(fCell / 2);
    return std::make_unique<CFixedFont>(logFont, fCell, fChar);
}

CPageSurface::CDevMetrics CRecordingSurface::DeviceMetrics(const CPrintFont& font) const
{
    // The cast relies on the font coming from MakeDeviceFont, which makes no other type.
    const auto& f = static_cast<const CFixedFont&>(font);
    CDevMetrics m;
    m.ascent = f.m_fCell * 0.8;
    // Descent is the remainder, so both add up to the cell: 500 pixels split into 400 and 100.
    m.descent = f.m_fCell - m.ascent;
    m.avgWidth = f.m_fChar;
    m.maxWidth = f.m_fChar;
    return m;
}

double CRecordingSurface::DeviceTextWidth(const CPrintFont& font, const std::string& strText) const
{
    return static_cast<const CFixedFont&>(font).m_fChar * CodePoints(strText);
}

void CRecordingSurface::DeviceText(const CPrintFont& font, double x, double y, int nEscapement,
                                   const std::string& strText, const CDevRect* pClip, COLORREF cr, bool)
{
    CSurfaceRecord& r = Add(CSurfaceRecord::Text);
    r.x = LogX(x);
    r.y = LogY(y);
    r.strText = strText;
    r.font = font.GetLogFont();
    r.nEscapement = nEscapement;
    r.cr = cr;
    if (pClip)
    {
        r.bClipped = true;
        // Both corners are converted, not the size, because LogY may flip the sign: in MM_HIMETRIC
        // clipBottom is then a smaller number than clipTop.
        r.clipLeft = LogX(pClip->x);
        r.clipTop = LogY(pClip->y);
        r.clipRight = LogX(pClip->x + pClip->w);
        r.clipBottom = LogY(pClip->y + pClip->h);
    }
}

void CRecordingSurface::DeviceLine(double x1, double y1, double x2, double y2, int nStyle, double, COLORREF cr)
{
    CSurfaceRecord& r = Add(CSurfaceRecord::Line);
    r.x = LogX(x1);
    r.y = LogY(y1);
    r.x2 = LogX(x2);
    r.y2 = LogY(y2);
    r.nPenStyle = nStyle;
    r.cr = cr;
}

void CRecordingSurface::DeviceFill(const CDevRect& rc, COLORREF cr)
{
    CSurfaceRecord& r = Add(CSurfaceRecord::Fill);
    r.x = LogX(rc.x);
    r.y = LogY(rc.y);
    r.x2 = LogX(rc.x + rc.w);
    r.y2 = LogY(rc.y + rc.h);
    r.cr = cr;
}

// The source rectangle is not recorded; a test sees where the picture went and which file it came
// from.
void CRecordingSurface::DevicePicture(const CQorImage& image, int, int, int, int, const CDevRect& rc)
{
    CSurfaceRecord& r = Add(CSurfaceRecord::Picture);
    r.x = LogX(rc.x);
    r.y = LogY(rc.y);
    r.x2 = LogX(rc.x + rc.w);
    r.y2 = LogY(rc.y + rc.h);
    r.strText = image.GetFileName().c_str();
}
