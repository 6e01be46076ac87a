// The ids of the library's resources. Read by the resource compiler too, hence the macros.
#pragma once

#define IDR_VERSION 1
#define IDI_TRAY 237

#define IDD_ABOUT_OR_OTP 129
#define IDD_LIB_MANAGE 202
#define IDD_OPERATION 206
#define IDD_LOGIN 207
#define IDD_INPUT 234
#define IDD_DETAILS 235

#define IDS_EXPORT_LIST 203
#define IDS_QUERY_CONNECTION_FAILED 204
#define IDS_SEARCH 205
#define IDS_OTP 206
#define IDS_IMPORT_CONFIG 207
#define IDS_APPEND_FILES 221
#define IDS_SCAN_EXCEPTIONS 222
#define IDS_TRUST_LIST 223
#define IDS_SETUP_TRACE 224
#define IDS_WRONG_PASSWORD 232
#define IDS_ABOUT 233
#define IDS_LIB_MANAGE 236
#define IDS_APPEND_FOLDER 251
#define IDS_ADD_EXCEPTION_FOLDER 252
#define IDS_ADD_TRUSTED_FOLDER 253
#define IDS_VIRUS_SCANNING 255
