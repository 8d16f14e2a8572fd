// CPluginException: a failure of the plug-in update, with one text: from a
// code (1 no site list on the reference site, 2 the site list names no
// site, 3 no download site gave its plug-in list, 4 a connection without a
// plug-in list; any other code an empty text) or given. Thrown with new and
// released with Delete, as the class library's exceptions are.
#pragma once

#include "QORDB32/QorException.h"
#include "QORDB32/Text.h"

class CPluginException : public CException
{
public:
    explicit CPluginException(int nCode);
    explicit CPluginException(const char* pszText);

    // False, the buffer untouched, when the text is empty; otherwise the
    // buffer is zeroed and as much of the text as fits is copied into it.
    bool GetErrorMessage(char* pszBuffer, unsigned nMax, unsigned* pnHelpContext = nullptr) const override;

    [[nodiscard]] const CText& GetText() const { return m_strText; }

private:
    CText m_strText;
};
