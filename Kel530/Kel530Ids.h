// String ids of the periodical import.
#pragma once

// Numbers the texts from which the components build captions and failure reasons, as CText(id,
// true).
constexpr unsigned IDS_530_TITLE = 53000;
constexpr unsigned IDS_530_CANCELLED = 53001;
constexpr unsigned IDS_530_CANCELLED_CAPTION = 53002;
constexpr unsigned IDS_530_LOADING = 53003;
// In the process, the NOT_STARTED texts serve as messages and the FAILURE texts as the captions
// over them.
constexpr unsigned IDS_530_PSAVER_NOT_STARTED = 53004;
constexpr unsigned IDS_530_PSAVER_FAILURE = 53005;
constexpr unsigned IDS_530_LOADER_NOT_STARTED = 53006;
constexpr unsigned IDS_530_LOADER_FAILURE = 53007;
constexpr unsigned IDS_528_CAPTION = 53008;
constexpr unsigned IDS_528_SAVE_ERROR = 53010;
constexpr unsigned IDS_528_NO_INTERFACE = 53011;
constexpr unsigned IDS_534_NOT_STARTED = 53013;
constexpr unsigned IDS_534_SAVE_ERROR = 53014;
constexpr unsigned IDS_534_NO_INTERFACE = 53015;
constexpr unsigned IDS_534_NOT_RUN = 53016;
constexpr unsigned IDS_529_CAPTION = 53017;
constexpr unsigned IDS_530_SSAVER_NOT_STARTED = 53018;
constexpr unsigned IDS_530_SSAVER_FAILURE = 53019;
constexpr unsigned IDS_532_NOT_OPENED = 53020;
constexpr unsigned IDS_531_LOCKED = 53021;
// A format filled with an int count and then a name as a C string, so its placeholders must keep
// that order and those types.
constexpr unsigned IDS_534_LOCKED = 53022;
constexpr unsigned IDS_532_NOT_RENAMED = 53023;
constexpr unsigned IDS_532_NO_SUPPLIERS = 53024;
constexpr unsigned IDS_532_AT_RECORD = 53025;
constexpr unsigned IDS_531_REFUSED = 53026;
