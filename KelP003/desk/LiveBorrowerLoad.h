// CLiveBorrowerLoad: fetches a borrower who is not yet on file from the
// live borrower folder (library setting LiveBorrowerPath), where an outside
// system drops one file per borrower, named as the borrower's barcode with
// any extension. CCirculationHelper::FindBorrower runs it while the operator
// waits (on the desk's UI thread, or a worker's thread when a return worker
// looks a borrower up).
//
// The file is found by listing the folder and comparing names: the barcode
// never becomes part of a path or a search pattern, so "..", separators or
// wildcards in a scanned barcode cannot reach files outside the folder.
//
// A load: the source component (LiveBorrowerComponentID) converts the file
// into a load file on this thread; the load file is put in place under the
// names CMarcLoadHeader gives; the saver "381" is started on a framework
// thread with a buffer of one reader and one writer, and the source runs
// again to fill the buffer; this thread then waits for the saver's end
// event. Every failure is a CQorException (code 4) with the texts of the
// loader or the saver; the load's files, buffer and components are removed
// on every path.
#pragma once

#include "QORDB32/Text.h"

#include <string>

class CCirculationHelper;

class CLiveBorrowerLoad
{
public:
    // Loads the borrower of pszBarcode (blanks at either end ignored).
    // False when the folder holds no file for it (nothing else happens);
    // true when the borrower has been saved. Throws CQorException on
    // failure. The helper reads the field order for user-defined sources.
    static bool Load(const char* pszBarcode, CCirculationHelper& helper);

    // The path of the file in pszFolder whose name is the barcode, or whose
    // name without its extension is, compared without regard to ASCII case;
    // empty when there is none. Only regular files of the folder itself
    // count; when several match, the first in name order.
    static std::string FindLiveFile(const char* pszFolder, const CText& strBarcode);
};
