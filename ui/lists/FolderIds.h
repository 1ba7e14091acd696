// The ids the folder trees give their items, shared by the SMS and
// phone-book windows, their dialogs and the lists.
#pragma once

// Message folders. A user folder with group index k (k >= 1) is
// MSG_FOLDER_USER_BASE + k and holds the stored position 7 + k.
enum : int {
  MSG_FOLDER_UNASSIGNED = 0,
  MSG_FOLDER_SIM_ROOT = 1,
  MSG_FOLDER_PC_ROOT = 2,
  MSG_FOLDER_SIM_SENT = 3,
  MSG_FOLDER_SIM_INBOX = 4,
  MSG_FOLDER_PC_SENT = 5,
  MSG_FOLDER_PC_INBOX = 6,
  MSG_FOLDER_NONE = 7,
  MSG_FOLDER_DRAFTS = 8,
  MSG_FOLDER_SPAM = 9,
  MSG_FOLDER_TRASH = 10,
  MSG_FOLDER_SEARCH = 11,
  MSG_FOLDER_USER_ROOT = 12,
  MSG_FOLDER_USER_BASE = 12,
  MSG_FOLDER_FIRST_USER = 13,
};

// Contact groups. A SIM group with group index k is PB_GROUP_SIM_ROOT + k
// (2 to 9999), a PC group PB_GROUP_PC_ROOT + k (10001 and above).
enum : int {
  PB_GROUP_NONE = -1,
  PB_GROUP_PC_UNASSIGNED = -2,
  PB_GROUP_SIM_UNASSIGNED = -3,
  PB_GROUP_SEARCH = -4,
  PB_GROUP_ALL = 0,
  PB_GROUP_SIM_ROOT = 1,
  PB_GROUP_PC_ROOT = 10000,
};
