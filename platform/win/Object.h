// CObject and CRuntimeClass: the class library's root object with run-time
// class information. A class that carries it names itself and its base in a
// CRuntimeClass; GetRuntimeClass answers the object's own class and
// GetThisClass the class it is called on. There is no dynamic creation and
// no serialization: a class here is known by name and by its chain of
// bases, nothing more.
//
// A class declares its information with DECLARE_DYNAMIC(class) inside its
// body (it leaves the following members public) and defines it with
// IMPLEMENT_DYNAMIC(class, base) in one source file. The information lives
// in a function-local static, so it is ready whenever it is first asked
// for, also from another shared library. Read-only once made: any thread.
#pragma once

struct CRuntimeClass
{
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;  // null for CObject

    // True when this class is pBaseClass or derives from it.
    [[nodiscard]] bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

class CObject
{
public:
    // Declared first so that it takes the first virtual slot, before the
    // destructor, as in the class library.
    [[nodiscard]] virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    [[nodiscard]] static const CRuntimeClass* GetThisClass();
    [[nodiscard]] bool IsKindOf(const CRuntimeClass* pClass) const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define DECLARE_DYNAMIC(class_name)                                         \
public:                                                                     \
    [[nodiscard]] static const CRuntimeClass* GetThisClass();               \
    [[nodiscard]] const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                      \
    const CRuntimeClass* class_name::GetThisClass()                         \
    {                                                                       \
        static const CRuntimeClass s_class{#class_name,                     \
                                           base_class_name::GetThisClass()}; \
        return &s_class;                                                    \
    }                                                                       \
    const CRuntimeClass* class_name::GetRuntimeClass() const                \
    {                                                                       \
        return class_name::GetThisClass();                                  \
    }
