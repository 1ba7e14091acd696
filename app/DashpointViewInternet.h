// The main view's Internet connection (DashpointViewInternet.cpp): the
// connection logic of CInternetConnect over the view's button, clock and
// traffic controls, the frame, the facade and the modem adapter, whose
// address is acquired and released on a worker of its own.
#pragma once

#include <tav/net.h>

#include <memory>
#include <mutex>
#include <string>

#include "InternetConnect.h"

class CDashpointView;

class CViewInternet : public IInternetHost {
 public:
  explicit CViewInternet(CDashpointView& view);
  ~CViewInternet() override;

  CInternetConnect& Connection() { return m_connect; }
  // The modem's adapter among the host's: 1 when it is found and up.
  int FindModemAdapter();
  const CString& GetInstanceName() const { return m_strInstanceName; }
  // Waits for the address work asked for so far (closing, tests).
  void DrainAddressWork() { m_keeper.Drain(); }

  // ---- IInternetHost ----
  int UIState() override;
  void SetFrameState(int nState) override;
  void PostFrameState(int nState) override;
  void PostReconnect() override;
  UINT ButtonPicture() override;
  void Box(UINT nTextId) override;
  bool AskRoaming() override;
  void DeviceNotFoundBox() override;
  InternetProfile CurrentProfile() override;
  int ContextActive() override;
  void SetContext(const CString& strApn, const CString& strUser, const CString& strPassword) override;
  void ConnectAt() override;
  int ConnectMbn(const InternetProfile& profile) override;
  void TrayAnimation(int bStart, int nSet) override;
  void SettingsNetworkSearching(int bEnable) override;
  void DataClassConnected(int bConnected) override;
  void SendAt(LPCTSTR lpszBody, int nPrefix) override;
  void StartTimer(UINT nId, UINT nMs) override;
  void StopTimer(UINT nId) override;
  void ShowTime(int nHours, int nMinutes, int nSeconds) override;
  void ShowReceived(int nKiloBytes) override;
  void ShowSent(int nKiloBytes) override;
  void PlayBell(UINT nWaveId) override;
  int OSVersion() override;
  bool ReadAdapterCounters(uint64_t& nReceived, uint64_t& nSent) override;
  void AcquireAddress() override;
  void ReleaseAddress() override;

 private:
  CDashpointView& m_view;
  CInternetConnect m_connect;
  CString m_strInstanceName;
  std::string m_strInterface;  // the adapter's interface, from FindModemAdapter
  std::string m_strAddressed;  // the interface given an address, until its release
  tav::net::AddressKeeper m_keeper;
};
