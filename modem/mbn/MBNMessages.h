// The Mobile Broadband layer's window messages, notification codes
// (MBN_NOTIFY_...) and request codes (MBN_REQUEST_...) come from the
// program's one message table; the sink indexes that travel with
// MBN_NOTIFY_INTERFACE_UPDATED are this layer's own.
#pragma once

#include "MessageTable.h"

// The main window's answer to WM_GET_UI_STATE while it reads the SIM.
#define MBN_UI_STATE_READING_SIM 3

// The sink that sent MBN_NOTIFY_INTERFACE_UPDATED.
enum {
  MBN_UPDATED_FROM_DC = 0,   // device connection (interface manager events)
  MBN_UPDATED_FROM_IE = 1,   // interface events
  MBN_UPDATED_FROM_IC = 2,   // Internet connection (connection events)
  MBN_UPDATED_FROM_NC = 3,   // network connection (connection manager events)
  MBN_UPDATED_FROM_PE = 4,   // PIN events
  MBN_UPDATED_FROM_PME = 5,  // PIN manager events
  MBN_UPDATED_FROM_RC = 6,   // registration events
  MBN_UPDATED_FROM_SS = 7,   // signal events
  MBN_UPDATED_FROM_SE = 8,   // SMS events
};
