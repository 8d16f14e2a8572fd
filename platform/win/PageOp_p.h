// A page of the page surface as drawing calls: what the surface hands to
// a page writer (PageWriter_p.h), glyphs already shaped, positions in
// device pixels.
//
// Fonts cross as descriptions: each thread makes its own Qt font from one
// (Qt's font engines and a font's cached engine belong to the thread that
// loaded them), and the same description gives the same face and glyphs.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

namespace kelwin
{
// What a print font is made from.
struct CQtFontSpec
{
    QString strFace;
    int nPixels = 1;
    int nWeight = 400;
    bool bItalic = false;
    bool bUnderline = false;
    bool bStrikeOut = false;

    // The Qt font, for the calling thread.
    QFont MakeFont() const;
    bool operator==(const CQtFontSpec&) const = default;
};

// One drawing call of a page, in device pixels.
struct CPageOp
{
    enum EKind
    {
        kGlyphs,    // shaped glyphs in the font's main face at origin + positions
        kText,      // text at a baseline point, level, in the painter's state
        kFreeText,  // text turned, right to left or clipped: a state of its own
        kLine,
        kFill,
        kPicture,
        kNewPage,   // the next sheet (before the page's drawing)
    };
    EKind eKind = kGlyphs;
    std::shared_ptr<const CQtFontSpec> pFont;  // glyphs and texts
    double fScale = 1.0;                       // horizontal stretch of the glyphs
    QColor colour;
    QPointF origin;  // glyphs: what the positions are from; text: the baseline's start; free text: the
                     // cell's top-left; line: its start
    QList<quint32> listGlyphs;
    QList<QPointF> listPositions;
    bool bUnderline = false, bOverline = false, bStrikeOut = false;  // glyphs with their decoration
    QString strText;
    // Free text.
    double fAscent = 0;
    int nEscapement = 0;
    bool bRightToLeft = false;
    bool bClip = false;
    QRectF rcClip;
    // Line.
    QPointF end;
    int nStyle = 0;  // PS_SOLID, PS_DASH
    double fWidth = 0;
    // Fill and picture (its target).
    QRectF rc;
    QImage image;
    QRectF rcSource;
};
using CPageOps = std::vector<CPageOp>;
} // namespace kelwin
