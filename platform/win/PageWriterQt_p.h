// The page writer for Qt's painter: replays a page's drawing calls onto a
// paged paint device (a system printer's job), where Qt's paint engine
// composes the page.
#pragma once

#include "win/PageWriter_p.h"

#include <QFont>
#include <QPainter>
#include <QRawFont>

#include <memory>
#include <vector>

class QPagedPaintDevice;

namespace kelwin
{
class CQtPageWriter : public CPageWriter
{
public:
    CQtPageWriter() = default;
    ~CQtPageWriter() override;

    // Begins painting on the device and starts the writer's thread; false
    // when the painter cannot begin (the file or the job cannot be opened).
    // The end is the writer's (Finish): the device writes the fonts of the
    // document then, which the writer's thread loaded and which go with it.
    bool Begin(QPagedPaintDevice* pDevice);

private:
    // A font as the writer's thread made it.
    struct CFont
    {
        CQtFontSpec spec;
        QFont font;
        QRawFont raw;  // its main face
    };
    // The painter's pen as set last: for text, or a line's.
    struct CPen
    {
        bool bText = true;
        QRgb rgb = 0;
        int nStyle = 0;
        double fWidth = 0;
        bool operator==(const CPen&) const = default;
    };

    void Replay(CPageOps& ops) override;
    void End() override;
    const CFont& FontOf(const CQtFontSpec& spec);
    // The painter's font, pen and stretch, each set only when it changes
    // (every change costs the page a restated graphics state).
    void UseFont(const CFont& font);
    void UsePen(const CPen& pen);
    void UseScale(double fScale);

    QPainter m_painter;
    QPagedPaintDevice* m_pDevice = nullptr;
    // The writer's thread only.
    std::vector<std::unique_ptr<CFont>> m_fonts;
    const CFont* m_pFontSet = nullptr;  // null: none set
    CPen m_pen;
    bool m_bHavePen = false;
    double m_fScale = 1.0;
};
} // namespace kelwin
