/*
 * Upper-cases the type letter first, since width and decimals depend on it: 'd' with width 20
 * gives 'D', 8, 0.
 */
#include "QORDB32/DBField.h"

CDBField::CDBField(const char* pszName, char cType, int nWidth, int nDecimals)
    : m_strName(CText(pszName).Upper()), m_cType(static_cast<char>(cType >= 'a' && cType <= 'z' ? cType - 'a' + 'A' : cType)),
      m_nWidth(m_cType == 'D' ? 8 : m_cType == 'L' ? 1 : nWidth), m_nDecimals(m_cType == 'N' ? nDecimals : 0)
{
}
