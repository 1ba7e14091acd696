// CIncomingSms: the road of an incoming message inside the main program,
// from the modem's report to the database. It reads a message the modem
// announced ("+CMTI", switching the preferred store when needed), takes
// status reports ("+CDS") and PDUs handed over whole (the Mobile Broadband
// layer and the modem-memory reader), decodes them, joins long messages,
// and files each message once: to the open chat, else through the spam and
// duplicate tests into the database, then announced.
//
// Order and loss: a message is filed first and deleted from the modem's
// store afterwards, every part of a long message included; what could not
// be filed (a PDU that cannot be read, a database that refused it) stays in
// the store. A long message whose parts never all come is filed as far as
// it came once it has waited long enough. Only lengths and a sender's last
// digits reach the log, never texts, numbers or PDUs.
//
// Threads: the UI thread only. AT exchanges pump messages while they wait,
// so reports that arrive meanwhile are queued and handled one after the
// other by the outermost call; deletions wait for the same turn.
#pragma once

#include <ATConnectionAdapter.h>
#include <SQLEngine.h>
#include <afxwin.h>

#include <deque>
#include <vector>

#include "LongMessageTable.h"
#include "ReceivedPdu.h"

// What the filing needs of the main frame and its view.
class ISmsHost {
 public:
  virtual ~ISmsHost() = default;
  // The AT channel; null when there is none.
  virtual ATConnectionAdapter* At() = 0;
  virtual CSQLEngine* Engine() = 0;
  // 1 while the modem start-up sequence runs: reports are left in the store.
  virtual int IsStartProcessing() = 0;
  // 1 when the open chat window took the message (it is then not stored).
  virtual int RouteToChat(CMessageItem& item) = 0;
  // Stores the message through the view: 0 stored, -1 refused.
  virtual LRESULT SaveMessage(CMessageItem& item) = 0;
  // Removes the older copy a duplicate replaces.
  virtual void RemoveMessage(CMessageItem& item) = 0;
  virtual void RefreshSmsWindow() = 0;
  // The blinking icon, the pop-up and the sound of a new message.
  virtual void Announce(const CMessageItem& item, bool bDuplicate) = 0;
  // EnvironmentSettings\SpamFiltering.
  virtual int SpamFiltering() = 0;
};

class CIncomingSms {
 public:
  // What became of one message or part.
  enum Result {
    kNotFiled = 0,  // left where it was (unreadable, refused, dropped report)
    kFiled,         // in the database or the chat
    kHeld,          // a part waiting for the rest of its message
  };

  explicit CIncomingSms(ISmsHost& host) : m_host(host) {}

  // WM_AT_SMS_NOTIFICATION: a "+CMTI" line (bStatusReport 0) or a "+CDS"
  // PDU (1).
  void OnSmsNotification(const CString& text, int bStatusReport);
  // WM_SMS_PDU_RECEIVED: one PDU, or a whole "+CMGR" answer, whose sender
  // deletes it from its store when the answer is non-zero. A part is taken
  // (answer 1) and kept here until its message is filed.
  LRESULT OnSmsPduReceived(const CString& text, int nIndex);
  // Files the long messages that began at least the waiting time ago.
  void FileOverdue(ULONGLONG now);
  // At closing: files the waiting messages no store holds any more; those
  // still in a store stay there for the next start.
  void FileHeldAtClose();

  void SetLongMessageWait(ULONGLONG ms) { m_nLongWait = ms; }
  ULONGLONG GetLongMessageWait() const { return m_nLongWait; }
  // When the next long message falls due; 0 when none waits.
  ULONGLONG NextDue() const;
  const CLongMessageTable& Waiting() const { return m_table; }

  // One PDU (or "+CMGR" answer) and where it is stored: a store of the AT
  // channel is deleted from after filing, kNone is left to the sender.
  Result Receive(const CString& text, const SmsStorage& storage, bool bStatusReport, int nIndex);

 private:
  struct Report {
    CString text;
    int bStatusReport = 0;
  };
  void HandleReport(const Report& r);
  void ReadAnnounced(SmsStorage::Where where, int nIndex);
  void SelectStore(SmsStorage::Where where);
  // Files one decoded message; its stores are deleted afterwards.
  Result File(CMessageItem& item, bool bHeaderSupported, const std::vector<SmsStorage>& storages);
  CMessageItem BuildItem(const ReceivedPdu& pdu, const SmsStorage& storage, int nIndex);
  void FileLong(LongMessage& m, bool bComplete);
  void DeleteLater(const std::vector<SmsStorage>& storages, const CMessageItem& kept);
  // Handles queued reports and deletions unless an outer call does.
  void Run();
  void LogMessage(const CMessageItem& item);

  ISmsHost& m_host;
  CLongMessageTable m_table;
  std::deque<Report> m_reports;
  std::vector<SmsStorage> m_deletions;
  bool m_bRunning = false;
  ULONGLONG m_nLongWait = 10 * 60 * 1000;
};
