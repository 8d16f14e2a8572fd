#include "VUMAX32/LSubhead.h"

const STableDef& CLSubhead::Definition()
{
    static const STableDef def{
        "LSubhead",
        {
            {"SUBCODE", 'C', 6},
            {"SUBNAME", 'C', 80},
            {"SUBTYPE", 'C', 1},
            {"SOURCE", 'C', 1},
            {"DATE", 'D', 8},
            {"INQDISPLAY", 'L', 1},
        },
        {
            {"SUBTYPE+SUBCODE"},  // 1: CSubjectCode, CSeriesCode, CTopicCode
            {"SUBTYPE+QORORD(SUBNAME)"},  // 2: CSubjectName, CSeriesName, CTopicName
        },
        {},
    };
    return def;
}

CLSubhead::CLSubhead() : CDBViewOuter(Definition()) {}

CSubjectCode::CSubjectCode() { SetOrderTo(1); }

CSubjectName::CSubjectName() { SetOrderTo(2); }

CSeriesCode::CSeriesCode() { SetOrderTo(1); }

CSeriesName::CSeriesName() { SetOrderTo(2); }

CTopicCode::CTopicCode() { SetOrderTo(1); }

CTopicName::CTopicName() { SetOrderTo(2); }
