// Ids of the picture-browsing folders module: string table texts, dialog
// templates and their controls.
#pragma once

// Texts.
constexpr unsigned IDS_GF_SYSTEM = 14600;
constexpr unsigned IDS_GF_PARAMETERS = 14601;
constexpr unsigned IDS_GF_GLIMMET = 14602;
constexpr unsigned IDS_GF_NONE = 14603;
constexpr unsigned IDS_GF_EMPTY_FILE = 14604;
constexpr unsigned IDS_GF_SURE = 14605;
constexpr unsigned IDS_GF_DELETE = 14606;
constexpr unsigned IDS_GF_EVERYTHING = 14607;
constexpr unsigned IDS_GF_UNABLE_TO_ADD = 14608;
constexpr unsigned IDS_GF_ADD = 14609;
constexpr unsigned IDS_GF_CLEAR_SURE = 14610;
constexpr unsigned IDS_GF_CLEAR_CAPTION = 14611;

// Templates.
constexpr unsigned IDD_GLIMMET_FOLDER = 14600;
constexpr unsigned IDD_GLIMMET_LIST = 14601;
constexpr unsigned IDD_GLIMMET_TOPIC_FIND = 14602;
constexpr unsigned IDD_GLIMMET_ADD = 14603;

// Controls.
constexpr int IDC_GF_PREVIOUS = 2005;
constexpr int IDC_GF_NEXT = 2004;
constexpr int IDC_GF_HELP = 57670;
constexpr int IDC_GF_CLEAR_ALL = 14612;
constexpr int IDC_GF_HEADING = 3030;
constexpr int IDC_GF_CODE = 3014;
constexpr int IDC_GF_CAPTION = 3009;
constexpr int IDC_GF_PICTURE = 3010;
constexpr int IDC_GF_TOPIC = 3011;
constexpr int IDC_GF_SEARCH = 3012;
constexpr int IDC_GF_USED = 3013;
constexpr int IDC_GF_THUMB_ANCHOR = 3031;
constexpr int IDC_GF_LIST_AREA = 3032;
constexpr int IDC_GF_LIST = 2013;
constexpr int IDC_GF_TOPIC_SCROLL = 2014;
// The add dialog: the folder added into, and the new caption.
constexpr int IDC_GF_ADD_INTO = 3010;
constexpr int IDC_GF_ADD_CAPTION = 3009;
