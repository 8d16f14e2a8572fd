// CQorListBox: a list box that shows a fixed number of lines and drives a
// separate scroll bar control of its dialog instead of its own. UI thread.
#pragma once

#include "QORDB32/Controls.h"

class CQorListBox : public CListBox
{
public:
    // The scroll bar control (a DLG_SCROLLBAR item) that scrolls this list.
    void Attach(CWnd* pScrollBar);
    CWnd* GetScrollBar() const { return m_pScrollBar; }
    // Rows shown at once; the list's height follows.
    void SetNumLines(int nLines);
    int GetNumLines() const { return m_nLines; }
    // Brings the scroll bar's range and position in line with the list.
    void UpdateScrollBar();

protected:
    void OnAttached() override;
    void OnHeadingsChanged() override;

    CWnd* m_pScrollBar = nullptr; // not owned
    int m_nLines = 0;             // 0 = as the layout gives
};
