// Parsing the element list of a REPORT, BLOCK or UNIT body.
#include "ZMTBody.h"

#include "ZMTCounter.h"
#include "ZMTFile.h"
#include "ZMTInsert.h"
#include "ZMTLine.h"
#include "ZMTUnit.h"

namespace {

// A new element for the keyword strToken when the body accepts it.
std::unique_ptr<CZMTElement> MakeElement(const CText& strToken, unsigned nAccepted)
{
    std::unique_ptr<CZMTElement> pElement;
    if (strToken == "LINE")
        pElement = std::make_unique<CZMTLine>();
    else if (strToken == "INSERT")
        pElement = std::make_unique<CZMTInsert>();
    else if (strToken == "UNIT")
        pElement = std::make_unique<CZMTUnit>();
    else if (strToken == "INCREMENT")
        pElement = std::make_unique<CZMTIncrement>();
    else if (strToken == "ZERO")
        pElement = std::make_unique<CZMTZero>();
    else if (strToken == "ADD")
        pElement = std::make_unique<CZMTAdd>();
    else if (strToken == "CREATE")
        pElement = std::make_unique<CZMTCreate>();
    // A known keyword in the wrong body ends like an unknown word: CREATE is not in a block's
    // mask, so null goes back and ParseZMTBody raises the syntax error.
    if (pElement && !(nAccepted & ZMTKindBit(pElement->GetKind())))
        pElement.reset();
    return pElement;
}

} // namespace

void ParseZMTBody(CZMTFile& file, CText& strToken, unsigned nAccepted, const char* pszEnd, CZMTElementList& list)
{
    while (strToken != pszEnd)
    {
        std::unique_ptr<CZMTElement> pElement = MakeElement(strToken, nAccepted);
        if (!pElement)
            CZMTElement::ThrowFormatError(kTextSyntaxError, strToken);
        // Each element's Parse must leave the token after the element in strToken, because this
        // loop reads none itself and tests that token next. The element joins the list only after
        // parsing, so one that throws is freed here.
        pElement->Parse(file, strToken);
        list.push_back(std::move(pElement));
    }
}
