// Ids of the lookup files module: string table texts, dialog templates and
// their controls.
#pragma once

// Texts.
constexpr unsigned IDS_LU_UNABLE = 12301;
constexpr unsigned IDS_LU_NONBLANK = 12302;
constexpr unsigned IDS_LU_EXISTS = 12303;
constexpr unsigned IDS_LU_ADD = 12304;
constexpr unsigned IDS_LU_EMPTY = 12305;
constexpr unsigned IDS_LU_EMPTY_CAPTION = 12306;
constexpr unsigned IDS_LU_SURE = 12307;
constexpr unsigned IDS_LU_DELETE = 12308;
constexpr unsigned IDS_LU_SITE_RANGE = 12350;

// Templates.
constexpr unsigned IDD_LOOKUP_FILE = 12301;
constexpr unsigned IDD_LOOKUP_ADD = 12302;
constexpr unsigned IDD_LOOKUP_FIND = 12303;

// Controls.
constexpr int IDC_LU_CODE = 1015;
constexpr int IDC_LU_DESC = 1080;
constexpr int IDC_LU_FIND_LIST = 2013;
