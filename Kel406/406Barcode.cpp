// C406Component: Code 39 symbols in a barcode column. Elements are whole
// device pixels wide (a narrow one about a hundredth of an inch, a wide one
// three times that), so the printed symbol keeps its ratio on any printer;
// bars hang down from the column's top. The pattern table is CCode39's.
#include "406Component.h"

#include "Code39.h"

namespace
{
constexpr COLORREF kBlack = 0;
}

void C406Component::DrawBar(bool bBrush, int nWidth, int nHeight, bool bMeasure)
{
    CLogSize size{nWidth, 0};
    m_pDC->DPtoLP(size);
    const int nBarHeight = (nHeight == 0 ? 2 : nHeight) * m_nLineHeight;
    if (bBrush && !bMeasure)
    {
        CLogRect rc;
        rc.left = m_nX;
        rc.right = m_nX + size.cx;
        rc.top = m_nY;
        rc.bottom = m_nY - nBarHeight;
        m_pDC->FillRect(rc, kBlack);
    }
    m_nX += size.cx;
}

void C406Component::DrawBarcodeChar(char c, int nHeight, bool bLast, bool bMeasure)
{
    const char* pszPattern = CCode39::Pattern(c);
    if (!pszPattern)
        return;
    for (int i = 0; i < CCode39::kElements; ++i)
    {
        const int nWidth = pszPattern[i] == 'w' ? CCode39::kWideRatio * m_nBarWidth : m_nBarWidth;
        DrawBar(i % 2 == 0, nWidth, nHeight, bMeasure);
    }
    if (!bLast)
        DrawBar(false, m_nBarWidth, nHeight, bMeasure);
}

void C406Component::DrawBarcodeChar(int nHeight, bool bLast, bool bMeasure)
{
    DrawBarcodeChar(0, nHeight, bLast, bMeasure);
}

void C406Component::DrawBarcode(const CText& strText, int nHeight, bool bMeasure)
{
    DrawBar(false, CCode39::kQuietZone * m_nBarWidth, nHeight, bMeasure);
    DrawBarcodeChar(nHeight, false, bMeasure);
    for (const char* p = strText.c_str(); *p; ++p)
        DrawBarcodeChar(*p, nHeight, false, bMeasure);
    DrawBarcodeChar(nHeight, true, bMeasure);
    DrawBar(false, CCode39::kQuietZone * m_nBarWidth, nHeight, bMeasure);
}
