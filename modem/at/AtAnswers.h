// The answers of the AT command families, read by plain functions so that
// each rule is tested by a table of real answers. Nothing here talks to the
// port.
#pragma once

#include <afx.h>

namespace atanswer {

// ---- PIN, locks, device data ----

// The status field of "+CLCK: <status>[,<class>]": 0 or 1; -1 without one.
int LockStatusFromClck(const CString& answer);
// "%PINNUM: <pin>,<puk>,...": kind 1 the PUK count, else the PIN count; -1
// when the field is missing or not a number.
int RetryCountFromPinnum(const CString& answer, int nKind);
// "%ILOCKNUM: <n>": n, or -1.
int CountAfterColon(const CString& answer);
// The firmware text of "AT+GMR": the last word of the answer, "OK" removed.
CString VersionFromGmr(const CString& answer);
// The text behind the last "AT+HW" and its separator; empty without one.
CString VersionFromHw(const CString& answer);
// The text after the first colon (the whole answer without one), line
// breaks made blanks, "OK" removed, trimmed.
CString TextAfterColon(const CString& answer);
// The service-centre address between the quotes of "+CSCA:", from UCS2 hex
// to text (taken as it stands when it is not UCS2 hex); false when the
// answer holds no quoted address.
bool CenterAddressFromCsca(const CString& answer, CString& strAddress);
// The number of "+CNUM": false when none is given.
bool OwnNumberFromCnum(const CString& answer, CString& strNumber);

// The MSISDN record length of an "AT+CRSM=242,28480" answer (the two hex
// digits at 28 and 29 of its response data); -1 when it is too short.
int MsisdnRecordLength(const CString& answer);
// The response data of an "+CRSM: sw1,sw2,"data"" answer; false without it.
bool CrsmData(const CString& answer, CString& strData);
// The first status word of a "+CRSM" answer; -1 without one.
int CrsmStatus(const CString& answer);
// The new MSISDN record: the alpha identifier of the old record R, the
// number's length, type and semi-octets, R's capability byte and "FF".
// Empty when R is shorter than 28 hex characters or the number holds no digit.
CString MsisdnRecord(const CString& strRecord, const CString& strNumber);

// ---- network ----

// MCC and MNC out of a "+CIMI" answer (see GetMccMncFromSim); empty for an
// empty or failed answer.
CString MccMncFromImsi(const CString& answer);
// True when an "AT+COPS=?" answer ends with its two range groups (groups
// without quoted names).
bool OperatorListComplete(const CString& answer);
// The third field of "+COPS: mode,format,"name"[,act]" with its quotes.
bool OperatorFromCops(const CString& answer, CString& strName);
// The registration status of "+CREG: n,stat": the first digit of the second
// field, -1 without one.
int RegistrationFromCreg(const CString& answer);
// True for "IPDPACT: 1,1,0" or "IPDPACT: 1,2,0" in the answer.
bool ContextActive(const CString& answer);

// ---- SMS ----

// Each character as four upper-case hex digits.
CString ToUcs2Hex(const CString& text);
// The answer without its "*TGCOUNT" and "%NWSTATE" report lines.
CString StripReports(const CString& answer);
// The index of "+CMGW: <index>"; -1 without one.
int IndexFromCmgw(const CString& answer);
// The last digits of a submit PDU's destination (for the log), at most
// nDigits; empty when the PDU cannot be read.
CString DestinationTail(const CString& pdu, int nDigits = 3);

}  // namespace atanswer
