#include "QORDB32/DBTransaction.h"

CDBTransaction::CDBTransaction(const char* pszWhat) : m_pszWhat(pszWhat) {}

CDBTransaction::~CDBTransaction() = default;

void CDBTransaction::Commit() { m_bCommitted = true; }

bool CDBTransaction::IsActive() { return false; }
