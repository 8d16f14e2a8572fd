// CComponentButton: a launcher button of a dialog that hands its click to
// the host with an action code (0 the menu, 1 circulation, 2 quick
// cataloguing, 4 and 5 quick searches, 999 the navigate screen). The codes
// are the host's; the button only keeps its code for the host to read.
#pragma once

class CComponentButton
{
public:
    CComponentButton() = default;

    void SetAction(int nAction) { m_nAction = nAction; }
    // The action code; -1 until one is set.
    int GetAction() const { return m_nAction; }

private:
    int m_nAction = -1;
};
