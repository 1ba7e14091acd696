# Tests of the messaging, network and device dialogs (paths relative to ui/dialogs).
set(messaging_support messaging/tests/support/DialogFixture.cpp)
foreach(t PopupProgressTest ProfileDialogsTest DeviceDialogsTest)
  tav_test(dialogs_${t} LABEL dialogs SOURCES messaging/tests/${t}.cpp ${messaging_support} LINKS Paneforge)
endforeach()
