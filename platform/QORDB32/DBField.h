// CDBField: one field of a table made at run time (temporary report tables,
// the periodical load table): a name, a kind and a width, handed to
// CDBView::CreateTable in the order the table's fields take.
#pragma once

#include "QORDB32/Text.h"

class CDBField
{
public:
    // cType: 'C' text of nWidth, 'N' number of nWidth with nDecimals,
    // 'D' date (width 8 whatever is given), 'L' logical (width 1), 'M' memo.
    CDBField(const char* pszName, char cType, int nWidth, int nDecimals = 0);
    virtual ~CDBField() = default;

    const CText& GetName() const { return m_strName; }
    char GetType() const { return m_cType; }
    int GetWidth() const { return m_nWidth; }
    int GetDecimals() const { return m_nDecimals; }

private:
    CText m_strName;  // upper case, as every field name is held
    char m_cType;
    int m_nWidth;     // bytes
    int m_nDecimals;  // digits after the point, N only
};
