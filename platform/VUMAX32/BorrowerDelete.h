// DeleteBorrower: the borrower table's own delete (CLBorrow::Delete) for a
// caller that already knows whether another borrower shares the family
// record of the borrower the view stands on. CLBorrow::Delete finds that
// out by reading every borrower; a caller removing many borrowers counts
// the family codes once instead.
#pragma once

class CLBorrow;

// As CLBorrow::Delete, the family record (by FAMCODE) deleted only when
// bFamilyShared is false.
bool DeleteBorrower(CLBorrow& borrower, bool bFamilyShared);
