// The report commands: copying, ownership and the text form of Serialize.
#include "KelRept/ReportCommand.h"

CText CLFieldCommand::SetText(const char* pszText)
{
    m_strText = pszText ? pszText : "";
    return m_strText;
}

void CLFieldCommand::Serialize(CText& strOut) const
{
    strOut += '"';
    strOut += m_strText;
    strOut += '"';
}

CLColumnCommand::CLColumnCommand(const CLColumnCommand& other)
    : CReportCommand(other),
      m_nAlign(other.m_nAlign),
      m_nWidth(other.m_nWidth),
      m_nWrap(other.m_nWrap),
      m_nSize(other.m_nSize),
      m_nStyle(other.m_nStyle),
      m_nColour(other.m_nColour),
      m_nKind(other.m_nKind),
      m_bLocal(other.m_bLocal)
{
    m_vecFields.reserve(other.m_vecFields.size());
    for (const auto& pField : other.m_vecFields)
        m_vecFields.emplace_back(pField->Duplicate());
}

CLColumnCommand::~CLColumnCommand() = default;

CLColumnCommand* CLColumnCommand::Duplicate() const
{
    return new CLColumnCommand(*this);
}

void CLColumnCommand::AddField(CLFieldCommand* pField)
{
    if (pField)
        m_vecFields.emplace_back(pField);
}

CLFieldCommand* CLColumnCommand::GetField(int nIndex) const
{
    if (nIndex < 0 || nIndex >= NumFields())
        return nullptr;
    return m_vecFields[static_cast<size_t>(nIndex)].get();
}

void CLColumnCommand::Serialize(CText& strOut) const
{
    CText str;
    str.Format("COLUMN w=%d a=%d wrap=%d size=%d style=%d colour=%d kind=%d local=%d", m_nWidth, m_nAlign,
               m_nWrap, m_nSize, m_nStyle, m_nColour, m_nKind, static_cast<int>(m_bLocal));
    strOut += str;
    for (const auto& pField : m_vecFields)
    {
        strOut += ' ';
        pField->Serialize(strOut);
    }
}

CLLineCommand::CLLineCommand(const CLLineCommand& other)
    : CLineCommand(other),
      m_nType(other.m_nType),
      m_nBorders(other.m_nBorders),
      m_bVisible(other.m_bVisible),
      m_nIndent(other.m_nIndent),
      m_pSource(other.m_pSource)
{
    m_vecColumns.reserve(other.m_vecColumns.size());
    for (const auto& pColumn : other.m_vecColumns)
        m_vecColumns.emplace_back(pColumn->Duplicate());
}

CLLineCommand::~CLLineCommand() = default;

CLLineCommand* CLLineCommand::Duplicate() const
{
    return new CLLineCommand(*this);
}

void CLLineCommand::AddColumn(CLColumnCommand* pColumn)
{
    if (pColumn)
        m_vecColumns.emplace_back(pColumn);
}

CLColumnCommand* CLLineCommand::GetColumn(int nIndex) const
{
    if (nIndex < 0 || nIndex >= NumColumns())
        return nullptr;
    return m_vecColumns[static_cast<size_t>(nIndex)].get();
}

void CLLineCommand::Serialize(CText& strOut) const
{
    CText str;
    str.Format("LINE type=%d borders=%d visible=%d indent=%d", m_nType, m_nBorders, static_cast<int>(m_bVisible),
               m_nIndent);
    strOut += str;
    for (const auto& pColumn : m_vecColumns)
    {
        strOut += " | ";
        pColumn->Serialize(strOut);
    }
}
