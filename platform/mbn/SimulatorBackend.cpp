// The back end over the modem simulators: every control socket
// "modemsim*.sock" in the run-time folder is one device. Queries and
// requests go over one connection ("mbn state", "mbn pin ...", ...); a
// thread per device waits for events on a second one ("mbn events SEQ MS").
#include "Backend.h"

#include <tav/path.h>
#include <tav/roots.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace tav::mbn {

namespace {

constexpr int kCallTimeoutMs = 5000;
constexpr int kEventWaitMs = 200;

std::u16string Wide(const std::string& s) { return tav::Utf8ToUtf16(s.data(), s.size()); }

std::string Hex(const std::string& s) {
  if (s.empty()) return "-";
  static const char* d = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    out.push_back(d[c >> 4]);
    out.push_back(d[c & 15]);
  }
  return out;
}

// The simulator's reply escapes: \r \n \\ \" \xHH.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out.push_back(s[i]);
      continue;
    }
    char c = s[++i];
    if (c == 'r') out.push_back('\r');
    else if (c == 'n') out.push_back('\n');
    else if (c == '\\' || c == '"') out.push_back(c);
    else if (c == 'x' && i + 2 < s.size()) {
      out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back('\\');
      out.push_back(c);
    }
  }
  return out;
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  std::istringstream in(s);
  while (std::getline(in, cur, sep)) out.push_back(cur);
  return out;
}

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

HRESULT ParseStatus(const std::string& s) {
  if (s.empty()) return E_FAIL;
  char* end = nullptr;
  unsigned long v = std::strtoul(s.c_str(), &end, 16);
  if (*end) return E_FAIL;
  return static_cast<HRESULT>(static_cast<uint32_t>(v));
}

ULONG ParseUlong(const std::string& s) { return static_cast<ULONG>(std::strtoul(s.c_str(), nullptr, 10)); }

// The interface id of a simulator: a GUID text made from its socket name.
std::u16string GuidFor(const std::string& name) {
  uint64_t a = 1469598103934665603ull, b = 1099511628211ull * 7;
  for (unsigned char c : name) {
    a = (a ^ c) * 1099511628211ull;
    b = (b ^ c) * 1469598103934665603ull + 0x9E37;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFFF),
                static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
  return Wide(buf);
}

// One line-based connection to a simulator's control socket.
class Link {
 public:
  ~Link() { Close(); }
  bool Open(const std::string& path) {
    Close();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      Close();
      return false;
    }
    return true;
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    buf_.clear();
  }
  bool IsOpen() const { return fd_ >= 0; }
  // Wakes a reader blocked in Call.
  void Interrupt() {
    if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
  }
  // One command and its reply line; false when the simulator is gone.
  bool Call(const std::string& command, std::string& reply, int timeoutMs, const std::atomic<bool>* stop = nullptr) {
    if (fd_ < 0) return false;
    std::string line = command + "\n";
    for (size_t off = 0; off < line.size();) {
      ssize_t n = send(fd_, line.data() + off, line.size() - off, MSG_NOSIGNAL);
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        Close();
        return false;
      }
      off += static_cast<size_t>(n);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      size_t nl = buf_.find('\n');
      if (nl != std::string::npos) {
        reply = buf_.substr(0, nl);
        buf_.erase(0, nl + 1);
        return true;
      }
      if (stop && stop->load()) return false;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        // A late reply would answer the next command: start afresh.
        Close();
        return false;
      }
      pollfd p{fd_, POLLIN, 0};
      int r = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) continue;
      char tmp[4096];
      ssize_t n = recv(fd_, tmp, sizeof tmp, 0);
      if (n <= 0) {
        Close();
        return false;
      }
      buf_.append(tmp, static_cast<size_t>(n));
    }
  }

 private:
  int fd_ = -1;
  std::string buf_;
};

bool ParseEvent(const std::vector<std::string>& w, Event& e) {
  // w[0] is the sequence number.
  if (w.size() < 2) return false;
  const std::string& k = w[1];
  auto completion = [&](Event::Kind kind, size_t at) {
    if (w.size() < at + 2) return false;
    e.kind = kind;
    e.request = ParseUlong(w[at]);
    e.status = ParseStatus(w[at + 1]);
    return true;
  };
  auto pin = [&](size_t at) {
    if (w.size() < at + 3) return false;
    e.pin.pinState = static_cast<MBN_PIN_STATE>(ParseUlong(w[at]));
    e.pin.pinType = static_cast<MBN_PIN_TYPE>(ParseUlong(w[at + 1]));
    e.pin.attemptsRemaining = ParseUlong(w[at + 2]);
    return true;
  };
  auto messages = [&](size_t at) {
    for (size_t i = at; i < w.size(); ++i) {
      auto parts = Split(w[i], ':');
      if (parts.size() != 3) continue;
      e.messages.push_back({ParseUlong(parts[0]), static_cast<MBN_MSG_STATUS>(ParseUlong(parts[1])), parts[2]});
    }
  };
  if (k == "removal") e.kind = Event::Removal;
  else if (k == "arrival") e.kind = Event::Arrival;
  else if (k == "ready" && w.size() > 2) e.kind = Event::ReadyState, e.value = ParseUlong(w[2]);
  else if (k == "conn-arrival") e.kind = Event::ConnectionArrival;
  else if (k == "conn-removal") e.kind = Event::ConnectionRemoval;
  else if (k == "register") e.kind = Event::RegisterState;
  else if (k == "packet") e.kind = Event::PacketService;
  else if (k == "signal" && w.size() > 2) e.kind = Event::Signal, e.value = ParseUlong(w[2]);
  else if (k == "connstate" && w.size() > 2) e.kind = Event::ConnectState, e.value = ParseUlong(w[2]);
  else if (k == "connect") return completion(Event::ConnectComplete, 2);
  else if (k == "disconnect") return completion(Event::DisconnectComplete, 2);
  else if (k == "pin-state") return completion(Event::PinStateComplete, 2) && pin(4);
  else if (k == "pin" && w.size() > 2) {
    static const std::map<std::string, Event::Kind> ops = {
        {"enter", Event::PinEnterComplete}, {"enable", Event::PinEnableComplete},
        {"disable", Event::PinDisableComplete}, {"change", Event::PinChangeComplete},
        {"unblock", Event::PinUnblockComplete}};
    auto it = ops.find(w[2]);
    if (it == ops.end()) return false;
    return completion(it->second, 3) && pin(5);
  } else if (k == "sms-read") {
    if (!completion(Event::SmsReadComplete, 2)) return false;
    messages(4);
  } else if (k == "sms-send") return completion(Event::SmsSendComplete, 2);
  else if (k == "sms-delete") return completion(Event::SmsDeleteComplete, 2);
  else if (k == "sms-status") e.kind = Event::SmsStatus;
  else if (k == "sms-class0") e.kind = Event::SmsClass0, messages(2);
  else if (k == "register-mode") return completion(Event::RegisterModeComplete, 2);
  else return false;
  return true;
}

class SimDevice : public Device {
 public:
  SimDevice(std::string socketPath, std::string name)
      : path_(std::move(socketPath)), id_(GuidFor(name)) {}
  ~SimDevice() override { StopEvents(); }

  bool Start(Backend::EventSink* sink, std::mutex* sinkLock) {
    std::string reply;
    if (!Call("mbn state", reply)) return false;
    std::map<std::string, std::string> kv;
    for (auto& line : Split(reply, '\n')) {
      size_t eq = line.find('=');
      if (eq != std::string::npos) kv[line.substr(0, eq)] = line.substr(eq + 1);
    }
    if (!kv.count("seq")) return false;
    seq_ = std::strtoull(kv["seq"].c_str(), nullptr, 10);
    present_ = kv["present"] == "1";
    if (!events_.Open(path_)) return false;
    sink_ = sink;
    sinkLock_ = sinkLock;
    thread_ = std::thread([this] { Run(); });
    return true;
  }
  void StopEvents() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  bool Alive() const { return alive_.load(); }
  bool Present() const { return alive_.load() && present_.load(); }

  std::u16string Id() const override { return id_; }

  HRESULT Query(DeviceState& s) override {
    std::string reply;
    HRESULT hr = Ask("mbn state", reply);
    if (FAILED(hr)) return hr;
    std::map<std::string, std::string> kv;
    for (auto& line : Split(reply, '\n')) {
      size_t eq = line.find('=');
      if (eq != std::string::npos) kv[line.substr(0, eq)] = line.substr(eq + 1);
    }
    auto num = [&](const char* key) { return ParseUlong(kv[key]); };
    s.present = kv["present"] == "1";
    if (!s.present) return HRESULT_DEVICE_NOT_CONNECTED;
    s.manufacturer = kv["manufacturer"];
    s.model = kv["model"];
    s.firmware = kv["firmware"];
    s.deviceId = kv["deviceId"];
    s.ready = static_cast<int>(num("ready"));
    s.pin.pinState = static_cast<MBN_PIN_STATE>(num("pinState"));
    s.pin.pinType = static_cast<MBN_PIN_TYPE>(num("pinType"));
    s.pin.attemptsRemaining = num("attempts");
    s.pinMode = static_cast<int>(num("pinMode"));
    s.homeId = kv["homeId"];
    s.homeName = kv["homeName"];
    s.registerState = static_cast<int>(num("register"));
    s.providerId = kv["providerId"];
    s.providerName = kv["providerName"];
    s.dataClass = num("dataClass");
    s.signal = num("rssi");
    s.activation = static_cast<int>(num("activation"));
    s.subscriberId = kv["subscriberId"];
    s.simIccId = kv["iccid"];
    s.telephoneNumbers.clear();
    if (!kv["number"].empty()) s.telephoneNumbers.push_back(kv["number"]);
    s.serviceCenter = kv["smsc"];
    s.maxMessageIndex = num("maxIndex");
    return S_OK;
  }

  HRESULT PinState(ULONG& request) override { return Start("mbn pin-state", request); }
  HRESULT Pin(PinOp op, const std::string& code, const std::string& newCode, ULONG& request) override {
    static const char* names[] = {"enter", "enable", "disable", "change", "unblock"};
    std::string cmd = std::string("mbn pin ") + names[static_cast<int>(op)] + " " + Hex(code);
    if (op == PinOp::Change || op == PinOp::Unblock) cmd += " " + Hex(newCode);
    return Start(cmd, request);
  }
  HRESULT Connect(const std::string& apn, const std::string& user, const std::string& password,
                  ULONG& request) override {
    return Start("mbn connect " + Hex(apn) + " " + Hex(user) + " " + Hex(password), request);
  }
  HRESULT Disconnect(ULONG& request) override { return Start("mbn disconnect", request); }
  HRESULT SmsRead(MBN_SMS_FLAG flag, ULONG index, ULONG& request) override {
    return Start("mbn sms-read " + std::to_string(flag) + " " + std::to_string(index), request);
  }
  HRESULT SmsSend(const std::string& pduHex, ULONG& request) override {
    for (char c : pduHex)
      if (!std::isxdigit(static_cast<unsigned char>(c))) return E_INVALIDARG;
    if (pduHex.empty()) return E_INVALIDARG;
    return Start("mbn sms-send " + pduHex, request);
  }
  HRESULT SmsDelete(MBN_SMS_FLAG flag, ULONG index, ULONG& request) override {
    return Start("mbn sms-delete " + std::to_string(flag) + " " + std::to_string(index), request);
  }
  HRESULT SetRegisterMode(MBN_REGISTER_MODE mode, const std::string& provider, ULONG& request) override {
    std::string p;
    for (char c : provider)
      if (std::isalnum(static_cast<unsigned char>(c))) p.push_back(c);
    return Start("mbn register-mode " + std::to_string(mode) + (p.empty() ? "" : " " + p), request);
  }

 private:
  bool Call(const std::string& cmd, std::string& payload) {
    std::lock_guard<std::mutex> lock(callLock_);
    if (!link_.IsOpen() && !link_.Open(path_)) return false;
    std::string reply;
    if (!link_.Call(cmd, reply, kCallTimeoutMs)) return false;
    if (reply.rfind("OK", 0) == 0) {
      payload = reply.size() > 3 ? Unescape(reply.substr(3)) : std::string();
      return true;
    }
    payload = reply;
    return false;
  }
  HRESULT Ask(const std::string& cmd, std::string& payload) {
    if (!alive_) return HRESULT_DEVICE_NOT_CONNECTED;
    if (Call(cmd, payload)) return S_OK;
    if (payload.rfind("ERROR ", 0) == 0) {
      HRESULT hr = ParseStatus(payload.substr(6));
      return hr == E_FAIL || SUCCEEDED(hr) ? E_FAIL : hr;
    }
    return HRESULT_DEVICE_NOT_CONNECTED;
  }
  HRESULT Start(const std::string& cmd, ULONG& request) {
    std::string payload;
    HRESULT hr = Ask(cmd, payload);
    if (FAILED(hr)) return hr;
    request = ParseUlong(payload);
    return S_OK;
  }

  void Deliver(const Event& e) {
    if (e.kind == Event::Removal) present_ = false;
    if (e.kind == Event::Arrival) present_ = true;
    std::lock_guard<std::mutex> lock(*sinkLock_);
    if (*sink_) (*sink_)(id_, e);
  }

  void Run() {
    while (!stop_) {
      std::string reply;
      if (!events_.Call("mbn events " + std::to_string(seq_) + " " + std::to_string(kEventWaitMs), reply,
                        kEventWaitMs + kCallTimeoutMs, &stop_)) {
        if (stop_) break;
        // The simulator ended: its device is gone for good.
        alive_ = false;
        if (present_) {
          Event e;
          e.kind = Event::Removal;
          Deliver(e);
        }
        break;
      }
      if (reply.rfind("OK", 0) != 0 || reply.size() <= 3) continue;
      for (auto& line : Split(Unescape(reply.substr(3)), '\n')) {
        auto w = Words(line);
        if (w.empty()) continue;
        seq_ = std::max<uint64_t>(seq_, std::strtoull(w[0].c_str(), nullptr, 10));
        Event e;
        if (ParseEvent(w, e)) Deliver(e);
      }
    }
  }

  std::string path_;
  std::u16string id_;
  std::mutex callLock_;
  Link link_, events_;
  std::thread thread_;
  std::atomic<bool> stop_{false}, alive_{true}, present_{false};
  uint64_t seq_ = 0;
  Backend::EventSink* sink_ = nullptr;
  std::mutex* sinkLock_ = nullptr;
};

class SimulatorBackend : public Backend {
 public:
  ~SimulatorBackend() override { Stop(); }

  std::vector<std::shared_ptr<Device>> Devices() override {
    std::lock_guard<std::mutex> lock(lock_);
    std::error_code ec;
    std::filesystem::path dir = tav::RuntimeDir();
    for (auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      std::string name = entry.path().filename().string();
      if (name.rfind("modemsim", 0) != 0 || name.size() < 5 || name.substr(name.size() - 5) != ".sock") continue;
      auto it = devices_.find(name);
      if (it != devices_.end() && it->second->Alive()) continue;
      auto dev = std::make_shared<SimDevice>(entry.path().string(), name);
      if (!dev->Start(&sink_, &sinkLock_)) continue;
      if (it != devices_.end()) {
        retired_.push_back(it->second);
        it->second = dev;
      } else {
        devices_[name] = dev;
      }
    }
    std::vector<std::shared_ptr<Device>> out;
    for (auto& [name, dev] : devices_)
      if (dev->Present()) out.push_back(dev);
    return out;
  }

  void SetEventSink(EventSink sink) override {
    std::lock_guard<std::mutex> lock(sinkLock_);
    sink_ = std::move(sink);
  }

  void Stop() override {
    std::map<std::string, std::shared_ptr<SimDevice>> devices;
    std::vector<std::shared_ptr<SimDevice>> retired;
    {
      std::lock_guard<std::mutex> lock(lock_);
      devices.swap(devices_);
      retired.swap(retired_);
    }
    for (auto& [name, dev] : devices) dev->StopEvents();
    for (auto& dev : retired) dev->StopEvents();
  }

 private:
  std::mutex lock_;
  std::map<std::string, std::shared_ptr<SimDevice>> devices_;
  std::vector<std::shared_ptr<SimDevice>> retired_;
  std::mutex sinkLock_;
  EventSink sink_;
};

}  // namespace

std::unique_ptr<Backend> MakeSimulatorBackend() { return std::make_unique<SimulatorBackend>(); }

}  // namespace tav::mbn
