// CDBView, reading: a field's value by name, through a link to another
// table ("Link->FIELD", its targets remembered while nothing is committed),
// and what the view tells of its fields. Apart from writing: reading never
// changes the record buffer but to fill in a field not yet read.
#include "QORDB32/DBView.h"

#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"
#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/FieldText.h"
#include "QORDB32/internal/LockTable.h"
#include "QORDB32/internal/Paths.h"
#include "QORDB32/internal/TableTransfer.h"
#include "QORDB32/internal/TextWidth.h"
#include "QORDB32/internal/ViewNav.h"
#include "QORDB32/internal/ViewState.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <strings.h>

using qordb::CLockTable;
using qordb::CTableFile;
using qordb::SRecord;
using qordb::SViewState;
using namespace qordb::dbview;

// ---- reading ----------------------------------------------------------------

namespace qordb::dbview {

// Splits "Link->REST" at the first arrow; false when there is none. Asked
// of every name read, nearly all without a dash: a search for the dash
// alone costs less than one for the two characters.
bool SplitLink(const char* pszName, std::string& strLink, std::string& strRest)
{
    const char* p = pszName ? std::strchr(pszName, '-') : nullptr;
    while (p && p[1] != '>')
        p = std::strchr(p + 1, '-');
    if (!p)
        return false;
    strLink.assign(pszName, static_cast<size_t>(p - pszName));
    strRest = p + 2;
    return true;
}

int FieldOrThrow(const SViewState& s, const char* pszName)
{
    if (pszName)
    {
        // The slots are probed from one picked by a hash of the name's
        // address: the names a layout asks on every record lie in objects
        // of one size, whose addresses share their low bits, and names that
        // took turns in one slot were looked up every time.
        auto& aSlots = const_cast<SViewState&>(s).aNameSlots;
        const size_t nMask = aSlots.size() - 1;
        const size_t nHome =
            static_cast<size_t>((reinterpret_cast<std::uintptr_t>(pszName) * 0x9E3779B97F4A7C15ull) >> 59) & nMask;
        SViewState::SNameSlot* pTarget = nullptr;
        for (size_t k = 0; k <= nMask; ++k)
        {
            SViewState::SNameSlot& slot = aSlots[(nHome + k) & nMask];
            if (!slot.psz)
            {
                if (!pTarget)
                    pTarget = &slot;
                break;
            }
            const auto current = [&] {
                return slot.nOpening == s.nOpening && s.pFile && slot.nSchema == s.pFile->SchemaGeneration();
            };
            if (slot.psz == pszName)
            {
                // The text as asked, compared exactly: the same text at the
                // same address is the same name.
                if (current() && std::strcmp(pszName, slot.strAsked.c_str()) == 0)
                    return slot.nField;
                pTarget = &slot;  // another name at this address, or another opening
                break;
            }
            if (!pTarget && !current())
                pTarget = &slot;
        }
        // Every slot holds another name of this opening: the one found
        // longest ago gives way (a block of a layout done with, say).
        if (!pTarget)
        {
            pTarget = &aSlots[0];
            for (SViewState::SNameSlot& slot : aSlots)
                if (slot.nFill < pTarget->nFill)
                    pTarget = &slot;
        }
        SViewState::SNameSlot& slot = *pTarget;
        const int n = s.File().Schema().FindField(qordb::Upper(pszName));
        if (n < 0)
            s.Fail(std::string("unknown field ") + pszName);
        slot.psz = pszName;
        slot.strAsked = pszName;
        slot.nField = n;
        slot.nOpening = s.nOpening;
        slot.nSchema = s.pFile->SchemaGeneration();
        slot.nFill = ++const_cast<SViewState&>(s).nNameFills;
        return n;
    }
    s.Fail("unknown field (none)");
}

// A field to be read from the current record: its position, the field read
// when the record was read without it.
int ReadField(SViewState& s, const char* pszName)
{
    const int n = FieldOrThrow(s, pszName);
    EnsureField(s, n);
    return n;
}

// The target view of link strLink positioned for the current record.
CDBViewOuter* LinkTarget(SViewState& s, const std::string& strLink)
{
    const std::string strUpper = qordb::Upper(strLink);
    auto it = s.mapLinks.find(strUpper);
    if (it == s.mapLinks.end())
    {
        const SLinkDef* pDef = nullptr;
        if (s.pDef)
            for (const auto& l : s.pDef->aLinks)
                if (qordb::Upper(l.pszName) == strUpper)
                    pDef = &l;
        if (!pDef)
            s.Fail("unknown link " + strLink);
        qordb::SLink link;
        link.pKey = std::make_unique<CExpression>(pDef->pszKeyExpression, s.File().Schema().VariablesWithAliases());
        link.pTarget.reset(pDef->pfnNewTarget());
        if (!link.pTarget)
            s.Fail("link " + strLink + " has no target view");
        // Only read through the link: read only, so it learns its fields.
        link.pTarget->MustUse(0, 1);
        it = s.mapLinks.emplace(strUpper, std::move(link)).first;
    }
    qordb::SLink& link = it->second;
    CDBViewOuter* pTarget = link.pTarget.get();
    if (!s.bOnRecord)
    {
        // No record here: the target stands on none either.
        pTarget->GoTo(-1);
        link.nLastTargetRecNo = -2;
        return pTarget;
    }
    const qordb::SSchema& schema = s.pFile->Schema();
    std::string strKey = link.pKey->EvaluateText([&](int n) {
        EnsureField(s, schema.VariableField(n));
        return s.pFile->Value(s.rec, n);
    });
    const int nKeyLength = pTarget->GetKeyLength();
    if (nKeyLength > 0)
        qordb::CutText(strKey, static_cast<size_t>(nKeyLength));
    SViewState& t = SViewState::Of(*pTarget);
    CTableFile& target = t.File();
    // The targets read before stand only while nobody has committed since:
    // the same key as last time reads again after a commit as another does.
    const bool bStands = !link.aRecent.empty() && !t.bDirty && target.StampStands(link.stamp);
    if (bStands && strKey == link.strLastKey && pTarget->RecNo() == link.nLastTargetRecNo)
        return pTarget;
    if (bStands)
    {
        for (const qordb::SLink::SRecent& recent : link.aRecent)
            if (recent.strKey == strKey)
            {
                CViewNav nav{t, *pTarget};
                if (recent.bFound)
                    nav.Stand(recent.rec);
                else
                    nav.StandNowhere();
                link.strLastKey = strKey;
                link.nLastTargetRecNo = pTarget->RecNo();
                return pTarget;
            }
    }
    else
    {
        link.aRecent.clear();
        link.nNextRecent = 0;
    }
    if (link.aRecent.empty())
        link.stamp = target.Stamp();  // before the seek: a commit after it only makes them look stale
    (void)pTarget->Seek(strKey.c_str());
    link.strLastKey = strKey;
    link.nLastTargetRecNo = pTarget->RecNo();
    constexpr size_t kRecentTargets = 8;
    if (link.aRecent.size() < kRecentTargets)
        link.aRecent.emplace_back();
    qordb::SLink::SRecent& slot = link.aRecent[link.nNextRecent];
    link.nNextRecent = (link.nNextRecent + 1) % kRecentTargets;
    slot.strKey = strKey;
    slot.bFound = t.bOnRecord;
    if (t.bOnRecord)
        slot.rec = t.rec;
    return pTarget;
}

}  // namespace qordb::dbview

CText CDBView::GetString(const char* pszName, int nTrim)
{
    SViewState& s = State();
    std::string strLink, strRest;
    if (SplitLink(pszName, strLink, strRest))
        return LinkTarget(s, strLink)->GetString(strRest.c_str(), nTrim);
    const int n = ReadField(s, pszName);
    const auto& f = s.pFile->Schema().aFields[static_cast<size_t>(n)];
    std::string v;
    const size_t i = static_cast<size_t>(n);
    const bool bOn = s.bOnRecord;
    // A text field as read (at its width): trimmed without copies, the
    // common case of a walk's every record.
    if (f.cType == 'C' && bOn && nTrim && s.rec.aText[i].size() == static_cast<size_t>(f.nWidth))
    {
        const std::string& t = s.rec.aText[i];
        size_t b = 0, e = t.size();
        while (b < e && (t[b] == ' ' || t[b] == '\t'))
            ++b;
        // A wide field (a name) holds mostly the blanks it is padded with:
        // passed over eight at a time.
        e = b + qordb::WithoutTrailingBlanks(t.data() + b, e - b);
        while (e > b && (t[e - 1] == ' ' || t[e - 1] == '\t' || t[e - 1] == '\0'))
            --e;
        return CText(t.substr(b, e - b));
    }
    switch (f.cType)
    {
    case 'N':
        v = FormatNumber(bOn ? s.rec.aNumber[i] : 0.0, f.nWidth, f.nDecimals);
        break;
    case 'L':
        v = bOn && s.rec.aNumber[i] != 0 ? "T" : "F";
        break;
    case 'D':
        v = bOn ? s.rec.aText[i] : std::string();
        v.resize(8, ' ');
        break;
    case 'C':
        v = qordb::FitText(bOn ? s.rec.aText[i] : std::string(), static_cast<size_t>(f.nWidth));
        break;
    default:
        v = bOn ? s.rec.aText[i] : std::string();
    }
    return CText(nTrim ? AllTrim(v) : v);
}

long CDBView::GetLong(const char* pszName) { return std::lround(GetDouble(pszName)); }

double CDBView::GetDouble(const char* pszName)
{
    SViewState& s = State();
    std::string strLink, strRest;
    if (SplitLink(pszName, strLink, strRest))
        return LinkTarget(s, strLink)->GetDouble(strRest.c_str());
    const int n = ReadField(s, pszName);
    const auto& f = s.pFile->Schema().aFields[static_cast<size_t>(n)];
    if (!s.bOnRecord)
        return 0;
    if (f.cType == 'N' || f.cType == 'L')
        return s.rec.aNumber[static_cast<size_t>(n)];
    return std::strtod(s.rec.aText[static_cast<size_t>(n)].c_str(), nullptr);
}

bool CDBView::GetBool(const char* pszName)
{
    SViewState& s = State();
    std::string strLink, strRest;
    if (SplitLink(pszName, strLink, strRest))
        return LinkTarget(s, strLink)->GetBool(strRest.c_str());
    const int n = ReadField(s, pszName);
    const auto& f = s.pFile->Schema().aFields[static_cast<size_t>(n)];
    if (!s.bOnRecord)
        return false;
    if (f.cType == 'N' || f.cType == 'L')
        return s.rec.aNumber[static_cast<size_t>(n)] != 0;
    const std::string v = AllTrim(s.rec.aText[static_cast<size_t>(n)]);
    return v == "T" || v == "Y" || v == ".T.";
}

CDate CDBView::GetDate(const char* pszName)
{
    SViewState& s = State();
    std::string strLink, strRest;
    if (SplitLink(pszName, strLink, strRest))
        return LinkTarget(s, strLink)->GetDate(strRest.c_str());
    const int n = ReadField(s, pszName);
    return s.bOnRecord ? CDate::FromStored(s.rec.aText[static_cast<size_t>(n)]) : CDate();
}

int CDBView::GetFieldLength(const char* pszName)
{
    SViewState& s = State();
    std::string strLink, strRest;
    if (SplitLink(pszName, strLink, strRest))
        return LinkTarget(s, strLink)->GetFieldLength(strRest.c_str());
    const int n = s.File().Schema().FindField(qordb::Upper(pszName ? pszName : ""));
    return n < 0 ? 0 : s.pFile->Schema().aFields[static_cast<size_t>(n)].nWidth;
}

int CDBView::GetFieldDecimals(const char* pszName)
{
    SViewState& s = State();
    std::string strLink, strRest;
    if (SplitLink(pszName, strLink, strRest))
        return LinkTarget(s, strLink)->GetFieldDecimals(strRest.c_str());
    const int n = s.File().Schema().FindField(qordb::Upper(pszName ? pszName : ""));
    return n < 0 ? 0 : s.pFile->Schema().aFields[static_cast<size_t>(n)].nDecimals;
}

char CDBView::GetFieldType(const char* pszName)
{
    SViewState& s = State();
    std::string strLink, strRest;
    if (SplitLink(pszName, strLink, strRest))
        return LinkTarget(s, strLink)->GetFieldType(strRest.c_str());
    const int n = s.File().Schema().FindField(qordb::Upper(pszName ? pszName : ""));
    return n < 0 ? '\0' : s.pFile->Schema().aFields[static_cast<size_t>(n)].cType;
}

int CDBView::GetFieldCount() const { return static_cast<int>(State().File().Schema().aFields.size()); }

CText CDBView::GetFieldName(int nField) const
{
    const auto& a = State().File().Schema().aFields;
    return nField >= 0 && nField < static_cast<int>(a.size()) ? CText(a[static_cast<size_t>(nField)].strName) : CText();
}
