// ids of the embedded test script
#define IDD_SMALL   501
#define IDC_VALUE   1501
#define IDB_ROADBK2 502
