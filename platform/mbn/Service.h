// The Mobile Broadband service of the process: the back end's devices as
// interface objects, the managers of each apartment, and the delivery of the
// back end's events to the sinks advised at the managers' connection points,
// on the apartment's own thread from its message loop (one event per
// message, so a sink that pumps messages receives the next one inside).
#pragma once

#include "Objects.h"

#include <deque>
#include <mutex>

namespace tav::mbn {

class InterfaceManagerObj;
class ConnectionManagerObj;

// What a connection profile says (texts in UTF-8).
struct ProfileData {
  std::string name, subscriberId, simIccId, accessString, userName, password;
};
// The XML of a connection profile of the published schema; false when it
// is not well-formed or not such a profile.
bool ParseProfile(const std::u16string& xml, ProfileData& data);

class Service {
 public:
  static Service& Get();
  static void StopAtExit();
  ~Service();

  void AddManager(InterfaceManagerObj* m);
  void RemoveManager(InterfaceManagerObj* m);
  void AddManager(ConnectionManagerObj* m);
  void RemoveManager(ConnectionManagerObj* m);

  // The present devices' interfaces (looking for devices now), each with a reference.
  std::vector<InterfaceObj*> Interfaces();
  // With a reference, or null.
  InterfaceObj* Find(const std::u16string& id);

  // Connection profiles stored by name, per interface.
  bool StoredProfile(const std::u16string& interfaceId, const std::u16string& name, std::u16string& xml);
  std::vector<std::u16string> StoredProfiles(const std::u16string& interfaceId);
  void StoreProfile(const std::u16string& interfaceId, const std::u16string& name, const std::u16string& xml);
  void DeleteProfile(const std::u16string& interfaceId, const std::u16string& name);

  // On the apartment's thread: one queued event to its sinks.
  void DeliverNext(DWORD thread);

 private:
  Service();
  static std::atomic<Service*> instance_;
  void OnEvent(const std::u16string& deviceId, const Event& e);
  void Deliver(const std::u16string& deviceId, const Event& e);
  void Join();
  void Leave();
  void DropInterfacesIfIdle();
  InterfaceObj* Adopt(const std::shared_ptr<Device>& d);
  template <class I, class F>
  void Fire(bool connectionManagers, F call);

  std::unique_ptr<Backend> backend_;
  // The apartments: their threads, windows and queued events.
  struct Apartment {
    HWND window = nullptr;
    int managers = 0;
    std::deque<std::pair<std::u16string, Event>> queue;
  };
  std::mutex lock_;
  std::map<DWORD, Apartment> apartments_;
  // Used on apartment threads only.
  std::vector<InterfaceManagerObj*> interfaceManagers_;
  std::vector<ConnectionManagerObj*> connectionManagers_;
  std::map<std::u16string, InterfaceObj*> interfaces_;
  std::map<std::u16string, std::map<std::u16string, std::u16string>> profiles_;
};

}  // namespace tav::mbn
