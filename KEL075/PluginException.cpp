/*
 * Turns a code or a given text into a failure message held in m_strText, hands it to the base
 * class through SetWhat, and copies it into a caller's buffer on request.
 */
#include "PluginException.h"

#include "Kel075Ids.h"

#include <cstring>

namespace
{
CText TextOf(int nCode)
{
    switch (nCode)
    {
    case 1: return CText(IDS_NO_FTP_INI, true);
    case 2: return CText(IDS_NO_SITES, true);
    case 3: return CText(IDS_NO_CONNECTION, true);
    case 4: return CText(IDS_NO_PLUGIN_INI, true);
    default: return CText();
    }
}
} // namespace

CPluginException::CPluginException(int nCode) : m_strText(TextOf(nCode)) { SetWhat(m_strText.str()); }

CPluginException::CPluginException(const char* pszText) : m_strText(pszText) { SetWhat(m_strText.str()); }

bool CPluginException::GetErrorMessage(char* pszBuffer, unsigned nMax, unsigned* pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (m_strText.IsEmpty() || !pszBuffer || nMax == 0)
        return false;
    std::memset(pszBuffer, 0, nMax);
    // The copy stops at nMax - 1, so the last zeroed byte ends the string: a 20-character text in
    // a buffer of 8 gives 7 characters and a zero.
    std::memcpy(pszBuffer, m_strText.c_str(), std::min<size_t>(m_strText.GetLength(), nMax - 1));
    return true;
}
