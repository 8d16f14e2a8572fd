// The report commands of a report unit: what one printed line is made of.
// The layout processor (402) builds them while it runs a layout; the printer
// outputs (406, 412) read them from the units they take off the report queue.
//
//   CReportCommand           base of every command
//     CLineCommand           base of the commands a unit holds as its lines
//       CLLineCommand        a line: blank, text (columns) or a rule
//     CLColumnCommand        a column of a text line, holding fields
//     CLFieldCommand         one piece of text of a column
//
// Ownership runs downward: a unit owns its lines, a line its columns, a
// column its fields; deleting one deletes what it holds. A new command has
// no children, every flag clear and every number zero until its builder
// sets them. Plain objects without locks: one thread uses a command at a
// time (the queue hands a unit from the processor's thread to the outputs').
#pragma once

#include "QORDB32/Text.h"

#include <memory>
#include <vector>

class CReportCommand
{
public:
    CReportCommand() = default;
    virtual ~CReportCommand() = default;

    // The class name ("CLLineCommand" ...), for the readers that tell
    // commands apart by kind.
    virtual const char* GetClassName() const { return "CReportCommand"; }
    // A deep copy, of the same class.
    virtual CReportCommand* Duplicate() const = 0;
    // Coordinate conversions of a command laid out on a page, and a hook
    // before a unit is stored. The commands carry no coordinates of their
    // own, so these leave the command as it is.
    virtual void ToLogical() {}
    virtual void ToPhysical() {}
    virtual void PreStore() {}
    // Appends a one-line description of the command and its children to
    // strOut (see each class for its form); for logs and tests.
    virtual void Serialize(CText& strOut) const = 0;

protected:
    CReportCommand(const CReportCommand&) = default;
    CReportCommand& operator=(const CReportCommand&) = default;
};

class CLLineCommand;

class CLineCommand : public CReportCommand
{
public:
    const char* GetClassName() const override { return "CLineCommand"; }
    CLineCommand* Duplicate() const override = 0;
    // This line as a text line command, or null when it is another kind.
    // The outputs ask it of every line they print: cheaper than a cast
    // that searches the class tree.
    virtual CLLineCommand* AsLLine() { return nullptr; }

protected:
    CLineCommand() = default;
    CLineCommand(const CLineCommand&) = default;
};

class CLFieldCommand final : public CReportCommand
{
public:
    CLFieldCommand() = default;
    explicit CLFieldCommand(CText strText) : m_strText(std::move(strText)) {}
    // Columns hold their fields by value.
    CLFieldCommand(const CLFieldCommand&) = default;
    CLFieldCommand(CLFieldCommand&&) noexcept = default;
    CLFieldCommand& operator=(const CLFieldCommand&) = default;
    CLFieldCommand& operator=(CLFieldCommand&&) noexcept = default;

    const char* GetClassName() const override { return "CLFieldCommand"; }
    CLFieldCommand* Duplicate() const override { return new CLFieldCommand(*this); }
    // Form: the text in double quotes, as it stands.
    void Serialize(CText& strOut) const override;

    // Stores the text; returns it.
    CText SetText(const char* pszText);
    // Stores strText, in the room the text before it had when that is
    // enough: a line built again and again keeps its texts' memory.
    void TakeText(CText&& strText);
    const CText& GetText() const { return m_strText; }

private:
    CText m_strText;
};

class CLColumnCommand final : public CReportCommand
{
public:
    CLColumnCommand() = default;
    // Lines hold their columns by value.
    CLColumnCommand(const CLColumnCommand& other) = default;
    CLColumnCommand(CLColumnCommand&& other) noexcept;
    CLColumnCommand& operator=(CLColumnCommand&& other) noexcept;
    ~CLColumnCommand() override;

    const char* GetClassName() const override { return "CLColumnCommand"; }
    CLColumnCommand* Duplicate() const override;
    // Form: "COLUMN w=.. a=.. wrap=.. size=.. style=.. colour=.. kind=..
    // local=.." followed by the fields.
    void Serialize(CText& strOut) const override;

    // Becomes as a new column is (no fields, every number clear), keeping
    // the fields it had as room for those added next.
    void ClearKeepingRoom();

    // Appends pField (not null) and takes ownership.
    void AddField(CLFieldCommand* pField);
    // Appends a field holding strText.
    void AddFieldText(CText strText);
    // Room for nFields fields, so that adding them allocates once.
    void ReserveFields(size_t nFields)
    {
        if (nFields > 1)
            m_vecMore.reserve(nFields - 1);
    }
    // Fields in the order of adding; null outside 0 .. NumFields() - 1. A
    // field's address holds until the next field is added.
    int NumFields() const { return m_nFields; }
    // (Here, not in the source: the outputs ask for every field they print.)
    // The command is the column's caller's to change, as when fields were
    // held through pointers.
    CLFieldCommand* GetField(int nIndex) const
    {
        if (nIndex < 0 || nIndex >= NumFields())
            return nullptr;
        const CLFieldCommand& field = nIndex == 0 ? m_first : m_vecMore[static_cast<size_t>(nIndex - 1)];
        return const_cast<CLFieldCommand*>(&field);
    }

    int m_nAlign = 0;   // 1 left, 2 right, 3 centre
    int m_nWidth = 0;   // in characters of the report's line width
    int m_nWrap = 0;    // 0 no wrap, -1 wrap, n > 0 wrap with n
    int m_nSize = 0;    // text size (4 the normal size)
    int m_nStyle = 0;   // style and edge bits: B 0x01, U 0x02, I 0x04, E 0x08, edges 0x10..0x800, TOPDOWN 0x1000, BOTTOMUP 0x2000, TRANSPARENT 0x4000
    int m_nColour = 0;  // Windows colour value, red in the low byte
    int m_nKind = 0;    // 1 text, 2 barcode, 3 graphic, 4 to 10 the e-mail parts
    unsigned char m_bLocal = 0;  // 1 unless NONLOCAL

private:
    // The field the next one added goes to: one kept as room, or a new one.
    CLFieldCommand& NextField();

    // By value: a report line's fields are built and freed together. Most
    // columns hold one field, so the first is kept in the column itself and
    // such a column is built and freed without an allocation of its own.
    CLFieldCommand m_first;
    // The second field on; past m_nFields - 1, fields kept as room.
    std::vector<CLFieldCommand> m_vecMore;
    int m_nFields = 0;
};

// Where a line command comes from: the layout file, the line of the file
// its LINE keyword stands on, and each column's fields as the layout names
// them. The layout processor makes one per LINE of a layout and every line
// command built from that LINE shares it; the printer outputs name it in
// their log. Never changed once made, so any thread may read it.
struct SLineSource
{
    CText strLayout;               // the layout file's name, without its folder
    int nLine = 0;                 // line of the file, from 1 (the title)
    std::vector<CText> vecFields;  // per column: its fields' names, '+' between
};

class CLLineCommand : public CLineCommand
{
public:
    CLLineCommand() = default;
    ~CLLineCommand() override;

    const char* GetClassName() const override { return "CLLineCommand"; }
    CLLineCommand* Duplicate() const override;
    CLLineCommand* AsLLine() override { return this; }
    // Form: "LINE type=.. borders=.. visible=.. indent=.." followed by the
    // columns.
    void Serialize(CText& strOut) const override;

    // Becomes as a new command is (no columns, every flag and number
    // clear, no source), keeping the room its columns had: the columns
    // themselves, with their fields' texts, are kept to be filled again
    // (AddColumn), so that a line used again allocates and frees nothing
    // for them.
    void Clear();
    // As Clear, but the source stays: for a builder that sets the source
    // next. A long report builds its lines again and again from a few
    // layout lines, so the source it sets is most often the one the line
    // had, and its shared count need not change.
    void ClearKeepingSource();

    // Appends pColumn (not null) and takes ownership.
    void AddColumn(CLColumnCommand* pColumn);
    // Appends a new column and returns it, to be filled before the next is
    // added.
    CLColumnCommand& AddColumn();
    // Room for nColumns columns, so that adding them allocates once.
    void ReserveColumns(size_t nColumns) { m_vecColumns.reserve(nColumns); }
    // Columns in the order of adding; null outside 0 .. NumColumns() - 1. A
    // column's address holds until the next column is added.
    int NumColumns() const { return static_cast<int>(m_nColumns); }
    // (Here, not in the source: the outputs ask for every column they lay
    // out.)
    CLColumnCommand* GetColumn(int nIndex) const
    {
        if (nIndex < 0 || nIndex >= NumColumns())
            return nullptr;
        return const_cast<CLColumnCommand*>(&m_vecColumns[static_cast<size_t>(nIndex)]);
    }

    int m_nType = 0;     // 0 blank line, 1 text line, 2 solid rule, 3 dashed rule
    int m_nBorders = 0;  // border bits: top TS 0x01 .. TN 0x08, bottom 0x10..0x80, left 0x100..0x800, right 0x1000..0x8000
    unsigned char m_bVisible = 0;  // 1 visible, 0 hidden
    int m_nIndent = 0;   // in characters
    std::shared_ptr<const SLineSource> m_pSource;  // null for a line not made from a layout

private:
    CLLineCommand(const CLLineCommand& other);

    // By value, as a column's fields; past m_nColumns, columns kept as
    // room (Clear).
    std::vector<CLColumnCommand> m_vecColumns;
    size_t m_nColumns = 0;
};
