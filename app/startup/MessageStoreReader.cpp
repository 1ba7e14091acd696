// The message-store reader: the storage counts, every message of the SIM
// copied into the database (they stay on the SIM), every message of the
// modem's own memory handed to the new-message decoder (they are deleted
// from the modem). Message texts and PDUs never reach the log: lengths and
// the sender's last digits only.
#include <GlobalFunction.h>
#include <MessageTable.h>
#include <codec/SmsCodec.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "SimReaders.h"

namespace {

constexpr UINT kUnsupportedText = 759;

bool Has(const CString& text, LPCTSTR what) { return text.Find(what) >= 0; }

CString Tail(const std::u16string& number) {
  CString s(number.c_str());
  return s.Right(4);
}

CString UnsupportedText() {
  CString s = CGlobalFunction::GetStringFromResource(kUnsupportedText);
  return s.IsEmpty() ? CString(_T("Unsupported message")) : s;
}

// The storage counts, retried while the modem is there and no stop is asked.
bool ReadCounts(SimReaderContext& ctx, int nStorage, CString& response, CStringArray& fields) {
  for (;;) {
    if (ctx.StopAsked()) return false;
    if (ctx.pAt->GetMemoryInfo(response, nStorage) == error_S_OK) break;
    ctx.Wait(ctx.timing.retryPause);
  }
  int at = response.Find(_T("+CPMS"));
  CString line = response.Mid(at < 0 ? 0 : at);
  int end = line.FindOneOf(_T("\r\n"));
  if (end >= 0) line = line.Left(end);
  fields.RemoveAll();
  CGlobalFunction::CommaTokenizeToArray(line, fields);
  return true;
}

// The PDU of a "+CMGR" answer: the line after its header.
std::string PduOfAnswer(const CString& response) {
  int at = response.Find(_T("+CMGR"));
  if (at < 0) return std::string();
  int lf = response.Find('\n', at);
  if (lf < 0) return std::string();
  CString rest = response.Mid(lf + 1);
  int end = rest.FindOneOf(_T("\r\n"));
  CString pdu = end < 0 ? rest : rest.Left(end);
  pdu.Trim();
  std::string out;
  for (int i = 0; i < pdu.GetLength(); ++i) out += (char)pdu[i];
  return out;
}

void SetTime(CMessageItem& item, bool bSent, const std::string& stamp) {
  UINT high = 0, low = 0;
  if (bSent) {
    if (!stamp.empty()) CSmsCodec::TimeStampToFileTime(stamp, high, low);
  } else if (stamp == "10101000000010") {
    // the modem's "no time" stamp
  } else if (stamp.empty() || !CSmsCodec::TimeStampToFileTime(stamp, high, low)) {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    FILETIME ft{};
    ::SystemTimeToFileTime(&now, &ft);
    high = ft.dwHighDateTime;
    low = ft.dwLowDateTime;
  }
  item.SetSendOrReceivedTime(high, low, 1);
}

CMessageItem MakeItem(int nIndex, int bNoReply, bool bSent, const CString& number, const CString& text,
                      const std::string& stamp) {
  CMessageItem item;
  item.SetMessageType(bSent ? MESSAGE_TYPE_SENT : MESSAGE_TYPE_RECEIVED);
  item.SetMessageStoredPosition(bSent ? MESSAGE_STORED_POSITION_SENT : MESSAGE_STORED_POSITION_INBOX);
  item.SetReadOrNotStatus(1);
  item.SetStoragePosition(STORAGE_POSITION_USIM);
  item.SetSendOrReceivedPhoneNumber(CGlobalFunction::MakeFullPhoneNumber(number));
  item.SetNoReply(bNoReply);
  item.SetUSIMIndex(nIndex);
  item.SetMainMessage(text);
  SetTime(item, bSent, stamp);
  return item;
}

// A message read from the SIM, kept until the whole store has been read so
// that a reading cut short stores nothing half.
struct ReadItem {
  CMessageItem item;
  int reference = -1;        // a long message's reference, else -1
  std::vector<int> lengths;  // its parts' user-data lengths
  bool complete = true;
};
using ReadItems = std::vector<ReadItem>;

void StoreSimMessage(ReadItems& out, int nIndex, int bNoReply, bool bSent, const CString& number,
                     const CString& text, const std::string& stamp) {
  ReadItem r;
  r.item = MakeItem(nIndex, bNoReply, bSent, number, text, stamp);
  out.push_back(r);
}

void StoreSimLongMessage(ReadItems& out, int nIndex, int bNoReply, bool bSent, const CString& number,
                         const CString& indexList, const CString& text, const std::string& stamp, int reference,
                         std::vector<int> lengths, bool complete) {
  ReadItem r;
  r.item = MakeItem(nIndex, bNoReply, bSent, number, text, stamp);
  r.item.SetIndexArray(indexList);
  r.reference = reference;
  r.lengths = std::move(lengths);
  r.complete = complete;
  out.push_back(r);
}

void Flush(CSQLEngine& engine, ReadItems& items) {
  for (ReadItem& r : items) {
    if (r.reference >= 0) {
      // The engine's counts of a reference go with the next long message stored.
      for (int length : r.lengths) engine.IncreamentLongMSGRefIndex(r.reference, length);
      engine.SetBrokenMessageIndex(r.reference, r.complete ? 0 : 1);
    }
    engine.InsertNewMessageItem(r.item, 0);
  }
  items.clear();
}

// The parts of one long message, found by sender, direction and reference.
struct LongMessage {
  struct Part {
    int index = 0;
    int length = 0;
    CString text;
  };
  int total = 0;
  int bNoReply = 0;
  std::string stamp;  // of the first part read
  std::map<int, Part> parts;  // by sequence number
  int firstIndex = 0;         // the SIM index read first, for the order of the rest
};
using LongKey = std::tuple<bool, std::u16string, int, int>;  // sent, number, reference, total

void StoreLong(ReadItems& out, const LongKey& key, LongMessage& m) {
  const int reference = std::get<2>(key) & 0xFF;
  CString text, indexes;
  int partOne = 0;
  std::vector<int> lengths;
  for (auto& [seq, part] : m.parts) {
    text += part.text;
    if (!indexes.IsEmpty()) indexes += _T(",");
    CString n;
    n.Format(_T("%d"), part.index);
    indexes += n;
    if (!partOne) partOne = part.index;
    lengths.push_back(part.length);
  }
  const bool complete = (int)m.parts.size() == m.total;
  if (!complete)
    CGlobalFunction::DebugAndLogPrint(_T("[SMS][WARNING] Long message from ...%s stored with %d of %d parts"),
                                      (LPCTSTR)Tail(std::get<1>(key)), (int)m.parts.size(), m.total);
  StoreSimLongMessage(out, partOne, m.bNoReply, std::get<0>(key), CString(std::get<1>(key).c_str()), indexes, text,
                      m.stamp, reference, std::move(lengths), complete);
}

int StoppedSms(LPCTSTR text) {
  CGlobalFunction::DebugAndLogPrint(text);
  return 0;
}

}  // namespace

int LoadSmsFromSM(SimReaderContext& ctx) {
  CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] Start LoadSmsFromSM"));
  CSQLEngine& engine = *ctx.pEngine;
  CString response;
  CStringArray f;
  if (!ReadCounts(ctx, 0, response, f)) return StoppedSms(_T("[SMS][THREAD] return by CLOSING or DEVICEREMOVE.\n"));
  if (f.GetSize() < 6) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR] LoadSmsFromSM Tokenize Error!!!"));
    return 1;
  }
  const int used = _ttoi(f[0]), capacity = _ttoi(f[1]);
  ctx.pFlags->SetUSIMMSGUsedCount(used);
  ctx.pFlags->SetUSIMMSGMaxCount(capacity);

  std::map<LongKey, LongMessage> pending;
  ReadItems items;
  int found = 0;
  for (int j = 1; j <= capacity; ++j) {
    if (ctx.StopAsked()) return StoppedSms(_T("[SMS][THREAD] return by CLOSING or DEVICEREMOVE.\n"));
    ctx.Wait(ctx.timing.commandGap);
    DS_ERROR r = error_S_FAIL;
    for (int attempt = 0; attempt < 3; ++attempt) {
      r = ctx.pAt->GetMessageW(j, response, 0);
      if (r == error_S_OK || r == error_S_CLOSE || Has(response, _T("invalid memory index"))) break;
      ctx.Wait(ctx.timing.readRetryPause);
      if (ctx.StopAsked()) return StoppedSms(_T("[SMS][THREAD] return by CLOSING or DEVICEREMOVE.\n"));
    }
    // The port went: what was read is not stored half.
    if (r == error_S_CLOSE) return 0;
    if (Has(response, _T("invalid memory index"))) {
      CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] invalid memory index : %d"), j);
      continue;
    }
    if (r != error_S_OK || response.Find(_T("OK"), 6) < 0) continue;
    std::string pdu = PduOfAnswer(response);
    if (pdu.empty()) continue;
    ++found;
    CSmsCodec::SmsMessage m;
    // A record cut short keeps what it holds when its number and some text are there.
    if (!CSmsCodec::DecodeSmsPdu(pdu, m) && (m.messageType < 0 || m.number.empty() || m.text.empty())) {
      CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] Unreadable message at %d (%d hex digits)"), j,
                                        (int)pdu.size());
      continue;
    }
    const CString number(m.number.c_str());
    if (m.messageType == 2) {
      // A status report: filed as the delivery report for its recipient.
      StoreSimMessage(items, j, 0, false, number, _T("Delivery Report"), m.timeStamp);
      continue;
    }
    const bool sent = m.messageType == 1;
    if (sent && m.number.empty()) continue;
    const int bNoReply = m.alphanumeric ? 1 : 0;
    CString text(m.text.c_str());
    if (m.protocolId == 0x11) text = UnsupportedText();
    std::string stamp = sent ? std::string() : m.timeStamp;
    if (m.header.referenceBits > 0 && m.header.total > 1) {
      LongKey key{sent, m.number, m.header.reference, m.header.total};
      auto it = pending.find(key);
      if (it != pending.end() && it->second.parts.count(m.header.sequence)) {
        // The same part again: a new message with a reference used before.
        StoreLong(items, it->first, it->second);
        pending.erase(it);
        it = pending.end();
      }
      if (it == pending.end()) {
        LongMessage fresh;
        fresh.total = m.header.total;
        fresh.bNoReply = bNoReply;
        fresh.stamp = stamp;
        fresh.firstIndex = j;
        it = pending.emplace(key, fresh).first;
      }
      LongMessage::Part part;
      part.index = j;
      part.length = m.userDataLength;
      part.text = text;
      it->second.parts[m.header.sequence] = part;
      if (m.header.sequence == 1 && !stamp.empty()) it->second.stamp = stamp;
      if ((int)it->second.parts.size() == it->second.total) {
        StoreLong(items, it->first, it->second);
        pending.erase(it);
      }
      continue;
    }
    if (m.header.octets > 0 && m.header.referenceBits == 0) text = UnsupportedText();
    StoreSimMessage(items, j, bNoReply, sent, number, text, stamp);
  }
  // Parts that never completed are kept as they are, in the order they were found.
  std::vector<std::pair<int, LongKey>> rest;
  for (auto& [key, m] : pending) rest.push_back({m.firstIndex, key});
  std::sort(rest.begin(), rest.end());
  for (auto& [first, key] : rest) StoreLong(items, key, pending[key]);
  CGlobalFunction::DebugAndLogPrint(_T("[SMS][INFO] %d of %d SIM records read"), found, used);
  // A modem gone meanwhile has had its side of the database dropped.
  if (ctx.StopAsked()) return StoppedSms(_T("[SMS][THREAD] return by CLOSING or DEVICEREMOVE.\n"));
  Flush(engine, items);
  engine.RefreshCurrentItemList(0);
  return 1;
}

int LoadMESMS(SimReaderContext& ctx) {
  CString response;
  CStringArray f;
  auto stopped = [] { return StoppedSms(_T("[SMS][THREAD][LoadMESMS] return by closing or deviceremoval.")); };
  if (!ReadCounts(ctx, 1, response, f)) return stopped();
  if (f.GetSize() < 6) {
    CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] GetMemoryInfo() Tokenize Error!!!"));
    return 1;
  }
  const int used = _ttoi(f[4]), capacity = _ttoi(f[5]);
  std::vector<int> indexes, filed;
  for (int i = 1; i <= capacity && (int)indexes.size() < used; ++i) {
    if (ctx.StopAsked()) return stopped();
    ctx.Wait(ctx.timing.commandGap);
    DS_ERROR r = ctx.pAt->GetMessageW(i, response, 0);
    if (r == error_S_CLOSE) return stopped();
    if (r != error_S_OK || response.Find(_T("OK"), 6) < 0 || Has(response, _T("invalid memory index"))) continue;
    indexes.push_back(i);
    // The decoder files it on the window's thread; the text stays ours. Only
    // what it took (a non-zero answer) may leave the modem.
    if (ctx.hNotify && ::SendMessage(ctx.hNotify, WM_SMS_PDU_RECEIVED, (WPARAM)&response, (LPARAM)i))
      filed.push_back(i);
  }
  if ((int)indexes.size() == used) {
    for (int i : filed) {
      if (ctx.StopAsked()) return stopped();
      ctx.Wait(ctx.timing.commandGap);
      ctx.pAt->DelItem(i, 1);
    }
  }
  if (!ReadCounts(ctx, 0, response, f)) return stopped();
  return 1;
}

int RunMessageStoreReader(SimReaderContext& ctx) {
  CString response;
  CStringArray f;
  auto stopped = [] {
    CGlobalFunction::DebugAndLogPrint(_T("[SMS][THREAD] return by CLOSING or DEVICEREMOVE.\n"));
    return READER_STOPPED;
  };
  if (!ReadCounts(ctx, 0, response, f)) return stopped();
  CGlobalFunction::DebugAndLogPrint(_T("[AT][COMMAND][RESPONSE] : [Command] %s \n[Response] : %s"),
                                    _T("AT+CPMS=\"SM\",\"SM\",\"ME\""), (LPCTSTR)response);
  if (f.GetSize() < 6) {
    CGlobalFunction::DebugAndLogPrint(_T("[AT][ERROR] GetMemoryInfo() - Tokenize Error!!"));
    if (ctx.hNotify) ::SendMessage(ctx.hNotify, WM_SIM_READ_COMPLETE, 0, 0);
    return READER_END_0;
  }
  const int simUsed = _ttoi(f[0]), simMax = _ttoi(f[1]), meUsed = _ttoi(f[4]), meMax = _ttoi(f[5]);
  ctx.pFlags->SetUSIMMSGUsedCount(simUsed);
  ctx.pFlags->SetUSIMMSGMaxCount(simMax);
  CGlobalFunction::DebugAndLogPrint(_T("[SIM][INFO] Sim Used= %d, Sim Max = %d, ME Used = %d, ME Max = %d"), simUsed,
                                    simMax, meUsed, meMax);
  if (simUsed > 0 && !LoadSmsFromSM(ctx)) return ctx.StopAsked() ? READER_STOPPED : stopped();
  if (meUsed > 0 && !LoadMESMS(ctx)) return READER_STOPPED;
  const int full = simMax > 0 && simUsed == simMax ? 1 : 0;
  if (ctx.hNotify) ::SendMessage(ctx.hNotify, WM_SIM_READ_COMPLETE, (WPARAM)full, 1);
  return full ? READER_END_1 : READER_END_0;
}

UINT ReadMessageStores(LPVOID pParam) {
  auto* ctx = static_cast<SimReaderContext*>(pParam);
  if (!ctx || !ctx->pAt || !ctx->pEngine || !ctx->pFlags) return 0;
  RunMessageStoreReader(*ctx);
  return 0;
}
