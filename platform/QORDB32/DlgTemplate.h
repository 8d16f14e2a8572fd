// Dialog templates: the declared control table of a dialog, registered by
// template id, from which CQorDlg builds its controls and lays them out.
//
// Template format
// - A dialog's template is a static array of DLGITEM in the dialog's own .cpp
//   file, registered once with a CDlgTemplateReg object beside it:
//
//       static const DLGITEM s_items5728[] = {
//           {.nID = 1024, .nKind = DLG_EDIT, .pszText = "Folder barcode",
//            .pszTip = "Barcode of the folder containing the items to be lent",
//            .dwStyle = ES_UPPERCASE},
//           {.nID = 1025, .nKind = DLG_EDIT, .pszText = "No. of items", .nLimit = 6},
//           {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .dwStyle = BS_DEFPUSHBUTTON},
//           {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
//       };
//       static const CDlgTemplateReg s_reg5728(5728, "Container: Loans: ...", s_items5728, 190, 90);
//
//   A typed array rather than a data file: the compiler checks every field,
//   the table sits next to the code that addresses the controls, and no build
//   step is needed to embed it.
// - DLGITEM fields, in order:
//     nID      control id (IDC_STATIC, -1, for labels never addressed)
//     nKind    a DLG_ kind below; it picks the control class the dialog makes
//              for the id until DDX_Control binds a member of its own
//     pszText  caption of buttons, statics and group boxes; for a field (edit,
//              combo, list, date, money, progress) the label shown beside it.
//              A label "caption\ntip" shows the caption and gives the tip to
//              the label and its field.
//     pszTip   the tooltip; a hidden static whose text begins "{Tip}\n" or
//              "{TIP}\n" gives the tooltip of the control that follows it in
//              the table instead, and follows later changes of its text
//     dwStyle  Win32 styles of the kind (ES_, BS_, SS_, LBS_, CBS_, WS_
//              values below) and CTS_HIDDEN for a control created hidden
//     x, y     place in dialog units from the dialog's top left; -1 (the
//              default) = automatic. A template that places any item is a
//              placed template (below).
//     cx, cy   size in dialog units (a quarter of the average character width,
//              an eighth of the character height); 0 = automatic
//     pszGroup caption of the group box the control sits in; a DLG_GROUPBOX
//              item with the same text gives that box its id, otherwise the
//              box is made without one
//     nLimit   text limit of edits in characters; 0 = none
//     nLabelCx placed templates: a field's label (pszText) sits this many
//              dialog units wide left of the field; 0 = above the field
// - Layout is automatic: fields in rows with their label on the left,
//   statics, checks, radios and lists across the full width, group boxes as
//   framed sections, push buttons (outside group boxes) in one row at the
//   bottom in table order. Hidden controls take no room until shown.
// - A placed template puts every item where its x, y, cx, cy say (a field's
//   label beside or above it, group boxes as plain frames), so hiding or
//   showing a control never moves another; its dialog opens at the
//   template's cx by cy. A DLG_PAGES item is the area the pages of the
//   dialog's page set share (CThumbTab), one shown at a time. When the window
//   grows, the extra room goes to the pages and lists: they stretch, what
//   lies right of or below them moves along, the rest stays.
// - Templates are registered while the module's static objects are built;
//   registering an id again replaces the earlier table (a module reloaded).
#pragma once

#include "win/WinTypes.h"

#include <cstddef>
#include <string>
#include <vector>

constexpr int IDC_STATIC = -1;

enum EDlgItemKind : int
{
    DLG_STATIC = 1,     // text; SS_CENTER / SS_RIGHT align it
    DLG_ICON,           // static that shows an icon (STM_SETICON, icon by name)
    DLG_GROUPBOX,       // frame with a caption; see pszGroup
    DLG_EDIT,           // CEdit
    DLG_DATEEDIT,       // CDateEdit
    DLG_CURRENCYEDIT,   // CCurrencyEdit
    DLG_COMBO,          // CComboBox; CBS_DROPDOWNLIST for a list without typing
    DLG_LISTBOX,        // CListBox
    DLG_LISTVIEW,       // list view in report style (CQorListCtrl)
    DLG_BUTTON,         // push button (CButton; BS_DEFPUSHBUTTON for the default)
    DLG_CHECK,          // check box
    DLG_RADIO,          // radio button; WS_GROUP starts a new group
    DLG_PROGRESS,       // progress bar (CQorProgressCtrl)
    DLG_SCROLLBAR,      // vertical scroll bar (SBS_HORZ for horizontal)
    DLG_SLIDER,         // slider
    DLG_CUSTOM,         // an empty host area for a control created later by code
                        // (the picture control), sized by cx and cy
    DLG_PAGES,          // placed templates: the area the page set's pages share
    DLG_TREEVIEW,       // tree view (CTreeCtrl of KelDlg)
    DLG_CHECKLISTBOX,   // CCheckListBox: a list box whose lines carry check boxes
    DLG_SPIN,           // CSpinButtonCtrl: up and down arrows stepping a number
                        // within a range, shown in its buddy edit (SpinButtonCtrl.h)
};

// ---- Window styles (standard Win32 values) ------------------------------------

constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CHILD = 0x40000000;
// Template only: the control is created hidden.
constexpr DWORD CTS_HIDDEN = 0x80000000;

constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;

constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_AUTO3STATE = 0x0006;
constexpr DWORD BS_ICON = 0x0040;
// A check box drawn as a push button that stays down while checked.
constexpr DWORD BS_PUSHLIKE = 0x1000;

constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_NOTIFY = 0x0100;
constexpr DWORD SS_SUNKEN = 0x1000;

constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_USETABSTOPS = 0x0080;
// Items flow down each column, then into the next (CListBox::SetColumnWidth).
constexpr DWORD LBS_MULTICOLUMN = 0x0200;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;

constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_UPPERCASE = 0x2000;

constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;

constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_EDITLABELS = 0x0200;

struct DLGITEM
{
    int nID = IDC_STATIC;
    EDlgItemKind nKind = DLG_STATIC;
    const char* pszText = nullptr;
    const char* pszTip = nullptr;
    DWORD dwStyle = 0;
    int x = -1;                     // dialog units, -1 = automatic
    int y = -1;                     // dialog units, -1 = automatic
    int cx = 0;                     // dialog units, 0 = automatic
    int cy = 0;                     // dialog units, 0 = automatic
    const char* pszGroup = nullptr;
    int nLimit = 0;                 // characters, 0 = none
    int nLabelCx = 0;               // placed: label width left of the field, 0 = above
};

// One registered template: what CQorDlg reads when it builds a dialog.
struct CDlgTemplate
{
    UINT nID = 0;
    std::string strCaption;
    int cx = 0;                     // dialog units, 0 = automatic
    int cy = 0;                     // dialog units, 0 = automatic
    const DLGITEM* pItems = nullptr; // the module's static table, never copied
    std::size_t nItems = 0;

    // The item with control id nID, or null.
    const DLGITEM* FindItem(int nID) const;
    // True when any item has a place of its own (x, y).
    bool IsPlaced() const;

    // Registers a template (replacing one of the same id); any thread.
    static void Register(UINT nID, const char* pszCaption, const DLGITEM* pItems,
                         std::size_t nItems, int cx = 0, int cy = 0);
    // Withdraws template nID when it is still the table pItems (another
    // module may have registered the id since).
    static void Unregister(UINT nID, const DLGITEM* pItems);
    // A copy of template nID; false when none is registered.
    [[nodiscard]] static bool Find(UINT nID, CDlgTemplate& tpl);
    // The ids of every registered template, in order.
    static std::vector<UINT> RegisteredIds();
};

// Registers a module's template while its static objects are constructed and
// withdraws it when they are destroyed (the module unloaded).
class CDlgTemplateReg
{
public:
    template <std::size_t N>
    CDlgTemplateReg(UINT nID, const char* pszCaption, const DLGITEM (&items)[N], int cx = 0, int cy = 0)
        : m_nID(nID), m_pItems(items)
    {
        CDlgTemplate::Register(nID, pszCaption, items, N, cx, cy);
    }
    ~CDlgTemplateReg() { CDlgTemplate::Unregister(m_nID, m_pItems); }
    CDlgTemplateReg(const CDlgTemplateReg&) = delete;
    CDlgTemplateReg& operator=(const CDlgTemplateReg&) = delete;

private:
    UINT m_nID;
    const DLGITEM* m_pItems;
};
