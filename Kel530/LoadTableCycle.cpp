/*
 * Moves a load table through its names and keeps the marker file that tells a finished table from
 * an interrupted one. Take comes before the load; afterwards either RecordSuccess or GiveBack
 * settles the table, and a later run asks HasSucceeded before it calls Remove.
 */
#include "LoadTableCycle.h"

#include "PeriodicalLoadTable.h"

#include "QORDB32/DBView.h"
#include "QORDB32/MarcLoadHeader.h"
#include "QORDB32/QorFile.h"
#include "win/Path.h"

#include <fstream>

namespace
{
CText MarkerPath(const CText& strName)
{
    return CLoadTableCycle::Directory() + "/" +
           CPeriodicalLoadTable::NameFor(strName, CLoadTableCycle::kMarkerExtension);
}
} // namespace

CText CLoadTableCycle::Directory() { return CMarcLoadHeader::GetMarcLoadDirectory(); }

CText CLoadTableCycle::LoadingName(const CText& strName)
{
    int nAt = strName.ReverseFind('D');
    if (nAt < 0)
        nAt = strName.ReverseFind('d');
    if (nAt < 0)
        return CPeriodicalLoadTable::NameFor(strName, CPeriodicalLoadTable::kLoadingExtension);
    // Cuts at the last D and puts X in its place, so "ABC.PLD" becomes "ABC.PLX".
    return strName.Left(nAt) + "X";
}

bool CLoadTableCycle::HasSucceeded(const CText& strName) { return CQorFile::Exists(MarkerPath(strName)); }

void CLoadTableCycle::RecordSuccess(const CText& strName)
{
    // Opening the stream creates the file; it stays empty because only its existence is tested.
    std::ofstream marker(CPath::MapPath(MarkerPath(strName)), std::ios::out | std::ios::trunc);
}

bool CLoadTableCycle::Remove(const CText& strName)
{
    CDBViewOuter table;
    table.SetName(strName);
    table.SetPath(Directory(), 1);
    // The table goes before its marker: if erasing fails, the marker still says that the table was
    // loaded.
    if (!table.EraseTable())
        return false;
    (void)CQorFile::Delete(MarkerPath(strName));
    return true;
}

bool CLoadTableCycle::Take(const CText& strName, const CText& strLoadingName)
{
    const CText strMarker = MarkerPath(strLoadingName);
    // A stale marker would make a run killed halfway look successful, and the next run would erase
    // the table unloaded. One that cannot be deleted therefore stops the take.
    if (CQorFile::Exists(strMarker) && !CQorFile::Delete(strMarker))
        return false;
    return CQorFile::MoveTable(Directory(), strName, strLoadingName) != 0;
}

bool CLoadTableCycle::GiveBack(const CText& strName)
{
    return CQorFile::MoveTable(Directory(), strName,
                               CPeriodicalLoadTable::NameFor(strName, CPeriodicalLoadTable::kExtension)) != 0;
}
