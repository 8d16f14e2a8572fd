// Ids of the delivery lists module: its strings (Kel701.str).
#pragma once

#include "win/WinTypes.h"

// Consecutive ids, 45150 to 45158, by which the lists' texts are looked up; each must keep
// matching its entry in the string table.
constexpr UINT IDS_701_DELIVERY_LISTS = 45150;
constexpr UINT IDS_701_PICKED_AND_COLLECTIONS = 45151;
constexpr UINT IDS_701_DISPATCHED_AND_COLLECTIONS = 45152;
constexpr UINT IDS_701_FOR = 45153;
constexpr UINT IDS_701_PICKED = 45154;
constexpr UINT IDS_701_DISPATCHED = 45155;
constexpr UINT IDS_701_DUE_OR_OVERDUE = 45156;
constexpr UINT IDS_701_SCHEDULED = 45157;
constexpr UINT IDS_701_ENCLOSED_UNAVAILABLE = 45158;
