// The report commands: copying, ownership and the text form of Serialize.
#include "KelRept/ReportCommand.h"

#include <algorithm>
#include <cstddef>
#include <utility>

CText CLFieldCommand::SetText(const char* pszText)
{
    // Null is stored as an empty text.
    m_strText = pszText ? pszText : "";
    return m_strText;
}

void CLFieldCommand::TakeText(CText&& strText)
{
    // Room far beyond the text (a long note once printed here) is given
    // up rather than kept for as long as the line is.
    std::string& strOwn = m_strText.str();
    const size_t nSize = strText.str().size();
    // For a text of 100 characters, old room of 100 to 1024 is used again; for 1000 characters,
    // 1000 to 4000. Outside that range the string is moved in and brings its own room.
    if (strOwn.capacity() >= nSize && strOwn.capacity() <= std::max<size_t>(nSize * 4, 1024))
        strOwn.assign(strText.str());
    else
        strOwn = std::move(strText.str());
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
    // Without this test, moving a column onto itself would empty m_vecMore while the count came
    // back unchanged, and GetField would read past the vector's end.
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
        // Move assignment promises only a valid state for the source vector, so it is emptied here
        // to match the count of 0.
        other.m_vecMore.clear();
        m_nFields = std::exchange(other.m_nFields, 0);
    }
    return *this;
}

CLColumnCommand::~CLColumnCommand() = default;

CLColumnCommand* CLColumnCommand::Duplicate() const
{
    // The defaulted copy takes m_vecMore whole, fields kept as room included.
    return new CLColumnCommand(*this);
}

void CLColumnCommand::ClearKeepingRoom()
{
    m_nAlign = 0;
    m_nWidth = 0;
    m_nWrap = 0;
    m_nSize = 0;
    m_nStyle = 0;
    m_nColour = 0;
    m_nKind = 0;
    m_bLocal = 0;
    // Dropping the count is enough to drop the fields: m_first and m_vecMore keep their old texts
    // until NextField gives them out to be overwritten.
    m_nFields = 0;
}

// The field returned may still hold an old text, which the caller must replace. The count is
// raised by the caller afterwards, so calling this twice before that gives the same field.
CLFieldCommand& CLColumnCommand::NextField()
{
    if (m_nFields == 0)
        return m_first;
    // Field 0 is m_first, so with three fields present the next one is m_vecMore[2].
    const size_t nMore = static_cast<size_t>(m_nFields - 1);
    return nMore < m_vecMore.size() ? m_vecMore[nMore] : m_vecMore.emplace_back();
}

void CLColumnCommand::AddField(CLFieldCommand* pField)
{
    if (!pField)
        return;
    // Owned before NextField can allocate, so that pField is freed even if that throws. Its
    // content is moved out, and the caller's pointer is dead after the call.
    const std::unique_ptr<CLFieldCommand> pOwned(pField);
    NextField() = std::move(*pOwned);
    ++m_nFields;
}

void CLColumnCommand::AddFieldText(CText strText)
{
    NextField().TakeText(std::move(strText));
    ++m_nFields;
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

// Copies only the columns in use, so a duplicate leaves behind those kept as room. The source is
// shared, not copied.
CLLineCommand::CLLineCommand(const CLLineCommand& other)
    : CLineCommand(other),
      m_nType(other.m_nType),
      m_nBorders(other.m_nBorders),
      m_bVisible(other.m_bVisible),
      m_nIndent(other.m_nIndent),
      m_pSource(other.m_pSource),
      m_vecColumns(other.m_vecColumns.begin(),
                   other.m_vecColumns.begin() + static_cast<std::ptrdiff_t>(other.m_nColumns)),
      m_nColumns(other.m_nColumns)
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
    // The columns stay in m_vecColumns with their old contents; whatever lies past the count must
    // be cleared or overwritten before it counts again.
    m_nColumns = 0;
}

void CLLineCommand::AddColumn(CLColumnCommand* pColumn)
{
    if (!pColumn)
        return;
    const std::unique_ptr<CLColumnCommand> pOwned(pColumn);
    // Moving into a kept column replaces its fields together with their room; the form without an
    // argument keeps that room.
    if (m_nColumns < m_vecColumns.size())
        m_vecColumns[m_nColumns] = std::move(*pOwned);
    else
        m_vecColumns.push_back(std::move(*pOwned));
    ++m_nColumns;
}

CLColumnCommand& CLLineCommand::AddColumn()
{
    if (m_nColumns < m_vecColumns.size())
    {
        CLColumnCommand& column = m_vecColumns[m_nColumns++];
        // A kept column still has the numbers and field count of its last use.
        column.ClearKeepingRoom();
        return column;
    }
    ++m_nColumns;
    return m_vecColumns.emplace_back();
}

void CLLineCommand::Serialize(CText& strOut) const
{
    CText str;
    str.Format("LINE type=%d borders=%d visible=%d indent=%d", m_nType, m_nBorders, static_cast<int>(m_bVisible),
               m_nIndent);
    strOut += str;
    for (size_t n = 0; n < m_nColumns; ++n)
    {
        strOut += " | ";
        m_vecColumns[n].Serialize(strOut);
    }
}
