// The layout format error; see the header.
#include "ZMTFormatError.h"

#include "ZMTElement.h"

#include <string>

// Holds the fault in the base's message, null becoming empty text, so a line added later also
// shows in the report text.
CZMTFormatError::CZMTFormatError(const char* pszFault)
    : CQorException(4, pszFault ? pszFault : "", CText(kTextFormatError, true))
{
}

void CZMTFormatError::AddLine(int nLine)
{
    // A number of zero or less is ignored and leaves a later call free to set the line.
    if (m_nLine != 0 || nLine <= 0)
        return;
    m_nLine = nLine;
    SetWhat(std::string(what()) + "\r\n" + CText(kTextLine, true).str() + ' ' + std::to_string(nLine));
}

std::string CZMTFormatError::GetReportText() const
{
    return std::string(GetCaption()) + "\r\n" + what();
}
