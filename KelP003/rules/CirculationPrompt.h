// CCirculationPrompt: one question put to the operator. A rule worker, the
// return and reservation workers and the desk itself raise it; the desk (or
// import circulation, which answers every prompt with the first button)
// receives it with WM_CIRC_PROMPT and shows it on the prompt bar.
//
// Wait protocol (no lock: the hand-over is ordered by the post and the event)
//   raiser:   fills the record completely, m_nAnswer 0, m_pEvent an
//             auto-reset event; posts WM_CIRC_PROMPT (lParam the record);
//             waits on the event; reads m_nAnswer; destroys record and event.
//   receiver: queues and shows the record; on a button writes m_nAnswer
//             (1 first, 2 second) and then sets m_pEvent; after that it never
//             touches the record again, for it lives on the raiser's stack.
// In every prompt of a rule worker the first button lets the transaction go
// on and the second stops it. A notice (WM_CIRC_NOTICE, sent) is shown and
// its event set at once, without an answer.
#pragma once

#include "QORDB32/Text.h"

class CEvent;

class CCirculationPrompt
{
public:
    // System icons of a prompt (and of its beep).
    static constexpr int ICON_NONE = 0;
    static constexpr int ICON_STOP = 32513;
    static constexpr int ICON_QUESTION = 32514;
    static constexpr int ICON_EXCLAMATION = 32515;
    static constexpr int ICON_INFORMATION = 32516;
    // Answers.
    static constexpr int ANSWER_NONE = 0;
    static constexpr int ANSWER_FIRST = 1;
    static constexpr int ANSWER_SECOND = 2;

    CCirculationPrompt();
    virtual ~CCirculationPrompt();
    CCirculationPrompt(const CCirculationPrompt&) = default;
    CCirculationPrompt& operator=(const CCirculationPrompt&) = default;

    // Each setter returns the previous value.
    CText SetMessage1(const char* pszText);
    CText SetMessage2(const char* pszText);
    CText SetSound1(const char* pszFile);
    CText SetSound2(const char* pszFile);
    CText SetButton1Icon(const char* pszIcon);
    CText SetButton1Text(const char* pszText);
    CText SetButton2Text(const char* pszText);

    CText GetMessage1() const { return m_sMessage1; }
    CText GetMessage2() const { return m_sMessage2; }
    CText GetSound1() const { return m_sSound1; }
    CText GetSound2() const { return m_sSound2; }
    CText GetButton1Icon() const { return m_sButton1Icon; }
    CText GetButton1Text() const { return m_sButton1Text; }
    CText GetButton2Icon() const { return m_sButton2Icon; }
    CText GetButton2Text() const { return m_sButton2Text; }

    CEvent* m_pEvent = nullptr;       // the raiser waits on it; null when nobody waits
    int m_nIcon = ICON_NONE;          // an ICON_ value
    int m_nAnswer = ANSWER_NONE;      // an ANSWER_ value
    bool m_bButton1Shown = true;      // false hides and disables the first button
    bool m_bButton2Shown = true;
    bool m_bButton2Enabled = true;
    int m_nCode = -1;                 // reservation prompts' kind; loan workers leave -1
    void* m_pComponent = nullptr;     // who raised it: a worker component or the desk

private:
    CText m_sMessage1;
    CText m_sMessage2;
    CText m_sSound1;                  // sound file name, played by the desk; empty: none
    CText m_sSound2;
    CText m_sButton1Icon;             // icon resource name
    CText m_sButton1Text;             // shown as the button's tip
    CText m_sButton2Icon;
    CText m_sButton2Text;
};
