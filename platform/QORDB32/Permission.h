// CPermission: what a component or dialog may do. It carries the component
// number the rights belong to ("057"), the rights bits it needs (Add) and the
// rights granted to the operator (SetRights, UnionWith). Nothing is granted
// until someone grants it. A plain value owned by its component or dialog;
// it is not locked, so a thread that shares one must not change it.
#pragma once

#include <string>

class CPermission
{
public:
    // Rights bits.
    enum : unsigned
    {
        RightView = 1,
        RightPrint = 2,
        RightModify = 4,
        RightAdd = 8,
        RightDelete = 16,
        RightAll = 31
    };

    CPermission() = default;

    // Records that the holder needs nBit (asks for it; grants nothing).
    void Add(unsigned nBit) { m_nNeeded |= nBit; }
    unsigned GetNeeded() const { return m_nNeeded; }

    // The component number whose rights these are, as text ("057").
    void SetID(const char* pszID) { m_strID = pszID ? pszID : ""; }
    const char* GetID() const { return m_strID.c_str(); }

    // The granted rights word.
    void SetRights(unsigned nRights) { m_nRights = nRights; }
    [[nodiscard]] unsigned GetRights() const { return m_nRights; }
    // True when every bit of nBit is granted (nBit 0 is never granted).
    [[nodiscard]] bool Get(unsigned nBit) const { return nBit != 0 && (m_nRights & nBit) == nBit; }
    // Grants this holder every right other holds as well.
    void UnionWith(const CPermission& other) { m_nRights |= other.m_nRights; }

private:
    std::string m_strID;     // component number text
    unsigned m_nNeeded = 0;  // rights bits the holder asked for
    unsigned m_nRights = 0;  // rights bits granted
};
