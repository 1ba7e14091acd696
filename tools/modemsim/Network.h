// The radio side: power, registration, the operators a scan finds, the
// serving operator, signal, technology, system mode and bands.
#pragma once

#include <string>
#include <vector>

namespace modemsim {

struct Operator {
  std::string longName;
  std::string shortName;
  std::string numeric;  // MCC followed by MNC
  int act = 2;          // 0 GSM, 2 UTRAN
  bool forbidden = false;
};

class Network {
 public:
  // "+CREG" status: 0 not registered, 1 home, 2 searching, 3 denied, 4 unknown, 5 roaming.
  int registration = 1;
  // What the network gives when the radio is on and the SIM ready.
  int coverage = 1;
  int lac = 0x1A2B;
  int cellId = 0x00C1;
  std::vector<Operator> operators{
      {"Tavrino Mobile", "TAVMOB", "26201", 2},
      {"Tavrino Mobile", "TAVMOB", "26201", 0},
      {"Pelta Net", "PELTA", "26202", 2},
      {"Nordfunk", "NORDF", "26203", 0, true},
  };
  int serving = 0;           // index into operators
  bool manualSelection = false;
  int copsFormat = 0;        // 0 long, 1 short, 2 numeric
  std::string spn = "Tavrino";  // service-provider name of the SIM ("*TSPN")
  int signalLevel = 4;       // bars 0..5, -1 none
  std::string technology = "3G";
  std::string extraTechnology = "HSDPA";
  int systemMode = 5;        // "%IPSYS": 0 GSM only, 1 UMTS only, 5 any
  std::vector<std::string> bands{"ANY"};  // bands switched on by "%IPBM"
  int scanMillis = 0;        // time a "+COPS=?" scan takes

  bool Registered() const { return registration == 1 || registration == 5; }
  const Operator* Serving() const;
  // "+CSQ" RSSI 0..31 from the bars, 99 when unknown.
  int Rssi() const;
  // The MCC-MNC the network state reports: the serving operator's.
  std::string MccMnc() const;
};

}  // namespace modemsim
