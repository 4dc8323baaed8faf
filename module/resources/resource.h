// Ids shared by the module's resource script and its code.
#pragma once

// ---- caption bar of the panels
#define IDC_FLAX_LOCK 10001
#define IDC_FLAX_HELP 10002
#define IDC_FLAX_CLOSE 10003

// ---- crossing radius table (CJCKDataSetDlg)
#define IDD_JCKDATASET 200
#define IDR_MENU_JCK 201
#define IDC_JCK_LIST 2001
#define IDC_JCK_EDIT_WIDTH 2002
#define IDC_JCK_BTN_INSERT 2003
#define IDC_JCK_BTN_RESUME 2004
#define IDC_JCK_BTN_OPEN 2005
#define IDC_JCK_BTN_SAVEAS 2006
#define ID_JCK_DELETE 32801

// ---- radius by crossing angle (CAngleSetDlg)
#define IDD_ANGLESET 210
#define IDC_ANGLE_RADIO_LT90 2101
#define IDC_ANGLE_RADIO_GT90 2102
#define IDC_ANGLE_EDIT_A 2103
#define IDC_ANGLE_EDIT_B 2104
#define IDC_ANGLE_EDIT_F 2105
#define IDC_ANGLE_GROUP_METHOD 2106
#define IDC_ANGLE_RADIO_FIX0 2107
#define IDC_ANGLE_RADIO_FIX1 2108
#define IDC_ANGLE_RADIO_FIX2 2109
#define IDC_ANGLE_RADIO_FIX3 2110
#define IDC_ANGLE_BTN_SAVE 2111

// ---- road attributes (CDlgRoadAttrDepoly)
#define IDD_ROADATTR 220
#define IDC_ROADATTR_LIST 2201

// ---- red-line width input (CInputRedWidthDlg)
#define IDD_INPUTREDWIDTH 300
#define IDC_REDWIDTH_EDIT 3001

// ---- road description (CRoadHdmDescDlg)
#define IDD_ROADHDMDESC 310
#define IDC_ROADHDMDESC_EDIT 3101

// ---- board sub-dialogs (CRoadBkOneDlg ... CRoadBkFourDlg): the same ids in the four templates;
// the width fields are numbered left to right as the layout's section strings run
#define IDD_ROADBK1 320
#define IDD_ROADBK2 321
#define IDD_ROADBK3 322
#define IDD_ROADBK4 323
#define IDC_BK_SECTION 3201
#define IDC_BK_REDWIDTH 3202
#define IDC_BK_INPUTRED 3203
#define IDC_BK_TOTAL 3204
#define IDC_BK_DESC 3205
#define IDC_BK_FIELD0 3210
#define IDC_BK_FIELD1 3211
#define IDC_BK_FIELD2 3212
#define IDC_BK_FIELD3 3213
#define IDC_BK_FIELD4 3214
#define IDC_BK_FIELD5 3215
#define IDC_BK_FIELD6 3216
#define IDC_BK_FIELD7 3217
#define IDC_BK_FIELD8 3218
#define IDC_BK_FIELD9 3219
#define IDC_BK_FIELD10 3220

// ---- facility panels: bell-mouth, bus bay, roundabout, annotation (IDD 500-549, IDC 5000-5499);
// parking lot and turnaround (IDD 550-599, IDC 5500-5999); their sketches (IDB 600-699)
#define IDB_SKETCH_BELLMOUTH 601
#define IDB_SKETCH_HARBOR 602
#define IDB_SKETCH_PARK_SMALL0 610
#define IDB_SKETCH_PARK_LARGE0 620
#define IDB_SKETCH_TURNAROUND0 630
