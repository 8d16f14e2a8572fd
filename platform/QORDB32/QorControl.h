// CQorControl: process-wide helpers of the control library: the shared
// library settings (m_sParams), the current operator and the groups the
// operator belongs to, the version numbers and the current module.
//
// The operator comes from the environment, read by Initialise (the host
// calls it at start; tests set the operator with SetOperator):
//   KEL_OPERATOR         the operator's initials
//   KEL_OPERATOR_NUMBER  the operator's number (record number in COperator)
//   KEL_OPERATOR_GROUPS  the operator's groups, a group list as below
//   KEL_OPERATOR_RIGHTS  the operator's rights words: a word for every
//                        component, then "number=word" for those that
//                        differ ("31 148=0 2061=2"); unset grants nothing
// There is no built-in operator and no password here: who the operator is
// is the login's business. Group lists are texts of group codes separated
// by commas, semicolons or blanks; codes compare without regard to case.
//
// Set the operator before worker threads start; reads are guarded by a
// mutex so workers may read it at any time.
#pragma once

#include "QORDB32/SystemParameters.h"
#include "QORDB32/Text.h"

class CQorControl
{
public:
    // The library-wide settings.
    static CSystemParameters m_sParams;
    // The current operator's number (record number in COperator; 0 none).
    static long m_sOperator;
    // The control library's version number (compared with 2 by the
    // periodicals page).
    static int m_sVersion;

    // Reads the operator from the environment and connects the change log
    // to the operator's number. Safe to call more than once.
    static void Initialise();
    // Sets the operator (tests, the login); groups a group list.
    static void SetOperator(const char* pszInitials, long nNumber, const char* pszGroups);

    // Sets the operator's rights words (the KEL_OPERATOR_RIGHTS form).
    static void SetOperatorRights(const char* pszRights);
    // The rights word the operator holds for component pszNumber (the
    // CPermission bits); 0 when nothing is granted.
    [[nodiscard]] static unsigned GetOperatorRights(const char* pszNumber);

    // True when the operator belongs to a group of pszGroupList; false for
    // an empty list or an operator without groups.
    [[nodiscard]] static bool GroupsIntersect(const char* pszGroupList);
    [[nodiscard]] static CText GetOperatorInitials();
    [[nodiscard]] static long GetOperatorRecNo();
    [[nodiscard]] static CText GetOperatorGroups();

    // The database version (compared with 2 and 5 by report modules).
    [[nodiscard]] static int GetVersion();
    static int SetVersion(int nVersion);  // returns the previous version

    // The current module code ("A1L" + a lookup type); returns the previous one.
    static CText SetModule(const char* pszModule);
    [[nodiscard]] static CText GetModule();
};
