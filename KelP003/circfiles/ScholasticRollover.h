// CScholasticRollover: the scholastic-year rollover as a change to
// borrowers (CGlobalChangeRun), without its dialog. Only students (INTEXT
// "D") move: in the one-year mode those of the old year to the new year,
// otherwise each by the year map; with the roll class map their roll class
// moves too. Its choices - the mode, the years and both maps as they were
// built when the rollover started - are saved with the run, so a rollover
// stopped halfway is completed with the maps it began with, even when the
// authority files have changed since.
#pragma once

#include "circfiles/GlobalChangeRun.h"

#include <map>
#include <string>

// Old code to new code, both trimmed.
using CCodeMap = std::map<std::string, std::string>;

class CScholasticRollover
{
public:
    static constexpr const char* kKind = "SCHYR";

    // bOneYear: strOld to strNew; otherwise mapYears. mapRolls empty: the
    // roll classes stay.
    CScholasticRollover(bool bOneYear, std::string strOld, std::string strNew, CCodeMap mapYears, CCodeMap mapRolls);
    explicit CScholasticRollover(const CChoices& choices);

    [[nodiscard]] CChoices Choices() const;
    // The change over borrowers (a CLBorrow view, which must outlive it),
    // under the change log titled strLogTitle.
    [[nodiscard]] CGlobalChangeRun::SChange Change(CDBViewOuter& borrowers, const CText& strLogTitle) const;
    // The new year of the borrower the view stands on; empty when he does
    // not move.
    [[nodiscard]] std::string NewYear(CDBViewOuter& borrowers) const;

private:
    bool m_bOneYear;
    std::string m_strOld;
    std::string m_strNew;
    CCodeMap m_mapYears;
    CCodeMap m_mapRolls;
};
