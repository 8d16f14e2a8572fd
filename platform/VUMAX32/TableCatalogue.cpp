/*
 * Maps data file names to the typed table classes, so that code holding just a name can get a
 * table's declaration or a new view of it. One constant array is the source for everything here:
 * the search by name, the factory built on that search, the full list for callers that walk over
 * the tables, and the list of declarations handed to the engine at program start. A table class
 * that is not in the array is unknown to all four, so a new table needs both its include and its
 * entry.
 */
#include "VUMAX32/TableCatalogue.h"

#include "VUMAX32/ALock.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LAdvhist.h"
#include "VUMAX32/LAdvinv.h"
#include "VUMAX32/LAdvseg.h"
#include "VUMAX32/LArticle.h"
#include "VUMAX32/LAscis.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAutart.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LBNotes.h"
#include "VUMAX32/LBarchng.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibchng.h"
#include "VUMAX32/LBibhist.h"
#include "VUMAX32/LBibjnl.h"
#include "VUMAX32/LBibreq.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBkfails.h"
#include "VUMAX32/LBkpend.h"
#include "VUMAX32/LBooking.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LBorrhol.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCalendr.h"
#include "VUMAX32/LCanOrd.h"
#include "VUMAX32/LCirtrns.h"
#include "VUMAX32/LClipbd.h"
#include "VUMAX32/LContfee.h"
#include "VUMAX32/LContled.h"
#include "VUMAX32/LContlin.h"
#include "VUMAX32/LCostType.h"
#include "VUMAX32/LCstEvent.h"
#include "VUMAX32/LDept.h"
#include "VUMAX32/LDeptsub.h"
#include "VUMAX32/LDissect.h"
#include "VUMAX32/LDoc.h"
#include "VUMAX32/LEqmaint.h"
#include "VUMAX32/LEquip.h"
#include "VUMAX32/LEvent.h"
#include "VUMAX32/LFP.h"
#include "VUMAX32/LFamily.h"
#include "VUMAX32/LFineSch.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LFinelog.h"
#include "VUMAX32/LFinevnt.h"
#include "VUMAX32/LFreq.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LGchrun.h"
#include "VUMAX32/LGlimmet.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LILL.h"
#include "VUMAX32/LImage.h"
#include "VUMAX32/LInqfail.h"
#include "VUMAX32/LIssues.h"
#include "VUMAX32/LKeyart.h"
#include "VUMAX32/LKeymast.h"
#include "VUMAX32/LKeyword.h"
#include "VUMAX32/LLevel.h"
#include "VUMAX32/LLibrary.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LLucodes.h"
#include "VUMAX32/LMarc.h"
#include "VUMAX32/LMarconv.h"
#include "VUMAX32/LMemtype.h"
#include "VUMAX32/LMultipl.h"
#include "VUMAX32/LNCACat.h"
#include "VUMAX32/LNonStud.h"
#include "VUMAX32/LNote.h"
#include "VUMAX32/LOrder.h"
#include "VUMAX32/LOrdhist.h"
#include "VUMAX32/LOverpar.h"
#include "VUMAX32/LPercirc.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPersub.h"
#include "VUMAX32/LPervar.h"
#include "VUMAX32/LPreview.h"
#include "VUMAX32/LPrnbar.h"
#include "VUMAX32/LPublish.h"
#include "VUMAX32/LReceipt.h"
#include "VUMAX32/LReceiptLine.h"
#include "VUMAX32/LReqborr.h"
#include "VUMAX32/LRequest.h"
#include "VUMAX32/LReserve.h"
#include "VUMAX32/LRoll.h"
#include "VUMAX32/LSDI.h"
#include "VUMAX32/LSchyr.h"
#include "VUMAX32/LSeesub.h"
#include "VUMAX32/LSubCat.h"
#include "VUMAX32/LSubart.h"
#include "VUMAX32/LSubdis.h"
#include "VUMAX32/LSubhead.h"
#include "VUMAX32/LSupplr.h"
#include "VUMAX32/LTmploan.h"
#include "VUMAX32/LVFFP.h"
#include "VUMAX32/LWish.h"
#include "VUMAX32/LWritoff.h"
#include "VUMAX32/OArcappl.h"
#include "VUMAX32/OSysrep.h"
#include "VUMAX32/Operator.h"
#include "QORDB32/L2Appl.h"
#include "QORDB32/L5Appl.h"
#include "QORDB32/LDueDate.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/LType.h"
#include "QORDB32/LUdborr.h"

#include <cstring>
#include <vector>
#include <strings.h>

namespace {

// Gives each table class a plain function with the one signature that STableEntry::pfnNew takes,
// since the address of a constructor cannot be stored. The view comes back closed, and the caller
// must delete it.
template <class TTable>
CDBViewOuter* NewTable()
{
    return new TTable;
}

// Each entry ties a file name to the declaration and the factory of the same class; the compiler
// does not check that the three belong together, so a wrong class in one column would pair one
// table's fields with another's view. Holding just literals and function addresses, the array is a
// compile-time constant and is ready before any start-up code runs. The search does not depend on
// the order of the entries, but CTamselDB::Rebuild works through them in this order. Names must
// differ by more than case, because the search stops at the first match.
constexpr STableEntry kTables[] = {
    {"ALock", &CALock::Definition, &NewTable<CALock>},
    {"L2Appl", &CL2Appl::Definition, &NewTable<CL2Appl>},
    {"L5Appl", &CL5Appl::Definition, &NewTable<CL5Appl>},
    {"LAdvbook", &CLAdvbook::Definition, &NewTable<CLAdvbook>},
    {"LAdvhist", &CLAdvhist::Definition, &NewTable<CLAdvhist>},
    {"LAdvinv", &CLAdvinv::Definition, &NewTable<CLAdvinv>},
    {"LAdvseg", &CLAdvseg::Definition, &NewTable<CLAdvseg>},
    {"LArticle", &CLArticle::Definition, &NewTable<CLArticle>},
    {"LAscis", &CLAscis::Definition, &NewTable<CLAscis>},
    {"LAutart", &CLAutart::Definition, &NewTable<CLAutart>},
    {"LAutCat", &CLAutCat::Definition, &NewTable<CLAutCat>},
    {"LAuthor", &CLAuthor::Definition, &NewTable<CLAuthor>},
    {"LBarchng", &CLBarchng::Definition, &NewTable<CLBarchng>},
    {"LBARITEM", &CLBaritem::Definition, &NewTable<CLBaritem>},
    {"LBibchng", &CLBibchng::Definition, &NewTable<CLBibchng>},
    {"LBibhist", &CLBibhist::Definition, &NewTable<CLBibhist>},
    {"LBibjnl", &CLBibjnl::Definition, &NewTable<CLBibjnl>},
    {"LBibreq", &CLBibreq::Definition, &NewTable<CLBibreq>},
    {"LBibres", &CLBibres::Definition, &NewTable<CLBibres>},
    {"LBkfails", &CLBkfails::Definition, &NewTable<CLBkfails>},
    {"LBkpend", &CLBkpend::Definition, &NewTable<CLBkpend>},
    {"LBNotes", &CLBNotes::Definition, &NewTable<CLBNotes>},
    {"LBooking", &CLBooking::Definition, &NewTable<CLBooking>},
    {"LBorrCat", &CLBorrCat::Definition, &NewTable<CLBorrCat>},
    {"LBorrhol", &CLBorrhol::Definition, &NewTable<CLBorrhol>},
    {"LBorrow", &CLBorrow::Definition, &NewTable<CLBorrow>},
    {"LCalendr", &CLCalendr::Definition, &NewTable<CLCalendr>},
    {"LCanOrd", &CLCanOrd::Definition, &NewTable<CLCanOrd>},
    {"LCIRTRNS", &CLCirtrns::Definition, &NewTable<CLCirtrns>},
    {"LClipbd", &CLClipbd::Definition, &NewTable<CLClipbd>},
    {"LContfee", &CLContfee::Definition, &NewTable<CLContfee>},
    {"LContled", &CLContled::Definition, &NewTable<CLContled>},
    {"LContlin", &CLContlin::Definition, &NewTable<CLContlin>},
    {"LCostType", &CLCostType::Definition, &NewTable<CLCostType>},
    {"LCSTEVENT", &CLCstEvent::Definition, &NewTable<CLCstEvent>},
    {"LDept", &CLDept::Definition, &NewTable<CLDept>},
    {"LDeptsub", &CLDeptsub::Definition, &NewTable<CLDeptsub>},
    {"LDissect", &CLDissect::Definition, &NewTable<CLDissect>},
    {"LDoc", &CLDoc::Definition, &NewTable<CLDoc>},
    {"LDuedate", &CLDueDate::Definition, &NewTable<CLDueDate>},
    {"LEqmaint", &CLEqmaint::Definition, &NewTable<CLEqmaint>},
    {"LEquip", &CLEquip::Definition, &NewTable<CLEquip>},
    {"LEvent", &CLEvent::Definition, &NewTable<CLEvent>},
    {"LFamily", &CLFamily::Definition, &NewTable<CLFamily>},
    {"LFineled", &CLFineled::Definition, &NewTable<CLFineled>},
    {"LFinelog", &CLFinelog::Definition, &NewTable<CLFinelog>},
    {"LFineSch", &CLFineSch::Definition, &NewTable<CLFineSch>},
    {"LFinevnt", &CLFinevnt::Definition, &NewTable<CLFinevnt>},
    {"LFP", &CLFP::Definition, &NewTable<CLFP>},
    {"LFreq", &CLFreq::Definition, &NewTable<CLFreq>},
    {"LGlimmet", &CLGlimmet::Definition, &NewTable<CLGlimmet>},
    {"LGchrun", &CLGchrun::Definition, &NewTable<CLGchrun>},
    {"LGMD", &CLGMD::Definition, &NewTable<CLGMD>},
    {"LGROUPL", &CLGroupl::Definition, &NewTable<CLGroupl>},
    {"LILL", &CLILL::Definition, &NewTable<CLILL>},
    {"LImage", &CLImage::Definition, &NewTable<CLImage>},
    {"LInqfail", &CLInqfail::Definition, &NewTable<CLInqfail>},
    {"LIssues", &CLIssues::Definition, &NewTable<CLIssues>},
    {"LKeyart", &CLKeyart::Definition, &NewTable<CLKeyart>},
    {"LKeymast", &CLKeymast::Definition, &NewTable<CLKeymast>},
    {"LKeyword", &CLKeyword::Definition, &NewTable<CLKeyword>},
    {"LLevel", &CLLevel::Definition, &NewTable<CLLevel>},
    {"LLibrary", &CLLibrary::Definition, &NewTable<CLLibrary>},
    {"LLoan", &CLLoan::Definition, &NewTable<CLLoan>},
    {"LLoanhis", &CLLoanhis::Definition, &NewTable<CLLoanhis>},
    {"LLocatn", &CLLocatn::Definition, &NewTable<CLLocatn>},
    {"LLucodes", &CLLucodes::Definition, &NewTable<CLLucodes>},
    {"LMarc", &CLMarc::Definition, &NewTable<CLMarc>},
    {"LMarconv", &CLMarconv::Definition, &NewTable<CLMarconv>},
    {"LMemtype", &CLMemtype::Definition, &NewTable<CLMemtype>},
    {"LMultipl", &CLMultipl::Definition, &NewTable<CLMultipl>},
    {"LNCACat", &CLNCACat::Definition, &NewTable<CLNCACat>},
    {"LNonStud", &CLNonStud::Definition, &NewTable<CLNonStud>},
    {"LNote", &CLNote::Definition, &NewTable<CLNote>},
    {"LOrder", &CLOrder::Definition, &NewTable<CLOrder>},
    {"LOrdhist", &CLOrdhist::Definition, &NewTable<CLOrdhist>},
    {"LOverFlw", &CLOverFlw::Definition, &NewTable<CLOverFlw>},
    {"LOverpar", &CLOverpar::Definition, &NewTable<CLOverpar>},
    {"LPercirc", &CLPercirc::Definition, &NewTable<CLPercirc>},
    {"LPeriod", &CLPeriod::Definition, &NewTable<CLPeriod>},
    {"LPersub", &CLPersub::Definition, &NewTable<CLPersub>},
    {"LPervar", &CLPervar::Definition, &NewTable<CLPervar>},
    {"LPreview", &CLPreview::Definition, &NewTable<CLPreview>},
    {"LPrnbar", &CLPrnbar::Definition, &NewTable<CLPrnbar>},
    {"LPublish", &CLPublish::Definition, &NewTable<CLPublish>},
    {"LReceipt", &CLReceipt::Definition, &NewTable<CLReceipt>},
    {"LReceiptLine", &CLReceiptLine::Definition, &NewTable<CLReceiptLine>},
    {"LReqborr", &CLReqborr::Definition, &NewTable<CLReqborr>},
    {"LRequest", &CLRequest::Definition, &NewTable<CLRequest>},
    {"LReserve", &CLReserve::Definition, &NewTable<CLReserve>},
    {"LRoll", &CLRoll::Definition, &NewTable<CLRoll>},
    {"LSchyr", &CLSchyr::Definition, &NewTable<CLSchyr>},
    {"LSDI", &CLSDI::Definition, &NewTable<CLSDI>},
    {"LSeesub", &CLSeesub::Definition, &NewTable<CLSeesub>},
    {"LSubart", &CLSubart::Definition, &NewTable<CLSubart>},
    {"LSubCat", &CLSubCat::Definition, &NewTable<CLSubCat>},
    {"LSubdis", &CLSubdis::Definition, &NewTable<CLSubdis>},
    {"LSubhead", &CLSubhead::Definition, &NewTable<CLSubhead>},
    {"LSupplr", &CLSupplr::Definition, &NewTable<CLSupplr>},
    {"LTmploan", &CLTmploan::Definition, &NewTable<CLTmploan>},
    {"LType", &CLType::Definition, &NewTable<CLType>},
    {"LUdborr", &CLUdborr::Definition, &NewTable<CLUdborr>},
    {"LVFFP", &CLVFFP::Definition, &NewTable<CLVFFP>},
    {"LWish", &CLWish::Definition, &NewTable<CLWish>},
    {"LWritoff", &CLWritoff::Definition, &NewTable<CLWritoff>},
    {"OArcAppl", &COArcappl::Definition, &NewTable<COArcappl>},
    {"Operator", &COperator::Definition, &NewTable<COperator>},
    {"OSysrep", &COSysrep::Definition, &NewTable<COSysrep>},
};

}  // namespace

// Cuts the name down to its stem without copying it, by moving a start pointer and counting a
// length, and then compares the stem with every entry until one fits. The result points into the
// constant array, so it stays valid for the whole run and must not be deleted.
const STableEntry* FindLibraryTable(const char* pszFile)
{
    if (!pszFile)
        return nullptr;
    // The name may carry a directory and an extension: ".\LZEMAR\LLoan.d".
    const char* pszStem = pszFile;
    // Both kinds of slash count, and the last one wins. This has to come before the search for the
    // dot, because a path such as ".\LZEMAR\LLoan.d" has a dot in its directory part too.
    for (const char* p = pszFile; *p; ++p)
        if (*p == '\\' || *p == '/')
            pszStem = p + 1;
    // The stem ends at the first dot or at the end of the text: "LLoan.d" gives 5. A path that
    // ends in a slash gives 0, which no entry matches.
    size_t nLength = 0;
    while (pszStem[nLength] && pszStem[nLength] != '.')
        ++nLength;
    // The lengths must agree as well as the letters. By the first five characters alone, "LLoan"
    // would also fit "LLoanhis", and a longer name could be taken for a shorter one that begins
    // it.
    for (const STableEntry& entry : kTables)
        if (strlen(entry.pszFile) == nLength && strncasecmp(entry.pszFile, pszStem, nLength) == 0)
            return &entry;
    return nullptr;
}

CDBViewOuter* NewLibraryTable(const char* pszFile)
{
    // A null name needs no test of its own here, as the search answers null for it just as for an
    // unknown table.
    const STableEntry* pEntry = FindLibraryTable(pszFile);
    return pEntry ? pEntry->pfnNew() : nullptr;
}

// Hands out the array itself, not a copy, so the caller must not free it. The array has no closing
// null entry, so nCount is the one way to know where it ends.
const STableEntry* GetLibraryTables(int& nCount)
{
    // Computed from the array's size, so the count follows when an entry is added or removed.
    nCount = static_cast<int>(sizeof kTables / sizeof kTables[0]);
    return kTables;
}

namespace {

// Collects the declarations in the order of the array. The engine is given this function and not a
// finished list, so the declarations are fetched when it is called and start-up code need not have
// built them before.
std::vector<const STableDef*> LibraryDefinitions()
{
    std::vector<const STableDef*> aDefs;
    // The address taken is that of the declaration the call returns by reference, not of the
    // function pointer. The list holds pointers and no copies, so each Definition must return an
    // object that outlives the list, as a function's static does.
    for (const STableEntry& entry : kTables)
        aDefs.push_back(&entry.pfnDefinition());
    return aDefs;
}

// The engine makes a new library's tables from these, all at once.
[[maybe_unused]] const bool s_bLibraryTablesGiven = (CDBView::SetLibraryTables(&LibraryDefinitions), true);

}  // namespace
