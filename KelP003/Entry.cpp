// The module's entry: GetMenuComponent, the one C export through which the
// host and the component registry reach every component of this library.
// Each index makes a new object that the caller owns; the order is fixed,
// since the host and older libraries know components by index.
#include "KELCPNT/QorComponent.h"

#include "borrowers/1006Component.h"
#include "borrowers/1007Component.h"
#include "borrowers/151Component.h"
#include "borrowers/179Component.h"
#include "circfiles/076Component.h"
#include "circfiles/077Component.h"
#include "circfiles/078Component.h"
#include "circfiles/079Component.h"
#include "circfiles/1001Component.h"
#include "circfiles/1002Component.h"
#include "circfiles/1030Component.h"
#include "circfiles/1152Component.h"
#include "circfiles/152Component.h"
#include "circfiles/153Component.h"
#include "circfiles/154Component.h"
#include "circfiles/155Component.h"
#include "circfiles/156Component.h"
#include "circfiles/162Component.h"
#include "circfiles/163Component.h"
#include "circfiles/164Component.h"
#include "circfiles/165Component.h"
#include "circfiles/166Component.h"
#include "circfiles/167Component.h"
#include "circfiles/168Component.h"
#include "circfiles/169Component.h"
#include "circfiles/172Component.h"
#include "circfiles/175Component.h"
#include "circfiles/176Component.h"
#include "circfiles/892Component.h"
#include "circfiles/893Component.h"
#include "circfiles/914Component.h"
#include "circfiles/915Component.h"
#include "circulation/058Component.h"
#include "circulation/059Component.h"
#include "circulation/1005Component.h"
#include "circulation/1055Component.h"
#include "circulation/1056Component.h"
#include "circulation/1057Component.h"
#include "circulation/1058Component.h"
#include "circulation/1059Component.h"
#include "desk/057Component.h"
#include "desk/2058Component.h"
#include "desk/2059Component.h"
#include "desk/2060Component.h"
#include "desk/2061Component.h"
#include "desk/2071Component.h"
#include "desk/2073Component.h"
#include "rules/2080Component.h"
#include "rules/2081Component.h"
#include "rules/2082Component.h"
#include "rules/2083Component.h"
#include "rules/2084Component.h"
#include "rules/2085Component.h"
#include "rules/2086Component.h"
#include "rules/2087Component.h"
#include "rules/2088Component.h"
#include "rules/2089Component.h"
#include "rules/2090Component.h"
#include "rules/2091Component.h"
#include "rules/2095Component.h"
#include "rules/2100Component.h"
#include "rules/2101Component.h"
#include "rules/2102Component.h"
#include "rules/2103Component.h"
#include "rules/2104Component.h"
#include "rules/2105Component.h"
#include "rules/2106Component.h"
#include "rules/2107Component.h"
#include "rules/2108Component.h"

#include <iterator>
#include <new>

namespace {

// Allocation failure gives null; a constructor that throws frees the memory
// (new does) and the exception goes to the caller.
template <typename T>
CQorComponent* Make()
{
    // T() runs the constructor with its defaults; for C151Component that means a null owner and n
    // = 2, so a component made here starts without an owner dialog. std::nothrow covers only the
    // allocation of the object itself: a std::bad_alloc raised inside the constructor still leaves
    // as an exception. The result is converted to the base class, so T must derive publicly from
    // CQorComponent or the table below does not compile.
    return new (std::nothrow) T();
}

using MakeFn = CQorComponent* (*)();

// A row's position is its index; the trailing numbers are notes that the compiler does not check,
// so they must be kept right by hand. Component numbers play no part in the order: 1001 stands at
// 11 between 166 and 169, and 1152 at 64 before 076. Inserting, removing or moving a row makes
// other indexes yield other components, so a new one goes after the last row, as 69. The rows are
// function pointers, so the table itself builds no component.
const MakeFn s_aCatalogue[] = {
    &Make<C057Component>, // 0
    &Make<C058Component>, // 1
    &Make<C151Component>, // 2
    &Make<C152Component>, // 3
    &Make<C154Component>, // 4
    &Make<C155Component>, // 5
    &Make<C156Component>, // 6
    &Make<C162Component>, // 7
    &Make<C163Component>, // 8
    &Make<C165Component>, // 9
    &Make<C166Component>, // 10
    &Make<C1001Component>, // 11
    &Make<C169Component>, // 12
    &Make<C175Component>, // 13
    &Make<C179Component>, // 14
    &Make<C915Component>, // 15
    &Make<C1006Component>, // 16
    &Make<C1007Component>, // 17
    &Make<C892Component>, // 18
    &Make<C893Component>, // 19
    &Make<C914Component>, // 20
    &Make<C1002Component>, // 21
    &Make<C1005Component>, // 22
    &Make<C1030Component>, // 23
    &Make<C059Component>, // 24
    &Make<C1055Component>, // 25
    &Make<C1056Component>, // 26
    &Make<C1057Component>, // 27
    &Make<C1058Component>, // 28
    &Make<C1059Component>, // 29
    &Make<C153Component>, // 30
    &Make<C164Component>, // 31
    &Make<C172Component>, // 32
    &Make<C167Component>, // 33
    &Make<C168Component>, // 34
    &Make<C176Component>, // 35
    &Make<C2058Component>, // 36
    &Make<C2059Component>, // 37
    &Make<C2060Component>, // 38
    &Make<C2061Component>, // 39
    &Make<C2071Component>, // 40
    &Make<C2073Component>, // 41
    &Make<C2080Component>, // 42
    &Make<C2081Component>, // 43
    &Make<C2082Component>, // 44
    &Make<C2083Component>, // 45
    &Make<C2084Component>, // 46
    &Make<C2085Component>, // 47
    &Make<C2086Component>, // 48
    &Make<C2087Component>, // 49
    &Make<C2088Component>, // 50
    &Make<C2089Component>, // 51
    &Make<C2090Component>, // 52
    &Make<C2091Component>, // 53
    &Make<C2095Component>, // 54
    &Make<C2100Component>, // 55
    &Make<C2101Component>, // 56
    &Make<C2102Component>, // 57
    &Make<C2103Component>, // 58
    &Make<C2104Component>, // 59
    &Make<C2105Component>, // 60
    &Make<C2106Component>, // 61
    &Make<C2107Component>, // 62
    &Make<C2108Component>, // 63
    &Make<C1152Component>, // 64
    &Make<C076Component>, // 65
    &Make<C077Component>, // 66
    &Make<C078Component>, // 67
    &Make<C079Component>, // 68
};

} // namespace

// C linkage keeps the name unmangled, so it can be looked up as plain "GetMenuComponent", and the
// visibility attribute keeps it exported even if the library is built with hidden symbols. Null
// has two meanings here, an index past the table or no memory, and a caller counting up from 0
// until null cannot tell them apart.
extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    // The bound follows the table's own size, so a new row needs no change here. With 69 rows, 68
    // is the last good index and 69 gives null; a negative argument turns into a huge unsigned
    // value and is refused by the same test.
    if (nIndex >= std::size(s_aCatalogue))
        return nullptr;
    // Nothing is cached: asking twice for index 2 gives two separate C151Component objects, each
    // to be released by its caller.
    return s_aCatalogue[nIndex]();
}
