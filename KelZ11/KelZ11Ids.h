// Ids of the translation maintenance: templates, controls, commands and
// texts, named once.
#pragma once

// Dialog templates.
constexpr unsigned IDD_TRANSLATE = 32701;
constexpr unsigned IDD_COPY_LANGUAGE = 32702;

// The translation dialog. The commands of its "File" menu are buttons of
// its command band with the menu's ids.
constexpr int IDC_Z11_LIST = 1000;
constexpr int ID_Z11_LOAD_NEW = 1001;
constexpr int ID_Z11_LOAD_ALL = 1002;
constexpr int IDC_Z11_FIND_ORIGINAL_TEXT = 1006;
constexpr int IDC_Z11_FIND_TRANSLATION_TEXT = 1007;
constexpr int ID_Z11_IMPORT = 32771;
constexpr int ID_Z11_COPY = 32772;
constexpr int IDC_Z11_HELP = 57670;
constexpr int IDC_Z11_FIND_ORIGINAL = 57671;
constexpr int IDC_Z11_FIND_TRANSLATION = 57672;

// The copy dialog.
constexpr int IDC_Z11_FROM = 1007;
constexpr int IDC_Z11_TO = 1008;
constexpr int IDC_Z11_SUFFIX = 1009;
constexpr int IDC_Z11_CLEAR = 1010;

// Texts.
constexpr unsigned IDS_Z11_ORIGINAL = 32701;
constexpr unsigned IDS_Z11_TRANSLATION = 32702;
constexpr unsigned IDS_Z11_LOAD_NEW = 32703;
constexpr unsigned IDS_Z11_LOAD_ALL = 32704;
constexpr unsigned IDS_Z11_MENU = 32705;
constexpr unsigned IDS_Z11_SUBMENU = 32706;
constexpr unsigned IDS_Z11_ITEM = 32707;
constexpr unsigned IDS_Z11_NO_MORE = 32708;
constexpr unsigned IDS_Z11_FIND = 32709;
constexpr unsigned IDS_Z11_MASTER = 32710;
constexpr unsigned IDS_Z11_OVERWRITE = 32711;
constexpr unsigned IDS_Z11_EXISTS = 32712;
constexpr unsigned IDS_Z11_SAME_NAME = 32713;
constexpr unsigned IDS_Z11_COPY_ERROR = 32714;
constexpr unsigned IDS_Z11_COPIED = 32715;
constexpr unsigned IDS_Z11_COPY_SUCCESSFUL = 32716;
constexpr unsigned IDS_Z11_NOT_COPIED = 32717;
constexpr unsigned IDS_Z11_COPY_FAILED = 32718;
constexpr unsigned IDS_Z11_NO_RECORD = 32719;
constexpr unsigned IDS_Z11_NO_LOG = 32720;
constexpr unsigned IDS_Z11_IMPORT_STOPPED = 32721;
