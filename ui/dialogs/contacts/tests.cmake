# Tests of the contact dialogs (paths relative to ui/dialogs).
set(contacts_support contacts/tests/support/DialogFixture.cpp)
foreach(t ImportDialogsTest PBSelectDlgTest SelectGroupDlgTest)
  tav_test(dialogs_${t} LABEL dialogs SOURCES contacts/tests/${t}.cpp ${contacts_support} LINKS Paneforge)
  target_include_directories(dialogs_${t} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/support)
endforeach()
