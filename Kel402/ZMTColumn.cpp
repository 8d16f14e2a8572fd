// CZMTColumn: COLUMN options and fields, and building the column command.
#include "ZMTColumn.h"

#include "KelRept/ReportCommand.h"
#include "ZMTField.h"
#include "ZMTFile.h"

#include <iterator>

namespace {

// Style and edge codes of a column.
const struct
{
    // Codes are compared with the whole token, and each has its own bit so that several can be
    // combined: B and U together give 0x03.
    const char* pszCode;
    int nBit;
} s_aStyles[] = {{"B", 0x01},    {"U", 0x02},    {"I", 0x04},    {"E", 0x08},    {"LS", 0x10},   {"LD", 0x20},
                 {"LT", 0x40},   {"LN", 0x80},   {"RS", 0x100},  {"RD", 0x200},  {"RT", 0x400},  {"RN", 0x800},
                 {"TOPDOWN", 0x1000}, {"BOTTOMUP", 0x2000}, {"TRANSPARENT", 0x4000}};

// Colour names and their Windows colour values (red in the low byte).
constexpr int Rgb(int r, int g, int b)
{
    // Each part must lie in 0 to 255 or it would spill into its neighbour. LRED becomes 0x0000FF
    // and LBLUE 0xFF0000, the reverse of the usual web order.
    return r | (g << 8) | (b << 16);
}
const struct
{
    const char* pszName;
    int nColour;
} s_aColours[] = {{"BLACK", Rgb(0, 0, 0)},          {"RED", Rgb(128, 0, 0)},        {"GREEN", Rgb(0, 128, 0)},
                  {"YELLOW", Rgb(128, 128, 0)},     {"BLUE", Rgb(0, 0, 128)},       {"MAGENTA", Rgb(128, 0, 128)},
                  {"CYAN", Rgb(0, 128, 128)},       {"GREY", Rgb(128, 128, 128)},   {"LGREY", Rgb(192, 192, 192)},
                  {"LRED", Rgb(255, 0, 0)},         {"LGREEN", Rgb(0, 255, 0)},     {"LYELLOW", Rgb(255, 255, 0)},
                  {"LBLUE", Rgb(0, 0, 255)},        {"LMAGENTA", Rgb(255, 0, 255)}, {"LCYAN", Rgb(0, 255, 255)},
                  {"WHITE", Rgb(255, 255, 255)}};

const struct
{
    // A column has one kind, so a later word replaces an earlier one, unlike the styles, which add
    // up. Without any of these words the kind stays 1, text.
    const char* pszWord;
    int nKind;
} s_aKinds[] = {{"BARCODE", 2},  {"GRAPHIC", 3},   {"EMAILTO", 4},          {"EMAILCC", 5},
                {"EMAILBCC", 6}, {"EMAILSUBJECT", 7}, {"EMAILBODY", 8},     {"EMAILATTACHMENT", 9},
                {"EMAILIMPORTANCE", 10}};

} // namespace

// Constructor and destructor are defined here because the list of unique_ptr needs the full
// CZMTField, which the header only declares.
CZMTColumn::CZMTColumn() = default;
CZMTColumn::~CZMTColumn() = default;

void CZMTColumn::Parse(CZMTFile& file, CText& strToken)
{
    NextToken(file, strToken);
    m_nWidth = ReadNumber(strToken);
    for (;;)
    {
        NextToken(file, strToken);
        if (strToken == "LEFT")
            m_nAlign = 1;
        else if (strToken == "RIGHT")
            m_nAlign = 2;
        else if (strToken == "CENTRE" || strToken == "CENTER")
            m_nAlign = 3;
        else if (StartsWith(strToken, "WRAP"))
        {
            // Plain WRAP keeps -1, and so does "WRAP=" with nothing after it; "WRAP=3" has six
            // characters and gives 3.
            m_nWrap = -1;
            if (strToken.GetLength() > 5 && strToken.GetAt(4) == '=')
                m_nWrap = ReadNumber(strToken.Mid(5));
        }
        else if (StartsWith(strToken, "SIZE="))
            m_nSize = ReadNumber(strToken.Mid(5));
        else if (StartsWith(strToken, "COLOUR=") || StartsWith(strToken, "COLOR="))
        {
            // Searching for the equals sign serves both spellings, whose prefixes differ in
            // length. A name not in the table raises no error and leaves the colour as it was.
            const CText strName = strToken.Mid(strToken.Find('=') + 1);
            for (const auto& colour : s_aColours)
                if (strName == colour.pszName)
                {
                    m_nColour = colour.nColour;
                    break;
                }
        }
        else if (strToken == "NONLOCAL")
            m_bLocal = 0;
        else
        {
            bool bOption = false;
            for (const auto& style : s_aStyles)
                if (strToken == style.pszCode)
                {
                    m_nStyle |= style.nBit;
                    bOption = true;
                    break;
                }
            // The bOption test skips this table when a style has matched, and ends the loop once a
            // kind has.
            for (size_t i = 0; !bOption && i < std::size(s_aKinds); ++i)
                if (strToken == s_aKinds[i].pszWord)
                {
                    m_nKind = s_aKinds[i].nKind;
                    bOption = true;
                }
            // A token that is no option ends the loop and stays in strToken, either as the first
            // FIELD or for whoever parses what follows the column.
            if (!bOption)
                break;
        }
    }
    while (strToken == "FIELD")
    {
        auto pField = std::make_unique<CZMTField>();
        pField->Parse(file, strToken);
        m_listFields.push_back(std::move(pField));
    }
}

void CZMTColumn::Build(CZMTFile& file, CDBViewOuter* pView, SZMTLineCounts& counts, CLColumnCommand& column)
{
    Fill(file, pView, counts, column, false);
}

bool CZMTColumn::IsSharedSafe() const
{
    // A column without fields passes, as nothing in it has to be evaluated.
    for (const auto& pField : m_listFields)
        if (!pField->IsSharedSafe())
            return false;
    return true;
}

void CZMTColumn::Fill(CZMTFile& file, CDBViewOuter* pView, SZMTLineCounts& counts, CLColumnCommand& column,
                      bool bShared)
{
    column.m_nWidth = m_nWidth;
    column.m_nAlign = m_nAlign;
    column.m_nWrap = m_nWrap;
    column.m_nSize = m_nSize;
    column.m_nStyle = m_nStyle;
    column.m_nColour = m_nColour;
    column.m_nKind = m_nKind;
    column.m_bLocal = m_bLocal;
    column.ReserveFields(m_listFields.size());
    // Texts are added in layout order. The same counts go to each field and are not reset here, so
    // a caller can total them over several columns.
    for (const auto& pField : m_listFields)
        column.AddFieldText(bShared ? pField->EvaluateShared(file, pView, &counts)
                                    : pField->Evaluate(file, pView, &counts));
}
