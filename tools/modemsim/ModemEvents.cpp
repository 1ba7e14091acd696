// State changes that the modem announces on its own: arriving messages and
// status reports, registration, signal, radio, packet data, and the periodic
// traffic and engineering reports.
#include "Modem.h"

#include <cstdio>

namespace modemsim {

namespace {
// Keeps the low 16 bits so the result is always four digits: 26 gives "001A", 0x12345 gives
// "2345".
std::string Hex4(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%04X", v & 0xFFFF);
  return b;
}
}  // namespace

void Modem::FlushBufferedIndications() {
  std::vector<std::string> lines;
  // Swapping empties the buffer first, so no indication is said twice. The entries already carry
  // their line ends, hence Raw.
  lines.swap(bufferedIndications_);
  for (auto& l : lines) Raw(l);
}

bool Modem::DeliverSms(const std::string& pdu, bool classTwo, std::string* error) {
  MessageStore* store = classTwo ? &sm : Store(prefStores[2]);
  if (!store) store = &me;
  if (store->Full()) {
    if (error) *error = store->name() + " store is full";
    return false;
  }
  // Add cannot return 0 here: fewer used slots than the capacity means some index from 1 up to it
  // is free.
  int index = store->Add({0, pdu});
  // "+CNMI" mt 0 keeps the message silently; mode 0 holds the indication
  // back until indications are switched on again.
  if (term.cnmi[1] == 0) return true;
  std::string urc = "\r\n+CMTI: \"" + store->name() + "\"," + std::to_string(index) + "\r\n";
  if (term.cnmi[0] == 0) bufferedIndications_.push_back(urc);
  else Raw(urc);
  return true;
}

void Modem::DeliverStatusReport(const std::string& pdu) {
  // With ds at 0 the report is dropped, neither stored nor held back for later.
  if (term.cnmi[3] == 0) return;
  // The length counts the octets after the service-centre address.
  char len[16];
  std::snprintf(len, sizeof len, "%02d", StoredMessage{0, pdu}.TpduLength());
  std::string urc = "\r\n+CDS: " + std::string(len) + "\r\n" + pdu + "\r\n";
  if (term.cnmi[0] == 0) bufferedIndications_.push_back(urc);
  else Raw(urc);
}

// A query puts the creg setting first: with creg 2, registration 1, lac 195 and cell 6699 it gives
// +CREG: 2,1,"00C3","1A2B". The unsolicited form leaves out the leading 2.
std::string Modem::RegistrationLine(bool query) const {
  std::string s = "+CREG: ";
  if (query) s += std::to_string(term.creg) + ",";
  s += std::to_string(net.registration);
  if (term.creg == 2 && net.Registered()) s += ",\"" + Hex4(net.lac) + "\",\"" + Hex4(net.cellId) + "\"";
  return s;
}

std::string Modem::NetworkStateLine() const {
  // With the radio off the level reads -1, whatever signal is set.
  int level = cfun == 1 ? net.signalLevel : -1;
  if (!net.Registered())
    return "%NWSTATE: " + std::to_string(level) + "," + net.MccMnc() + ",NONE,NONE";
  return "%NWSTATE: " + std::to_string(level) + "," + net.MccMnc() + "," + net.technology + "," +
         (net.extraTechnology.empty() ? "NONE" : net.extraTechnology);
}

void Modem::ReportNetworkState() {
  if (term.nwstate) Unsolicited(NetworkStateLine());
}

void Modem::SetRegistration(int status) {
  if (status == net.registration) return;
  // Set before the reports, which read the new value from net. Setting the same status again
  // returns above and announces nothing.
  net.registration = status;
  if (term.creg >= 1) Unsolicited(RegistrationLine(false));
  ReportNetworkState();
  // Packet data cannot outlive registration, so it is closed here, after the registration lines
  // have been announced.
  if (!net.Registered() && pdp.state != 0) PacketStateChanged(0, 30);
}

void Modem::SetSignal(int level) {
  if (level == net.signalLevel) return;
  net.signalLevel = level;
  ReportNetworkState();
}

void Modem::SetTechnology(const std::string& tech, const std::string& extra) {
  net.technology = tech;
  net.extraTechnology = extra;
  ReportNetworkState();
}

void Modem::SetRadio(int mode) {
  // The switch wins over the request: asking for 1 while it is on leaves the radio in mode 4.
  if (mode == 1 && rfKill) mode = 4;
  cfun = mode;
  UpdateRegistration();
}

void Modem::UpdateRegistration() {
  // Registered only with the radio on and a SIM that is ready.
  SetRegistration(cfun == 1 && sim.State() == SimCard::Lock::Ready ? net.coverage : 0);
}

void Modem::PacketStateChanged(int state, int cause) {
  pdp.state = state;
  // The counters start at zero with each activation and keep their last values when the connection
  // closes.
  if (state == 1) pdp.uplink = pdp.downlink = 0;
  Unsolicited("%IPDPACT: 1," + std::to_string(state) + "," + std::to_string(cause));
  RestartPeriodicReports();
}

void Modem::ReportTraffic() {
  Unsolicited("*TGCOUNT: 1," + std::to_string(pdp.uplink) + "," + std::to_string(pdp.downlink));
}

// The serving operator's number is split after three digits, "26201" into 262 and 01. A signal
// level of 3 gives RXLEV 30 on 2G, or RSCP -110 + 24 = -86 otherwise.
void Modem::ReportEngineering() {
  const Operator* op = net.Serving();
  std::string mccmnc = op ? op->numeric : "00000";
  std::string block;
  block += "\r\n*TENGMODE: " + net.technology + "," + mccmnc.substr(0, 3) + "," + mccmnc.substr(3) + "," +
           Hex4(net.lac) + "," + Hex4(net.cellId) + "\r\n";
  if (net.technology == "2G" || net.technology == "EDGE")
    block += "*TENGMODE: ARFCN: 62, BSIC: 17, RXLEV: " + std::to_string(net.signalLevel * 10) + "\r\n";
  else
    block += "*TENGMODE: UARFCN: 10700, PSC: 123, RSCP: " + std::to_string(-110 + net.signalLevel * 8) +
             ", ECIO: -6\r\n";
  block += "*TENGMODE: END\r\n";
  Raw(block);
}

void Modem::RestartPeriodicReports() {
  // Each restart starts new chains; a chain whose token is stale stops.
  unsigned tg = ++tgTimer_;
  // Traffic reports run only in mode 4 with the connection up; a period of 0 or less falls back to
  // five seconds.
  if (term.tgcountMode == 4 && pdp.state == 1)
    Later(Millis(term.tgcountPeriod > 0 ? term.tgcountPeriod * 1000 : 5000), [this, tg] { TrafficTick(tg); });
  unsigned eng = ++engTimer_;
  if (term.tengmode) Later(Millis(5000), [this, eng] { EngineeringTick(eng); });
}

void Modem::TrafficTick(unsigned token) {
  // If a restart raises tgTimer_ from 3 to 4, the tick still holding 3 ends here without
  // scheduling another, so two chains never report side by side.
  if (token != tgTimer_ || pdp.state != 1 || term.tgcountMode != 4) return;
  // Counted before reporting, so the line includes this tick's traffic.
  pdp.uplink += pdp.uplinkRate;
  pdp.downlink += pdp.downlinkRate;
  ReportTraffic();
  Later(Millis(term.tgcountPeriod > 0 ? term.tgcountPeriod * 1000 : 5000), [this, token] { TrafficTick(token); });
}

void Modem::EngineeringTick(unsigned token) {
  // Follows the same token rule, but does not depend on packet data being active.
  if (token != engTimer_ || !term.tengmode) return;
  ReportEngineering();
  Later(Millis(5000), [this, token] { EngineeringTick(token); });
}

}  // namespace modemsim
