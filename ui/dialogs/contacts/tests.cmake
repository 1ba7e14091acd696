# Tests of the contact dialogs (paths relative to ui/dialogs).
set(contacts_support contacts/tests/support/DialogFixture.cpp)
foreach(t AddToPhoneBookTest ImportDialogsTest PBSelectDlgTest SelectGroupDlgTest SyncCtrlTest PhotoRegDlgTest OLUtilTest ConflictItemDialogTest)
  tav_test(dialogs_${t} LABEL dialogs SOURCES contacts/tests/${t}.cpp ${contacts_support} LINKS Paneforge)
  target_include_directories(dialogs_${t} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/support)
endforeach()

# The dialogs on a real X server (Xvfb, started by the test itself).
tav_test(dialogs_ContactDialogsScreenshotTest LABEL x11 SOURCES contacts/smoke/ContactDialogsScreenshotTest.cpp LINKS Paneforge)
tav_test(dialogs_SyncGridPhotoScreenshotTest LABEL x11 SOURCES contacts/smoke/SyncGridPhotoScreenshotTest.cpp LINKS Paneforge)
tav_test(dialogs_ConflictDialogScreenshotTest LABEL x11 SOURCES contacts/smoke/ConflictDialogScreenshotTest.cpp LINKS Paneforge)
target_include_directories(dialogs_ConflictDialogScreenshotTest PRIVATE ${PROJECT_SOURCE_DIR}/ui/dialogs/messaging/tests/support
                           ${PROJECT_SOURCE_DIR}/common/tests/support)
