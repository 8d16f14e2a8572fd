/*
 * Keeps a self-referencing table in which PARENT holds the CODE of the row above and the row with
 * a blank CODE is the top. Computed names asked of GetString or GetLong are worked out by walking
 * up or counting down from the current record. That work runs on two helper views of the same
 * table, one per index, so this view's own position is left alone. AddItem uses the by-code helper
 * to find the next free code under a seed, and Delete uses the computed child count to refuse a
 * folder that still holds others.
 */
#include "VUMAX32/LGlimmet.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/Tables.h"

#include <cctype>
#include <string>
#include <strings.h>

namespace
{
// A tree is at most five levels deep; a longer walk up means a cycle left by
// a damaged table, and ends there.
constexpr int kMaxWalk = 16;
constexpr const char* kCaptionJoin = " > ";

// Ignores case. A null name matches nothing, so the callers pass it on to the base class.
bool IsName(const char* pszName, const char* pszComputed)
{
    return pszName && strcasecmp(pszName, pszComputed) == 0;
}
} // namespace

const STableDef& CLGlimmet::Definition()
{
    // Helper and the derived classes pick an index by its place in this list, counted from 1, so
    // an index inserted ahead of these would shift their choices.
    static const STableDef def{
        "LGlimmet",
        {
            {"CODE", 'C', 8},
            {"CAPTION", 'C', 40},
            {"PICTURE", 'C', 127},
            {"TOPICCODE", 'C', 7},
            {"USED", 'L', 1},
            {"PARENT", 'C', 8},
        },
        {
            {"CODE"},  // 1: CGlimmetCode
            {"PARENT+CODE"},  // 2: CGlimmetParent
        },
        {},
    };
    return def;
}

CLGlimmet::CLGlimmet() : CDBViewOuter(Definition()) {}

CLGlimmet::~CLGlimmet() = default;

// Each derived class overrides this as well, so that a copy has the type of the view it came from.
CDBViewOuter* CLGlimmet::NewView() { return CopyViewSettings(*this, new CLGlimmet); }

// Creates the view on first use and opens it again if it was closed. The order is set only at
// creation, so a given pointer must be passed with the same nOrder each time.
CDBViewOuter& CLGlimmet::Helper(std::unique_ptr<CDBViewOuter>& pView, int nOrder)
{
    if (!pView)
    {
        pView = std::make_unique<CDBViewOuter>(Definition());
        CopyViewSettingsTo(*pView);
        // The copied settings may limit this view to part of the table. Parents and children can
        // lie outside that part, so the helper drops the limits.
        pView->ClearKeyPrefixes();
        pView->SetRestrictTo("");
        pView->SetFilterActive(false);
        pView->SetOrderTo(nOrder);
    }
    if (!pView->IsOpen())
        (void)pView->MustUse(0, 1);
    return *pView;
}

// Returns 0 when there is no current record. The count reads through every child, so its cost
// grows with their number.
long CLGlimmet::CountChildren(const CText& strCode)
{
    if (RecNo() < 0 || IsEof())
        return 0;
    CDBViewOuter& children = Helper(m_pByParent, 2);
    children.SetKeyPrefix(0, strCode.c_str());
    long nCount = 0;
    // The root's PARENT is blank as well: it is no child of itself.
    for (int bOn = children.GoTop(); bOn; bOn = children.Skip(1))
        if (!children.GetString("CODE").IsEmpty())
            ++nCount;
    // The helper is kept for later calls, so it must not keep this parent's prefix.
    children.ClearKeyPrefixes();
    return nCount;
}

// Collects nearest first: the current record from this view, then its ancestors from the by-code
// helper. Any of the three outputs may be null. For a folder B under A under the root, the
// captions come as B, A, root and *pnAbove ends at 2, as the folder itself is not counted.
void CLGlimmet::WalkUp(std::vector<CText>* pCaptions, std::vector<CText>* pPictures, long* pnAbove)
{
    if (pnAbove)
        *pnAbove = 0;
    if (RecNo() < 0 || IsEof())
        return;
    if (pCaptions)
        pCaptions->push_back(CDBViewOuter::GetString("CAPTION"));
    if (pPictures)
        pPictures->push_back(CDBViewOuter::GetString("PICTURE"));
    // The root's PARENT is blank too, so looking it up would find the root again and count it as
    // its own ancestor.
    if (CDBViewOuter::GetString("CODE").IsEmpty())
        return;
    CDBViewOuter& codes = Helper(m_pByCode, 1);
    CText strParent = CDBViewOuter::GetString("PARENT");
    for (int n = 0; n < kMaxWalk; ++n)
    {
        // A parent that can't be found ends the walk, and what was gathered so far stands.
        if (!codes.Seek(codes.Key(strParent.c_str()).c_str()))
            return;
        if (pnAbove)
            ++*pnAbove;
        if (pCaptions)
            pCaptions->push_back(codes.GetString("CAPTION"));
        if (pPictures)
            pPictures->push_back(codes.GetString("PICTURE"));
        if (codes.GetString("CODE").IsEmpty())
            return;
        strParent = codes.GetString("PARENT");
    }
}

CText CLGlimmet::GetString(const char* pszName, int nTrim)
{
    if (IsName(pszName, "CHILD_COUNT") || IsName(pszName, "PARENT_COUNT"))
        return CText(std::to_string(GetLong(pszName)).c_str());
    const bool bPictures = IsName(pszName, "CAPTION_FAMILY_TREE_PLUS_PICTURE_FAMILY_TREE");
    if (bPictures || IsName(pszName, "CAPTION_FAMILY_TREE"))
    {
        std::vector<CText> vecCaptions;
        std::vector<CText> vecPictures;
        WalkUp(&vecCaptions, bPictures ? &vecPictures : nullptr, nullptr);
        CText strTree;
        // WalkUp gives the nearest folder first, so reading backwards puts the root in front.
        for (auto it = vecCaptions.rbegin(); it != vecCaptions.rend(); ++it)
        {
            // A blank caption at the top leaves no leading joiner, while a blank one further down
            // still gets its own.
            if (!strTree.IsEmpty())
                strTree += kCaptionJoin;
            strTree += *it;
        }
        if (!bPictures)
            return strTree;
        // This separator is written even when no picture follows, so a reader can always split off
        // the captions. bFirst then stops the first picture from adding a second one. With
        // pictures "b.bmp", blank and "r.bmp" the tail is 0x1E, "b.bmp", 0x1E, "r.bmp".
        const char szSeparator[] = {kTreeSeparator, '\0'};
        strTree += szSeparator;
        bool bFirst = true;
        for (const CText& strPicture : vecPictures)
        {
            if (strPicture.IsEmpty())
                continue;
            if (!bFirst)
                strTree += szSeparator;
            strTree += strPicture;
            bFirst = false;
        }
        return strTree;
    }
    return CDBViewOuter::GetString(pszName, nTrim);
}

long CLGlimmet::GetLong(const char* pszName)
{
    // The code is read untrimmed, so the key prefix gets it with the field's padding.
    if (IsName(pszName, "CHILD_COUNT"))
        return CountChildren(CDBViewOuter::GetString("CODE", 0));
    if (IsName(pszName, "PARENT_COUNT"))
    {
        long nAbove = 0;
        WalkUp(nullptr, nullptr, &nAbove);
        return nAbove;
    }
    return CDBViewOuter::GetLong(pszName);
}

// PARENT is not written here, and a folder whose PARENT is blank counts as a child of the root.
int CLGlimmet::AddItem(const char* pszCaption, const char* pszSeed)
{
    const CText strCaption = CText(pszCaption ? pszCaption : "").AllTrim();
    const CText strSeed = CText(pszSeed ? pszSeed : "").AllTrim();
    const int nWidth = GetFieldLength("CODE");
    // The seed must be shorter than CODE, so that at least one digit fits behind it.
    if (strCaption.IsEmpty() || strSeed.IsEmpty() || strSeed.GetLength() >= nWidth || !IsOpen())
        return 0;
    CDBViewOuter& codes = Helper(m_pByCode, 1);
    // With the eight-character CODE and seed "A" seven digits remain. If the last code is
    // "A0000041", the rest "0000041" gives 42 and the new code is "A0000042".
    const int nDigits = nWidth - strSeed.GetLength();
    long nNext = 1;
    // Codes after the seed sort by their zero-padded number: the last one
    // is the highest (codes of another form are stepped over by the check).
    if (codes.SeekLast(strSeed.c_str()))
    {
        const std::string strRest = codes.GetString("CODE").Mid(strSeed.GetLength()).str();
        bool bDigits = !strRest.empty();
        for (char c : strRest)
            bDigits = bDigits && std::isdigit(static_cast<unsigned char>(c));
        if (bDigits)
            nNext = std::stol(strRest) + 1;
    }
    CText strCode;
    // Steps over codes already taken, which can happen when the last code had another form and
    // counting began at 1. It gives up once the number needs more than nDigits digits.
    for (;; ++nNext)
    {
        std::string strNumber = std::to_string(nNext);
        if (static_cast<int>(strNumber.size()) > nDigits)
            return 0;
        strNumber.insert(0, static_cast<std::size_t>(nDigits) - strNumber.size(), '0');
        strCode = strSeed + CText(strNumber.c_str());
        if (!codes.Seek(codes.Key(strCode.c_str()).c_str()))
            break;
    }
    // Opened before anything is written, so a refused log leaves the table untouched. It is
    // declared outside the try block and so outlives the transaction.
    CLogFileScope log(*this, strCode.c_str());
    if (!log.IsOpen())
        return 0;
    try
    {
        CDBTransaction transaction("add a picture folder");
        if (!AppendBlank())
            return 0;
        Replace("CODE", strCode);
        Replace("CAPTION", strCaption);
        Replace("USED", false);
        ReplaceRecord();
        transaction.Commit();
    }
    catch (const CQorException&)
    {
        return 0;
    }
    return 1;
}

bool CLGlimmet::Delete()
{
    if (RecNo() < 0 || IsEof() || IsDeleted())
        return false;
    // The root stays; a folder that holds folders would leave them without
    // a parent.
    if (CDBViewOuter::GetString("CODE").IsEmpty() || GetLong("CHILD_COUNT") > 0)
        return false;
    CDBView::Delete();
    return true;
}

CGlimmetCode::CGlimmetCode() { SetOrderTo(1); }

CDBViewOuter* CGlimmetCode::NewView() { return CopyViewSettings(*this, new CGlimmetCode); }

CGlimmetParent::CGlimmetParent() { SetOrderTo(2); }

CDBViewOuter* CGlimmetParent::NewView() { return CopyViewSettings(*this, new CGlimmetParent); }
