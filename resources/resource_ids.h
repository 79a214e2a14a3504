// Resource and control ids shared by the resource script and the dialog code.
// Plain macros because the resource compiler reads this file too.
#pragma once

#define IDD_SETUP 100
#define IDB_PRODUCT_PICTURE 1
#define IDI_SETUP 1

// Controls of the setup dialog (IDOK 1 and IDCANCEL 2 are the platform's).
#define IDC_OK_BUTTON 1
#define IDC_EXIT_BUTTON 2
#define IDC_BROWSE 7
#define IDC_BANNER 101
#define IDC_FOLDER_LABEL 102
#define IDC_FOLDER 103
#define IDC_LANGUAGE_GROUP 104
#define IDC_START_MENU_LINK 105
#define IDC_DESKTOP_LINK 106
#define IDC_PROGRESS 107
#define IDC_GERMAN 201
#define IDC_ENGLISH 202
#define IDC_MORE_LANGUAGES 203
