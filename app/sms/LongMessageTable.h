// The parts of long messages that have not all arrived yet. A message is
// keyed by its sender, its reference (8- or 16-bit) and its part count, so
// two senders that happen to use one reference never mix. Parts may come
// in any order and more than once; a message is handed out when its last
// part arrives, or as far as it came once it has waited too long. Each part
// remembers where it is stored, so every one can be deleted once the
// message is filed.
#pragma once

#include <afx.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

// Where a received message is kept until it is filed.
struct SmsStorage {
  enum Where {
    kNone = 0,   // nowhere we delete from (a report, or the sender deletes it)
    kSim = 1,    // the SIM's store ("SM")
    kModem = 2,  // the modem's own store ("ME")
  };
  Where where = kNone;
  int index = 0;
  bool operator==(const SmsStorage& o) const { return where == o.where && index == o.index; }
};

struct LongMessagePart {
  CString text;
  SmsStorage storage;
};

struct LongMessage {
  CString number;
  int referenceBits = 8;
  int reference = 0;
  int total = 0;
  int alphanumeric = 0;
  int dataCoding = 0;
  int messageClass = 0;
  std::string timeStamp;  // of part 1, else of the first part that came
  ULONGLONG firstArrival = 0;
  std::map<int, LongMessagePart> parts;  // by sequence, 1 to total
  std::vector<SmsStorage> repeats;       // stored copies of parts that came twice

  bool Complete() const { return (int)parts.size() == total; }
  // The parts' texts in sequence order.
  CString Text() const;
  // Every stored copy of its parts.
  std::vector<SmsStorage> Storages() const;
  // The storage of part 1, else of the lowest part there is.
  SmsStorage FirstStorage() const;
};

class CLongMessageTable {
 public:
  // Adds a part; true with the whole message in `done` when it was the last.
  bool Add(const CString& number, int referenceBits, int reference, int total, int sequence,
           const LongMessagePart& part, int alphanumeric, int dataCoding, int messageClass,
           const std::string& timeStamp, ULONGLONG now, LongMessage& done);
  // Takes out the messages whose first part came at or before `before`, in
  // the order they began.
  std::vector<LongMessage> TakeWaitingSince(ULONGLONG before);
  std::vector<LongMessage> TakeAll() { return TakeWaitingSince(~0ULL); }
  size_t Size() const { return m_messages.size(); }
  bool Empty() const { return m_messages.empty(); }
  // The earliest first arrival among the waiting messages; 0 when none.
  ULONGLONG OldestArrival() const;

 private:
  using Key = std::tuple<std::u16string, int, int, int>;  // sender, bits, reference, total
  std::map<Key, LongMessage> m_messages;
};
