// Resource identifiers.
#pragma once

// Dialogs.
#define IDD_ABOUTBOX 100
#define IDD_VISTREL_DIALOG 102
#define IDD_SHOT_DIALOG 103
#define IDC_CAPTURE 1000

// System-menu commands.
#define IDM_ABOUTBOX 0x0010
#define IDM_LAST_REGION 0x0020

// Icons and bitmaps.
#define IDR_MAINFRAME 128
#define IDR_MAINFRAME_LARGE 129
#define IDB_CAPTURE 130
#define IDB_CAPTURE_150 131
#define IDB_CAPTURE_200 132

// Strings: the About item keeps its place; the others have numbers of their
// own, apart from the dialogs'.
#define IDS_ABOUTBOX 101
#define IDS_NO_LAYERED_FUNCTION 200
#define IDS_CANNOT_START_EDITOR 201
#define IDS_NOT_SAVED 202
#define IDS_NOT_COPIED 203
#define IDS_LAST_REGION 204
#define IDS_COPIED 205
#define IDS_SAVE_TYPES 206
#define IDS_REPLACE_FILE 207
#define IDS_SCROLLING 208
#define IDS_SCROLL_TOO_FAST 209
#define IDS_SCROLL_FULL 210
