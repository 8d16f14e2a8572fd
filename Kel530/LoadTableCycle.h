// The life of a periodical load table in the MARC load directory across
// runs of the shutdown import. The foreign-system import leaves it as PLD;
// the run that loads it renames it PLX (through the engine, so that the
// renamed table opens whole). How that run ends decides what comes next:
//   success   a marker beside it (same stem, extension PLS) records it; the
//             next run erases the table and its marker and loads nothing.
//             A run whose only fault is periodicals the periodical table
//             refused is done with the table too: they are passed over,
//             named in the run's reason.
//   failure   (a table that would not open, a cancelled load, a saver that
//             failed or met records held by another desk) the table is
//             renamed PLD again, to be loaded whole by a later run.
//   killed    the PLX stays without a marker; the next run loads it again.
// Loading again is safe: the savers update what an earlier run wrote.
#pragma once

#include "QORDB32/Text.h"

class CLoadTableCycle
{
public:
    static constexpr const char* kMarkerExtension = "PLS";

    // The MARC load directory, where the tables wait.
    static CText Directory();
    // The name (no directory) that a PLD table takes while it is loaded.
    static CText LoadingName(const CText& strName);
    // Whether the run that loaded the PLX table strName ended with success.
    static bool HasSucceeded(const CText& strName);
    // Records that the run that loaded strName ended with success.
    static void RecordSuccess(const CText& strName);
    // Erases a loaded table and its marker; false when the table stays.
    static bool Remove(const CText& strName);
    // Renames PLD table strName to its PLX name, dropping any stale marker
    // of that stem first; false when it could not be renamed.
    static bool Take(const CText& strName, const CText& strLoadingName);
    // Gives a PLX table its PLD name back; false when it could not.
    static bool GiveBack(const CText& strName);
};
