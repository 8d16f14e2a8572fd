#include "VUMAX32/LImage.h"

#include "QORDB32/Tables.h"

const STableDef& CLImage::Definition()
{
    static const STableDef def{
        "LImage",
        {
            {"TYPE", 'C', 1},
            {"BRLK", 'C', 8},
            {"DESC", 'C', 60},
            {"LOC1", 'C', 127},
            {"LOC2", 'C', 127},
            {"FORMAT", 'N', 3},
        },
        {
            {"TYPE+BRLK"},  // 1: CImage
        },
        {},
    };
    return def;
}

CLImage::CLImage() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLImage::NewView() { return CopyViewSettings(*this, new CLImage); }

CImage::CImage() { SetOrderTo(1); }

CDBViewOuter* CImage::NewView() { return CopyViewSettings(*this, new CImage); }
