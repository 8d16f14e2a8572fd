// Ids of the entity library's string table (KelData.str).
#pragma once

// Names of key item types, and the item error.
constexpr unsigned IDS_ITEM_SUBJECT = 65150;
constexpr unsigned IDS_ITEM_KEYWORD = 65151;
constexpr unsigned IDS_ITEM_TITLE = 65152;
constexpr unsigned IDS_ITEM_NAME = 65153;
constexpr unsigned IDS_ITEM_SERIES = 65154;
constexpr unsigned IDS_ITEM_TOPIC = 65155;
constexpr unsigned IDS_ITEM_PUBLISHER = 65156;
constexpr unsigned IDS_ITEM_ISBN = 65157;
constexpr unsigned IDS_ITEM_PERIODICAL = 65158;
constexpr unsigned IDS_ITEM_CALL_NO = 65159;
constexpr unsigned IDS_ITEM_BARCODE = 65160;
constexpr unsigned IDS_ITEM_ACCESSION = 65161;
constexpr unsigned IDS_ITEM_PART = 65162;
constexpr unsigned IDS_ITEM_ARTICLE = 65163;
constexpr unsigned IDS_ITEM_INVALID_KEY = 65164;
constexpr unsigned IDS_ITEM_ERROR = 65165;

// Names of authority sources.
constexpr unsigned IDS_SOURCE_CATALOGUING = 65170;
constexpr unsigned IDS_SOURCE_BIBLIOGRAPHIC = 65171;
constexpr unsigned IDS_SOURCE_LOCAL = 65172;
