// Resource identifiers.
#pragma once

#define IDM_ABOUTBOX 0x0010
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_VISTREL_DIALOG 102
#define IDD_SHOT_DIALOG 103
#define IDR_MAINFRAME 128
#define IDB_CAPTURE 130
#define IDC_CAPTURE 1000
