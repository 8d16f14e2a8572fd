// The loan history seen through the top 100 restrictions.
#include "LoanHisResTop100.h"

#include "QORDB32/QorException.h"
#include "QORDB32/Tables.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <strings.h>
#include <typeinfo>

CLoanHisResTop100::CLoanHisResTop100() = default;
CLoanHisResTop100::~CLoanHisResTop100() = default;

int CLoanHisResTop100::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_criteria.bFilter)
        return 1;
    // Only returned loans count; a renewal record has no ACTUAL.
    if (GetDate("ACTUAL").IsEmpty())
        return 0;
    return m_criteria.Passes(*this, "SENT") ? 1 : 0;
}

CDBViewOuter* CLoanHisResTop100::NewView()
{
    return CopyViewSettings(*this, new CLoanHisResTop100);
}

bool CLoanHisResTop100::CanReadPassing()
{
    // A class of its own may judge otherwise in its PassFilter.
    return typeid(*this) == typeid(CLoanHisResTop100) && GetNumKeyPrefix() == 0 && GetUnique() == 0 &&
           GetRestrictLower().IsEmpty() && GetRestrictUpper().IsEmpty();
}

bool CLoanHisResTop100::ReadPassing(const std::vector<const char*>& aKeys, int nParts, const FPassing& fn,
                                    const std::function<bool()>& fnWaiting)
{
    const bool bFilter = IsFilterActive() && m_criteria.bFilter;
    // The fields the filter reads come first, then the keys.
    std::vector<const char*> aNames;
    if (bFilter)
    {
        aNames = {"ACTUAL", "SENT"};
        if (m_criteria.RestrictsMoreThanDates())
            aNames.insert(aNames.end(), {"GMDCODE", "RLC", "BLC", "LIMITCAT", "SEX", "SCHYEAR"});
    }
    const size_t nFirstKey = aNames.size();
    aNames.insert(aNames.end(), aKeys.begin(), aKeys.end());
    std::vector<int> aWidths;
    for (const char* pszName : aNames)
        aWidths.push_back(GetFieldLength(pszName));
    // A record's fields as the view answers them, from what was read.
    struct SReadFields final : STop100Criteria::IRecordFields
    {
        const std::vector<const char*>& aNames;
        const std::vector<int>& aWidths;
        const std::string_view* aValues = nullptr;
        SReadFields(const std::vector<const char*>& n, const std::vector<int>& w) : aNames(n), aWidths(w) {}
        size_t Field(const char* pszName) const
        {
            for (size_t n = 0; n < aNames.size(); ++n)
                if (strcasecmp(aNames[n], pszName) == 0)
                    return n;
            throw CQorException(1, (std::string("field not read: ") + pszName).c_str());
        }
        CText String(const char* pszName, int nTrim) override
        {
            const size_t n = Field(pszName);
            CText str{std::string(aValues[n])};
            return nTrim ? str.AllTrim() : str.Pad(aWidths[n]);
        }
        CDate Date(const char* pszName) override { return CDate::FromStored(aValues[Field(pszName)]); }
    };
    // Each part judges its records on its own thread and keeps the keys of
    // those that pass, one after the other; fn gets them afterwards, part
    // after part, so in record order.
    struct SPart
    {
        std::string strKeys;
        std::vector<uint16_t> aLengths;  // per record, per key
    };
    const size_t nKeys = aKeys.size();
    std::vector<SPart> aParts(static_cast<size_t>(std::max(nParts, 1)));
    const STop100Criteria& criteria = m_criteria;
    const bool bRead = ReadFieldsOfAllInParts(
        aNames, nParts,
        [&](int nPart, long, const std::string_view* aValues) {
            if (bFilter)
            {
                // As PassFilter: only returned loans count.
                if (CDate::FromStored(aValues[0]).IsEmpty())
                    return true;
                SReadFields fields(aNames, aWidths);
                fields.aValues = aValues;
                if (!criteria.Passes(fields, "SENT"))
                    return true;
            }
            SPart& part = aParts[static_cast<size_t>(nPart)];
            for (size_t n = 0; n < nKeys; ++n)
            {
                const std::string_view svKey = aValues[nFirstKey + n].substr(0, UINT16_MAX);
                part.strKeys.append(svKey);
                part.aLengths.push_back(static_cast<uint16_t>(svKey.size()));
            }
            return true;
        },
        [&](size_t) { return fnWaiting() && !IsAborting(); });
    if (!bRead)
        return false;
    std::vector<std::string_view> aRecordKeys(nKeys);
    for (const SPart& part : aParts)
    {
        std::string_view svKeys(part.strKeys);
        for (size_t nAt = 0; nAt < part.aLengths.size(); nAt += nKeys)
        {
            if (IsAborting())
                return false;
            for (size_t n = 0; n < nKeys; ++n)
            {
                aRecordKeys[n] = svKeys.substr(0, part.aLengths[nAt + n]);
                svKeys.remove_prefix(aRecordKeys[n].size());
            }
            if (!fn(aRecordKeys.data()))
                return false;
        }
    }
    return true;
}
