// CDragListBox: a single-selection list box whose entries the operator
// drags to a new place with the mouse, as the class library's drag list:
// the entry dragged, with its item data, moves before the entry it is
// dropped on and is chosen there. Dropping it on itself, on the entry just
// below it, or outside the entries changes nothing. Drop does the same for
// code and scripts. UI thread.
#pragma once

#include "QORDB32/Controls.h"

#include <memory>

class CDragListBox : public CListBox
{
public:
    CDragListBox();
    ~CDragListBox() override;

    // Drops entry nFrom on entry nOver (-1 or past the last: outside the
    // entries). Returns the entry's new index, or LB_ERR when nothing moved.
    int Drop(int nFrom, int nOver);

protected:
    void OnAttached() override;

private:
    struct CMouse;
    std::unique_ptr<CMouse> m_pMouse; // follows the widget's mouse
};
