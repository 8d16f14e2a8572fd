// The prompt record; the wait protocol is described in CirculationPrompt.h.
#include "rules/CirculationPrompt.h"

#include "CircTexts.h"

#include <utility>

namespace {
// Stores the new text and hands back the old one, which is how each setter returns what it
// replaced. The move must come first: it saves the old text before the assignment overwrites it.
CText Exchange(CText& strField, const char* pszValue)
{
    CText strOld = std::move(strField);
    strField = pszValue;
    return strOld;
}
} // namespace

// Messages and sounds start empty, while both buttons get an icon and a text, so a raiser sets
// only what differs.
CCirculationPrompt::CCirculationPrompt()
    : m_sButton1Icon("IDI_BAR_OK"),
      m_sButton1Text(CText(IDS_PROMPT_OVERRIDE, true)),
      m_sButton2Icon("IDI_BAR_CANCEL"),
      m_sButton2Text(CText(IDS_PROMPT_FINISH, true))
{
}

CCirculationPrompt::~CCirculationPrompt() = default;

CText CCirculationPrompt::SetMessage1(const char* pszText) { return Exchange(m_sMessage1, pszText); }
CText CCirculationPrompt::SetMessage2(const char* pszText) { return Exchange(m_sMessage2, pszText); }
CText CCirculationPrompt::SetSound1(const char* pszFile) { return Exchange(m_sSound1, pszFile); }
CText CCirculationPrompt::SetSound2(const char* pszFile) { return Exchange(m_sSound2, pszFile); }
CText CCirculationPrompt::SetButton1Icon(const char* pszIcon) { return Exchange(m_sButton1Icon, pszIcon); }
CText CCirculationPrompt::SetButton1Text(const char* pszText) { return Exchange(m_sButton1Text, pszText); }
// The second button's icon has no setter and keeps the constructor's value.
CText CCirculationPrompt::SetButton2Text(const char* pszText) { return Exchange(m_sButton2Text, pszText); }
