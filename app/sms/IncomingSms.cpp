/*
 * Incoming messages arrive in two ways: as modem reports, which OnSmsNotification queues and Run
 * handles one at a time, and as whole PDUs, which OnSmsPduReceived decodes at once. Both lead to
 * Receive, which either holds a part of a long message in m_table or builds an item and passes it
 * to File. File offers the item to the chat, tests it for spam and duplicates, saves it, and only
 * then queues its stored copies in m_deletions. Run works through that queue when no report is
 * waiting. FileOverdue and FileHeldAtClose send incomplete long messages down the same path.
 */
#include "IncomingSms.h"

#include <GlobalFunction.h>
#include <codec/SmsCodec.h>

#include <algorithm>

#include "SpamRules.h"

namespace {

constexpr UINT kUnsupportedText = 759;
const LPCTSTR kReadStart = _T("##########################[ SMS Read Start ]##########################");
const LPCTSTR kReadEnd = _T("###########################[ SMS Read End ]###########################\n");

// Falls back to a fixed English text when the resource yields nothing, so the message body is not
// left empty.
CString UnsupportedText() {
  CString s = CGlobalFunction::GetStringFromResource(kUnsupportedText);
  return s.IsEmpty() ? CString(_T("Unsupported message")) : s;
}

std::vector<CString> TextsOf(CSpamItemList* list) {
  std::vector<CString> out;
  if (!list) return out;
  for (POSITION pos = list->GetHeadPosition(); pos;) out.push_back(list->GetNext(pos));
  return out;
}

// Anything but kSim gives "ME", kNone included, so a caller that may hold kNone has to test for it
// first, as Receive does.
LPCTSTR StoreName(SmsStorage::Where where) { return where == SmsStorage::kSim ? _T("SM") : _T("ME"); }

// The index of a "+CMTI" report: the digits after the comma.
int IndexAfterComma(const CString& line, int comma) {
  int value = 0, digits = 0;
  for (int i = comma + 1; i < line.GetLength(); ++i) {
    WCHAR c = line[i];
    // Spaces are skipped only before the first digit: both ",12" and ", 12" give 12, while ",1 2"
    // gives 1.
    if (c == ' ' && !digits) continue;
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // A seventh digit rejects the index, which also keeps value far below the range of an int.
    if (++digits > 6) return -1;
  }
  return digits ? value : -1;
}

}  // namespace

// ---- reports from the AT channel ----

void CIncomingSms::OnSmsNotification(const CString& text, int bStatusReport) {
  if (m_host.IsStartProcessing()) {
    // The start-up reads the stores itself; the message stays there.
    CGlobalFunction::DebugAndLogPrint(_T("[SMS][INFO] A new-message report during the start-up is left to the store readers."));
    return;
  }
  m_reports.push_back({text, bStatusReport});
  Run();
}

void CIncomingSms::Run() {
  // An AT exchange can pump messages and so re-enter this method. The inner call returns here, and
  // the outer loop picks up whatever was queued meanwhile.
  if (m_bRunning) return;
  m_bRunning = true;
  while (!m_reports.empty() || !m_deletions.empty()) {
    if (!m_reports.empty()) {
      // The report is copied and removed before it is handled, because a nested OnSmsNotification
      // may append to the queue during the AT exchange.
      Report r = m_reports.front();
      m_reports.pop_front();
      HandleReport(r);
      continue;
    }
    SmsStorage s = m_deletions.front();
    // The entry leaves the list before DelItem runs, since messages filed while it waits can add
    // to the same vector.
    m_deletions.erase(m_deletions.begin());
    ATConnectionAdapter* at = m_host.At();
    if (!at) continue;
    DS_ERROR e = at->DelItem(s.index, s.where == SmsStorage::kModem ? 1 : 0);
    if (e != error_S_OK)
      CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] Delete of %s message %d failed : %d"), StoreName(s.where),
                                        s.index, (int)e);
  }
  m_bRunning = false;
}

void CIncomingSms::HandleReport(const Report& r) {
  if (r.bStatusReport) {
    CString pdu = r.text;
    pdu.Trim();
    // A report comes with no store: nothing to delete.
    Receive(pdu, SmsStorage(), true, 1);
    return;
  }
  // One or more "+CMTI: <store>,<index>" in the text.
  for (int at = r.text.Find(_T("CMTI")); at >= 0; at = r.text.Find(_T("CMTI"), at + 4)) {
    int comma = r.text.Find(',', at);
    // Without a comma after this announcement there is none for a later one either, so the scan
    // ends. A missing index, by contrast, skips only its own announcement.
    if (comma < 0) break;
    CString store = r.text.Mid(at, comma - at);
    const bool sim = store.Find(_T("SM")) >= 0;
    if (sim) CGlobalFunction::DebugAndLogPrint(_T("[SMS] Receive Class2 Message : %s"), (LPCTSTR)store);
    int index = IndexAfterComma(r.text, comma);
    if (index < 0) {
      CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] A new-message report without an index."));
      continue;
    }
    ReadAnnounced(sim ? SmsStorage::kSim : SmsStorage::kModem, index);
  }
}

// Switches the preferred store only when the remembered one differs: GetCPMS gives 0 for the SIM
// and 1 for the modem. The channel is used without a test, so the caller must have checked that
// At() is not null.
void CIncomingSms::SelectStore(SmsStorage::Where where) {
  ATConnectionAdapter* at = m_host.At();
  const int cpms = CGlobalFunction::GetCPMS();
  CString response;
  if (where == SmsStorage::kSim && cpms != 0) {
    at->SetMandatoryATCmdSetting(_T("CPMS=\"SM\",\"SM\",\"ME\""), response, AT_PREFIX_PLUS);
    CGlobalFunction::SetCPMS(0);
  } else if (where == SmsStorage::kModem && cpms != 1) {
    at->SetMandatoryATCmdSetting(_T("CPMS=\"ME\",\"ME\",\"ME\""), response, AT_PREFIX_PLUS);
    CGlobalFunction::SetCPMS(1);
  }
}

void CIncomingSms::ReadAnnounced(SmsStorage::Where where, int nIndex) {
  ATConnectionAdapter* at = m_host.At();
  if (!at) return;
  SelectStore(where);
  CString response;
  DS_ERROR e = at->GetMessageW(nIndex, response, 0);
  // A failed read ends here with nothing filed and no deletion queued, so this method leaves the
  // store's copy alone.
  if (e != error_S_OK) {
    CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] Get New Message Failed = %d"), nIndex);
    return;
  }
  SmsStorage storage;
  storage.where = where;
  storage.index = nIndex;
  Receive(response, storage, false, nIndex);
}

// ---- PDUs handed over whole ----

LRESULT CIncomingSms::OnSmsPduReceived(const CString& text, int nIndex) {
  // The empty storage means that File queues no deletion for this PDU; the sender deletes it on a
  // non-zero answer. A held part also answers 1, so the table may then have the only copy, which
  // is why FileHeldAtClose looks for such parts.
  Result r = Receive(text, SmsStorage(), false, nIndex);
  // This PDU may have completed a long message whose other parts lie in the SIM or modem store;
  // their deletions are carried out here, or by the outer Run if one is active.
  Run();
  return r == kNotFiled ? 0 : 1;
}

// ---- decoding ----

CIncomingSms::Result CIncomingSms::Receive(const CString& text, const SmsStorage& storage, bool bStatusReport,
                                           int nIndex) {
  if (text.GetLength() < 22) {
    CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] The received SMS is wrong. ( < 22) : %d characters\n"),
                                      text.GetLength());
    return kNotFiled;
  }
  bool bResponse = false;
  CString pduText = PduOfReceivedText(text, bResponse);
  if (pduText.IsEmpty()) {
    CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] The read answer holds no message (%s %d)."),
                                      storage.where == SmsStorage::kNone ? _T("index") : StoreName(storage.where),
                                      nIndex);
    return kNotFiled;
  }
  CGlobalFunction::DebugAndLogPrint(kReadStart);
  CGlobalFunction::DebugAndLogPrint(_T("[SMS] Full Message : %d hex digits"), pduText.GetLength());
  ReceivedPdu pdu = ReadReceivedPdu(pduText, bStatusReport);
  if (pdu.kind == ReceivedPdu::kBad) {
    // Left in its store: nothing is lost, and the log says why.
    CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] A received message of %d hex digits cannot be read (%s); it stays where it is."),
                                      pduText.GetLength(), (LPCTSTR)pdu.problem);
    CGlobalFunction::DebugAndLogPrint(kReadEnd);
    return kNotFiled;
  }
  if (!pdu.problem.IsEmpty())
    CGlobalFunction::DebugAndLogPrint(_T("[SMS][WARNING] Message from %s filed on its own: %s"),
                                      (LPCTSTR)NumberTail(pdu.number), (LPCTSTR)pdu.problem);

  if (pdu.kind == ReceivedPdu::kPart) {
    LongMessagePart part;
    part.text = pdu.text;
    // The part carries its place along, so its stored copy can be deleted when the whole message
    // is filed; until then nothing is queued for it.
    part.storage = storage;
    LongMessage done;
    const bool complete = m_table.Add(pdu.number, pdu.referenceBits, pdu.reference, pdu.total, pdu.sequence, part,
                                      pdu.alphanumeric, pdu.dataCoding, pdu.messageClass, pdu.timeStamp,
                                      ::GetTickCount64(), done);
    if (!complete) {
      CGlobalFunction::DebugAndLogPrint(_T("[SMS][LONG] Index : %d \tTotal : %d \tMessage contents : %d characters"),
                                        pdu.sequence, pdu.total, pdu.text.GetLength());
      CGlobalFunction::DebugAndLogPrint(kReadEnd);
      return kHeld;
    }
    FileLong(done, true);
    return kFiled;
  }

  CMessageItem item = BuildItem(pdu, storage, nIndex);
  std::vector<SmsStorage> storages;
  if (storage.where != SmsStorage::kNone) storages.push_back(storage);
  // An unsupported message skips the duplicate test. All of them show the same substitute text, so
  // two different ones from one sender would otherwise count as equal.
  return File(item, pdu.kind != ReceivedPdu::kUnsupported, storages);
}

CMessageItem CIncomingSms::BuildItem(const ReceivedPdu& pdu, const SmsStorage& storage, int nIndex) {
  CMessageItem item;
  item.SetUSIMIndex(nIndex);
  item.SetMessageType(MESSAGE_TYPE_RECEIVED);
  item.SetMessageStoredPosition(MESSAGE_STORED_POSITION_INBOX);
  item.SetReadOrNotStatus(0);
  // An alphanumeric sender is a name, so it is kept as it came; only digits go through the phone
  // number conversion.
  item.SetSendOrReceivedPhoneNumber(pdu.alphanumeric ? pdu.number : CGlobalFunction::MakeFullPhoneNumber(pdu.number));
  const int cls = pdu.kind == ReceivedPdu::kStatusReport ? 0 : pdu.messageClass;
  item.SetMessageClass(cls);
  // A class-2 message is the SIM's own copy only while the SIM holds it.
  if (cls == 2 && storage.where == SmsStorage::kSim) {
    item.SetStoragePosition(STORAGE_POSITION_USIM);
    item.SetReadOrNotStatus(1);
  } else {
    item.SetStoragePosition(STORAGE_POSITION_PC);
  }
  const bool unsupported = pdu.kind == ReceivedPdu::kUnsupported;
  item.SetNoReply(pdu.alphanumeric || unsupported ? 1 : 0);
  item.SetMainMessage(unsupported ? UnsupportedText() : pdu.text);
  UINT high = 0, low = 0;
  // When the time stamp cannot be converted, the item keeps the time it was constructed with.
  if (CSmsCodec::TimeStampToFileTime(pdu.timeStamp, high, low)) item.SetSendOrReceivedTime(high, low, 0);
  return item;
}

// Presents the joined message as a single PDU, so that BuildItem and File treat it like a short
// one. The class and coding are those of the first part that arrived, while the storage is that of
// the lowest part present.
void CIncomingSms::FileLong(LongMessage& m, bool bComplete) {
  ReceivedPdu first;
  first.kind = ReceivedPdu::kSingle;
  first.number = m.number;
  first.alphanumeric = m.alphanumeric;
  first.dataCoding = m.dataCoding;
  first.messageClass = m.messageClass;
  first.timeStamp = m.timeStamp;
  first.text = m.Text();
  const SmsStorage head = m.FirstStorage();
  CMessageItem item = BuildItem(first, head, head.index);
  if (item.GetStoragePosition() == STORAGE_POSITION_USIM) {
    // The SIM copy is every part the SIM holds.
    CString indexes;
    for (const SmsStorage& s : m.Storages()) {
      if (s.where != SmsStorage::kSim) continue;
      CString n;
      // Builds a comma-separated list in the order of Storages: SIM parts at 3, 4 and 7 give
      // "3,4,7".
      n.Format(indexes.IsEmpty() ? _T("%d") : _T(",%d"), s.index);
      indexes += n;
    }
    item.SetIndexArray(indexes);
  }
  if (!bComplete)
    CGlobalFunction::DebugAndLogPrint(_T("[SMS][LONG] Message from %s filed with %d of %d parts"),
                                      (LPCTSTR)NumberTail(m.number), (int)m.parts.size(), m.total);
  File(item, true, m.Storages());
}

// ---- filing ----

CIncomingSms::Result CIncomingSms::File(CMessageItem& item, bool bHeaderSupported,
                                        const std::vector<SmsStorage>& storages) {
  if (m_host.RouteToChat(item) == 1) {
    LogMessage(item);
    CGlobalFunction::DebugAndLogPrint(_T("[SMS] Chatting message"));
    CGlobalFunction::DebugAndLogPrint(kReadEnd);
    DeleteLater(storages, CMessageItem());
    return kFiled;
  }
  CSQLEngine* engine = m_host.Engine();
  // Without an engine there are no lists to compare with, so the message counts as not spam, and
  // the duplicate test below is skipped as well.
  const bool spam = engine && (IsSpamNumber(item.GetSendOrReceivedPhoneNumber(),
                                            TextsOf(engine->GetCurrentSpamNumberItemList())) ||
                               IsSpamText(item.GetMainMessage(), TextsOf(engine->GetCurrentSpamSentenceItemList())));
  if (spam) {
    item.SetReadOrNotStatus(1);
    item.SetStoragePosition(STORAGE_POSITION_PC);
    if (m_host.SpamFiltering()) {
      // Filtered out of sight, not lost: the trash keeps it.
      LogMessage(item);
      CGlobalFunction::DebugAndLogPrint(_T("[SMS] Spam message."));
      item.SetMessageStoredPosition(MESSAGE_STORED_POSITION_TRASH);
    } else {
      item.SetMessageStoredPosition(MESSAGE_STORED_POSITION_SPAM);
    }
  }

  // A message equal to a stored one replaces it.
  CMessageItem replaced;
  bool duplicate = false;
  // Spam never replaces a stored message, so it skips this search.
  if (!spam && bHeaderSupported && engine) {
    CMessageItemList* list = engine->GetCurrentMessageItemList();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
      CMessageItem& stored = list->GetNext(pos);
      if (stored.GetMessageType() != MESSAGE_TYPE_RECEIVED) continue;
      // Two messages are equal when their texts match regardless of case and their numbers match.
      // The time plays no part, and the first match in the list ends the search.
      if (CString(stored.GetMainMessage()).CompareNoCase(item.GetMainMessage()) != 0) continue;
      if (!CGlobalFunction::ComaprePhoneNumber(stored.GetSendOrReceivedPhoneNumber(), item.GetSendOrReceivedPhoneNumber()))
        continue;
      // A copy is taken because it is still needed after SaveMessage, when the engine's list may
      // no longer hold the same element.
      replaced = stored;
      duplicate = true;
      break;
    }
  }
  if (duplicate) {
    CGlobalFunction::DebugAndLogPrint(_T("[SMS] Duplicated Message : %s, %d characters"),
                                      (LPCTSTR)NumberTail(replaced.GetSendOrReceivedPhoneNumber()),
                                      (int)CString(replaced.GetMainMessage()).GetLength());
    item.SetDuplicateRecvMsg(1);
    // For example, if the stored copy is on the SIM at index 5 and the repeat came through the
    // modem's store, the new item takes over position USIM and index 5, while the modem's copy is
    // still queued for deletion.
    if (replaced.GetStoragePosition() == STORAGE_POSITION_USIM && item.GetStoragePosition() != STORAGE_POSITION_USIM) {
      // The new item stands for the SIM's copy, at the SIM's index.
      item.SetStoragePosition(STORAGE_POSITION_USIM);
      item.SetUSIMIndex(replaced.GetUSIMIndex());
      item.SetIndexArray(replaced.GetIndexArray());
    }
  }

  // Saving comes before both removals. If it is refused, the older duplicate and the copies in the
  // stores are still there.
  if (m_host.SaveMessage(item) != 0) {
    // Not stored: it stays in the modem's store for another try.
    CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] The message from %s could not be stored; it stays where it is."),
                                      (LPCTSTR)NumberTail(item.GetSendOrReceivedPhoneNumber()));
    CGlobalFunction::DebugAndLogPrint(kReadEnd);
    return kNotFiled;
  }
  if (duplicate) m_host.RemoveMessage(replaced);
  m_host.RefreshSmsWindow();
  DeleteLater(storages, item);
  if (spam) {
    // Filtered spam was already logged above, so only unfiltered spam is logged here. Neither kind
    // is announced.
    if (!m_host.SpamFiltering()) LogMessage(item);
    CGlobalFunction::DebugAndLogPrint(kReadEnd);
    return kFiled;
  }
  m_host.Announce(item, duplicate);
  LogMessage(item);
  CGlobalFunction::DebugAndLogPrint(kReadEnd);
  return kFiled;
}

void CIncomingSms::DeleteLater(const std::vector<SmsStorage>& storages, const CMessageItem& kept) {
  const bool simCopy = kept.GetStoragePosition() == STORAGE_POSITION_USIM;
  for (const SmsStorage& s : storages) {
    // This entry has no store to delete from: its sender does that, or it was a status report.
    if (s.where == SmsStorage::kNone) continue;
    // The SIM's own copy of a filed message stays on the SIM.
    if (s.where == SmsStorage::kSim && simCopy && kept.GetMessageClass() == 2) continue;
    // Each place is queued once, as a second deletion could hit a newer message that has taken the
    // freed index.
    if (std::find(m_deletions.begin(), m_deletions.end(), s) == m_deletions.end()) m_deletions.push_back(s);
  }
}

void CIncomingSms::LogMessage(const CMessageItem& item) {
  const UINT high = item.GetSendOrReceivedTimeHigh(), low = item.GetSendOrReceivedTimeLow();
  if (!high || !low) {
    CGlobalFunction::DebugAndLogPrint(_T("[SMS] Date & Time\t\t\t: %s"), _T("TimeStamp empty."));
  } else {
    FILETIME ft{low, high};
    SYSTEMTIME st{};
    ::FileTimeToSystemTime(&ft, &st);
    // Converts to a 12-hour clock: 00:05 is logged as (AM)12:05 and 13:05 as (PM)01:05.
    int hour12 = st.wHour % 12;
    if (hour12 == 0) hour12 = 12;
    CString when;
    when.Format(_T("%04d-%02d-%02d-(%s)%02d:%02d"), st.wYear, st.wMonth, st.wDay, st.wHour < 12 ? _T("AM") : _T("PM"),
                hour12, st.wMinute);
    CGlobalFunction::DebugAndLogPrint(_T("[SMS] Date & Time\t\t\t: %s"), (LPCTSTR)when);
  }
  CGlobalFunction::DebugAndLogPrint(_T("[SMS] Phone Number\t\t: %s"),
                                    (LPCTSTR)NumberTail(item.GetSendOrReceivedPhoneNumber()));
  CGlobalFunction::DebugAndLogPrint(_T("[SMS] Message string\t\t: %d characters"),
                                    (int)CString(item.GetMainMessage()).GetLength());
}

// ---- waiting long messages ----

void CIncomingSms::FileOverdue(ULONGLONG now) {
  // The subtraction below is unsigned. With now smaller than the wait it would wrap to a huge
  // value and every waiting message would count as overdue. With a wait of 600000 and now at
  // 700000, messages begun at 100000 or earlier are taken.
  if (now < m_nLongWait) return;
  std::vector<LongMessage> due = m_table.TakeWaitingSince(now - m_nLongWait);
  for (LongMessage& m : due) FileLong(m, false);
  Run();
}

void CIncomingSms::FileHeldAtClose() {
  // This empties the table, so messages skipped below are dropped from memory only and remain in
  // their stores.
  std::vector<LongMessage> all = m_table.TakeAll();
  for (LongMessage& m : all) {
    // Parts a store still holds are read again at the next start; a message
    // with a part that no store holds any more is filed as far as it came.
    bool handedOver = false;
    for (auto& [seq, part] : m.parts) handedOver |= part.storage.where == SmsStorage::kNone;
    if (!handedOver) continue;
    FileLong(m, false);
  }
  // No deletions now: the port may be gone; the store readers clear them at the next start.
  m_deletions.clear();
}

ULONGLONG CIncomingSms::NextDue() const {
  ULONGLONG oldest = m_table.OldestArrival();
  // Zero is kept for "nothing waits", so it is returned without adding the wait.
  return oldest ? oldest + m_nLongWait : 0;
}
