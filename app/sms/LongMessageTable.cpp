/*
 * Joins the parts of long messages in a map of unfinished ones. Add opens an entry with the first
 * part to arrive and moves the message out once the number of distinct parts reaches the total.
 * Entries that do not fill up leave through TakeWaitingSince, and OldestArrival tells when that is
 * next due. Storages then lists the stored copies to delete.
 */
#include "LongMessageTable.h"

#include <algorithm>

CString LongMessage::Text() const {
  CString text;
  for (const auto& [seq, part] : parts) text += part.text;
  return text;
}

std::vector<SmsStorage> LongMessage::Storages() const {
  std::vector<SmsStorage> out;
  for (const auto& [seq, part] : parts)
    if (part.storage.where != SmsStorage::kNone) out.push_back(part.storage);
  // A repeat is added only if its place is not listed yet.
  for (const SmsStorage& s : repeats)
    if (s.where != SmsStorage::kNone && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  return out;
}

SmsStorage LongMessage::FirstStorage() const {
  return parts.empty() ? SmsStorage() : parts.begin()->second.storage;
}

bool CLongMessageTable::Add(const CString& number, int referenceBits, int reference, int total, int sequence,
                            const LongMessagePart& part, int alphanumeric, int dataCoding, int messageClass,
                            const std::string& timeStamp, ULONGLONG now, LongMessage& done) {
  Key key{std::u16string((LPCTSTR)number), referenceBits, reference, total};
  auto it = m_messages.find(key);
  if (it == m_messages.end()) {
    LongMessage m;
    m.number = number;
    m.referenceBits = referenceBits;
    m.reference = reference;
    m.total = total;
    m.alphanumeric = alphanumeric;
    m.dataCoding = dataCoding;
    m.messageClass = messageClass;
    m.timeStamp = timeStamp;
    m.firstArrival = now;
    it = m_messages.emplace(key, std::move(m)).first;
  }
  LongMessage& m = it->second;
  auto have = m.parts.find(sequence);
  if (have != m.parts.end()) {
    // The network sent it again: the first copy stays, the second is deleted with it.
    if (!(have->second.storage == part.storage)) m.repeats.push_back(part.storage);
    return false;
  }
  m.parts.emplace(sequence, part);
  if (sequence == 1 && !timeStamp.empty()) m.timeStamp = timeStamp;
  // Completeness is a mere count, so the caller must pass a sequence from 1 to total. With a total
  // of 3, parts 3, 1 and 2 complete the message on the third call.
  if (!m.Complete()) return false;
  done = std::move(m);
  m_messages.erase(it);
  return true;
}

std::vector<LongMessage> CLongMessageTable::TakeWaitingSince(ULONGLONG before) {
  std::vector<LongMessage> out;
  for (auto it = m_messages.begin(); it != m_messages.end();) {
    if (it->second.firstArrival <= before) {
      out.push_back(std::move(it->second));
      it = m_messages.erase(it);
    } else {
      ++it;
    }
  }
  // The map runs in key order, so the messages are put in order of arrival here.
  std::stable_sort(out.begin(), out.end(),
                   [](const LongMessage& a, const LongMessage& b) { return a.firstArrival < b.firstArrival; });
  return out;
}

ULONGLONG CLongMessageTable::OldestArrival() const {
  ULONGLONG oldest = 0;
  for (const auto& [key, m] : m_messages)
    if (!oldest || m.firstArrival < oldest) oldest = m.firstArrival;
  return oldest;
}
