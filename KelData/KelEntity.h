// CKelEntity: the root of the data-interchange entities that the loaders
// create, fill, hand between components and delete. Every class of this
// library keeps to the same rules:
//
// - One constructor taking a pointer to an object of its own class, null by
//   default: null default-constructs, a source copies it. No other
//   constructor, no assignment.
// - A copy builds its CKelEntity part afresh (Version 500, Exists false,
//   empty EntityList) and takes every field of its own class from the
//   source; owned children are copied deeply and each copy is appended to
//   the new owner's EntityList.
// - Getters return copies (the list getters a reference, the link getters
//   the stored pointer); setters store the argument and return the value
//   the field held before.
// - Every class allocates with its own operator new and delete on the C
//   heap (malloc and free), so an entity made by one module may be deleted
//   by another through its virtual destructor.
//
// EntityList names the entities that make up one record for a saver; it
// never owns them. An entity has no lock: one thread uses it at a time.
#pragma once

#include "win/Object.h"

#include <cstddef>
#include <list>
#include <memory>
#include <utility>

class CKelEntity;
using CKelEntityList = std::list<CKelEntity*>;

// The C heap behind every class's allocation operators. KelDataAlloc throws
// std::bad_alloc when the heap has no room, as operator new must.
void* KelDataAlloc(std::size_t nSize);
void KelDataFree(void* p) noexcept;

class CKelEntity : public CObject
{
    DECLARE_DYNAMIC(CKelEntity)
public:
    // With a source: Version and Exists from it; else Version 500 and
    // Exists false. The EntityList starts empty either way.
    explicit CKelEntity(const CKelEntity* pSource = nullptr);
    // Empties the EntityList without deleting its members.
    ~CKelEntity() override;
    CKelEntity(const CKelEntity&) = delete;
    CKelEntity& operator=(const CKelEntity&) = delete;

    // A new object owned by the caller, made by copying construction from
    // this. Here a plain CKelEntity carrying Version and Exists; classes
    // that are copied whole override it.
    [[nodiscard]] virtual CKelEntity* Copy() const;

    int GetVersion() const { return m_nVersion; }
    bool GetExists() const { return m_bExists; }
    bool SetExists(bool bExists) { return std::exchange(m_bExists, bExists); }
    CKelEntityList& GetEntityList() { return m_EntityList; }
    const CKelEntityList& GetEntityList() const { return m_EntityList; }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    int SetVersion(int nVersion) { return std::exchange(m_nVersion, nVersion); }

    int m_nVersion = 500;
    bool m_bExists = false;
    CKelEntityList m_EntityList;
};

// Copies every member of a source's owned list into the same list of a new
// owner, each by the member's own copying construction, and appends each
// copy to the new owner's EntityList, in list order.
template <class T>
void KelCopyOwnedList(const std::list<T*>& source, std::list<T*>& target, CKelEntityList& entities)
{
    for (const T* pMember : source)
    {
        // Held until the target list owns it, so a failure to grow the
        // list loses nothing.
        std::unique_ptr<T> pCopy(new T(pMember));
        target.push_back(pCopy.get());
        entities.push_back(pCopy.release());
    }
}

// Copies an owned link object, when the source has one, into the same place
// of a new owner and appends the copy to the new owner's EntityList.
template <class T>
void KelCopyOwnedPointer(const T* pSource, T*& pTarget, CKelEntityList& entities)
{
    if (!pSource)
        return;
    pTarget = new T(pSource);
    entities.push_back(pTarget);
}

// Deletes an owned link object and clears its place.
template <class T>
void KelDeleteOwnedPointer(T*& p)
{
    delete std::exchange(p, nullptr);
}

// Deletes and removes every member of an owned list.
template <class T>
void KelDeleteOwnedList(std::list<T*>& list)
{
    while (!list.empty())
    {
        T* pMember = list.front();
        list.pop_front();
        delete pMember;
    }
}
