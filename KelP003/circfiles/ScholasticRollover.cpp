// The scholastic-year rollover as a change to borrowers; see
// ScholasticRollover.h.
#include "circfiles/ScholasticRollover.h"

#include <utility>

namespace
{
// Holds the choices of one rollover and decides for the borrower in view whether he moves and to
// which year. Choices flattens the mode, years and maps into named values, and the second
// constructor reads them back under the same names. Change wraps NewYear in two callbacks, one to
// pick a record and one to write it.
std::string ScholasticRolloverTrimmed(const CText& str) { return str.AllTrim().str(); }

// The prefixes keep the maps apart in one set of choices: year 7 to 8 is stored as "year.7" with
// the value "8". Saved runs are read back by these names.
constexpr const char* kYearPrefix = "year.";
constexpr const char* kRollPrefix = "roll.";
} // namespace

CScholasticRollover::CScholasticRollover(bool bOneYear, std::string strOld, std::string strNew, CCodeMap mapYears,
                                         CCodeMap mapRolls)
    : m_bOneYear(bOneYear), m_strOld(std::move(strOld)), m_strNew(std::move(strNew)), m_mapYears(std::move(mapYears)),
      m_mapRolls(std::move(mapRolls))
{
}

CScholasticRollover::CScholasticRollover(const CChoices& choices)
    : m_bOneYear(choices.GetBool("oneyear")), m_strOld(choices.Get("old")), m_strNew(choices.Get("new")),
      m_mapYears(choices.WithPrefix(kYearPrefix)), m_mapRolls(choices.WithPrefix(kRollPrefix))
{
}

CChoices CScholasticRollover::Choices() const
{
    CChoices choices;
    choices.Set("oneyear", m_bOneYear);
    choices.Set("old", m_strOld);
    choices.Set("new", m_strNew);
    for (const auto& [strFrom, strTo] : m_mapYears)
        choices.Set(kYearPrefix + strFrom, strTo);
    for (const auto& [strFrom, strTo] : m_mapRolls)
        choices.Set(kRollPrefix + strFrom, strTo);
    return choices;
}

std::string CScholasticRollover::NewYear(CDBViewOuter& borrowers) const
{
    if (borrowers.GetString("INTEXT").Left(1) != "D")
        return {};
    const std::string strYear = ScholasticRolloverTrimmed(borrowers.GetString("SCHYEAR_CODE"));
    if (m_bOneYear)
        return strYear == m_strOld ? m_strNew : std::string();
    const auto it = m_mapYears.find(strYear);
    return it == m_mapYears.end() ? std::string() : it->second;
}

CGlobalChangeRun::SChange CScholasticRollover::Change(CDBViewOuter& borrowers, const CText& strLogTitle) const
{
    CGlobalChangeRun::SChange change;
    change.pszKind = kKind;
    change.strChoices = Choices().Text();
    change.strLogTitle = strLogTitle;
    // Both callbacks hold this object and the view by reference, so the rollover must outlive the
    // change as well.
    change.fnChosen = [this, &borrowers] { return !NewYear(borrowers).empty(); };
    change.fnWrite = [this, &borrowers] {
        // Relies on fnChosen having accepted the record, since an empty NewYear would blank the
        // field. With the map, a second write would move 7 to 8 and then on to 9.
        borrowers.Replace("SCHYEAR_CODE", NewYear(borrowers).c_str());
        const auto it = m_mapRolls.find(ScholasticRolloverTrimmed(borrowers.GetString("GROUPCODE")));
        if (it != m_mapRolls.end())
            borrowers.Replace("GROUPCODE", it->second.c_str());
    };
    return change;
}
