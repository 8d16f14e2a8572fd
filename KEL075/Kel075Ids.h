// Ids of the plug-in update module: its string table (KEL075.str), its
// dialog templates and their controls.
#pragma once

#include "win/WinTypes.h"

// Menu place of the Plugin Manager (component 075).
constexpr UINT IDS_075_MENU = 7501;        // "System"
constexpr UINT IDS_075_SUBMENU = 7502;     // "Utilities"
constexpr UINT IDS_075_ITEM = 7503;        // "Plugin Manager"

constexpr UINT IDS_CONNECTING = 7504;      // "Connecting to FTP server"
constexpr UINT IDS_NO_FTP_INI = 7509;      // "Couldn't find the ftp.ini file on the ftp site"
constexpr UINT IDS_NO_SITES = 7510;        // "No FTP sites found with the ftp.ini file"
constexpr UINT IDS_NO_CONNECTION = 7511;   // "Couldn't connect to any of the ftp sites in the ftp.ini"
constexpr UINT IDS_NO_PLUGIN_SITE = 7512;  // "Couldn't connect to the plugin ftp site"
constexpr UINT IDS_NO_PLUGIN_INI = 7513;   // "The plugin.ini file was not found"
constexpr UINT IDS_751_NAME = 7514;        // "Automatic Plugin Update"
constexpr UINT IDS_DOWNLOADING = 7515;     // "Downloading plugin"
constexpr UINT IDS_ERROR_DOWNLOADING = 7516; // "Error downloading file"
constexpr UINT IDS_ERROR_CODE = 7517;      // "Error code"
constexpr UINT IDS_RETRYING = 7518;        // "Retrying download"
constexpr UINT IDS_ABORTING = 7519;        // "Aborting download"
constexpr UINT IDS_SIGNATURE_FAILED = 7520; // "Digital signature check failed"
constexpr UINT IDS_ERROR_FINDING = 7521;   // "Error finding directory"
constexpr UINT IDS_AUTO_ERROR = 7522;      // "Automatic plugin error"

// Status texts: the step in progress.
constexpr UINT IDS_ST_CACHED_CONNECT = 7530;
constexpr UINT IDS_ST_CACHED_FOLDER = 7531;
constexpr UINT IDS_ST_OPEN_INI = 7532;
constexpr UINT IDS_ST_REF_CONNECT = 7533;
constexpr UINT IDS_ST_REF_OPEN = 7534;
constexpr UINT IDS_ST_SITE_CONNECT = 7535;
constexpr UINT IDS_ST_SITE_FOLDER = 7536;
constexpr UINT IDS_ST_SITE_OPEN = 7537;
constexpr UINT IDS_ST_PLUGINS_ROOT = 7538;
constexpr UINT IDS_ST_LOCATING = 7539;
constexpr UINT IDS_ST_ROOT = 7540;
constexpr UINT IDS_ST_APPLIER_NEWER = 7541;
constexpr UINT IDS_ST_APPLIER_NEW = 7542;
constexpr UINT IDS_FIND_ERROR = 7543;      // "Find file error: winnit"
constexpr UINT IDS_FIND_NEXT_FAILED = 7544; // "Find next file failed with error code : "
constexpr UINT IDS_LAUNCH_ERROR = 7545;    // "Error launching program to apply the downloaded plugins ("

// Update log entries of this system's own.
constexpr UINT IDS_NOT_CACHED_WIDTH = 7550;
constexpr UINT IDS_NOT_CACHED_PROTECT = 7551;
constexpr UINT IDS_NAME_REJECTED = 7552;
constexpr UINT IDS_ENTRY_REJECTED = 7553;
constexpr UINT IDS_CANCELLED = 7554;
constexpr UINT IDS_OLDER_THAN_INSTALLED = 7555;

// Reasons of a failed launch: 2, 5, 8, 11, 26, 27.
constexpr UINT IDS_LAUNCH_2 = 7560;
constexpr UINT IDS_LAUNCH_5 = 7561;
constexpr UINT IDS_LAUNCH_8 = 7562;
constexpr UINT IDS_LAUNCH_11 = 7563;
constexpr UINT IDS_LAUNCH_26 = 7564;
constexpr UINT IDS_LAUNCH_27 = 7565;

// The Plugin Manager (template 7505) and its status window (template 7515).
constexpr UINT IDS_DLG_LIST_HEADER = 7575; // "Plugins on the site"

constexpr UINT IDD_AUTOPLUGIN = 7505;
constexpr int IDC_PLUGIN_LIST = 7507;
constexpr int IDC_DOWNLOAD = 7508;
constexpr UINT IDD_DOWNLOAD_STATUS = 7515;
constexpr int IDC_STATUS_RUNNING = 7511;
constexpr int IDC_STATUS_DONE = 7512;
