// The modem's registration, network-state, SIM and storage answers read
// into the values the main frame acts on. Pure functions: text in, values
// out, so each can be checked against a table of answers.
#pragma once

#include <afx.h>

namespace connstate {

// The connection-UI state of the main frame.
enum UIState : int {
  UI_INITIALIZED = 0,
  UI_NO_SIM = 1,
  UI_IN_SERVICE = 2,
  UI_READING_SIM = 3,
  UI_DEVICE_NOT_FOUND = 4,
  UI_SEARCHING = 5,
  UI_CONNECTING = 6,
  UI_CONNECTED = 7,
  UI_DISCONNECTING = 8,
  UI_DISCONNECTED = 9,
  UI_INVALID_SERVICE = 10,
  UI_LIMITED_SERVICE = 11,
  UI_NONE = 12,
  UI_INITIAL = 13,
};

// Network types of WM_UPDATE_DATA_CLASS.
enum NetworkType : int { NET_2G = 0, NET_EDGE = 1, NET_3G = 2, NET_HSPA = 3, NET_DISCONNECTED = 4 };

// The registration status of a text holding "CREG:" (the last one wins):
// the answer form "+CREG: mode,status" or the report "+CREG: status".
// -1 when the text holds no "CREG:".
int ParseCregStatus(const CString& text);

// What a registration status leads to.
struct RegistrationMapping {
  int state = -1;        // -1: no state
  bool roaming = false;  // status 5
  bool askAgain = false; // status 4: ask again after 100 ms
};
RegistrationMapping MapRegistrationStatus(int status);

// The status of the registration query's answer: the first character of its
// second comma field; -1 when there is none.
int ParseRegistrationAnswer(const CString& answer);

// A "%NWSTATE" report or answer.
struct NwState {
  int fields = 0;    // comma fields found
  int signal = -1;   // the last two characters of field 1 as a number
  CString mccMnc;    // field 2
  CString tech;      // field 3
  CString extra;     // field 4
};
// False when the text holds no "NWSTATE".
bool ParseNwState(const CString& text, NwState& out);
// The network type an unsolicited report shows; NET_DISCONNECTED also for a
// technology that is none of 2G, EDGE and 3G.
int NetworkTypeOfReport(const NwState& s);
// The network type of the network-state query's answer.
int NetworkTypeOfQuery(const NwState& s);

// A Mobile Broadband register state to a UI state; roaming set for 4 and 5.
int MapMbnRegisterState(int registerState, bool& roaming);

// The key of the profile table for the SIM's MCC-MNC: "mcc-mnc", the
// network whose key is "244-12" filed as "244-3".
CString ProfileKeyOfMccMnc(const CString& mccMnc);
// MCC followed by MNC of an MCC-MNC from the air, the MNC as long as the
// MCC's networks number theirs.
CString ProfileTableCodeOfAir(const CString& mccMncFromAir);
// The service-provider name of its answer: the UCS2 hex text between the
// first two double quotes, decoded; empty when there is none.
CString ServiceProviderName(const CString& answer);

// The SIM-readiness answer: ready only when its three numbers are all 1.
bool IsSimInitReady(const CString& answer);
// The radio is off when the "CFUN?" answer says "+CFUN: 4".
bool IsRadioOffAnswer(const CString& answer);

// The answer of WM_GET_STORAGE_INFO: (free << 16) | total.
// kind 1 messages (the storage answer), 2 contacts (the phone-book storage
// answer), 3 contact groups (the counts given); 0 for an answer without
// the fields or another kind.
LRESULT StorageInfo(int kind, const CString& answer, int groupTotal, int groupUsed);

}  // namespace connstate
