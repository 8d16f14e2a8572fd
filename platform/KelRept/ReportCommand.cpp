// The report commands: copying, ownership and the text form of Serialize.
#include "KelRept/ReportCommand.h"

#include <utility>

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

// A column moved from is left without fields, so that its count never
// names fields it no longer holds.
CLColumnCommand::CLColumnCommand(CLColumnCommand&& other) noexcept
    : CReportCommand(other),
      m_nAlign(other.m_nAlign),
      m_nWidth(other.m_nWidth),
      m_nWrap(other.m_nWrap),
      m_nSize(other.m_nSize),
      m_nStyle(other.m_nStyle),
      m_nColour(other.m_nColour),
      m_nKind(other.m_nKind),
      m_bLocal(other.m_bLocal),
      m_first(std::move(other.m_first)),
      m_vecMore(std::move(other.m_vecMore)),
      m_nFields(std::exchange(other.m_nFields, 0))
{
    other.m_vecMore.clear();
}

CLColumnCommand& CLColumnCommand::operator=(CLColumnCommand&& other) noexcept
{
    if (this != &other)
    {
        CReportCommand::operator=(other);
        m_nAlign = other.m_nAlign;
        m_nWidth = other.m_nWidth;
        m_nWrap = other.m_nWrap;
        m_nSize = other.m_nSize;
        m_nStyle = other.m_nStyle;
        m_nColour = other.m_nColour;
        m_nKind = other.m_nKind;
        m_bLocal = other.m_bLocal;
        m_first = std::move(other.m_first);
        m_vecMore = std::move(other.m_vecMore);
        other.m_vecMore.clear();
        m_nFields = std::exchange(other.m_nFields, 0);
    }
    return *this;
}

CLColumnCommand::~CLColumnCommand() = default;

CLColumnCommand* CLColumnCommand::Duplicate() const
{
    return new CLColumnCommand(*this);
}

void CLColumnCommand::AddField(CLFieldCommand* pField)
{
    if (!pField)
        return;
    const std::unique_ptr<CLFieldCommand> pOwned(pField);
    if (m_nFields == 0)
        m_first = std::move(*pOwned);
    else
        m_vecMore.push_back(std::move(*pOwned));
    ++m_nFields;
}

void CLColumnCommand::AddFieldText(CText strText)
{
    if (m_nFields == 0)
        m_first = CLFieldCommand(std::move(strText));
    else
        m_vecMore.emplace_back(std::move(strText));
    ++m_nFields;
}

CLFieldCommand* CLColumnCommand::GetField(int nIndex) const
{
    if (nIndex < 0 || nIndex >= NumFields())
        return nullptr;
    // The command is the column's caller's to change, as when fields were
    // held through pointers.
    const CLFieldCommand& field = nIndex == 0 ? m_first : m_vecMore[static_cast<size_t>(nIndex - 1)];
    return const_cast<CLFieldCommand*>(&field);
}

void CLColumnCommand::Serialize(CText& strOut) const
{
    CText str;
    str.Format("COLUMN w=%d a=%d wrap=%d size=%d style=%d colour=%d kind=%d local=%d", m_nWidth, m_nAlign,
               m_nWrap, m_nSize, m_nStyle, m_nColour, m_nKind, static_cast<int>(m_bLocal));
    strOut += str;
    for (int i = 0; i < m_nFields; ++i)
    {
        strOut += ' ';
        GetField(i)->Serialize(strOut);
    }
}

CLLineCommand::CLLineCommand(const CLLineCommand& other)
    : CLineCommand(other),
      m_nType(other.m_nType),
      m_nBorders(other.m_nBorders),
      m_bVisible(other.m_bVisible),
      m_nIndent(other.m_nIndent),
      m_pSource(other.m_pSource),
      m_vecColumns(other.m_vecColumns)
{
}

CLLineCommand::~CLLineCommand() = default;

CLLineCommand* CLLineCommand::Duplicate() const
{
    return new CLLineCommand(*this);
}

void CLLineCommand::Clear()
{
    ClearKeepingSource();
    m_pSource.reset();
}

void CLLineCommand::ClearKeepingSource()
{
    m_nType = 0;
    m_nBorders = 0;
    m_bVisible = 0;
    m_nIndent = 0;
    m_vecColumns.clear();
}

void CLLineCommand::AddColumn(CLColumnCommand* pColumn)
{
    if (!pColumn)
        return;
    const std::unique_ptr<CLColumnCommand> pOwned(pColumn);
    m_vecColumns.push_back(std::move(*pOwned));
}

CLColumnCommand& CLLineCommand::AddColumn()
{
    return m_vecColumns.emplace_back();
}

CLColumnCommand* CLLineCommand::GetColumn(int nIndex) const
{
    if (nIndex < 0 || nIndex >= NumColumns())
        return nullptr;
    return const_cast<CLColumnCommand*>(&m_vecColumns[static_cast<size_t>(nIndex)]);
}

void CLLineCommand::Serialize(CText& strOut) const
{
    CText str;
    str.Format("LINE type=%d borders=%d visible=%d indent=%d", m_nType, m_nBorders, static_cast<int>(m_bVisible),
               m_nIndent);
    strOut += str;
    for (const CLColumnCommand& column : m_vecColumns)
    {
        strOut += " | ";
        column.Serialize(strOut);
    }
}
