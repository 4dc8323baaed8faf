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

// ---- bell-mouth (CBellMouthedDesignDlg)
#define IDD_BELLMOUTH 500
#define IDC_BELL_GROUP_PARAM 5001
#define IDC_BELL_EDIT_A 5002
#define IDC_BELL_EDIT_B 5003
#define IDC_BELL_EDIT_C 5004
#define IDC_BELL_GROUP_SKETCH 5005
#define IDC_BELL_SKETCH 5006

// ---- bus bay (CHarborDesignDlg)
#define IDD_HARBOR 510
#define IDC_HARBOR_GROUP_PARAM 5101
#define IDC_HARBOR_EDIT_L1 5102
#define IDC_HARBOR_EDIT_L2 5103
#define IDC_HARBOR_EDIT_L3 5104
#define IDC_HARBOR_EDIT_W 5105
#define IDC_HARBOR_GROUP_SKETCH 5106
#define IDC_HARBOR_SKETCH 5107

// ---- roundabout (CRoadAroundDlg)
#define IDD_ROADAROUND 520
#define IDC_AROUND_GROUP_PICTURE 5201
#define IDC_AROUND_PICTURE 5202
#define IDC_AROUND_GROUP_SIZE 5203
#define IDC_AROUND_EDIT_R 5204
#define IDC_AROUND_EDIT_W 5205
#define IDC_AROUND_EDIT_W1 5206
#define IDC_AROUND_EDIT_W2 5207
#define IDC_AROUND_EDIT_FILLET 5208
#define IDC_AROUND_COMBO_CUT 5209

// ---- station, coordinate and elevation annotation (CDimRoadHeightDlg)
#define IDD_DIMROADHEIGHT 530
#define IDC_DIMH_EDIT_TYPE 5301
#define IDC_DIMH_SPIN_TYPE 5302
#define IDC_DIMH_PICTURE 5303
#define IDC_DIMH_EDIT_X 5304
#define IDC_DIMH_EDIT_Y 5305
#define IDC_DIMH_EDIT_PLAN 5306
#define IDC_DIMH_EDIT_EXIST 5307
#define IDC_DIMH_BTN_PICK 5308
#define IDC_DIMH_BTN_ANNOTATE 5309

// The road cross-section dialog.
#define IDD_ROADTRANSECT 700
#define IDC_HDM_NUMBER 7001
#define IDC_HDM_PICKROAD 7002
#define IDC_HDM_SCALE 7003
#define IDC_HDM_BOARD 7004
#define IDC_HDM_TOTAL 7005
#define IDC_HDM_MOTOR_L 7011
#define IDC_HDM_MOTOR_R 7012
#define IDC_HDM_NONMOTOR_L 7013
#define IDC_HDM_NONMOTOR_R 7014
#define IDC_HDM_WALK_L 7015
#define IDC_HDM_WALK_R 7016
#define IDC_HDM_SEP_L 7017
#define IDC_HDM_SEP_MID 7018
#define IDC_HDM_SEP_R 7019
#define IDC_HDM_GREEN_L 7021
#define IDC_HDM_GREEN_R 7022
#define IDC_HDM_TREE_OUTER 7023
#define IDC_HDM_TREE_INNER 7024
#define IDC_HDM_PREVIEW0 7030
#define IDC_HDM_PREVIEW1 7031
#define IDC_HDM_PREVIEW2 7032
#define IDC_HDM_PREVIEW3 7033
#define IDC_HDM_PREVIEW4 7034
#define IDC_HDM_PREVIEW5 7035
#define IDC_HDM_CLEAR0 7040
#define IDC_HDM_CLEAR1 7041
#define IDC_HDM_CLEAR2 7042
#define IDC_HDM_CLEAR3 7043
#define IDC_HDM_CLEAR4 7044
#define IDC_HDM_CLEAR5 7045
#define IDC_HDM_DRAWALL 7050
#define IDC_HDM_DRAW 7051
