// Picture folders: a tree of at most five levels under the root folder
// "<Everything>" (CODE blank, PARENT blank). Each folder names its parent by
// CODE. Data file "LGlimmet"; fields, indexes and links are declared in
// LGlimmet.cpp.
//
// Computed names, read with GetString (and the counts with GetLong):
//   CHILD_COUNT     folders whose PARENT is this folder
//   PARENT_COUNT    folders above this one (0 for the root)
//   CAPTION_FAMILY_TREE  the captions from the root down to this folder,
//                   joined by " > "
//   CAPTION_FAMILY_TREE_PLUS_PICTURE_FAMILY_TREE  the caption family tree,
//                   0x1E, then the picture names of this folder and those
//                   above it (nearest first, blank pictures left out), each
//                   after a 0x1E
#pragma once

#include "QORDB32/DBView.h"

#include <memory>
#include <vector>

class CLGlimmet : public CDBViewOuter
{
public:
    CLGlimmet();
    ~CLGlimmet() override;

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    CText GetString(const char* pszName, int nTrim = 1) override;
    long GetLong(const char* pszName) override;

    // Appends a folder with the caption under a new CODE: the seed followed
    // by a number one above the highest already given after that seed,
    // zero-padded to the field ("A0000001", "00000001"). Stands on the new
    // record; nonzero on success. Blank caption or seed, a refused log or
    // append, or numbers run out add nothing. Callers serialise adds with
    // the table's logical lock; the record is written in one transaction,
    // which joins the caller's when one is open.
    using CDBViewOuter::AddItem;
    int AddItem(const char* pszCaption, const char* pszSeed);

    // Deletes the current folder, which must hold no folders and not be the
    // root (false, nothing deleted, otherwise). The caller holds its lock
    // and change log.
    bool Delete();

    // The separator of the parts of the picture family tree.
    static constexpr char kTreeSeparator = '\x1E';
    // Deepest parent count under which folders may still be added, and the
    // most folders one folder may hold.
    static constexpr long kMaxAddDepth = 3;
    static constexpr long kMaxChildren = 24;

private:
    long CountChildren(const CText& strCode);
    // The folders from this one up to the root: their captions and pictures.
    void WalkUp(std::vector<CText>* pCaptions, std::vector<CText>* pPictures, long* pnAbove);
    CDBViewOuter& Helper(std::unique_ptr<CDBViewOuter>& pView, int nOrder);

    std::unique_ptr<CDBViewOuter> m_pByCode;    // read views of the same table,
    std::unique_ptr<CDBViewOuter> m_pByParent;  // opened on first use
};

// Picture folders by code. Index 1: CODE.
class CGlimmetCode : public CLGlimmet
{
public:
    CGlimmetCode();
    CDBViewOuter* NewView() override;
};

// Picture folders of a parent. Index 2: PARENT+CODE.
class CGlimmetParent : public CLGlimmet
{
public:
    CGlimmetParent();
    CDBViewOuter* NewView() override;
};
