// Ids of the article index of the periodicals module: its strings
// (Kel201.str), dialog templates and controls.
#pragma once

#include "win/WinTypes.h"

// ---- strings ----
constexpr UINT IDS_201_EDIT_CAPTION = 20154;  // "&Edit"
constexpr UINT IDS_201_SAVE_CAPTION = 20155;  // "&Save"
constexpr UINT IDS_201_UNABLE_TO_ADD = 20460;
constexpr UINT IDS_201_NAME_EXISTS = 20461;
constexpr UINT IDS_201_SUBJECT_EXISTS = 20462;
constexpr UINT IDS_201_KEYWORD_EXISTS = 20463;
constexpr UINT IDS_201_WORD_BLANK = 20464;
constexpr UINT IDS_201_ERROR_LOCATING = 20466;
constexpr UINT IDS_201_DELETE_ERROR = 20467;
constexpr UINT IDS_201_DELETE_NAME = 20468;
constexpr UINT IDS_201_DELETE_SUBJECT = 20469;
constexpr UINT IDS_201_DELETE_KEYWORD = 20470;
// OnDeleteUnheld joins this text and IDS_201_PURGE_PROCEED with a line break in one message box,
// so the two must read as one question.
constexpr UINT IDS_201_PURGE_QUESTION = 20471;
constexpr UINT IDS_201_PURGE_PROCEED = 20472;
// Heads the purge's log entry; the message boxes of the purge take IDS_201_DELETE as their
// caption.
constexpr UINT IDS_201_PURGE_TITLE = 20473;
constexpr UINT IDS_201_TITLE_BLANK = 20474;
constexpr UINT IDS_201_LINKS_BUSY = 20475;
// Shown when an article could not be locked or deleted. Earlier ones may be gone by then, so the
// wording must allow for a purge done in part.
constexpr UINT IDS_201_PURGE_STOPPED = 20476;
constexpr UINT IDS_201_KEY_CTRL = 20477;
constexpr UINT IDS_201_KEY_OPEN = 20478;
constexpr UINT IDS_201_KEY_EDIT = 20479;
constexpr UINT IDS_201_KEY_SAVE = 20480;

// ---- templates ----
constexpr UINT IDD_ARTICLES_HELD_LIST = 20126;
constexpr UINT IDD_ISSUE_LOOKUP_FIND = 20127;
constexpr UINT IDD_ADD_NAMES = 20128;
constexpr UINT IDD_ADD_AUTHOR = 20129;
constexpr UINT IDD_ADD_ARTICLE = 20130;
constexpr UINT IDD_ADD_SUBJECT = 20131;
constexpr UINT IDD_NEW_SUBJECT = 20132;
constexpr UINT IDD_ADD_KEYWORD = 20133;
// The same id registers the list template and is passed to CFindDlg, so both uses must change
// together.
constexpr UINT IDD_ALL_ARTICLES_LIST = 20135;
constexpr UINT IDD_ARTICLE_IMAGES = 20136;
constexpr UINT IDD_ARTICLE_IMAGES_LIST = 20137;

// ---- the article pages' controls ----
constexpr int IDC_ART_FIND_AREA = 1301;     // where the article list is placed
constexpr int IDC_ART_ISSUE = 1053;
// Enabled and disabled together with the lookup's read-only state, in opposite ways on the two
// article pages.
constexpr int IDC_ART_ISSUE_SEARCH = 1189;
constexpr int IDC_ART_ISSUE_DESC = 1302;    // the issue's description
constexpr int IDC_ART_PAGE = 1193;
constexpr int IDC_ART_SOURCE = 20105;
constexpr int IDC_ART_NUMBER = 1038;
constexpr int IDC_ART_TITLE = 1018;
constexpr int IDC_ART_AUTHOR = 20109;
constexpr int IDC_ART_NAMES = 1190;
constexpr int IDC_ART_SUBJECTS = 1191;
constexpr int IDC_ART_KEYWORDS = 1192;
constexpr int IDC_ART_NAMES_BAR = 1195;
constexpr int IDC_ART_SUBJECTS_BAR = 1196;
constexpr int IDC_ART_KEYWORDS_BAR = 1024;
constexpr int IDC_ART_NOTES = 1013;
constexpr int IDC_ART_IMAGES = 20112;
// Enabled only while browsing on an article without an issue date.
constexpr int IDC_ART_DELETE_UNHELD = 1027;
constexpr int IDC_ART_ADD_NAME = 1025;
constexpr int IDC_ART_DELETE_NAME = 1026;
constexpr int IDC_ART_ADD_SUBJECT = 1039;
constexpr int IDC_ART_DELETE_SUBJECT = 20106;
constexpr int IDC_ART_ADD_KEYWORD = 20107;
constexpr int IDC_ART_DELETE_KEYWORD = 20108;

// ---- the link and article dialogs' controls ----
constexpr int IDC_LINK_SEARCH_EDIT = 2015;
constexpr int IDC_LINK_SEARCH = 2003;
constexpr int IDC_LINK_LIST = 2013;
constexpr int IDC_LINK_NEW = 2016;
constexpr int IDC_LINK_NAME = 2017;
constexpr int IDC_NEW_SUBJECT_LABEL = 20110;
constexpr int IDC_NEW_SUBJECT_SEE = 1312;
constexpr int IDC_KEYWORD_WORD = 20111;
// Equal to IDC_ART_TITLE. Control ids need to be unique only within one parent window, so a number
// may return in another dialog.
constexpr int IDC_ADD_ARTICLE_TITLE = 1018;

// ---- the images dialog's controls ----
constexpr int IDC_IMG_DESC = 1302;
constexpr int IDC_IMG_LOCATION = 1303;
constexpr int IDC_IMG_BROWSE = 20113;
constexpr int IDC_IMG_FORMAT = 1306;
constexpr int IDC_IMG_LIST_AREA = 1307;      // where the image list is placed
constexpr int IDC_IMG_HELP = 57670;
