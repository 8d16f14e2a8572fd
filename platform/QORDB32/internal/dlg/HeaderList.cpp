// CHeaderList: a list box with a header row over its tab-stop columns.
#include "QORDB32/internal/dlg/DlgNative_p.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QStandardItemModel>
#include <QToolTip>

#include <utility>

CHeaderList::CHeaderList(const QStringList& headings)
{
    SetHeadings(headings);
}

CHeaderList::~CHeaderList()
{
    // The model and the header outlive this part of the list while the
    // widget's children go; they must no longer reach it.
    disconnect(model(), nullptr, this, nullptr);
    if (m_pHeader)
    {
        m_pHeader->viewport()->removeEventFilter(this);
        disconnect(m_pHeader, nullptr, this, nullptr);
    }
}

void CHeaderList::SetHeadings(const QStringList& headings)
{
    if (headings.isEmpty())
    {
        if (!m_pHeader)
            return;
        // Let go of the header before it goes, so nothing reaches it half gone.
        QHeaderView* pHeader = std::exchange(m_pHeader, nullptr);
        pHeader->viewport()->removeEventFilter(this);
        disconnect(pHeader, nullptr, this, nullptr);
        delete pHeader;
        delete std::exchange(m_pModel, nullptr);
        setViewportMargins(0, 0, 0, 0);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        viewport()->update();
        return;
    }
    if (!m_pHeader)
    {
        m_pModel = new QStandardItemModel(0, int(headings.size()), this);
        m_pHeader = new QHeaderView(Qt::Horizontal, this);
        m_pHeader->setModel(m_pModel);
        m_pHeader->setSectionResizeMode(QHeaderView::Interactive);
        m_pHeader->setStretchLastSection(true);
        m_pHeader->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_pHeader->setTextElideMode(Qt::ElideRight);
        m_pHeader->setHighlightSections(false);
        m_pHeader->setSectionsClickable(false);
        // The columns always fit the list's width; a text wider than its
        // column is cut short rather than scrolled to.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setTextElideMode(Qt::ElideRight);
        connect(m_pHeader, &QHeaderView::sectionResized, this, [this] { viewport()->update(); });
        m_pHeader->viewport()->installEventFilter(this);
        m_pHeader->show();
        // A column is widened to the text of the rows added to it.
        connect(model(), &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int nFirst, int nLast) { FitRows(nFirst, nLast); });
        connect(model(), &QAbstractItemModel::modelReset, this, [this] { LayOutColumns(); });
    }
    m_pModel->setColumnCount(int(headings.size()));
    m_pModel->setHorizontalHeaderLabels(headings);
    PlaceHeader();
    LayOutColumns();
    viewport()->update();
}

QStringList CHeaderList::Headings() const
{
    QStringList headings;
    for (int i = 0; m_pModel && i < m_pModel->columnCount(); ++i)
        headings << m_pModel->headerData(i, Qt::Horizontal).toString();
    return headings;
}

bool CHeaderList::eventFilter(QObject* pObject, QEvent* pEvent)
{
    // Columns the operator has set keep their widths from now on.
    if (m_pHeader && pObject == m_pHeader->viewport() && pEvent->type() == QEvent::MouseButtonPress)
        m_bOperatorSized = true;
    return QListWidget::eventFilter(pObject, pEvent);
}

int CHeaderList::ColumnCount() const
{
    return m_pModel ? m_pModel->columnCount() : 0;
}

void CHeaderList::Column(int nColumn, int& nLeft, int& nWidth) const
{
    nLeft = nWidth = 0;
    if (!m_pHeader)
        return;
    nLeft = m_pHeader->sectionViewportPosition(nColumn);
    nWidth = m_pHeader->sectionSize(nColumn);
}

QString CHeaderList::ColumnText(const QString& strRow, int nColumn, int nColumns)
{
    const QStringList parts = strRow.split('\t');
    if (nColumn < 0 || nColumn >= parts.size())
        return {};
    if (nColumn == nColumns - 1)
        return parts.mid(nColumn).join(' ');
    return parts[nColumn];
}

void CHeaderList::SetStops(const std::vector<int>& vecPixels)
{
    m_vecStops = vecPixels;
    m_bStopsSet = true;
    LayOutColumns();
    viewport()->update();
}

void CHeaderList::LayOutColumns()
{
    if (!m_pHeader || m_bOperatorSized)
        return;
    const int nColumns = ColumnCount();
    if (m_bStopsSet)
    {
        int nLeft = 0;
        for (int i = 0; i + 1 < nColumns && i < static_cast<int>(m_vecStops.size()); ++i)
        {
            m_pHeader->resizeSection(i, std::max(8, m_vecStops[i] - nLeft));
            nLeft = m_vecStops[i];
        }
    }
    else if (nColumns > 0 && viewport()->width() > 0)
    {
        // Until tab stops place them, the columns share the width alike.
        for (int i = 0; i + 1 < nColumns; ++i)
            m_pHeader->resizeSection(i, viewport()->width() / nColumns);
    }
    // Each heading shows whole, up to half the list.
    const int nMost = std::max(8, viewport()->width() / 2);
    for (int i = 0; i + 1 < nColumns; ++i)
        if (m_pHeader->sectionSize(i) < m_pHeader->sectionSizeHint(i))
            m_pHeader->resizeSection(i, std::min(nMost, m_pHeader->sectionSizeHint(i)));
    FitRows(0, count() - 1);
}

void CHeaderList::FitRows(int nFirst, int nLast)
{
    // A tab stop set for a narrower font than this one would cut every
    // row's text short: the column grows to the widest text instead (up to
    // half the list), never shrinks, and the last column takes the rest.
    if (!m_pHeader || m_bOperatorSized || nFirst > nLast)
        return;
    const int nColumns = ColumnCount();
    const QFontMetrics metrics(font());
    const int nMost = std::max(8, viewport()->width() / 2);
    for (int nRow = std::max(0, nFirst); nRow <= nLast && nRow < count(); ++nRow)
    {
        const QString strRow = item(nRow)->text();
        if (!strRow.contains('\t'))
            continue;
        for (int i = 0; i + 1 < nColumns; ++i)
        {
            const int nNeed = std::min(nMost, metrics.horizontalAdvance(ColumnText(strRow, i, nColumns)) + 8);
            if (nNeed > m_pHeader->sectionSize(i))
                m_pHeader->resizeSection(i, nNeed);
        }
    }
}

void CHeaderList::resizeEvent(QResizeEvent* pEvent)
{
    QListWidget::resizeEvent(pEvent);
    PlaceHeader();
}

void CHeaderList::PlaceHeader()
{
    if (!m_pHeader)
        return;
    const int nHeight = m_pHeader->sizeHint().height();
    setViewportMargins(0, nHeight, 0, 0);
    const QRect rc = viewport()->geometry();
    m_pHeader->setGeometry(rc.left(), rc.top() - nHeight, rc.width(), nHeight);
    if (!m_bStopsSet)
        LayOutColumns();
}

bool CHeaderList::viewportEvent(QEvent* pEvent)
{
    if (m_pHeader && pEvent->type() == QEvent::ToolTip)
    {
        auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        if (QListWidgetItem* pItem = itemAt(pHelp->pos()))
        {
            const int nColumn = m_pHeader->logicalIndexAt(pHelp->pos().x());
            const QString strText = ColumnText(pItem->text(), nColumn, ColumnCount());
            int nLeft = 0, nWidth = 0;
            Column(nColumn, nLeft, nWidth);
            if (!strText.isEmpty() && fontMetrics().horizontalAdvance(strText) > nWidth - 4)
            {
                QToolTip::showText(pHelp->globalPos(), strText, viewport());
                return true;
            }
        }
    }
    return QListWidget::viewportEvent(pEvent);
}
