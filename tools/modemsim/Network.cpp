#include "Network.h"

namespace modemsim {

const Operator* Network::Serving() const {
  if (!Registered() || serving < 0 || serving >= static_cast<int>(operators.size())) return nullptr;
  return &operators[serving];
}

int Network::Rssi() const {
  if (signalLevel < 0) return 99;
  int v = signalLevel * 6 + 1;
  return v > 31 ? 31 : v;
}

std::string Network::MccMnc() const {
  const Operator* op = Serving();
  return op ? op->numeric : std::string("00000");
}

}  // namespace modemsim
