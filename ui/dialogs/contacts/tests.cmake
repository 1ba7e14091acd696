# Tests of the contact dialogs (paths relative to ui/dialogs).
set(contacts_support contacts/tests/support/DialogFixture.cpp)
foreach(t AddToPhoneBookTest ImportDialogsTest PBSelectDlgTest SelectGroupDlgTest SyncCtrlTest PhotoRegDlgTest OLUtilTest ConflictItemDialogTest OutlookSyncProcDlgTest)
  tav_test(dialogs_${t} LABEL dialogs SOURCES contacts/tests/${t}.cpp ${contacts_support} LINKS Paneforge)
  target_include_directories(dialogs_${t} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/support)
endforeach()

# The dialogs on a real X server (Xvfb, started by the test itself).
tav_test(dialogs_ContactDialogsScreenshotTest LABEL x11 SOURCES contacts/smoke/ContactDialogsScreenshotTest.cpp LINKS Paneforge)
tav_test(dialogs_SyncGridPhotoScreenshotTest LABEL x11 SOURCES contacts/smoke/SyncGridPhotoScreenshotTest.cpp LINKS Paneforge)
tav_test(dialogs_ConflictDialogScreenshotTest LABEL x11 SOURCES contacts/smoke/ConflictDialogScreenshotTest.cpp LINKS Paneforge)
target_include_directories(dialogs_ConflictDialogScreenshotTest PRIVATE ${PROJECT_SOURCE_DIR}/ui/dialogs/messaging/tests/support
                           ${PROJECT_SOURCE_DIR}/common/tests/support)

# The folder settings of the contact sync, over a memory address book and
# over a private address-book service (started by the test itself).
pkg_check_modules(OLSETTINGS_GIO REQUIRED IMPORTED_TARGET gio-2.0)
tav_test(dialogs_OutlookSettingDlgTest LABEL dialogs
  SOURCES contacts/tests/OutlookSettingDlgTest.cpp ${contacts_support}
          ${PROJECT_SOURCE_DIR}/platform/outlook/tests/support/AddressBookService.cpp
  LINKS Paneforge PkgConfig::OLSETTINGS_GIO)
target_include_directories(dialogs_OutlookSettingDlgTest PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/support
  ${PROJECT_SOURCE_DIR}/platform/outlook/tests/support)
tav_test(dialogs_OutlookSettingScreenshotTest LABEL x11 SOURCES contacts/smoke/OutlookSettingScreenshotTest.cpp LINKS Paneforge)
target_include_directories(dialogs_OutlookSettingScreenshotTest PRIVATE ${PROJECT_SOURCE_DIR}/ui/dialogs/messaging/tests/support
  ${PROJECT_SOURCE_DIR}/common/tests/support)

# The synchronisation runs against a real database engine.
tav_test(dialogs_OLSyncTest LABEL dialogs SOURCES contacts/tests/OLSyncTest.cpp contacts/tests/support/SyncFixture.cpp ${contacts_support} LINKS Paneforge)
target_include_directories(dialogs_OLSyncTest PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/support)
# The runs end to end against a private address-book service (started by the
# test itself).
pkg_check_modules(OLSYNC_EBOOK REQUIRED IMPORTED_TARGET libebook-1.2)
tav_test(dialogs_OLSyncServiceTest LABEL dialogs
  SOURCES contacts/tests/OLSyncServiceTest.cpp contacts/tests/support/SyncFixture.cpp ${contacts_support}
          ${PROJECT_SOURCE_DIR}/platform/outlook/tests/support/AddressBookService.cpp
  LINKS Paneforge PkgConfig::OLSYNC_EBOOK)
target_include_directories(dialogs_OLSyncServiceTest PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/support
  ${PROJECT_SOURCE_DIR}/platform/outlook/tests/support)
# The sync dialog over the real run (an address book in memory) and on X.
tav_test(dialogs_OutlookSyncProcRunTest LABEL dialogs SOURCES contacts/tests/OutlookSyncProcRunTest.cpp contacts/tests/support/SyncFixture.cpp ${contacts_support} LINKS Paneforge)
target_include_directories(dialogs_OutlookSyncProcRunTest PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/support)
tav_test(dialogs_OutlookSyncProcScreenshotTest LABEL x11 SOURCES contacts/smoke/OutlookSyncProcScreenshotTest.cpp LINKS Paneforge)
target_include_directories(dialogs_OutlookSyncProcScreenshotTest PRIVATE ${PROJECT_SOURCE_DIR}/ui/dialogs/messaging/tests/support
                           ${PROJECT_SOURCE_DIR}/common/tests/support)
