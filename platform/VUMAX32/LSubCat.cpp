/*
 * Declares one table holding three kinds of title link, told apart by SUBSER, and views that each
 * keep to one kind. The derived constructors hand a kind letter and an index number to
 * CSubCatKind, which sets both; each NewView creates its own class, so the new view starts with
 * the same pair.
 */
#include "VUMAX32/LSubCat.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LSubhead.h"

// The entry links put a constant letter before SUBCODE to match the SUBTYPE+SUBCODE index of
// LSubhead. Follow the one that suits the row: SeriesCode where SUBSER is "R".
const STableDef& CLSubCat::Definition()
{
    static const STableDef def{
        "LSubCat",
        {
            {"BRLK", 'C', 7},
            {"SUBCODE", 'C', 6},
            {"SUBSER", 'C', 1},
        },
        {
            {"SUBSER+BRLK+SUBCODE"},  // 1: CSubCatBRLK
            {"SUBSER+SUBCODE+BRLK"},  // 2: CSubCatCode
        },
        {
            {"ResBRLK", "BRLK", &NewLinkView<CResBRLK>},
            {"SubjectCode", "\"S\"+SUBCODE", &NewLinkView<CSubjectCode>},
            {"SeriesCode", "\"R\"+SUBCODE", &NewLinkView<CSeriesCode>},
            {"TopicCode", "\"T\"+SUBCODE", &NewLinkView<CTopicCode>},
        },
    };
    return def;
}

CLSubCat::CLSubCat() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLSubCat::NewView() { return CopyViewSettings(*this, new CLSubCat); }

CSubCatKind::CSubCatKind(const char* pszKind, int nOrder)
{
    SetOrderTo(nOrder);
    // SUBSER is the first part of both indexes, so part 0 is right for either order.
    SetKeyPrefix(0, pszKind);
}

CDBViewOuter* CSubCatBRLK::NewView() { return CopyViewSettings(*this, new CSubCatBRLK); }

CDBViewOuter* CSubCatCode::NewView() { return CopyViewSettings(*this, new CSubCatCode); }

CDBViewOuter* CSerCatBRLK::NewView() { return CopyViewSettings(*this, new CSerCatBRLK); }

CDBViewOuter* CSerCatCode::NewView() { return CopyViewSettings(*this, new CSerCatCode); }

CDBViewOuter* CTopCatBRLK::NewView() { return CopyViewSettings(*this, new CTopCatBRLK); }

CDBViewOuter* CTopCatCode::NewView() { return CopyViewSettings(*this, new CTopCatCode); }
