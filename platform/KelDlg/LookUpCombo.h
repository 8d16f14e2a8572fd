// CLookUpCombo: a combo that lists code-and-description entries, from a
// table view (a code field and a description field) or from a fixed list,
// selects an entry by its code and answers the selected code, description
// and, for a view, any field of the selected record. Base of the lookup
// combos of LookUpCombos.h.
//
// Entries are kept here as well as in the combo, so the answers do not
// depend on the widget. Codes compare without surrounding blanks. The view,
// when the combo owns it, is opened read-only at the first fill and closed
// with the combo. UI thread.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/Text.h"

#include <memory>
#include <vector>

class CDBViewOuter;

class CLookUpCombo : public CComboBox
{
public:
    CLookUpCombo();
    ~CLookUpCombo() override;

    // ---- Set-up (before Fill) ----------------------------------------------
    // The view the entries come from; bOwn: the combo deletes it.
    void SetView(CDBViewOuter* pView, bool bOwn = false);
    CDBViewOuter* GetView() const { return m_pView; }
    void SetCodeField(const char* pszField);
    void SetDescField(const char* pszField);
    // The combo's option flag; its meaning is each combo's own.
    void SetOption(int nOption) { m_nOption = nOption; }
    int GetOption() const { return m_nOption; }
    // A first entry with an empty code ("none").
    void SetBlankEntry(bool bBlank, const char* pszText = "") { m_bBlankEntry = bBlank; m_strBlankText = pszText ? pszText : ""; }

    // ---- Filling ------------------------------------------------------------
    // Replaces the entries with those of the view (or the fixed list) and
    // answers how many there are. The selection is cleared.
    virtual int Fill();
    // Fills again and selects the code that was selected, when still there.
    int Refill();

    // ---- Selection -----------------------------------------------------------
    // Selects the entry of the code; false (nothing selected) when none has it.
    bool SelectCode(const char* pszCode);
    // Selects the entry whose shown text is pszText exactly.
    bool SelectText(const char* pszText);
    void ClearSelection();
    // The selected entry's code; GetNoCode() when none is selected.
    CText GetCode() const;
    CText GetDesc() const;
    // A field of the selected record by name ("LOANTYPE", "DEPCODE"); empty
    // without a selection or a view.
    CText GetField(const char* pszField);
    long GetSelectedRecNo() const;
    int GetEntryCount() const { return static_cast<int>(m_vecEntries.size()); }
    CText GetEntryCode(int nEntry) const;

protected:
    struct SEntry
    {
        CText strCode; // without surrounding blanks
        CText strDesc;
        long nRecNo;   // the record of a view entry, -1 for a fixed entry
    };

    // A fixed entry; combos without a view add theirs in FillFixed.
    void AddFixedEntry(const char* pszCode, const char* pszDesc);
    // Fixed combos fill here (the default adds nothing).
    virtual void FillFixed() {}
    // The text shown for an entry: code and description by default.
    virtual CText FormatEntry(const SEntry& entry) const;
    // What GetCode answers without a selection ("" by default).
    virtual CText GetNoCode() const { return {}; }
    // Opens the view when closed; false when it cannot be.
    bool OpenView();
    int GetSelectedEntry() const;
    void AddEntry(SEntry entry);

    CDBViewOuter* m_pView = nullptr;
    std::unique_ptr<CDBViewOuter> m_pOwnedView;
    CText m_strCodeField;
    CText m_strDescField;
    int m_nOption = 0;
    bool m_bBlankEntry = false;
    CText m_strBlankText;
    std::vector<SEntry> m_vecEntries; // in combo order
    int m_nSelected = -1;             // for combos without a widget
};
