# Tests of the messaging, network and device dialogs (paths relative to ui/dialogs).
set(messaging_support messaging/tests/support/DialogFixture.cpp)
foreach(t PopupProgressTest ProfileDialogsTest DeviceDialogsTest)
  tav_test(dialogs_${t} LABEL dialogs SOURCES messaging/tests/${t}.cpp ${messaging_support} LINKS Paneforge)
endforeach()
# The SIM PIN, PUK and network-lock dialogs against the modem simulator.
set(pin_support messaging/tests/support/DialogFixture.cpp messaging/tests/support/PinDialogFixture.cpp)
foreach(t PinPukDialogsTest NetworkLockDlgTest PinMbnTest)
  tav_test(dialogs_${t} LABEL dialogs SOURCES messaging/tests/${t}.cpp ${pin_support} LINKS Paneforge ModemSimHarness)
endforeach()

# Against the modem simulator through the connection facade.
tav_test(dialogs_EngineeringSimTest LABEL dialogs SOURCES messaging/tests/EngineeringSimTest.cpp ${messaging_support}
  LINKS Paneforge ModemSimHarness)

# The dialogs on a real X server (Xvfb, started by the test itself).
tav_test(dialogs_MessagingScreenshotTest LABEL x11 SOURCES messaging/smoke/MessagingScreenshotTest.cpp LINKS Paneforge)
# The SIM PIN dialog in each mode on a real X server (Xvfb, started by the test itself).
tav_test(dialogs_PinScreenshotTest LABEL x11 SOURCES messaging/smoke/PinScreenshotTest.cpp LINKS Paneforge)
# The SMS compose dialog, its panes, the symbol picker and the send dialogs.
foreach(t MessageBoardTest ComposeDialogTest ComposePanesTest SendDialogsTest)
  tav_test(dialogs_${t} LABEL dialogs SOURCES messaging/tests/${t}.cpp ${messaging_support} LINKS Paneforge)
endforeach()
# The compose dialog in three modes with the symbol picker and the send
# dialogs on a real X server (Xvfb, started by the test itself).
tav_test(dialogs_ComposeScreenshotTest LABEL x11 SOURCES messaging/smoke/ComposeScreenshotTest.cpp LINKS Paneforge)
# The screenshot tests' shared fixture and the language switch.
foreach(t MessagingScreenshotTest PinScreenshotTest ComposeScreenshotTest)
  target_include_directories(dialogs_${t} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/messaging/tests/support
                             ${PROJECT_SOURCE_DIR}/common/tests/support)
endforeach()
