// The window messages of the whole program: every private message is
// WM_USER plus a number that means the same in every library, window,
// worker and the modem layer. Unless marked posted, a message is sent
// (SendMessage) and the sender waits for the result. A pointer parameter
// belongs to the sender and is valid only during the call, except where a
// row says heap CString: the sender allocates it with new and the receiver
// deletes it after use, also when it ignores the message (TakeHeapString).
//
// msgtable::kRows lists every number with its receivers and how it travels;
// tests check that no receiver gives one number two meanings.
#pragma once

#include <windows.h>
#include <afx.h>

#include <memory>

// ---- between subsystems ----
#define WM_LANGUAGE_CHANGED (WM_USER + 1)
#define WM_BUTTON_KILL_FOCUS (WM_USER + 2)
#define WM_PHONEBOOK_WINDOW_CLOSED (WM_USER + 3)
#define WM_MESSAGE_WINDOW_CLOSED (WM_USER + 4)
#define WM_CHAT_WINDOW_CLOSED (WM_USER + 5)
#define WM_POPUP_MENU_CLOSED (WM_USER + 6)
#define WM_POPUP_MENU_SETTINGS (WM_USER + 7)  // posted
#define WM_POPUP_MENU_HELP (WM_USER + 8)  // posted
#define WM_UPDATE_RSSI (WM_USER + 9)
#define WM_MESSAGE_ICON_BLINK (WM_USER + 10)
#define WM_ADD_SYMBOL (WM_USER + 13)
#define WM_START_DATA_CHATTING (WM_USER + 16)
#define WM_MSG_DROPPED_ON_FOLDER (WM_USER + 21)
#define WM_TREE_SET_FOCUS (WM_USER + 22)
#define WM_TREE_SELECTION_CHANGED (WM_USER + 23)
#define WM_CONTENTS_BOARD_CONTEXT_MENU (WM_USER + 24)
#define WM_CONTENTS_BOARD_RBUTTON_DOWN (WM_USER + 25)
#define WM_CONTENTS_BOARD_DBLCLK (WM_USER + 26)
#define WM_CONTENTS_BOARD_START_DRAG (WM_USER + 27)
#define WM_CONTENTS_BOARD_FOCUSED (WM_USER + 28)
#define WM_CONTENTS_BOARD_LBUTTON_UP (WM_USER + 29)
#define WM_MESSAGE_BOARD_SET_FOCUS (WM_USER + 30)
#define WM_SET_PROGRESS_STATUS (WM_USER + 31)
#define WM_UPDATE_DATA_CLASS (WM_USER + 32)
#define WM_PREVIEW_ITEM_DBLCLK (WM_USER + 34)
#define WM_PREVIEW_ITEM_SELECTED (WM_USER + 35)
#define WM_TRACK_MAIN_MENU (WM_USER + 40)  // posted
#define WM_OPEN_MESSAGE_ITEM (WM_USER + 44)
#define WM_INSERT_NETWORK_PROFILE (WM_USER + 46)
#define WM_SAVE_NETWORK_PROFILES (WM_USER + 47)
#define WM_LIST_ITEM_CHANGED (WM_USER + 48)
#define WM_NOTIFY_SELECTED_ITEM_COUNT (WM_USER + 49)
#define WM_REPLACE_MESSAGE_LIST (WM_USER + 52)
#define WM_GET_STORAGE_INFO (WM_USER + 53)
#define WM_DELETE_ITEMS (WM_USER + 54)
#define WM_SAVE_ITEM (WM_USER + 56)
#define WM_NOTIFY_MODEM_STATUS (WM_USER + 57)
#define WM_SEND_SMS_TO_FRAME (WM_USER + 58)
#define WM_SMS_SEND_PROGRESS (WM_USER + 59)
#define WM_SMS_SEND_COMPLETED (WM_USER + 61)
#define WM_SMS_SEND_COMPLETED_NOTICE (WM_USER + 62)
#define WM_SMS_RETRANSFER_CANCELED (WM_USER + 63)
#define WM_SMS_PROGRESS_DIALOG_DESTROYED (WM_USER + 64)
#define WM_ENFORCE_TO_CLOSE (WM_USER + 65)
#define WM_NO_SIM_ENFORCED_CLOSE (WM_USER + 66)
#define WM_SENDING_SMS_CANCELED (WM_USER + 67)
#define WM_SET_MAIN_WINDOW_ALPHA (WM_USER + 69)
#define WM_SEARCH_KEYWORD (WM_USER + 71)
#define WM_CHECK_MODEM_STATUS (WM_USER + 82)
#define WM_NOTIFY_LIMITED_USIM_COUNT (WM_USER + 85)
#define WM_REPLACE_PB_ITEM_LIST (WM_USER + 89)
#define WM_REPLACE_GROUP_PB_ITEMS (WM_USER + 90)
#define WM_PHONEBOOK_BUTTON_CLICKED (WM_USER + 93)
#define WM_FILL_RECEIVER_NUMBER (WM_USER + 94)
#define WM_CSV_IMPORT_CANCEL (WM_USER + 98)
#define WM_CSV_IMPORT_REFRESH (WM_USER + 99)
#define WM_IMPORT_PB_RECORD (WM_USER + 100)
#define WM_PB_DROPPED_ON_GROUP (WM_USER + 101)
#define WM_TREE_END_LABEL_EDIT (WM_USER + 103)
#define WM_RENAME_MESSAGE_GROUP (WM_USER + 104)
#define WM_REMOVE_MESSAGE_GROUP (WM_USER + 108)
#define WM_RENAME_PB_GROUP (WM_USER + 110)
#define WM_DRAG_BEGIN (WM_USER + 112)
#define WM_FOLDER_SELECT (WM_USER + 116)
#define WM_SAVE_CHAT_CONTENTS (WM_USER + 131)
#define WM_CHAT_MESSAGE_RECEIVED (WM_USER + 133)
#define WM_SYMBOL_DIALOG_DESTROYED (WM_USER + 134)
#define WM_REPLACE_NETWORK_PROFILE (WM_USER + 135)
#define WM_DELETE_NETWORK_PROFILE (WM_USER + 136)
#define WM_SHOW_PIN_USE_DIALOG (WM_USER + 138)  // posted
#define WM_INITIALIZE_DATA (WM_USER + 141)
#define WM_SET_NETWORK_MODE (WM_USER + 142)
#define WM_SEARCH_NETWORK (WM_USER + 143)
#define WM_REPLACE_MESSAGE_ITEM (WM_USER + 144)
#define WM_NETWORK_LIST_READY (WM_USER + 146)
#define WM_SHOW_PIN_CHANGE_DIALOG (WM_USER + 148)
#define WM_SET_DEFAULT_PROFILE (WM_USER + 152)  // posted
#define WM_GET_DEFAULT_PROFILE (WM_USER + 153)  // posted
#define WM_DEFAULT_PROFILE_ID (WM_USER + 154)  // posted
#define WM_SET_NETWORK_BAND (WM_USER + 156)
#define WM_CANCEL_LONG_SMS (WM_USER + 158)
#define WM_DEBUG_DIALOG_CLOSED (WM_USER + 162)
#define WM_CLOSE_PROGRESS_DIALOG (WM_USER + 165)
#define WM_MBN_HOME_PROVIDER_FOUND (WM_USER + 169)
#define WM_ADD_MSG_TO_PB_COMPLETED (WM_USER + 170)
#define WM_REMOVE_PC_PHONEBOOK (WM_USER + 173)
#define WM_OUTLOOK_PB_INSERTED (WM_USER + 175)
#define WM_ENABLE_NETWORK_SEARCHING (WM_USER + 184)
#define WM_LIST_DELAYED_SORT (WM_USER + 185)  // posted
#define WM_LIST_COLUMN_SORT (WM_USER + 186)
#define WM_REFRESH_MESSAGE_WINDOW (WM_USER + 201)
#define WM_GET_NETWORK_BAND (WM_USER + 202)
#define WM_CONTENTS_BOARD_RECOUNT (WM_USER + 203)
#define WM_SAVE_OUTLOOK_CONTACTS (WM_USER + 206)
#define WM_REMOVE_PB_ITEMS (WM_USER + 207)
#define WM_CONFLICT_PB_ITEM_DIALOG (WM_USER + 208)  // wParam: _CUSTOM_SYNC_PARAM*, owned by the sender
#define WM_ENABLE_VIEW_WINDOWS (WM_USER + 227)
#define WM_MSG_GROUP_ADDED (WM_USER + 228)
#define WM_ENABLE_MAIN_WINDOWS (WM_USER + 229)
#define WM_SET_PB_ITEM_MODIFIED (WM_USER + 230)
#define WM_ENABLE_APPLY_BUTTON (WM_USER + 231)
#define WM_OPEN_OPERATOR_PAGE (WM_USER + 232)
#define WM_SIM_READ_COMPLETE (WM_USER + 233)
#define WM_AT_NWSTATE_NOTIFICATION (WM_USER + 237)  // posted; wParam: heap CString, deleted by the receiver
#define WM_LIST_CONTEXT_MENU (WM_USER + 239)
#define WM_AT_TENGMODE_REPORT (WM_USER + 242)
#define WM_INTERNET_CONNECTION_RESULT (WM_USER + 244)
#define WM_SET_SIMPLE_MODE (WM_USER + 246)
#define WM_AT_TGCOUNT_NOTIFICATION (WM_USER + 249)
#define WM_MBN_NOTIFICATION (WM_USER + 252)
#define WM_SMS_SENDING_STATE (WM_USER + 257)
#define WM_AT_READING_SMS (WM_USER + 261)
#define WM_SELECT_NETWORK_AUTOMATIC (WM_USER + 264)
#define WM_NETWORK_LOCK_RELEASE (WM_USER + 265)
#define WM_NETWORK_LOCK_RESULT (WM_USER + 266)
#define WM_INTERNET_REQUEST_SENT (WM_USER + 271)
#define WM_DEBUG_SMS_SEND_COMPLETE (WM_USER + 272)
#define WM_DEBUG_SMS_READ_COMPLETE (WM_USER + 273)
#define WM_REFRESH_SETTINGS (WM_USER + 274)  // posted
#define WM_GET_UI_STATE (WM_USER + 279)
#define WM_SET_FORCED_CLOSE (WM_USER + 281)
#define WM_AT_SMS_NOTIFICATION (WM_USER + 1506)  // posted; wParam: heap CString, deleted by the receiver
#define WM_AT_CREG_NOTIFICATION (WM_USER + 1509)  // posted; wParam: heap CString, deleted by the receiver
#define WM_SMS_PDU_RECEIVED (WM_USER + 1517)
#define WM_TOGGLE_BUTTON_DRAWN (WM_USER + 2000)
#define WM_BITMAP_SLIDER_MOVING (WM_USER + 9425)  // posted
#define WM_BITMAP_SLIDER_MOVED (WM_USER + 9426)  // posted

// The sync grid to its parent (the sync conflict dialog).
#define WM_SYNC_ITEM_SELECT (WM_USER + 210)
#define WM_SYNC_ITEM_DBLCLK (WM_USER + 213)
#define WM_SYNC_ITEM_RCLICK (WM_USER + 214)
#define WM_SYNC_DELETE_KEY (WM_USER + 215)
#define WM_SYNC_ITEM_CHANGED (WM_USER + 216)  // lParam: LVITEMW of the edit; non-zero answer keeps it
#define WM_SYNC_CHECK_CHANGED (WM_USER + 218)
#define WM_SYNC_CONTROL_KEY_UP (WM_USER + 221)

// ---- received by the main frame from itself or the main program ----
// region flag / 0: show or hide the caption's button region
#define WM_MAINFRAME_BUTTON_REGION (WM_USER + 11)
// 1 start, 0 stop / animation set: tray animation
#define WM_MAINFRAME_TRAY_ANIMATION (WM_USER + 72)
// the phone-book reader finished; the message reader starts
#define WM_MAINFRAME_PB_READ_DONE (WM_USER + 114)
// icon select 0 to 3: tray icon
#define WM_MAINFRAME_TRAY_ICON (WM_USER + 126)
// open the first engineering dialog
#define WM_MAINFRAME_OPEN_DEBUG_DIALOG (WM_USER + 159)
// open the second engineering dialog
#define WM_MAINFRAME_OPEN_DEBUG_DIALOG_SE (WM_USER + 161)
// clear signal, network type and roaming indications
#define WM_MAINFRAME_CLEAR_INDICATIONS (WM_USER + 171)
// redraw the caption shadow after a display change
#define WM_MAINFRAME_REDRAW_SHADOW (WM_USER + 204)
// show the network-lock dialog frozen
#define WM_MAINFRAME_FROZEN_NETWORK_LOCK (WM_USER + 222)
// mode / 0: show the hidden version dialog
#define WM_MAINFRAME_HIDDEN_VERSION (WM_USER + 225)
// a class-2 message arrived while the SIM is full
#define WM_MAINFRAME_CLASS2_SIM_FULL (WM_USER + 243)
// posted: the Mobile Broadband device was removed
#define WM_MAINFRAME_MBN_DEVICE_REMOVED (WM_USER + 270)
// give network selection back to automatic
#define WM_MAINFRAME_NETWORK_AUTOMATIC (WM_USER + 275)
// a second start of the program: come to the front
#define WM_MAINFRAME_ACTIVATE_INSTANCE (WM_USER + 277)
// a connection-UI state / 0: set that state
#define WM_MAINFRAME_SET_UI_STATE (WM_USER + 278)
// nothing; returns 0
#define WM_MAINFRAME_NOTHING (WM_USER + 1502)
// 0 / roaming (low byte 1 = roaming): roaming indication
#define WM_MAINFRAME_ROAMING (WM_USER + 1512)
// heap CString with the operator list answer / 0
#define WM_MAINFRAME_OPERATOR_LIST (WM_USER + 1601)

// ---- sent by the main program to its own view ----
// wParam 1 connection established, 0 ended
#define WM_VIEW_CONNECTION_STATE (WM_USER + 12)
// returns 0
#define WM_VIEW_NOTHING (WM_USER + 45)
// wParam 1 connected, -1 failed or ended; lParam 1 when it ended a disconnect
#define WM_VIEW_CONNECTION_RESULT (WM_USER + 73)
// a new-message pop-up was clicked
#define WM_VIEW_POPUP_CLICKED (WM_USER + 77)
// an incoming message for the chat window
#define WM_VIEW_CHAT_MESSAGE (WM_USER + 132)
// connect automatically
#define WM_VIEW_AUTO_CONNECT (WM_USER + 137)

// ---- inside one window class (a number may mean other things in other classes) ----
#define WM_ADD_NEW_PB_ITEM (WM_USER + 14)
#define WM_PB_SEND_MESSAGE (WM_USER + 15)
#define WM_MSG_WRITE_NEW (WM_USER + 17)
#define WM_MSG_SPAM_SETTINGS (WM_USER + 18)
#define WM_NOTIFY_SELECTED_MSG_FOLDER (WM_USER + 43)
#define WM_NOTIFY_SELECTED_PB_GROUP (WM_USER + 43)
#define WM_DEVINFO_REFRESH (WM_USER + 50)
#define WM_MOVE_MESSAGE_ITEMS (WM_USER + 51)
#define WM_DELETE_MSG_USER_FOLDER (WM_USER + 55)
#define WM_MSG_END_SEND_WORKER (WM_USER + 68)
#define WM_ADD_PB_GROUP (WM_USER + 74)
#define WM_DELETE_PB_GROUP (WM_USER + 75)
#define WM_SECTION_CHANGED (WM_USER + 78)
#define WM_ADD_PB_PHOTO (WM_USER + 79)
#define WM_NOTIFY_PB_EDIT_MODE (WM_USER + 83)
#define WM_MODIFY_PB_ITEM (WM_USER + 84)
#define WM_REGISTER_NEW_PB_ITEM (WM_USER + 86)
#define WM_REMOVE_PB_PHOTO (WM_USER + 87)
#define WM_PB_NOT_MODIFIED (WM_USER + 88)
#define WM_DELETE_SELECTED_PB_ITEMS (WM_USER + 91)
#define WM_PB_LIST_DBLCLK (WM_USER + 92)
#define WM_MSG_DELETE_KEY_DOWN (WM_USER + 95)
#define WM_PB_DELETE_KEY_DOWN (WM_USER + 95)
#define WM_PB_EXPORT_CSV (WM_USER + 96)
#define WM_PB_IMPORT_CSV (WM_USER + 97)
#define WM_ADD_MSG_TO_PB (WM_USER + 102)
#define WM_EMPTY_SELECTED_MSG_FOLDER (WM_USER + 105)
#define WM_EMPTY_ALL_USER_MSG_FOLDERS (WM_USER + 106)
#define WM_DELETE_ALL_USER_MSG_FOLDERS (WM_USER + 107)
#define WM_EMPTY_ALL_MSG_FOLDERS (WM_USER + 109)
#define WM_DELETE_PB_GROUP_LIST (WM_USER + 111)
#define WM_SELECT_TARGET_MSG_FOLDER (WM_USER + 115)
#define WM_MSG_DELETE_FROM_MENU (WM_USER + 117)
#define WM_MSG_FORWARD_FROM_MENU (WM_USER + 118)
#define WM_MSG_REPLY_FROM_MENU (WM_USER + 119)
#define WM_SELECT_PB_TARGET_GROUP_PC (WM_USER + 120)
#define WM_MOVE_PB_ITEMS (WM_USER + 121)
#define WM_SELECT_PB_TARGET_GROUP_SIM (WM_USER + 122)
#define WM_EDIT_SELECTED_PB_ITEM (WM_USER + 123)
#define WM_MSG_SEND_FROM_MENU (WM_USER + 124)
#define WM_REGISTER_MSG_TO_SPAM (WM_USER + 125)
#define WM_CHAT_SENDING (WM_USER + 128)
#define WM_CHAT_SENT (WM_USER + 129)
#define WM_CHAT_SEND_FAILED (WM_USER + 130)
#define WM_SET_PB_PREVIEW_MODE (WM_USER + 155)
#define WM_PB_OUTLOOK_SYNC (WM_USER + 174)
#define WM_ENABLE_SECOND_BUTTON (WM_USER + 223)
#define WM_CHAT_CHECK_NUMBER_CHANGE (WM_USER + 267)
#define WM_GET_SEARCHED_PB_ITEMS (WM_USER + 269)
#define WM_LOCK_WINDOW_UPDATE (WM_USER + 280)
// the contact picker's list and its other-number chooser
#define WM_OTHER_NUMBER_DLG_DESTROYED (WM_USER + 167)
#define WM_EXCHANGE_TO_SELECTED_NUMBER (WM_USER + 168)
// a folder tree's drop target to the tree
#define WM_TREE_OLE_DROP (WM_USER + 19)
#define WM_TREE_OLE_DRAG_OVER (WM_USER + 20)
#define WM_TREE_OLE_DRAG_LEAVE (WM_USER + 268)
// a message card to its preview list
#define WM_PREVIEW_ITEM_CONTEXT_MENU (WM_USER + 36)
#define WM_PREVIEW_ITEM_CHECK_OFF_OTHERS (WM_USER + 37)
#define WM_PREVIEW_ITEM_FOCUS_LEFT (WM_USER + 38)
#define WM_PREVIEW_ITEM_ANCHOR (WM_USER + 39)
// the contact sync worker to its progress dialog
#define WM_OUTLOOK_SYNC_LOG (WM_USER + 176)  // wParam: percent or -1, lParam: the text
#define WM_OUTLOOK_SYNC_OK (WM_USER + 177)  // posted; wParam: the run's result
#define WM_OUTLOOK_FOLDER_SETTING_ERROR (WM_USER + 178)
#define WM_OUTLOOK_SYNC_OK_SEND (WM_USER + 226)  // wParam: the run's result

// ---- codes carried in WM_MBN_NOTIFICATION's wParam (plain numbers, not WM_USER offsets) ----
#define MBN_NOTIFY_RSSI_LEVEL 700
#define MBN_NOTIFY_GET_PIN_STATE_COMPLETE 701
#define MBN_NOTIFY_ENTER_PIN_SUCCEEDED 702
#define MBN_NOTIFY_ENTER_PIN_FAILED 703
#define MBN_NOTIFY_ENABLE_PIN_SUCCEEDED 704
#define MBN_NOTIFY_ENABLE_PIN_FAILED 705
#define MBN_NOTIFY_DISABLE_PIN_SUCCEEDED 706
#define MBN_NOTIFY_DISABLE_PIN_FAILED 707
#define MBN_NOTIFY_CHANGE_PIN_SUCCEEDED 708
#define MBN_NOTIFY_CHANGE_PIN_FAILED 709
#define MBN_NOTIFY_UNBLOCK_SUCCEEDED 710
#define MBN_NOTIFY_UNBLOCK_FAILED 711
#define MBN_NOTIFY_PIN_BLOCKED 712
#define MBN_NOTIFY_CONNECTION_ARRIVAL 713
#define MBN_NOTIFY_CONNECTION_REMOVAL 714
#define MBN_NOTIFY_DEVICE_ARRIVAL 715
#define MBN_NOTIFY_DEVICE_REMOVAL 716
#define MBN_NOTIFY_REGISTER_STATE_CHANGED 719
#define MBN_NOTIFY_CONNECTION_STATE_CHANGED 720
#define MBN_NOTIFY_PIN_LIST_AVAILABLE 721
#define MBN_NOTIFY_SMS_CONFIGURATION_CHANGED 722
#define MBN_NOTIFY_PACKET_SERVICE_STATE_CHANGED 723
#define MBN_NOTIFY_SMS_SEND_COMPLETE 724
#define MBN_NOTIFY_SMS_READ_COMPLETE 725
#define MBN_NOTIFY_INTERFACE_UPDATED 726
#define MBN_NOTIFY_READY_STATE_CHANGED 727
#define MBN_NOTIFY_SET_REGISTER_MODE_COMPLETE 808

// ---- request codes of MBNConnectionAdapter::RequestToMBN ----
#define MBN_REQUEST_ENTER_PIN 800
#define MBN_REQUEST_PUK_UNBLOCK 801
#define MBN_REQUEST_ENABLE_PIN 802
#define MBN_REQUEST_DISABLE_PIN 803
#define MBN_REQUEST_CHANGE_PIN 804
#define MBN_REQUEST_SET_SMS_STORAGE 807

// The sending-progress box's record (WM_SMS_SEND_PROGRESS, wParam 0 and 2)
// is a heap object of its own kind, freed by the view.

// Takes the heap CString that a posted report carries in wParam: whoever
// handles the message owns it from here and it is deleted when the handler
// returns, whichever way it returns.
inline std::unique_ptr<CString> TakeHeapString(WPARAM wParam) {
  return std::unique_ptr<CString>(reinterpret_cast<CString*>(wParam));
}

// Posts a copy of text as a heap CString in wParam; when the post fails the
// copy is deleted here, so nothing leaks when the target is gone.
inline BOOL PostHeapString(HWND hWnd, UINT message, const CString& text, LPARAM lParam = 0) {
  auto* copy = new CString(text);
  if (PostMessage(hWnd, message, reinterpret_cast<WPARAM>(copy), lParam)) return TRUE;
  delete copy;
  return FALSE;
}

namespace msgtable {

// How a message travels.
enum Flags : unsigned {
  kSent = 0,
  kPosted = 1,       // PostMessage: the sender does not wait
  kHeapString = 2,   // wParam is a heap CString the receiver deletes
};

// Which part of the table a row belongs to.
enum Group {
  kShared,          // between subsystems
  kMainFrameOwn,    // the main frame to itself or from the main program
  kViewOwn,         // the main program to its view
  kWindowInternal,  // inside one window class
};

// The windows that handle messages of the table.
enum Receiver : unsigned long long {
  kNoReceiver = 0,
  kMainFrame = 1ull << 0,
  kView = 1ull << 1,
  kSmsWindow = 1ull << 2,
  kSmsListPane = 1ull << 3,
  kSmsTreePane = 1ull << 4,
  kPhonebookWindow = 1ull << 5,
  kPbListPane = 1ull << 6,
  kPbTreePane = 1ull << 7,
  kChatWindow = 1ull << 8,
  kSettingsWindow = 1ull << 9,
  kSettingsSelector = 1ull << 10,
  kComposeDialog = 1ull << 11,
  kTextBoard = 1ull << 12,
  kReceiverPanel = 1ull << 13,
  kMainMenuPopup = 1ull << 14,
  kNumberPicker = 1ull << 15,
  kFolderPicker = 1ull << 16,
  kContactPicker = 1ull << 17,
  kAddToPbDialog = 1ull << 18,
  kMessageBubble = 1ull << 19,
  kNetworkLockDialog = 1ull << 20,
  kProgressBox = 1ull << 21,
  kEngineeringDialog = 1ull << 22,
  kDeviceInfoDialog = 1ull << 23,
  kPhotoEditor = 1ull << 24,
  kPickerList = 1ull << 25,
  kFolderTree = 1ull << 26,
  kPreviewList = 1ull << 27,
  kSyncConflictDialog = 1ull << 28,
  kOutlookSyncDialog = 1ull << 29,
};

struct Row {
  const char* name;
  UINT message;
  unsigned long long receivers;
  unsigned flags;
  Group group;
};

inline constexpr Row kRows[] = {
    {"WM_LANGUAGE_CHANGED", WM_LANGUAGE_CHANGED, kMainFrame, kSent, kShared},
    {"WM_BUTTON_KILL_FOCUS", WM_BUTTON_KILL_FOCUS, kMainMenuPopup | kNumberPicker, kSent, kShared},
    {"WM_PHONEBOOK_WINDOW_CLOSED", WM_PHONEBOOK_WINDOW_CLOSED, kView, kSent, kShared},
    {"WM_MESSAGE_WINDOW_CLOSED", WM_MESSAGE_WINDOW_CLOSED, kView, kSent, kShared},
    {"WM_CHAT_WINDOW_CLOSED", WM_CHAT_WINDOW_CLOSED, kView, kSent, kShared},
    {"WM_POPUP_MENU_CLOSED", WM_POPUP_MENU_CLOSED, kView, kSent, kShared},
    {"WM_POPUP_MENU_SETTINGS", WM_POPUP_MENU_SETTINGS, kView, kPosted, kShared},
    {"WM_POPUP_MENU_HELP", WM_POPUP_MENU_HELP, kView, kPosted, kShared},
    {"WM_UPDATE_RSSI", WM_UPDATE_RSSI, kMainFrame, kSent, kShared},
    {"WM_MESSAGE_ICON_BLINK", WM_MESSAGE_ICON_BLINK, kMainFrame, kSent, kShared},
    {"WM_ADD_SYMBOL", WM_ADD_SYMBOL, kComposeDialog | kTextBoard | kReceiverPanel | kChatWindow, kSent, kShared},
    {"WM_START_DATA_CHATTING", WM_START_DATA_CHATTING, kView, kSent, kShared},
    {"WM_MSG_DROPPED_ON_FOLDER", WM_MSG_DROPPED_ON_FOLDER, kSmsTreePane, kSent, kShared},
    {"WM_TREE_SET_FOCUS", WM_TREE_SET_FOCUS, kSmsTreePane | kPbTreePane, kSent, kShared},
    {"WM_TREE_SELECTION_CHANGED", WM_TREE_SELECTION_CHANGED, kSmsTreePane | kPbTreePane | kFolderPicker, kSent, kShared},
    {"WM_CONTENTS_BOARD_CONTEXT_MENU", WM_CONTENTS_BOARD_CONTEXT_MENU, kMessageBubble, kSent, kShared},
    {"WM_CONTENTS_BOARD_RBUTTON_DOWN", WM_CONTENTS_BOARD_RBUTTON_DOWN, kMessageBubble, kSent, kShared},
    {"WM_CONTENTS_BOARD_DBLCLK", WM_CONTENTS_BOARD_DBLCLK, kMessageBubble, kSent, kShared},
    {"WM_CONTENTS_BOARD_START_DRAG", WM_CONTENTS_BOARD_START_DRAG, kMessageBubble, kSent, kShared},
    {"WM_CONTENTS_BOARD_FOCUSED", WM_CONTENTS_BOARD_FOCUSED, kMessageBubble, kSent, kShared},
    {"WM_CONTENTS_BOARD_LBUTTON_UP", WM_CONTENTS_BOARD_LBUTTON_UP, kMessageBubble, kSent, kShared},
    {"WM_MESSAGE_BOARD_SET_FOCUS", WM_MESSAGE_BOARD_SET_FOCUS, kTextBoard, kSent, kShared},
    {"WM_SET_PROGRESS_STATUS", WM_SET_PROGRESS_STATUS, kPhonebookWindow | kSmsWindow | kMainFrame | kView, kSent, kShared},
    {"WM_UPDATE_DATA_CLASS", WM_UPDATE_DATA_CLASS, kMainFrame, kSent, kShared},
    {"WM_PREVIEW_ITEM_DBLCLK", WM_PREVIEW_ITEM_DBLCLK, kSmsListPane | kPreviewList, kSent, kShared},
    {"WM_PREVIEW_ITEM_SELECTED", WM_PREVIEW_ITEM_SELECTED, kSmsListPane | kPreviewList, kSent, kShared},
    {"WM_TRACK_MAIN_MENU", WM_TRACK_MAIN_MENU, kPhonebookWindow | kSmsWindow, kPosted, kShared},
    {"WM_OPEN_MESSAGE_ITEM", WM_OPEN_MESSAGE_ITEM, kSmsWindow, kSent, kShared},
    {"WM_INSERT_NETWORK_PROFILE", WM_INSERT_NETWORK_PROFILE, kView, kSent, kShared},
    {"WM_SAVE_NETWORK_PROFILES", WM_SAVE_NETWORK_PROFILES, kView, kSent, kShared},
    {"WM_LIST_ITEM_CHANGED", WM_LIST_ITEM_CHANGED, kSmsListPane | kPbListPane | kContactPicker, kSent, kShared},
    {"WM_NOTIFY_SELECTED_ITEM_COUNT", WM_NOTIFY_SELECTED_ITEM_COUNT, kPhonebookWindow | kSmsWindow, kSent, kShared},
    {"WM_REPLACE_MESSAGE_LIST", WM_REPLACE_MESSAGE_LIST, kView, kSent, kShared},
    {"WM_GET_STORAGE_INFO", WM_GET_STORAGE_INFO, kMainFrame, kSent, kShared},
    {"WM_DELETE_ITEMS", WM_DELETE_ITEMS, kView, kSent, kShared},
    {"WM_SAVE_ITEM", WM_SAVE_ITEM, kView | kMainFrame, kSent, kShared},
    {"WM_NOTIFY_MODEM_STATUS", WM_NOTIFY_MODEM_STATUS, kPhonebookWindow | kSmsWindow | kChatWindow | kComposeDialog | kMainFrame, kSent, kShared},
    {"WM_SEND_SMS_TO_FRAME", WM_SEND_SMS_TO_FRAME, kPhonebookWindow | kSmsWindow, kSent, kShared},
    {"WM_SMS_SEND_PROGRESS", WM_SMS_SEND_PROGRESS, kView, kSent, kShared},
    {"WM_SMS_SEND_COMPLETED", WM_SMS_SEND_COMPLETED, kView | kPhonebookWindow | kSmsWindow | kChatWindow, kSent, kShared},
    {"WM_SMS_SEND_COMPLETED_NOTICE", WM_SMS_SEND_COMPLETED_NOTICE, kPhonebookWindow | kSmsWindow | kChatWindow, kSent, kShared},
    {"WM_SMS_RETRANSFER_CANCELED", WM_SMS_RETRANSFER_CANCELED, kPhonebookWindow | kSmsWindow | kChatWindow, kSent, kShared},
    {"WM_SMS_PROGRESS_DIALOG_DESTROYED", WM_SMS_PROGRESS_DIALOG_DESTROYED, kView, kSent, kShared},
    {"WM_ENFORCE_TO_CLOSE", WM_ENFORCE_TO_CLOSE, kNetworkLockDialog | kComposeDialog | kProgressBox, kSent, kShared},
    {"WM_NO_SIM_ENFORCED_CLOSE", WM_NO_SIM_ENFORCED_CLOSE, kProgressBox, kSent, kShared},
    {"WM_SENDING_SMS_CANCELED", WM_SENDING_SMS_CANCELED, kView, kSent, kShared},
    {"WM_SET_MAIN_WINDOW_ALPHA", WM_SET_MAIN_WINDOW_ALPHA, kNoReceiver, kSent, kShared},
    {"WM_SEARCH_KEYWORD", WM_SEARCH_KEYWORD, kSmsWindow | kPhonebookWindow, kSent, kShared},
    {"WM_CHECK_MODEM_STATUS", WM_CHECK_MODEM_STATUS, kPhonebookWindow | kSmsWindow | kAddToPbDialog, kSent, kShared},
    {"WM_NOTIFY_LIMITED_USIM_COUNT", WM_NOTIFY_LIMITED_USIM_COUNT, kPhonebookWindow | kAddToPbDialog, kSent, kShared},
    {"WM_REPLACE_PB_ITEM_LIST", WM_REPLACE_PB_ITEM_LIST, kView, kSent, kShared},
    {"WM_REPLACE_GROUP_PB_ITEMS", WM_REPLACE_GROUP_PB_ITEMS, kView, kSent, kShared},
    {"WM_PHONEBOOK_BUTTON_CLICKED", WM_PHONEBOOK_BUTTON_CLICKED, kComposeDialog, kSent, kShared},
    {"WM_FILL_RECEIVER_NUMBER", WM_FILL_RECEIVER_NUMBER, kComposeDialog | kChatWindow, kSent, kShared},
    {"WM_CSV_IMPORT_CANCEL", WM_CSV_IMPORT_CANCEL, kPhonebookWindow, kSent, kShared},
    {"WM_CSV_IMPORT_REFRESH", WM_CSV_IMPORT_REFRESH, kView, kSent, kShared},
    {"WM_IMPORT_PB_RECORD", WM_IMPORT_PB_RECORD, kView, kSent, kShared},
    {"WM_PB_DROPPED_ON_GROUP", WM_PB_DROPPED_ON_GROUP, kPbTreePane, kSent, kShared},
    {"WM_TREE_END_LABEL_EDIT", WM_TREE_END_LABEL_EDIT, kSmsTreePane | kPbTreePane, kSent, kShared},
    {"WM_RENAME_MESSAGE_GROUP", WM_RENAME_MESSAGE_GROUP, kView, kSent, kShared},
    {"WM_REMOVE_MESSAGE_GROUP", WM_REMOVE_MESSAGE_GROUP, kView, kSent, kShared},
    {"WM_RENAME_PB_GROUP", WM_RENAME_PB_GROUP, kView, kSent, kShared},
    {"WM_DRAG_BEGIN", WM_DRAG_BEGIN, kSmsListPane | kPbListPane | kPreviewList, kSent, kShared},
    {"WM_FOLDER_SELECT", WM_FOLDER_SELECT, kSmsWindow | kPhonebookWindow, kSent, kShared},
    {"WM_SAVE_CHAT_CONTENTS", WM_SAVE_CHAT_CONTENTS, kView, kSent, kShared},
    {"WM_CHAT_MESSAGE_RECEIVED", WM_CHAT_MESSAGE_RECEIVED, kChatWindow, kSent, kShared},
    {"WM_SYMBOL_DIALOG_DESTROYED", WM_SYMBOL_DIALOG_DESTROYED, kReceiverPanel | kChatWindow, kSent, kShared},
    {"WM_REPLACE_NETWORK_PROFILE", WM_REPLACE_NETWORK_PROFILE, kView, kSent, kShared},
    {"WM_DELETE_NETWORK_PROFILE", WM_DELETE_NETWORK_PROFILE, kView, kSent, kShared},
    {"WM_SHOW_PIN_USE_DIALOG", WM_SHOW_PIN_USE_DIALOG, kMainFrame, kPosted, kShared},
    {"WM_INITIALIZE_DATA", WM_INITIALIZE_DATA, kMainFrame, kSent, kShared},
    {"WM_SET_NETWORK_MODE", WM_SET_NETWORK_MODE, kMainFrame, kSent, kShared},
    {"WM_SEARCH_NETWORK", WM_SEARCH_NETWORK, kMainFrame, kSent, kShared},
    {"WM_REPLACE_MESSAGE_ITEM", WM_REPLACE_MESSAGE_ITEM, kView, kSent, kShared},
    {"WM_NETWORK_LIST_READY", WM_NETWORK_LIST_READY, kSettingsWindow, kSent, kShared},
    {"WM_SHOW_PIN_CHANGE_DIALOG", WM_SHOW_PIN_CHANGE_DIALOG, kMainFrame, kSent, kShared},
    {"WM_SET_DEFAULT_PROFILE", WM_SET_DEFAULT_PROFILE, kMainFrame, kPosted, kShared},
    {"WM_GET_DEFAULT_PROFILE", WM_GET_DEFAULT_PROFILE, kMainFrame, kPosted, kShared},
    {"WM_DEFAULT_PROFILE_ID", WM_DEFAULT_PROFILE_ID, kSettingsWindow, kPosted, kShared},
    {"WM_SET_NETWORK_BAND", WM_SET_NETWORK_BAND, kMainFrame, kSent, kShared},
    {"WM_CANCEL_LONG_SMS", WM_CANCEL_LONG_SMS, kView, kSent, kShared},
    {"WM_DEBUG_DIALOG_CLOSED", WM_DEBUG_DIALOG_CLOSED, kMainFrame, kSent, kShared},
    {"WM_CLOSE_PROGRESS_DIALOG", WM_CLOSE_PROGRESS_DIALOG, kMainFrame, kSent, kShared},
    {"WM_MBN_HOME_PROVIDER_FOUND", WM_MBN_HOME_PROVIDER_FOUND, kMainFrame, kSent, kShared},
    {"WM_ADD_MSG_TO_PB_COMPLETED", WM_ADD_MSG_TO_PB_COMPLETED, kView, kSent, kShared},
    {"WM_REMOVE_PC_PHONEBOOK", WM_REMOVE_PC_PHONEBOOK, kMainFrame | kView, kSent, kShared},
    {"WM_OUTLOOK_PB_INSERTED", WM_OUTLOOK_PB_INSERTED, kView, kSent, kShared},
    {"WM_ENABLE_NETWORK_SEARCHING", WM_ENABLE_NETWORK_SEARCHING, kSettingsWindow, kSent, kShared},
    {"WM_LIST_DELAYED_SORT", WM_LIST_DELAYED_SORT, kSmsListPane, kPosted, kShared},
    {"WM_LIST_COLUMN_SORT", WM_LIST_COLUMN_SORT, kSmsListPane, kSent, kShared},
    {"WM_REFRESH_MESSAGE_WINDOW", WM_REFRESH_MESSAGE_WINDOW, kView, kSent, kShared},
    {"WM_GET_NETWORK_BAND", WM_GET_NETWORK_BAND, kMainFrame, kSent, kShared},
    {"WM_CONTENTS_BOARD_RECOUNT", WM_CONTENTS_BOARD_RECOUNT, kTextBoard, kSent, kShared},
    {"WM_SAVE_OUTLOOK_CONTACTS", WM_SAVE_OUTLOOK_CONTACTS, kMainFrame, kSent, kShared},
    {"WM_REMOVE_PB_ITEMS", WM_REMOVE_PB_ITEMS, kMainFrame, kSent, kShared},
    {"WM_CONFLICT_PB_ITEM_DIALOG", WM_CONFLICT_PB_ITEM_DIALOG, kOutlookSyncDialog, kSent, kShared},
    {"WM_ENABLE_VIEW_WINDOWS", WM_ENABLE_VIEW_WINDOWS, kView, kSent, kShared},
    {"WM_MSG_GROUP_ADDED", WM_MSG_GROUP_ADDED, kSmsTreePane, kSent, kShared},
    {"WM_ENABLE_MAIN_WINDOWS", WM_ENABLE_MAIN_WINDOWS, kMainFrame, kSent, kShared},
    {"WM_SET_PB_ITEM_MODIFIED", WM_SET_PB_ITEM_MODIFIED, kView, kSent, kShared},
    {"WM_ENABLE_APPLY_BUTTON", WM_ENABLE_APPLY_BUTTON, kSettingsWindow, kSent, kShared},
    {"WM_OPEN_OPERATOR_PAGE", WM_OPEN_OPERATOR_PAGE, kView, kSent, kShared},
    {"WM_SIM_READ_COMPLETE", WM_SIM_READ_COMPLETE, kMainFrame | kView | kPhonebookWindow | kSmsWindow | kChatWindow | kSettingsWindow, kSent, kShared},
    {"WM_AT_NWSTATE_NOTIFICATION", WM_AT_NWSTATE_NOTIFICATION, kMainFrame, kPosted | kHeapString, kShared},
    {"WM_LIST_CONTEXT_MENU", WM_LIST_CONTEXT_MENU, kSmsListPane, kSent, kShared},
    {"WM_AT_TENGMODE_REPORT", WM_AT_TENGMODE_REPORT, kMainFrame, kSent, kShared},
    {"WM_INTERNET_CONNECTION_RESULT", WM_INTERNET_CONNECTION_RESULT, kMainFrame, kSent, kShared},
    {"WM_SET_SIMPLE_MODE", WM_SET_SIMPLE_MODE, kNoReceiver, kSent, kShared},
    {"WM_AT_TGCOUNT_NOTIFICATION", WM_AT_TGCOUNT_NOTIFICATION, kMainFrame, kSent, kShared},
    {"WM_MBN_NOTIFICATION", WM_MBN_NOTIFICATION, kMainFrame, kSent, kShared},
    {"WM_SMS_SENDING_STATE", WM_SMS_SENDING_STATE, kView, kSent, kShared},
    {"WM_AT_READING_SMS", WM_AT_READING_SMS, kMainFrame | kView, kSent, kShared},
    {"WM_SELECT_NETWORK_AUTOMATIC", WM_SELECT_NETWORK_AUTOMATIC, kSettingsWindow | kMainFrame, kSent, kShared},
    {"WM_NETWORK_LOCK_RELEASE", WM_NETWORK_LOCK_RELEASE, kMainFrame, kSent, kShared},
    {"WM_NETWORK_LOCK_RESULT", WM_NETWORK_LOCK_RESULT, kNetworkLockDialog, kSent, kShared},
    {"WM_INTERNET_REQUEST_SENT", WM_INTERNET_REQUEST_SENT, kMainFrame, kSent, kShared},
    {"WM_DEBUG_SMS_SEND_COMPLETE", WM_DEBUG_SMS_SEND_COMPLETE, kEngineeringDialog, kSent, kShared},
    {"WM_DEBUG_SMS_READ_COMPLETE", WM_DEBUG_SMS_READ_COMPLETE, kEngineeringDialog, kSent, kShared},
    {"WM_REFRESH_SETTINGS", WM_REFRESH_SETTINGS, kMainFrame | kView | kSettingsWindow, kPosted, kShared},
    {"WM_GET_UI_STATE", WM_GET_UI_STATE, kMainFrame, kSent, kShared},
    {"WM_SET_FORCED_CLOSE", WM_SET_FORCED_CLOSE, kMainFrame, kSent, kShared},
    {"WM_AT_SMS_NOTIFICATION", WM_AT_SMS_NOTIFICATION, kMainFrame, kPosted | kHeapString, kShared},
    {"WM_AT_CREG_NOTIFICATION", WM_AT_CREG_NOTIFICATION, kMainFrame, kPosted | kHeapString, kShared},
    {"WM_SMS_PDU_RECEIVED", WM_SMS_PDU_RECEIVED, kMainFrame, kSent, kShared},
    {"WM_TOGGLE_BUTTON_DRAWN", WM_TOGGLE_BUTTON_DRAWN, kSettingsSelector, kSent, kShared},
    {"WM_BITMAP_SLIDER_MOVING", WM_BITMAP_SLIDER_MOVING, kPhotoEditor, kPosted, kShared},
    {"WM_BITMAP_SLIDER_MOVED", WM_BITMAP_SLIDER_MOVED, kPhotoEditor, kPosted, kShared},
    {"WM_SYNC_ITEM_SELECT", WM_SYNC_ITEM_SELECT, kSyncConflictDialog, kSent, kShared},
    {"WM_SYNC_ITEM_DBLCLK", WM_SYNC_ITEM_DBLCLK, kSyncConflictDialog, kSent, kShared},
    {"WM_SYNC_ITEM_RCLICK", WM_SYNC_ITEM_RCLICK, kSyncConflictDialog, kSent, kShared},
    {"WM_SYNC_DELETE_KEY", WM_SYNC_DELETE_KEY, kSyncConflictDialog, kSent, kShared},
    {"WM_SYNC_ITEM_CHANGED", WM_SYNC_ITEM_CHANGED, kSyncConflictDialog, kSent, kShared},
    {"WM_SYNC_CHECK_CHANGED", WM_SYNC_CHECK_CHANGED, kSyncConflictDialog, kSent, kShared},
    {"WM_SYNC_CONTROL_KEY_UP", WM_SYNC_CONTROL_KEY_UP, kSyncConflictDialog, kSent, kShared},
    {"WM_MAINFRAME_BUTTON_REGION", WM_MAINFRAME_BUTTON_REGION, kMainFrame, kSent, kMainFrameOwn},
    {"WM_MAINFRAME_TRAY_ANIMATION", WM_MAINFRAME_TRAY_ANIMATION, kMainFrame, kSent, kMainFrameOwn},
    {"WM_MAINFRAME_PB_READ_DONE", WM_MAINFRAME_PB_READ_DONE, kMainFrame, kSent, kMainFrameOwn},
    {"WM_MAINFRAME_TRAY_ICON", WM_MAINFRAME_TRAY_ICON, kMainFrame, kSent, kMainFrameOwn},
    {"WM_MAINFRAME_OPEN_DEBUG_DIALOG", WM_MAINFRAME_OPEN_DEBUG_DIALOG, kMainFrame, kSent, kMainFrameOwn},
    {"WM_MAINFRAME_OPEN_DEBUG_DIALOG_SE", WM_MAINFRAME_OPEN_DEBUG_DIALOG_SE, kMainFrame, kSent, kMainFrameOwn},
    {"WM_MAINFRAME_CLEAR_INDICATIONS", WM_MAINFRAME_CLEAR_INDICATIONS, kMainFrame, kSent, kMainFrameOwn},
    {"WM_MAINFRAME_REDRAW_SHADOW", WM_MAINFRAME_REDRAW_SHADOW, kMainFrame, kSent, kMainFrameOwn},
    {"WM_MAINFRAME_FROZEN_NETWORK_LOCK", WM_MAINFRAME_FROZEN_NETWORK_LOCK, kMainFrame, kSent, kMainFrameOwn},
    {"WM_MAINFRAME_HIDDEN_VERSION", WM_MAINFRAME_HIDDEN_VERSION, kMainFrame, kSent, kMainFrameOwn},
    {"WM_MAINFRAME_CLASS2_SIM_FULL", WM_MAINFRAME_CLASS2_SIM_FULL, kMainFrame, kSent, kMainFrameOwn},
    {"WM_MAINFRAME_MBN_DEVICE_REMOVED", WM_MAINFRAME_MBN_DEVICE_REMOVED, kMainFrame, kPosted, kMainFrameOwn},
    {"WM_MAINFRAME_NETWORK_AUTOMATIC", WM_MAINFRAME_NETWORK_AUTOMATIC, kMainFrame, kSent, kMainFrameOwn},
    {"WM_MAINFRAME_ACTIVATE_INSTANCE", WM_MAINFRAME_ACTIVATE_INSTANCE, kMainFrame, kSent, kMainFrameOwn},
    {"WM_MAINFRAME_SET_UI_STATE", WM_MAINFRAME_SET_UI_STATE, kMainFrame, kSent, kMainFrameOwn},
    {"WM_MAINFRAME_NOTHING", WM_MAINFRAME_NOTHING, kMainFrame, kSent, kMainFrameOwn},
    {"WM_MAINFRAME_ROAMING", WM_MAINFRAME_ROAMING, kMainFrame, kSent, kMainFrameOwn},
    {"WM_MAINFRAME_OPERATOR_LIST", WM_MAINFRAME_OPERATOR_LIST, kMainFrame, kHeapString, kMainFrameOwn},
    {"WM_VIEW_CONNECTION_STATE", WM_VIEW_CONNECTION_STATE, kView, kSent, kViewOwn},
    {"WM_VIEW_NOTHING", WM_VIEW_NOTHING, kView, kSent, kViewOwn},
    {"WM_VIEW_CONNECTION_RESULT", WM_VIEW_CONNECTION_RESULT, kView, kSent, kViewOwn},
    {"WM_VIEW_POPUP_CLICKED", WM_VIEW_POPUP_CLICKED, kView, kSent, kViewOwn},
    {"WM_VIEW_CHAT_MESSAGE", WM_VIEW_CHAT_MESSAGE, kView, kSent, kViewOwn},
    {"WM_VIEW_AUTO_CONNECT", WM_VIEW_AUTO_CONNECT, kView, kSent, kViewOwn},
    {"WM_ADD_NEW_PB_ITEM", WM_ADD_NEW_PB_ITEM, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_PB_SEND_MESSAGE", WM_PB_SEND_MESSAGE, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_MSG_WRITE_NEW", WM_MSG_WRITE_NEW, kSmsWindow, kSent, kWindowInternal},
    {"WM_MSG_SPAM_SETTINGS", WM_MSG_SPAM_SETTINGS, kSmsWindow, kSent, kWindowInternal},
    {"WM_NOTIFY_SELECTED_MSG_FOLDER", WM_NOTIFY_SELECTED_MSG_FOLDER, kSmsWindow, kSent, kWindowInternal},
    {"WM_NOTIFY_SELECTED_PB_GROUP", WM_NOTIFY_SELECTED_PB_GROUP, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_DEVINFO_REFRESH", WM_DEVINFO_REFRESH, kDeviceInfoDialog, kSent, kWindowInternal},
    {"WM_MOVE_MESSAGE_ITEMS", WM_MOVE_MESSAGE_ITEMS, kSmsWindow, kSent, kWindowInternal},
    {"WM_DELETE_MSG_USER_FOLDER", WM_DELETE_MSG_USER_FOLDER, kSmsWindow, kSent, kWindowInternal},
    {"WM_MSG_END_SEND_WORKER", WM_MSG_END_SEND_WORKER, kSmsWindow, kSent, kWindowInternal},
    {"WM_ADD_PB_GROUP", WM_ADD_PB_GROUP, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_DELETE_PB_GROUP", WM_DELETE_PB_GROUP, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_SECTION_CHANGED", WM_SECTION_CHANGED, kSettingsWindow, kSent, kWindowInternal},
    {"WM_ADD_PB_PHOTO", WM_ADD_PB_PHOTO, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_NOTIFY_PB_EDIT_MODE", WM_NOTIFY_PB_EDIT_MODE, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_MODIFY_PB_ITEM", WM_MODIFY_PB_ITEM, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_REGISTER_NEW_PB_ITEM", WM_REGISTER_NEW_PB_ITEM, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_REMOVE_PB_PHOTO", WM_REMOVE_PB_PHOTO, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_PB_NOT_MODIFIED", WM_PB_NOT_MODIFIED, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_DELETE_SELECTED_PB_ITEMS", WM_DELETE_SELECTED_PB_ITEMS, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_PB_LIST_DBLCLK", WM_PB_LIST_DBLCLK, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_MSG_DELETE_KEY_DOWN", WM_MSG_DELETE_KEY_DOWN, kSmsWindow, kSent, kWindowInternal},
    {"WM_PB_DELETE_KEY_DOWN", WM_PB_DELETE_KEY_DOWN, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_PB_EXPORT_CSV", WM_PB_EXPORT_CSV, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_PB_IMPORT_CSV", WM_PB_IMPORT_CSV, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_ADD_MSG_TO_PB", WM_ADD_MSG_TO_PB, kSmsWindow, kSent, kWindowInternal},
    {"WM_EMPTY_SELECTED_MSG_FOLDER", WM_EMPTY_SELECTED_MSG_FOLDER, kSmsWindow, kSent, kWindowInternal},
    {"WM_EMPTY_ALL_USER_MSG_FOLDERS", WM_EMPTY_ALL_USER_MSG_FOLDERS, kSmsWindow, kSent, kWindowInternal},
    {"WM_DELETE_ALL_USER_MSG_FOLDERS", WM_DELETE_ALL_USER_MSG_FOLDERS, kSmsWindow, kSent, kWindowInternal},
    {"WM_EMPTY_ALL_MSG_FOLDERS", WM_EMPTY_ALL_MSG_FOLDERS, kSmsWindow, kSent, kWindowInternal},
    {"WM_DELETE_PB_GROUP_LIST", WM_DELETE_PB_GROUP_LIST, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_SELECT_TARGET_MSG_FOLDER", WM_SELECT_TARGET_MSG_FOLDER, kSmsWindow, kSent, kWindowInternal},
    {"WM_MSG_DELETE_FROM_MENU", WM_MSG_DELETE_FROM_MENU, kSmsWindow, kSent, kWindowInternal},
    {"WM_MSG_FORWARD_FROM_MENU", WM_MSG_FORWARD_FROM_MENU, kSmsWindow, kSent, kWindowInternal},
    {"WM_MSG_REPLY_FROM_MENU", WM_MSG_REPLY_FROM_MENU, kSmsWindow, kSent, kWindowInternal},
    {"WM_SELECT_PB_TARGET_GROUP_PC", WM_SELECT_PB_TARGET_GROUP_PC, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_MOVE_PB_ITEMS", WM_MOVE_PB_ITEMS, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_SELECT_PB_TARGET_GROUP_SIM", WM_SELECT_PB_TARGET_GROUP_SIM, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_EDIT_SELECTED_PB_ITEM", WM_EDIT_SELECTED_PB_ITEM, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_MSG_SEND_FROM_MENU", WM_MSG_SEND_FROM_MENU, kSmsWindow, kSent, kWindowInternal},
    {"WM_REGISTER_MSG_TO_SPAM", WM_REGISTER_MSG_TO_SPAM, kSmsWindow, kSent, kWindowInternal},
    {"WM_CHAT_SENDING", WM_CHAT_SENDING, kChatWindow, kSent, kWindowInternal},
    {"WM_CHAT_SENT", WM_CHAT_SENT, kChatWindow, kSent, kWindowInternal},
    {"WM_CHAT_SEND_FAILED", WM_CHAT_SEND_FAILED, kChatWindow, kSent, kWindowInternal},
    {"WM_SET_PB_PREVIEW_MODE", WM_SET_PB_PREVIEW_MODE, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_PB_OUTLOOK_SYNC", WM_PB_OUTLOOK_SYNC, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_ENABLE_SECOND_BUTTON", WM_ENABLE_SECOND_BUTTON, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_CHAT_CHECK_NUMBER_CHANGE", WM_CHAT_CHECK_NUMBER_CHANGE, kChatWindow, kSent, kWindowInternal},
    {"WM_GET_SEARCHED_PB_ITEMS", WM_GET_SEARCHED_PB_ITEMS, kPhonebookWindow, kSent, kWindowInternal},
    {"WM_LOCK_WINDOW_UPDATE", WM_LOCK_WINDOW_UPDATE, kPhonebookWindow | kSettingsWindow, kSent, kWindowInternal},
    {"WM_OTHER_NUMBER_DLG_DESTROYED", WM_OTHER_NUMBER_DLG_DESTROYED, kPickerList, kSent, kWindowInternal},
    {"WM_EXCHANGE_TO_SELECTED_NUMBER", WM_EXCHANGE_TO_SELECTED_NUMBER, kPickerList, kSent, kWindowInternal},
    {"WM_TREE_OLE_DROP", WM_TREE_OLE_DROP, kFolderTree, kSent, kWindowInternal},
    {"WM_TREE_OLE_DRAG_OVER", WM_TREE_OLE_DRAG_OVER, kFolderTree, kSent, kWindowInternal},
    {"WM_TREE_OLE_DRAG_LEAVE", WM_TREE_OLE_DRAG_LEAVE, kFolderTree, kSent, kWindowInternal},
    {"WM_PREVIEW_ITEM_CONTEXT_MENU", WM_PREVIEW_ITEM_CONTEXT_MENU, kPreviewList, kSent, kWindowInternal},
    {"WM_PREVIEW_ITEM_CHECK_OFF_OTHERS", WM_PREVIEW_ITEM_CHECK_OFF_OTHERS, kPreviewList, kSent, kWindowInternal},
    {"WM_PREVIEW_ITEM_FOCUS_LEFT", WM_PREVIEW_ITEM_FOCUS_LEFT, kPreviewList, kSent, kWindowInternal},
    {"WM_PREVIEW_ITEM_ANCHOR", WM_PREVIEW_ITEM_ANCHOR, kPreviewList, kSent, kWindowInternal},
    {"WM_OUTLOOK_SYNC_LOG", WM_OUTLOOK_SYNC_LOG, kOutlookSyncDialog, kSent, kWindowInternal},
    {"WM_OUTLOOK_SYNC_OK", WM_OUTLOOK_SYNC_OK, kOutlookSyncDialog, kPosted, kWindowInternal},
    {"WM_OUTLOOK_FOLDER_SETTING_ERROR", WM_OUTLOOK_FOLDER_SETTING_ERROR, kOutlookSyncDialog, kSent, kWindowInternal},
    {"WM_OUTLOOK_SYNC_OK_SEND", WM_OUTLOOK_SYNC_OK_SEND, kOutlookSyncDialog, kSent, kWindowInternal},
};

// The row of a name, or null.
inline const Row* Find(const char* name) {
  for (const Row& r : kRows) {
    const char* a = r.name;
    const char* b = name;
    while (*a && *a == *b) ++a, ++b;
    if (*a == *b) return &r;
  }
  return nullptr;
}

}  // namespace msgtable
