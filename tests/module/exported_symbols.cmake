# What the module's shared library shows the command module: its entry points and dialog classes,
# and none of its own internals. Run as: cmake -DNM=<nm> -DMODULE=<library> -P exported_symbols.cmake
execute_process(COMMAND ${NM} -D --defined-only -C ${MODULE} OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${listing}")

set(required
  "acrxEntryPoint" "acrxGetApiVersion"
  "typeinfo for CFlaxDlg" "CFlaxDlg::Create(host::ui::Window*)"
  "typeinfo for CJCKDataSetDlg" "CJCKDataSetDlg::CJCKDataSetDlg(host::ui::Window*)"
  "typeinfo for CAngleSetDlg" "CAngleSetDlg::CAngleSetDlg(host::ui::Window*)"
  "typeinfo for CDlgRoadAttrDepoly" "CDlgRoadAttrDepoly::CDlgRoadAttrDepoly(host::ui::Window*)"
  "typeinfo for CRoadBoard" "typeinfo for CRoadBkOneDlg" "typeinfo for CRoadBkSecondDlg" "typeinfo for CRoadBkThreeDlg"
  "typeinfo for CRoadBkFourDlg" "CRoadBoardSet::Switch(int, bool)"
  "typeinfo for CInputRedWidthDlg" "typeinfo for CRoadHdmDescDlg"
  "typeinfo for CBellMouthedDesignDlg" "typeinfo for CHarborDesignDlg" "typeinfo for CRoadAroundDlg"
  "typeinfo for CDimRoadHeightDlg" "typeinfo for CRoadTransect" "CRoadTransect::GetRoadTransectParam(ROADTRANSECTPARAM3*, ROADPARAM*)"
  "typeinfo for CParkDesignDlg" "CParkDesignDlg::CParkDesignDlg(host::ui::Window*)" "CParkDesignDlg::GetDataFromDb(PARKPARAM*)"
  "typeinfo for CTurnAroundDesignDlg" "CTurnAroundDesignDlg::CTurnAroundDesignDlg(host::ui::Window*)"
  "CTurnAroundDesignDlg::SetDataToDb(TURNAROUNDPARAM*)"
  "typeinfo for CRoadDesignDlg" "CRoadDesignDlg::CRoadDesignDlg(host::ui::Window*)" "CRoadDesignDlg::GetRoadParam(ROADPARAM*)"
  "typeinfo for CRoadParamDlg" "CRoadParamDlg::CRoadParamDlg(host::ui::Window*)" "CRoadParamDlg::GetRoadParam(ROADPARAM*)"
  "typeinfo for CRoadDsDlg" "CRoadDsDlg::CRoadDsDlg(host::ui::Window*)" "CRoadDsDlg::GetRoadParam(ROADPARAM*)" "CRoadDsDlg::IsDrawFgd()"
  "typeinfo for CRoadDataDlg" "CRoadDataDlg::CRoadDataDlg(host::ui::Window*)" "CRoadDataDlg::OnlyRepairData()"
  "typeinfo for CIntroPage" "typeinfo for CObjectPage" "typeinfo for CModePage" "typeinfo for CFilterPage"
  "typeinfo for CTolerancePage" "typeinfo for CUpgradingPage" "typeinfo for CFinishPage"
  "CFilterPage::GetData(ROADIDENTIFYPARAM*)" "CTolerancePage::GetData(ROADIDENTIFYPARAM*)")
foreach(symbol ${required})
  string(FIND "${listing}" "${symbol}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The module does not export ${symbol}")
  endif()
endforeach()

# The module's own namespaces and the classes only its dialogs use.
set(internal "(^| for )(records|roadtables|RoadData|host|roaddesignui|roadpalette)::|(^| for )(CSHListCtrl|CTitleTip2|CDocData|CModuleResourceOverride)([:<]|$)")
set(leaked "")
foreach(line ${lines})
  string(REGEX REPLACE "^[0-9a-f]+ [A-Za-z] " "" symbol "${line}")
  if(symbol MATCHES "${internal}")
    string(APPEND leaked "\n  ${symbol}")
  endif()
endforeach()
if(leaked)
  message(FATAL_ERROR "The module exports its internals:${leaked}")
endif()
list(LENGTH lines count)
message(STATUS "${count} exported symbols, none of them internal")
