/*
 * Rules on each record by a map from barcode to the hash and name of the first one seen. Check and
 * SetAside feed a capped list of lines and a full count, from which GetSetAside builds its text.
 */
#include "FirstRecords.h"

#include "Kel228Ids.h"
#include "win/ProgramLog.h"

#include <functional>

CFirstRecords::EVerdict CFirstRecords::Check(const CText& strBarcode, const CText& strRecord, const CText& strName)
{
    if (strBarcode.IsEmpty())
        return FIRST;
    // A hash stands for the text: a school's tens of thousands of records
    // are not all kept in memory for one comparison each.
    const std::size_t nHash = std::hash<std::string>()(strRecord.str());
    // Inserts only when the barcode is new and otherwise returns the kept entry unchanged, so a
    // third record is still compared with the first, not the second.
    const auto [it, bNew] = m_mapKept.try_emplace(strBarcode.str(), SKept{nHash, strName.str()});
    if (bNew)
        return FIRST;
    if (it->second.nHash == nHash)
        return SAME;
    CText strLine;
    strLine.Format(CText(m_nLine, true).c_str(), strBarcode.c_str(), it->second.strName.c_str(), strName.c_str());
    SetAside(strLine);
    return SET_ASIDE;
}

void CFirstRecords::SetAside(const CText& strLine)
{
    CText strLogged;
    strLogged.Format(CText(IDS_1229_LOG_LINE, true).c_str(), strLine.c_str());
    CProgramLog::Write(strLogged.c_str());
    if (m_aShown.size() < kShownLines)
        m_aShown.push_back(strLine);
    ++m_nSetAside;
}

bool CFirstRecords::GetKept(const CText& strBarcode, CText& strName) const
{
    const auto it = m_mapKept.find(strBarcode.str());
    if (it == m_mapKept.end())
        return false;
    strName = it->second.strName;
    return true;
}

CText CFirstRecords::GetSetAside() const
{
    if (m_nSetAside == 0)
        return CText();
    CText strText(IDS_228_SET_ASIDE, true);
    for (const CText& strLine : m_aShown)
        strText += "\n" + strLine;
    // The count runs past the cap: with 13 set aside and 10 shown, the last line says 3 more.
    if (m_nSetAside > m_aShown.size())
    {
        CText strMore;
        strMore.Format(CText(IDS_228_SET_ASIDE_MORE, true).c_str(), static_cast<long>(m_nSetAside - m_aShown.size()));
        strText += "\n" + strMore;
    }
    return strText;
}
