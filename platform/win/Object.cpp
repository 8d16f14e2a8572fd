/*
 * Answers run-time class questions by following base pointers from an object's own class record up
 * to CObject's.
 */
#include "win/Object.h"

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // Compares record addresses, not names; a null pBaseClass matches nothing.
    for (const CRuntimeClass* pClass = this; pClass; pClass = pClass->m_pBaseClass)
        if (pClass == pBaseClass)
            return true;
    return false;
}

const CRuntimeClass* CObject::GetThisClass()
{
    static const CRuntimeClass s_class{"CObject", nullptr};
    return &s_class;
}

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return GetThisClass();
}

bool CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}
