// The host's icon set. Icons are named as the host's resources name them;
// the images are Qt's standard icons where one fits and small drawn glyphs
// otherwise, so the set needs no image files. The "IDI_BAR_", "IDI_JNR_" and
// "IDI_INQ_" names of one action share one image.
#include "QORDB32/Icon.h"

#include "QORDB32/internal/dlg/DlgNative_p.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <map>
#include <memory>
#include <mutex>
#include <string>

// One record per icon key, whose address is the handle. Intern fills it once under the lock and
// nothing here changes it later, so the other functions read it without locking. A nonzero nSystem
// decides the route in ArtOf and IconOf before the name is looked at.
struct HICON__
{
    std::string strName; // resource name, or "" for a system icon
    UINT nSystem = 0;    // IDI_HAND ... for a system icon
};

namespace
{
std::mutex g_mutex; // guards Icons()

std::map<std::string, std::unique_ptr<HICON__>>& Icons()
{
    // Built on first use, so a LoadIcon call during another file's static initialisation still
    // finds a constructed map.
    static std::map<std::string, std::unique_ptr<HICON__>> map;
    return map;
}

HICON Intern(const std::string& strKey, const std::string& strName, UINT nSystem)
{
    std::lock_guard lock(g_mutex);
    // Indexing inserts a null pointer for a new key, which is how a first request is told from a
    // repeat. On a repeat the existing record is returned and strName and nSystem are ignored.
    auto& p = Icons()[strKey];
    if (!p)
    {
        p = std::make_unique<HICON__>();
        p->strName = strName;
        p->nSystem = nSystem;
    }
    return p.get();
}

// The action part of a name: "IDI_BAR_SAVE" -> "SAVE".
std::string Action(const std::string& strName)
{
    // "IDI_" must come last, being the start of the other three: tried first, it would turn
    // "IDI_BAR_SAVE" into "BAR_SAVE", which matches no row of s_aArt.
    for (const char* pszPrefix : {"IDI_BAR_", "IDI_JNR_", "IDI_INQ_", "IDI_"})
        if (strName.rfind(pszPrefix, 0) == 0)
            return strName.substr(std::char_traits<char>::length(pszPrefix));
    return strName;
}

// A row holds either a standard pixmap, with a null glyph, or -1 with a UTF-8 glyph and its colour
// as 0xAARRGGBB. A row with -1 needs a glyph, since IconOf then passes it to Glyph.
struct CIconArt
{
    const char* pszAction;
    int nStandard;          // a QStyle::StandardPixmap, or -1
    const char* pszGlyph;   // drawn when nStandard is -1
    QRgb rgb;               // glyph colour
};

// ArtOf searches from the top by exact, case-sensitive match on the whole action, so the first of
// two equal names would win and "ARROW_RIGHT_UP" needs its own row.
const CIconArt s_aArt[] = {
    {"ADD", -1, "+", 0xff1a7f1a},
    {"PLUS", -1, "+", 0xff1a7f1a},
    {"MINUS", -1, "\u2212", 0xffb00000},
    {"DELETE", QStyle::SP_DialogDiscardButton, nullptr, 0},
    {"BIN", QStyle::SP_TrashIcon, nullptr, 0},
    {"SAVE", QStyle::SP_DialogSaveButton, nullptr, 0},
    {"OPEN", QStyle::SP_DialogOpenButton, nullptr, 0},
    {"OK", QStyle::SP_DialogOkButton, nullptr, 0},
    {"CANCEL", QStyle::SP_DialogCancelButton, nullptr, 0},
    {"HELP", QStyle::SP_DialogHelpButton, nullptr, 0},
    {"NEXT", QStyle::SP_ArrowRight, nullptr, 0},
    {"PREVIOUS", QStyle::SP_ArrowLeft, nullptr, 0},
    {"ARROW_RIGHT_DOWN", QStyle::SP_ArrowDown, nullptr, 0},
    {"ARROW_RIGHT_UP", QStyle::SP_ArrowUp, nullptr, 0},
    {"ARROW_DOWN_LEFT", QStyle::SP_ArrowLeft, nullptr, 0},
    {"ARROW_DOWN_RIGHT", QStyle::SP_ArrowRight, nullptr, 0},
    {"ARROW_UP_DOWN_RIGHT", QStyle::SP_ArrowRight, nullptr, 0},
    {"RENEW", QStyle::SP_BrowserReload, nullptr, 0},
    {"EDIT", -1, "\u270e", 0xff20407f},
    {"PRINT", -1, "P", 0xff303030},
    {"FIND", QStyle::SP_FileDialogContentsView, nullptr, 0},
    {"SEARCH", QStyle::SP_FileDialogContentsView, nullptr, 0},
    {"BINOCULARS", QStyle::SP_FileDialogContentsView, nullptr, 0},
    {"NAV", QStyle::SP_FileDialogContentsView, nullptr, 0},
    {"PERSON", -1, "\u263a", 0xff20407f},
    {"PEOPLE", -1, "\u263a", 0xff20407f},
    {"MONEY", -1, "$", 0xff1a7f1a},
    {"COUNT", -1, "#", 0xff303030},
    {"PASSWORD", -1, "*", 0xff303030},
    {"CLIPBD", QStyle::SP_FileIcon, nullptr, 0},
    {"IMAGE", QStyle::SP_FileIcon, nullptr, 0},
    {"PUT", QStyle::SP_ArrowDown, nullptr, 0},
    {"BIND", QStyle::SP_FileLinkIcon, nullptr, 0},
    {"FINGER", -1, "\u261d", 0xff20407f},
    {"FINGERI", -1, "\u261d", 0xffb0b0b0}, // greyed: no fingerprint enrolled
    {"RED", -1, "\u25cf", 0xffd00000},
    {"GREEN", -1, "\u25cf", 0xff00a000},
    {"BLUE", -1, "\u25cf", 0xff0000d0},
    {"YELLOW", -1, "\u25cf", 0xffd0b000},
    {"SELECT_ALL", -1, "\u2611", 0xff303030},
    {"INVERT_SELECTION", -1, "\u2612", 0xff303030},
    {"CIRCULATION", QStyle::SP_BrowserReload, nullptr, 0},
    {"QUICK_CATALOGUE", QStyle::SP_FileDialogDetailedView, nullptr, 0},
    {"MENU_BUTTON", QStyle::SP_TitleBarMenuButton, nullptr, 0},
    {"LABEL_OFFSET", -1, "\u2196", 0xff303030},
};

const CIconArt* ArtOf(HICON hIcon)
{
    if (!hIcon || hIcon->nSystem)
        return nullptr;
    std::string strAction = Action(hIcon->strName);
    for (const CIconArt& art : s_aArt)
        if (strAction == art.pszAction)
            return &art;
    return nullptr;
}

// Needs a running QApplication, as a QPixmap cannot be made without one; IconOf checks that first.
QPixmap Glyph(const CIconArt& art)
{
    QPixmap pm(32, 32);
    // A new pixmap's content is undefined, so it is cleared before the glyph is drawn over it.
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font("DejaVu Sans");
    font.setPixelSize(26);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(art.rgb));
    painter.drawText(pm.rect(), Qt::AlignCenter, QString::fromUtf8(art.pszGlyph));
    return pm;
}
} // namespace

HICON LoadIcon(void*, const char* pszName)
{
    if (!pszName || !*pszName)
        return nullptr;
    // The full name is the key, so "IDI_BAR_SAVE" and "IDI_JNR_SAVE" give two different handles
    // that show the same image.
    return Intern(pszName, pszName, 0);
}

HICON LoadIcon(void*, UINT nSystemIcon)
{
    // System icon 7 would be filed under "#7"; its empty name makes GetIconName return "".
    return Intern("#" + std::to_string(nSystemIcon), "", nSystemIcon);
}

const char* GetIconName(HICON hIcon)
{
    // The pointer refers to the shared record's own string; the caller must not free it.
    return hIcon ? hIcon->strName.c_str() : "";
}

bool IsIconShipped(HICON hIcon)
{
    if (!hIcon)
        return false;
    // The four system icons have consecutive numbers, so this range covers the same four cases as
    // the switch in IconOf.
    if (hIcon->nSystem)
        return hIcon->nSystem >= IDI_HAND && hIcon->nSystem <= IDI_ASTERISK;
    return ArtOf(hIcon) != nullptr;
}

const char* IconNameForBuild(unsigned nBuild, const char* pszLarge, const char* pszSmall)
{
    // Tests the bit of value 2: builds 2, 3 and 6 take pszLarge, builds 1 and 4 pszSmall.
    return (nBuild & 2) ? pszLarge : pszSmall;
}

namespace qordlg
{
QIcon IconOf(HICON hIcon)
{
    if (!hIcon || !QApplication::instance())
        return QIcon();
    QStyle* pStyle = QApplication::style();
    if (hIcon->nSystem)
    {
        switch (hIcon->nSystem)
        {
        case IDI_HAND: return pStyle->standardIcon(QStyle::SP_MessageBoxCritical);
        case IDI_QUESTION: return pStyle->standardIcon(QStyle::SP_MessageBoxQuestion);
        case IDI_EXCLAMATION: return pStyle->standardIcon(QStyle::SP_MessageBoxWarning);
        case IDI_ASTERISK: return pStyle->standardIcon(QStyle::SP_MessageBoxInformation);
        default: return QIcon();
        }
    }
    const CIconArt* pArt = ArtOf(hIcon);
    // Unlike the empty QIcon returned above, this one is not null: it carries a transparent
    // 32-pixel image.
    if (!pArt)
    {
        QPixmap pm(32, 32);
        pm.fill(Qt::transparent);
        return QIcon(pm);
    }
    // Zero counts as a standard pixmap: SP_TitleBarMenuButton, used by "MENU_BUTTON", has that
    // value.
    if (pArt->nStandard >= 0)
        return pStyle->standardIcon(static_cast<QStyle::StandardPixmap>(pArt->nStandard));
    return QIcon(Glyph(*pArt));
}
} // namespace qordlg
