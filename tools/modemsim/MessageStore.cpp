/*
 * Keeps messages in a sparse map keyed by slot number, so a free slot is simply a missing key.
 */
#include "MessageStore.h"

namespace modemsim {

int StoredMessage::TpduLength() const {
  if (pdu.size() < 2) return 0;
  int sca = std::stoi(pdu.substr(0, 2), nullptr, 16);
  // Takes off the length octet and the address it counts: 26 octets starting "07" give 26 - 1 - 7
  // = 18.
  int octets = static_cast<int>(pdu.size() / 2) - 1 - sca;
  return octets < 0 ? 0 : octets;
}

int MessageStore::Add(StoredMessage m) {
  for (int i = 1; i <= capacity_; ++i)
    if (!slots_.count(i)) {
      slots_[i] = std::move(m);
      return i;
    }
  return 0;
}

bool MessageStore::Put(int index, StoredMessage m) {
  if (index < 1 || index > capacity_) return false;
  slots_[index] = std::move(m);
  return true;
}

StoredMessage* MessageStore::Find(int index) {
  auto it = slots_.find(index);
  return it == slots_.end() ? nullptr : &it->second;
}

bool MessageStore::Remove(int index) { return slots_.erase(index) > 0; }

}  // namespace modemsim
