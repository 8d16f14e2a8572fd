// Titles: one catalogue record per work.
// Data file "LBibres"; fields, indexes and links are declared in LBibres.cpp.
#pragma once

#include "QORDB32/DBView.h"

#include <memory>
#include <vector>

class CAutCatBRLK;
class CNCACatBRLK;
class CSerCatBRLK;
class CSubCatBRLK;
class CTopCatBRLK;

class CLBibres : public CDBViewOuter
{
public:
    CLBibres();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // TITLE_GMD (title with its material designation), TITLE_GMD_SOR and
    // TITLE_GMD_SOR_OR_AUTHOR (followed by the authors), TITLE_DISPLAY,
    // AUTHORS (the authors' names joined by "; "), PUBYEAR_NUM (the number
    // GetLong answers, as text) and IS_MULTI_CALLNO ("T" or "F", as a
    // logical field reads).
    CText GetString(const char* pszName, int nTrim = 1) override;
    // PUBYEAR_NUM: the year of publication as a number (0 when not one).
    long GetLong(const char* pszName) override;
    // IS_MULTI_CALLNO: true when the title's copies stand under more than
    // one call number (LOCATION + DEWCLASS + DEWSUFFIX); read through a copy
    // view of its own, so no view a caller stands on moves.
    bool GetBool(const char* pszName) override;
    // Appends a title record with the next free BRLK (see NumberedAdd.h)
    // and stands on it; the BRLK, or empty when nothing was added.
    CText AddItem(const char* pszTitle) override;
};

// Titles by title key. Index 1: BRLK.
// The title's link views (authors, series, subjects, topics, NCA codes)
// are opened by the hooks on first use and kept by the view: one read-only
// view of each, and a second, writable one ("Dup") for writing the links of
// a copied title. A hook answers null when its view cannot be opened.
class CResBRLK : public CLBibres
{
public:
    CResBRLK();
    ~CResBRLK() override;
    CDBViewOuter* NewView() override;

    virtual CAutCatBRLK* HookAutCatBRLK();
    virtual CSubCatBRLK* HookSubCatBRLK();
    virtual CSerCatBRLK* HookSerCatBRLK();
    virtual CTopCatBRLK* HookTopCatBRLK();
    virtual CNCACatBRLK* HookNCACatBRLK();
    virtual CAutCatBRLK* HookAutCatBRLKDup();
    virtual CSubCatBRLK* HookSubCatBRLKDup();
    virtual CSerCatBRLK* HookSerCatBRLKDup();
    virtual CTopCatBRLK* HookTopCatBRLKDup();
    virtual CNCACatBRLK* HookNCACatBRLKDup();

    // Copies title nRecNo as a new title pszTitle with the next BRLK
    // (AddItem): every field but BRLK, TITLE and DATEADDED, and each of its
    // author, series, subject, topic and NCA links, in one transaction, the
    // title under its own change log and each link table under one titled
    // with the new BRLK. The record number of the copy (the view stands on
    // it), or 0 with nothing written.
    virtual long AddDuplicateResource(long nRecNo, const char* pszTitle);

    // The codes (pszCodeField) that link view links to pszBrlk; nPart: the
    // key part that holds BRLK (1 in the subject-kind views, whose kind is
    // part 0). The view's restriction is lifted again.
    static std::vector<CText> LinkedCodes(CDBViewOuter& view, int nPart, const char* pszBrlk,
                                          const char* pszCodeField);
    // Appends to the writable link view one link of pszBrlk per code (with
    // SUBSER pszKind when not null), each locked while it is written, under
    // a change log titled pszBrlk. False, with nothing written, when the log
    // is refused; the log is closed on every way out.
    static bool WriteLinks(CDBViewOuter& view, const char* pszBrlk, const char* pszCodeField, const char* pszKind,
                           const std::vector<CText>& aCodes);

private:
    struct SLinkViews;
    std::unique_ptr<SLinkViews> m_pLinks;
    SLinkViews& Links();
};

// Titles in title order. Index 2: QORORD(TITLE).
class CResTitle : public CLBibres
{
public:
    CResTitle();
    CDBViewOuter* NewView() override;
};
