# The messaging, network and device dialogs of Paneforge (paths relative to ui/dialogs).
list(APPEND PANEFORGE_SOURCES
  messaging/PopupMenuDlg.cpp
  messaging/ProgressDialog.cpp
  messaging/WaitDlg.cpp
  messaging/NetworkInfoTableAddDialog.cpp
  messaging/SelectNetworkProviderDlg.cpp
  messaging/ConnectManagerInfoDlg.cpp
  messaging/DebugDialog.cpp
  messaging/HiddenDialogs.cpp)
list(APPEND PANEFORGE_INCLUDES ${CMAKE_CURRENT_LIST_DIR})
# The SIM PIN, PUK and network-lock dialogs.
list(APPEND PANEFORGE_SOURCES
  messaging/UsimPinUseSettingDlg.cpp
  messaging/PinPukHelpDlg.cpp
  messaging/UsimPukUseSettingDlg.cpp
  messaging/PinPukControls.cpp
  messaging/NetworkLockDlg.cpp)
# The SMS compose dialog with its panes, the symbol picker and the send
# progress and resend dialogs.
list(APPEND PANEFORGE_SOURCES
  messaging/SmsLengthRules.cpp
  messaging/MessageBoardContainer.cpp
  messaging/SelectSymbolDialog.cpp
  messaging/SendMessageListControlContainer.cpp
  messaging/DetailViewListViewContainer.cpp
  messaging/SendMessageDialog.cpp
  messaging/SendSMSProgressDialog.cpp
  messaging/RetransferMessageDlg.cpp)
# The spam settings dialog and the spam number and sentence editors.
list(APPEND PANEFORGE_SOURCES
  messaging/SpamRegistrySettingDlg.cpp)
