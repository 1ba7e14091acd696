// The Mobile Broadband service over the modem simulator: the interface and
// its state as the simulator has it, events on the creating thread's
// message loop, requests completing as events, and device removal.
#include <gtest/gtest.h>
#include <mbnapi.h>
#include <tav/mbn.h>
#include <windows.h>

#include <ModemSimHarness.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

void PumpUntil(const std::function<bool()>& done, int ms = 5000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done() && std::chrono::steady_clock::now() < end) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  }
}

std::u16string Take(BSTR b) {
  std::u16string s = b ? std::u16string(b) : std::u16string();
  SysFreeString(b);
  return s;
}

// Records the events it gets, as short texts.
class Recorder : public IMbnSignalEvents, public IMbnConnectionEvents, public IMbnInterfaceManagerEvents,
                 public IMbnSmsEvents {
 public:
  ULONG refs = 1;
  std::vector<std::string> seen;
  std::function<void(const std::string&)> inside;  // run within the event
  HRESULT QueryInterface(REFIID iid, void** ppv) override {
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IMbnSignalEvents)) *ppv = static_cast<IMbnSignalEvents*>(this);
    else if (iid == __uuidof(IMbnConnectionEvents)) *ppv = static_cast<IMbnConnectionEvents*>(this);
    else if (iid == __uuidof(IMbnInterfaceManagerEvents)) *ppv = static_cast<IMbnInterfaceManagerEvents*>(this);
    else if (iid == __uuidof(IMbnSmsEvents)) *ppv = static_cast<IMbnSmsEvents*>(this);
    else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  void Note(const std::string& s) {
    seen.push_back(s);
    if (inside) inside(s);
  }
  bool Has(const std::string& s) const {
    for (auto& x : seen)
      if (x == s) return true;
    return false;
  }
  HRESULT OnSignalStateChange(IMbnSignal* signal) override {
    ULONG v = 0;
    signal->GetSignalStrength(&v);
    Note("signal " + std::to_string(v));
    return S_OK;
  }
  HRESULT OnConnectComplete(IMbnConnection*, ULONG r, HRESULT hr) override {
    char b[64];
    snprintf(b, sizeof b, "connect %u %08X", r, static_cast<unsigned>(hr));
    Note(b);
    return S_OK;
  }
  HRESULT OnDisconnectComplete(IMbnConnection*, ULONG r, HRESULT hr) override {
    Note("disconnect " + std::to_string(r));
    return S_OK;
  }
  HRESULT OnConnectStateChange(IMbnConnection*) override { return S_OK; }
  HRESULT OnVoiceCallStateChange(IMbnConnection*) override { return S_OK; }
  HRESULT OnInterfaceArrival(IMbnInterface*) override {
    Note("arrival");
    return S_OK;
  }
  HRESULT OnInterfaceRemoval(IMbnInterface* itf) override {
    MBN_READY_STATE rs;
    Note(itf->GetReadyState(&rs) == HRESULT_DEVICE_NOT_CONNECTED ? "removal" : "removal but usable");
    return S_OK;
  }
  HRESULT OnSmsConfigurationChange(IMbnSms*) override { return S_OK; }
  HRESULT OnSetSmsConfigurationComplete(IMbnSms*, ULONG, HRESULT) override { return S_OK; }
  HRESULT OnSmsSendComplete(IMbnSms*, ULONG, HRESULT) override { return S_OK; }
  HRESULT OnSmsReadComplete(IMbnSms*, MBN_SMS_FORMAT, SAFEARRAY* msgs, VARIANT_BOOL, ULONG, HRESULT hr) override {
    LONG lo = 0, hi = -1;
    SafeArrayGetLBound(msgs, 1, &lo);
    SafeArrayGetUBound(msgs, 1, &hi);
    std::string s = "read";
    for (LONG i = lo; i <= hi; ++i) {
      IMbnSmsReadMsgPdu* m = nullptr;
      SafeArrayGetElement(msgs, &i, &m);
      ULONG idx = 0;
      m->get_Index(&idx);
      s += " " + std::to_string(idx);
      m->Release();
    }
    Note(s);
    return S_OK;
  }
  HRESULT OnSmsNewClass0Message(IMbnSms*, MBN_SMS_FORMAT, SAFEARRAY*) override { return S_OK; }
  HRESULT OnSmsDeleteComplete(IMbnSms*, ULONG, HRESULT) override { return S_OK; }
  HRESULT OnSmsStatusChange(IMbnSms*) override {
    Note("sms status");
    return S_OK;
  }
};

class MbnService : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!sim.Started()) GTEST_SKIP() << "no modem simulator: " << sim.error();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED) >= 0, true);
    ASSERT_EQ(mgr.CreateInstance(CLSID_MbnInterfaceManager), S_OK);
    SAFEARRAY* list = nullptr;
    ASSERT_EQ(mgr->GetInterfaces(&list), S_OK);
    LONG i = 0;
    ASSERT_EQ(SafeArrayGetElement(list, &i, &itf.GetInterfacePtr()), S_OK);
    SafeArrayDestroy(list);
  }
  void TearDown() override {
    itf = nullptr;
    mgr = nullptr;
    CoUninitialize();
  }
  DWORD Advise(IUnknown* container, REFIID iid, IUnknown* sink, IConnectionPointPtr& cp) {
    IConnectionPointContainerPtr cpc(container);
    EXPECT_TRUE(cpc);
    EXPECT_EQ(cpc->FindConnectionPoint(iid, &cp), S_OK);
    DWORD cookie = 0;
    EXPECT_EQ(cp->Advise(sink, &cookie), S_OK);
    return cookie;
  }
  tavtest::ModemSimHarness sim;
  IMbnInterfaceManagerPtr mgr;
  IMbnInterfacePtr itf;
};

TEST_F(MbnService, TheInterfaceShowsTheSimulatedDevice) {
  MBN_INTERFACE_CAPS caps{};
  ASSERT_EQ(itf->GetInterfaceCapability(&caps), S_OK);
  EXPECT_EQ(Take(caps.manufacturer), u"Tavrino");
  EXPECT_EQ(Take(caps.model), u"Pelta5");
  EXPECT_EQ(Take(caps.firmwareInfo), u"P5_FW_1.0.3");
  SysFreeString(caps.deviceID);
  MBN_READY_STATE ready;
  ASSERT_EQ(itf->GetReadyState(&ready), S_OK);
  EXPECT_EQ(ready, MBN_READY_STATE_INITIALIZED);
  IMbnRegistrationPtr reg(itf);
  ASSERT_TRUE(reg);
  MBN_REGISTER_STATE rs;
  EXPECT_EQ(reg->GetRegisterState(&rs), S_OK);
  EXPECT_EQ(rs, MBN_REGISTER_STATE_HOME);
  BSTR name = nullptr;
  EXPECT_EQ(reg->GetProviderName(&name), S_OK);
  EXPECT_EQ(Take(name), u"Tavrino Mobile");
  IMbnSubscriberInformationPtr sub;
  ASSERT_EQ(itf->GetSubscriberInformation(&sub), S_OK);
  BSTR icc = nullptr;
  sub->get_SimIccID(&icc);
  EXPECT_EQ(Take(icc), u"89490200001234567890");

  // The SIM's state is the simulator's: a PIN lock shows as a locked device.
  ASSERT_TRUE(sim.Ok("sim state pin"));
  EXPECT_EQ(itf->GetReadyState(&ready), S_OK);
  EXPECT_EQ(ready, MBN_READY_STATE_DEVICE_LOCKED);
  EXPECT_EQ(itf->GetSubscriberInformation(&sub), E_MBN_PIN_REQUIRED);
}

// The service's objects of one interface each answer for IUnknown and that
// interface, with a reference, and for nothing else.
TEST_F(MbnService, SingleInterfaceObjectsAnswerForThemselvesOnly) {
  IMbnSubscriberInformationPtr sub;
  ASSERT_EQ(itf->GetSubscriberInformation(&sub), S_OK);
  IMbnPinManagerPtr pins(itf);
  ASSERT_TRUE(pins);
  IMbnPin* pin = nullptr;
  ASSERT_EQ(pins->GetPin(MBN_PIN_TYPE_PIN1, &pin), S_OK);
  IConnectionPointPtr point;
  IConnectionPointContainerPtr points(mgr);
  ASSERT_TRUE(points);
  ASSERT_EQ(points->FindConnectionPoint(__uuidof(IMbnSignalEvents), &point), S_OK);
  struct {
    const char* what;
    IUnknown* object;
    IID own;
  } cases[] = {{"subscriber", sub.GetInterfacePtr(), __uuidof(IMbnSubscriberInformation)},
               {"pin", pin, __uuidof(IMbnPin)},
               {"connection point", point.GetInterfacePtr(), __uuidof(IConnectionPoint)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const IID& iid : {__uuidof(IUnknown), c.own}) {
      void* got = nullptr;
      ASSERT_EQ(c.object->QueryInterface(iid, &got), S_OK);
      EXPECT_NE(got, nullptr);
      static_cast<IUnknown*>(got)->Release();
    }
    void* other = &other;
    EXPECT_EQ(c.object->QueryInterface(__uuidof(IMbnRegistration), &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(c.object->QueryInterface(__uuidof(IUnknown), nullptr), E_POINTER);
  }
  pin->Release();
}

TEST_F(MbnService, OtherThreadsAreRefused) {
  IMbnInterface* p = itf;
  IMbnRegistrationPtr reg(itf);
  ASSERT_TRUE(reg);
  IMbnRegistration* r = reg;
  // Reads of the state and fixed answers alike.
  std::vector<HRESULT> got;
  std::thread t([&] {
    MBN_READY_STATE ready;
    got.push_back(p->GetReadyState(&ready));
    VARIANT_BOOL emergency;
    got.push_back(p->InEmergencyMode(&emergency));
    MBN_REGISTER_MODE mode;
    got.push_back(r->GetRegisterMode(&mode));
    ULONG classes;
    got.push_back(r->GetAvailableDataClasses(&classes));
  });
  t.join();
  EXPECT_EQ(got, std::vector<HRESULT>(4, RPC_E_WRONG_THREAD));
  MBN_REGISTER_MODE mode;
  EXPECT_EQ(reg->GetRegisterMode(&mode), S_OK) << "on its own thread";
  EXPECT_EQ(mode, MBN_REGISTER_MODE_AUTOMATIC);
}

TEST_F(MbnService, EventsComeOnTheMessageLoopOneAtATime) {
  Recorder rec;
  IConnectionPointPtr cp;
  DWORD cookie = Advise(mgr, __uuidof(IMbnSignalEvents), static_cast<IMbnSignalEvents*>(&rec), cp);
  EXPECT_EQ(TavMbnAdvisedSinkCount(), 1);
  // Nothing arrives while the thread does not pump its messages.
  ASSERT_TRUE(sim.Ok("signal 1"));
  Sleep(300);
  EXPECT_TRUE(rec.seen.empty());
  // A sink that pumps inside an event gets the next one within it.
  int depth = 0, deepest = 0;
  rec.inside = [&](const std::string&) {
    ++depth;
    deepest = std::max(deepest, depth);
    if (depth == 1) PumpUntil([&] { return rec.seen.size() >= 2; }, 3000);
    --depth;
  };
  ASSERT_TRUE(sim.Ok("signal 5"));
  Sleep(300);
  PumpUntil([&] { return rec.seen.size() >= 2; });
  ASSERT_GE(rec.seen.size(), 2u);
  EXPECT_EQ(deepest, 2);
  EXPECT_EQ(rec.seen.back(), "signal 31");
  EXPECT_EQ(cp->Unadvise(cookie), S_OK);
  EXPECT_EQ(cp->Unadvise(cookie), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(TavMbnAdvisedSinkCount(), 0);
  EXPECT_EQ(rec.refs, 1u);
}

TEST_F(MbnService, AdviseChecksTheSinkAndTakesScriptedFaults) {
  Recorder rec;
  IConnectionPointContainerPtr cpc(mgr);
  IConnectionPointPtr cp;
  EXPECT_EQ(cpc->FindConnectionPoint(__uuidof(IMbnConnectionEvents), &cp), CONNECT_E_NOCONNECTION);
  ASSERT_EQ(cpc->FindConnectionPoint(__uuidof(IMbnPinEvents), &cp), S_OK);
  DWORD cookie = 0;
  EXPECT_EQ(cp->Advise(static_cast<IMbnSignalEvents*>(&rec), &cookie), CONNECT_E_CANNOTCONNECT);
  ASSERT_EQ(cpc->FindConnectionPoint(__uuidof(IMbnSmsEvents), &cp), S_OK);
  TavMbnFailNextAdvise(__uuidof(IMbnSmsEvents), E_FAIL);
  EXPECT_EQ(cp->Advise(static_cast<IMbnSignalEvents*>(&rec), &cookie), E_FAIL);
  EXPECT_EQ(cp->Advise(static_cast<IMbnSignalEvents*>(&rec), &cookie), S_OK);
  // A manager released with sinks still advised lets them go.
  cp = nullptr;
  cpc = nullptr;
  itf = nullptr;
  mgr = nullptr;
  EXPECT_EQ(TavMbnAdvisedSinkCount(), 0);
  EXPECT_EQ(rec.refs, 1u);
  EXPECT_EQ(TavMbnLiveObjectCount(), 0);
}

TEST_F(MbnService, ConnectCompletesAsAnEventAndRemovalFailsTheRequest) {
  Recorder rec;
  IMbnConnectionManagerPtr cm;
  ASSERT_EQ(cm.CreateInstance(CLSID_MbnConnectionManager), S_OK);
  IConnectionPointPtr ccp, icp;
  DWORD c1 = Advise(cm, __uuidof(IMbnConnectionEvents), static_cast<IMbnConnectionEvents*>(&rec), ccp);
  DWORD c2 = Advise(mgr, __uuidof(IMbnInterfaceManagerEvents), static_cast<IMbnInterfaceManagerEvents*>(&rec), icp);
  IMbnConnectionPtr conn;
  ASSERT_EQ(itf->GetConnection(&conn), S_OK);
  const char16_t* profile =
      u"<?xml version=\"1.0\"?><MBNProfile xmlns=\"http://www.microsoft.com/networking/WWAN/profile/v1\">"
      u"<Name>A</Name><Context><AccessString>web&amp;co</AccessString>"
      u"<UserLogonCred><UserName>u&lt;1</UserName><Password>p&gt;2</Password></UserLogonCred></Context></MBNProfile>";
  ULONG req = 0;
  EXPECT_EQ(conn->Connect(MBN_CONNECTION_MODE_TMP_PROFILE, u"<MBNProfile>", &req), E_INVALIDARG);
  ASSERT_EQ(conn->Connect(MBN_CONNECTION_MODE_TMP_PROFILE, profile, &req), S_OK);
  PumpUntil([&] { return !rec.seen.empty(); });
  char want[64];
  snprintf(want, sizeof want, "connect %u 00000000", req);
  ASSERT_EQ(rec.seen.size(), 1u);
  EXPECT_EQ(rec.seen[0], want);
  EXPECT_EQ(sim.Lines("mbn last-connect"), (std::vector<std::string>{"web&co", "u<1", "p>2"}));
  MBN_ACTIVATION_STATE st;
  BSTR name = nullptr;
  ASSERT_EQ(conn->GetConnectionState(&st, &name), S_OK);
  SysFreeString(name);
  EXPECT_EQ(st, MBN_ACTIVATION_STATE_ACTIVATED);

  // Unplugged during a connect: the request fails, then the interface goes.
  ASSERT_EQ(conn->Disconnect(&req), S_OK);
  PumpUntil([&] { return rec.seen.size() >= 2; });
  ASSERT_TRUE(sim.Ok("activation 1000"));
  ASSERT_EQ(conn->Connect(MBN_CONNECTION_MODE_TMP_PROFILE, profile, &req), S_OK);
  sim.Unplug();
  PumpUntil([&] { return rec.Has("removal") || rec.Has("removal but usable"); });
  snprintf(want, sizeof want, "connect %u 8007048F", req);
  EXPECT_TRUE(rec.Has(want));
  EXPECT_TRUE(rec.Has("removal"));
  EXPECT_EQ(conn->Connect(MBN_CONNECTION_MODE_TMP_PROFILE, profile, &req), HRESULT_DEVICE_NOT_CONNECTED);
  ASSERT_FALSE(sim.Replug().empty());
  PumpUntil([&] { return rec.Has("arrival"); });
  EXPECT_TRUE(rec.Has("arrival"));
  ccp->Unadvise(c1);
  icp->Unadvise(c2);
}

TEST_F(MbnService, SmsReadListsTheStoreAndNoDeviceMeansNoInterface) {
  Recorder rec;
  IConnectionPointPtr cp;
  DWORD cookie = Advise(mgr, __uuidof(IMbnSmsEvents), static_cast<IMbnSmsEvents*>(&rec), cp);
  ASSERT_TRUE(sim.Ok("store SM text 0 +4917012345 Hello"));
  ASSERT_TRUE(sim.Ok("store SM text 1 +4917012345 Again"));
  IMbnSmsPtr sms(itf);
  MBN_SMS_FILTER all{MBN_SMS_FLAG_ALL, 0};
  ULONG req = 0;
  EXPECT_EQ(sms->SmsRead(&all, MBN_SMS_FORMAT_TEXT, &req), HRESULT_NOT_SUPPORTED);
  ASSERT_EQ(sms->SmsRead(&all, MBN_SMS_FORMAT_PDU, &req), S_OK);
  PumpUntil([&] { return rec.Has("read 1 2"); });
  EXPECT_TRUE(rec.Has("read 1 2"));
  cp->Unadvise(cookie);

  sim.Unplug();
  Sleep(300);
  SAFEARRAY* list = nullptr;
  EXPECT_NE(mgr->GetInterfaces(&list), S_OK);
  EXPECT_EQ(list, nullptr);
}

}  // namespace
