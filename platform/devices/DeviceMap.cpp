// The device map: the rules that give a system device one of the modem's
// friendly names.
#include <tav/devices.h>
#include <tav/roots.h>
#include <win/kernel.h>

#include <cctype>
#include <fstream>
#include <sstream>

namespace tav {
namespace {

// Decides which friendly name a device gets from its properties. LoadDeviceRules reads the map
// file anew on each call, ParseDeviceMap turns its lines into rules, and the built-in rules are
// appended unless a nodefaults line is present. MapDevice then walks the list in order and takes
// the first rule whose properties all match, so a rule from the file wins over a built-in one.
std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The pattern is a list of choices split at '|' and compared without regard to case. A '*' at the
// end of a choice makes it a prefix: "cdc_*" matches "CDC_ACM", and "*" alone matches any value. A
// '*' elsewhere is an ordinary character.
bool ValueMatches(const std::string& pattern, const std::string& value) {
  std::string v = Lower(value);
  std::istringstream choices(pattern);
  std::string choice;
  while (std::getline(choices, choice, '|')) {
    choice = Lower(choice);
    if (!choice.empty() && choice.back() == '*') {
      choice.pop_back();
      if (v.compare(0, choice.size(), choice) == 0) return true;
    } else if (v == choice) {
      return true;
    }
  }
  return false;
}

bool ValidKey(const std::string& key) {
  if (key.empty()) return false;
  for (char c : key)
    if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'))
      return false;
  return true;
}

}  // namespace

std::filesystem::path DeviceMapPath() { return ConfigDir() / "device-map.conf"; }

std::vector<DeviceRule> DefaultDeviceRules() {
  // The AT port of each driver family: cdc_acm modems answer on their first
  // interface, Qualcomm (qcserial) ones on the third, and the option driver's
  // modems (Huawei, ZTE, Alcatel and others) on the first.
  return {
      {kModemFriendlyName, {{"SUBSYSTEM", "tty"}, {"ID_USB_DRIVER", "cdc_acm"}, {"ID_USB_INTERFACE_NUM", "00"}}},
      {kModemFriendlyName, {{"SUBSYSTEM", "tty"}, {"ID_USB_DRIVER", "qcserial"}, {"ID_USB_INTERFACE_NUM", "02"}}},
      {kModemFriendlyName, {{"SUBSYSTEM", "tty"}, {"ID_USB_DRIVER", "option"}, {"ID_USB_INTERFACE_NUM", "00"}}},
      {kAdapterFriendlyName,
       {{"SUBSYSTEM", "net"}, {"ID_USB_DRIVER", "qmi_wwan|cdc_mbim|huawei_cdc_ncm|sierra_net"}}},
  };
}

std::vector<DeviceRule> ParseDeviceMap(const std::string& text, bool* useDefaults, std::vector<std::string>* errors) {
  std::vector<DeviceRule> rules;
  if (useDefaults) *useDefaults = true;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // A '#' cuts the line wherever it stands, so a value cannot hold one; nor can it hold a space,
    // because terms are split at whitespace.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind)) continue;
    auto fail = [&](const std::string& why) {
      if (errors) errors->push_back("line " + std::to_string(number) + ": " + why);
    };
    if (kind == "nodefaults") {
      if (useDefaults) *useDefaults = false;
      continue;
    }
    DeviceRule rule;
    if (kind == "modem") rule.friendlyName = kModemFriendlyName;
    else if (kind == "adapter") rule.friendlyName = kAdapterFriendlyName;
    else {
      fail("\"" + kind + "\" is neither modem nor adapter");
      continue;
    }
    std::string term;
    bool ok = true;
    while (words >> term) {
      auto eq = term.find('=');
      std::string key = term.substr(0, eq);
      // The first '=' splits the term, so a value may contain further ones. "ID_MODEL=" is refused
      // because eq + 1 equals its length of 9.
      if (eq == std::string::npos || !ValidKey(key) || eq + 1 == term.size()) {
        fail("\"" + term + "\" is not PROPERTY=value");
        ok = false;
        break;
      }
      rule.match.emplace_back(key, term.substr(eq + 1));
    }
    // One bad term drops the whole rule; keeping the terms before it would leave a looser rule
    // that matches more devices.
    if (!ok) continue;
    // MapDevice would take a rule without terms as matching every device.
    if (rule.match.empty()) {
      fail("a rule needs at least one PROPERTY=value");
      continue;
    }
    rules.push_back(std::move(rule));
  }
  return rules;
}

std::vector<DeviceRule> LoadDeviceRules() {
  std::vector<DeviceRule> rules;
  bool useDefaults = true;
  std::ifstream in(DeviceMapPath(), std::ios::binary);
  // With no readable file useDefaults stays true, and the built-in rules alone apply.
  if (in) {
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    rules = ParseDeviceMap(text.str(), &useDefaults, &errors);
    for (auto& e : errors)
      OutputDebugStringA(("[DEVICE][ERROR] " + DeviceMapPath().string() + " " + e + "\n").c_str());
  }
  if (useDefaults)
    for (auto& r : DefaultDeviceRules()) rules.push_back(std::move(r));
  return rules;
}

std::string MapDevice(const DeviceProperties& device, const std::vector<DeviceRule>& rules) {
  for (const DeviceRule& rule : rules) {
    bool all = true;
    for (auto& [key, pattern] : rule.match) {
      auto it = device.find(key);
      if (it == device.end() || !ValueMatches(pattern, it->second)) {
        all = false;
        break;
      }
    }
    if (all) return rule.friendlyName;
  }
  // An empty name means that no rule matched.
  return {};
}

}  // namespace tav
