# Tests of the messaging, network and device dialogs (paths relative to ui/dialogs).
set(messaging_support messaging/tests/support/DialogFixture.cpp)
foreach(t PopupProgressTest ProfileDialogsTest DeviceDialogsTest)
  tav_test(dialogs_${t} LABEL dialogs SOURCES messaging/tests/${t}.cpp ${messaging_support} LINKS Paneforge)
endforeach()
# The SIM PIN, PUK and network-lock dialogs against the modem simulator.
set(pin_support messaging/tests/support/DialogFixture.cpp messaging/tests/support/PinDialogFixture.cpp)
foreach(t PinPukDialogsTest NetworkLockDlgTest)
  tav_test(dialogs_${t} LABEL dialogs SOURCES messaging/tests/${t}.cpp ${pin_support} LINKS Paneforge ModemSimHarness)
endforeach()
