# The contact dialogs of Paneforge (paths relative to ui/dialogs).
list(APPEND PANEFORGE_SOURCES
  contacts/AddToPhoneBookDialog.cpp
  contacts/ConflictItemDialog.cpp
  contacts/ContactsDialogUtil.cpp
  contacts/FileCustomDlg.cpp
  contacts/ImportCSVFileLoadingDlg.cpp
  contacts/ImportFiledMapDlg.cpp
  contacts/OLSync.cpp
  contacts/OLUtil.cpp
  contacts/OutlookSettingDlg.cpp
  contacts/OutlookSyncProcDlg.cpp
  contacts/PBSelectDlg.cpp
  contacts/PhoneBookEditContainer.cpp
  contacts/PhotoRegDlg.cpp
  contacts/PreviewPBItemForOutlookSync.cpp
  contacts/SelectGroupDlgs.cpp
  contacts/SyncCtrl.cpp
  contacts/SyncCtrlHeader.cpp
  contacts/SyncCtrlItem.cpp
  contacts/SyncCtrlView.cpp
  contacts/SyncEditors.cpp
  contacts/ViewMain.cpp
  contacts/cbRect.cpp)
list(APPEND PANEFORGE_INCLUDES ${CMAKE_CURRENT_LIST_DIR})
