// Outgoing SMS through the modem simulator: every PDU it receives decodes
// back to the text part by part, with a correct concatenation header and one
// reference per message; progress, cancel, failures and refused texts.
#include <codec/SmsCodec.h>
#include <CommonFlagAdapter.h>
#include <GlobalFunction.h>
#include <MessageTable.h>

#include <set>

#include "ShippedResources.h"
#include "support/FacadeFixture.h"

using namespace facadetest;

namespace {

std::u16string Repeat(const std::u16string& unit, size_t count) {
  std::u16string s;
  while (s.size() < count) s += unit;
  s.resize(count);
  return s;
}

// Plain GSM characters, cycling so that a shifted part would show.
std::u16string Gsm(size_t n) { return Repeat(u"abcdefghijklmnopqrstuvwxyz0123456789", n); }
// Characters outside the GSM alphabet: the text goes as UCS2.
std::u16string Ucs2(size_t n) { return Repeat(u"\u0416\u0436\u4E2D\u00E7", n); }

struct Part {
  CSmsCodec::SmsMessage message;
  std::string pdu;
};

class OutgoingSms : public FacadeFixture {
 protected:
  void SetUp() override {
    FacadeFixture::SetUp();
    ASSERT_TRUE(skin_.Load());  // string 767
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    std::u16string path(m_sim->DevicePath().begin(), m_sim->DevicePath().end());
    ASSERT_EQ(m_facade->ConnectATPort(path.c_str()), 1);
    CString response;
    ASSERT_EQ(m_facade->SendATCommand(_T("E0"), response, AT_PREFIX_AT), error_S_OK);
  }
  void TearDown() override {
    FacadeFixture::TearDown();
    skin_.Unload();
  }

  // The text as the message item keeps it (a line break as LF alone).
  static std::u16string Stored(const std::u16string& text) {
    CMessageItem item;
    item.SetMainMessage(CString(text));
    return std::u16string(item.GetMainMessage());
  }
  int Send(const std::u16string& text, const TCHAR* number = _T("+491712234567"), CWnd* progress = nullptr) {
    CMessageItem item;
    item.SetMainMessage(CString(text));
    item.SetSendOrReceivedPhoneNumber(number);
    return m_facade->SendMessageToAir(&item, 1, 1, progress, progress ? 1 : 0);
  }

  // The PDUs the simulator took since the last call, decoded.
  std::vector<Part> Received() {
    std::vector<Part> parts;
    for (const std::string& pdu : m_sim->Lines("sent")) {
      if (pdu.empty()) continue;
      Part p;
      p.pdu = pdu;
      EXPECT_EQ(CSmsCodec::DecodeSmsPdu(pdu, p.message), 1) << pdu;
      parts.push_back(p);
    }
    EXPECT_TRUE(m_sim->Ok("sent clear"));
    return parts;
  }

  // Checks one message's parts against the text; returns its reference (-1
  // for a single message).
  int CheckMessage(const std::vector<Part>& parts, const std::u16string& text, size_t expectedParts) {
    EXPECT_EQ(parts.size(), expectedParts);
    if (parts.empty()) return -2;
    std::u16string joined;
    const int reference = parts[0].message.header.reference;
    for (size_t i = 0; i < parts.size(); ++i) {
      const CSmsCodec::SmsMessage& m = parts[i].message;
      SCOPED_TRACE(testing::Message() << "part " << i + 1 << " " << parts[i].pdu);
      EXPECT_EQ(m.messageType, 1);
      EXPECT_EQ(m.validity, 0xFF);
      EXPECT_EQ(m.number, u"+491712234567");
      const bool ucs2 = m.coding == CSmsCodec::ENCODE_UCS2;
      EXPECT_LE(m.userDataLength, ucs2 ? 140 : 160);
      if (expectedParts == 1) {
        EXPECT_EQ(m.firstOctet, 0x11);
        EXPECT_EQ(m.header.octets, 0);
      } else {
        EXPECT_EQ(m.firstOctet, 0x51);
        EXPECT_EQ(m.header.octets, 6);
        EXPECT_EQ(m.header.referenceBits, 8);
        EXPECT_EQ(m.header.reference, reference);
        EXPECT_EQ(m.header.total, (int)expectedParts);
        EXPECT_EQ(m.header.sequence, (int)i + 1);
      }
      joined += m.text;
    }
    EXPECT_EQ(joined, text);
    return expectedParts == 1 ? -1 : reference;
  }

  tavtest::ShippedResources skin_;
};

TEST_F(OutgoingSms, EverySizeAndCodingDecodesBackPartByPart) {
  const std::u16string euroCut = Repeat(Gsm(152) + u"\u20AC", 153 * 3);  // an extension character on each cut
  const std::u16string braceCut = Repeat(Gsm(151) + u"{[", 500);         // and escapes straddling the cuts
  const std::u16string pairCut = Repeat(Ucs2(66) + u"\U0001F600", 300);    // a surrogate pair on the cuts
  struct Case {
    const char* name;
    std::u16string text;
    size_t parts;
  } cases[] = {
      {"1", Gsm(1), 1},
      {"160", Gsm(160), 1},
      {"161", Gsm(161), 2},
      {"306", Gsm(306), 2},
      {"307", Gsm(307), 3},
      {"459", Gsm(459), 3},
      {"2295", Gsm(2295), 15},
      {"160 extension septets", Repeat(u"\u20AC", 80), 1},
      {"161 septets by an extension character", Gsm(159) + u"]", 2},
      {"extension characters on every cut", euroCut, 4},
      {"braces across the cuts", braceCut, 4},
      // The message item keeps a line break as LF alone.
      {"CR LF kept as one LF", Gsm(159) + u"\r\n", 1},
      {"a line break as the 161st septet", Gsm(160) + u"\r\n", 2},
      {"UCS2 70", Ucs2(70), 1},
      {"UCS2 71", Ucs2(71), 2},
      {"UCS2 134", Ucs2(134), 2},
      {"UCS2 135", Ucs2(135), 3},
      {"UCS2 1005", Ucs2(1005), 15},
      {"UCS2 with a line break", Ucs2(70) + u"\n", 2},
      {"surrogate pairs on the cuts", pairCut, 5},
  };
  std::set<int> references;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Send(c.text), 1);
    std::vector<Part> parts = Received();
    int reference = CheckMessage(parts, Stored(c.text), c.parts);
    if (c.parts > 1) {
      EXPECT_TRUE(references.insert(reference).second) << "reference used twice: " << reference;
    }
    if (c.name == std::string("UCS2 71")) {
      ASSERT_EQ(parts.size(), 2u);
      EXPECT_EQ(parts[0].message.text.size(), 67u);
      EXPECT_EQ(parts[1].message.text.size(), 4u);
    }
  }
  EXPECT_FALSE(m_facade->GetIsSendingLongMessage());
}

TEST_F(OutgoingSms, TextsBeyondFifteenPartsAreRefusedBeforeAnythingIsSent) {
  const int before = RoutelayAdapter::GetLongMessageReference();
  for (const std::u16string& text : {Gsm(2296), Ucs2(1006), Repeat(Gsm(152) + u"\u20AC", 2295)}) {
    EXPECT_EQ(Send(text), 0);
    EXPECT_TRUE(Received().empty());
  }
  EXPECT_TRUE(LogHas(_T("needs more than 15 parts; nothing was sent")));
  EXPECT_EQ(RoutelayAdapter::GetLongMessageReference(), before);
  // A number that cannot be written into a PDU is refused too.
  EXPECT_EQ(Send(Gsm(10), _T("+49abc")), 0);
  EXPECT_TRUE(Received().empty());
}

TEST_F(OutgoingSms, HeadFieldsAndNumbers) {
  int length = 0;
  CMessageItem item;
  item.SetMainMessage(_T("hello"));
  item.SetSendOrReceivedPhoneNumber(_T("+44123"));
  CString pdu = m_facade->MakeSendSMSPDU(item, length, 0, 0, 0);
  EXPECT_EQ(pdu, CString(_T("0011000591")) + _T("4421F3") + _T("0000FF05E8329BFD06"));
  EXPECT_EQ(length, pdu.GetLength() / 2 - 1);
  // A national number is not marked international.
  item.SetSendOrReceivedPhoneNumber(_T("0301234567"));
  pdu = m_facade->MakeSendSMSPDU(item, length, 0, 0, 0);
  EXPECT_EQ(pdu.Mid(6, 4), CString(_T("0A81")));
}

TEST_F(OutgoingSms, OneReferencePerLongMessageKeptInTheSettings) {
  CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("SendLongMsgRef"), 255);
  m_facade = std::make_unique<RoutelayAdapter>();  // reads it at construction
  ASSERT_EQ(Send(Gsm(400)), 1);
  EXPECT_EQ(CheckMessage(Received(), Gsm(400), 3), 255);
  ASSERT_EQ(Send(Gsm(200)), 1);
  std::vector<Part> parts = Received();
  EXPECT_EQ(CheckMessage(parts, Gsm(200), 2), 0);  // 256 is written as 0
  ASSERT_FALSE(parts.empty());
  EXPECT_EQ(parts[0].pdu.substr(parts[0].pdu.find("FF") + 4, 12), "050003000201");
  // A single message leaves it alone.
  ASSERT_EQ(Send(Gsm(20)), 1);
  Received();
  EXPECT_EQ(CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("SendLongMsgRef"), 1), 257u);
  EXPECT_EQ(RoutelayAdapter::GetLongMessageReference(), 257);
}

TEST_F(OutgoingSms, AFacadeBuiltBeforeTheSettingsReadsTheStoredReferenceAtFirstUse) {
  CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("SendLongMsgRef"), 41);
  // As the program's static facade: constructed while the application has
  // no settings key yet, so the constructor reads the default.
  LPCTSTR key = AfxGetApp()->m_pszRegistryKey;
  AfxGetApp()->m_pszRegistryKey = nullptr;
  m_facade = std::make_unique<RoutelayAdapter>();
  EXPECT_EQ(RoutelayAdapter::GetLongMessageReference(), 1);
  AfxGetApp()->m_pszRegistryKey = key;
  ASSERT_EQ(Send(Gsm(200)), 1);
  EXPECT_EQ(CheckMessage(Received(), Gsm(200), 2), 41);
  ASSERT_EQ(Send(Gsm(200)), 1);
  EXPECT_EQ(CheckMessage(Received(), Gsm(200), 2), 42);
  EXPECT_EQ(CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("SendLongMsgRef"), 1), 43u);
}

// Collects the progress texts and runs an action at a given part.
struct Progress {
  std::vector<CString> texts;
  std::function<void(int part)> atPart;
};
Progress* g_progress = nullptr;

LRESULT CALLBACK ProgressProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_SMS_SEND_PROGRESS) {
    std::unique_ptr<SMS_SEND_PROGRESS_RECORD> record(reinterpret_cast<SMS_SEND_PROGRESS_RECORD*>(l));
    EXPECT_EQ(w, 2u);
    EXPECT_NE(record->pWnd, nullptr);
    g_progress->texts.push_back(record->strText);
    if (g_progress->atPart) g_progress->atPart((int)g_progress->texts.size());
    return 0;
  }
  return DefWindowProcW(h, m, w, l);
}

class ProgressWindow : public CWnd {
 public:
  ProgressWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ProgressProc;
    wc.lpszClassName = u"SmsProgressTarget";
    RegisterClassW(&wc);
    Attach(CreateWindowExW(0, u"SmsProgressTarget", u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                           nullptr));
  }
  ~ProgressWindow() override { ::DestroyWindow(Detach()); }
};

TEST_F(OutgoingSms, ProgressBeforeEachPartOfALongMessageOnly) {
  Progress progress;
  g_progress = &progress;
  ProgressWindow window;
  CMessageItem item;
  item.SetMainMessage(CString(Gsm(400)));
  item.SetSendOrReceivedPhoneNumber(_T("+491712234567"));
  ASSERT_EQ(m_facade->SendMessageToAir(&item, 2, 5, &window, 1), 1);
  std::vector<Part> parts = Received();
  CheckMessage(parts, Gsm(400), 3);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].message.text.size(), 153u);
  EXPECT_EQ(parts[2].message.text.size(), 94u);
  std::vector<CString> expected = {_T("Sending message 2 of 5, part 1 of 3..."), _T("Sending message 2 of 5, part 2 of 3..."),
                                   _T("Sending message 2 of 5, part 3 of 3...")};
  EXPECT_EQ(progress.texts, expected);

  // A single message, and a long one without the progress flag: no progress.
  progress.texts.clear();
  item.SetMainMessage(_T("short"));
  ASSERT_EQ(m_facade->SendMessageToAir(&item, 1, 1, &window, 1), 1);
  item.SetMainMessage(CString(Gsm(400)));
  ASSERT_EQ(m_facade->SendMessageToAir(&item, 1, 1, &window, 0), 1);
  EXPECT_TRUE(progress.texts.empty());
  g_progress = nullptr;
}

TEST_F(OutgoingSms, CancelBetweenPartsAndAFailedPartStopTheMessage) {
  Progress progress;
  g_progress = &progress;
  ProgressWindow window;
  CMessageItem item;
  item.SetMainMessage(CString(Gsm(153 * 5)));
  item.SetSendOrReceivedPhoneNumber(_T("+491712234567"));
  const int reference = RoutelayAdapter::GetLongMessageReference();

  // The user cancels while part 2 goes: part 3 and later are not sent.
  progress.atPart = [&](int part) {
    if (part == 3) {
      m_facade->SetIsCancelSendingLongMessage(1);
    }
  };
  EXPECT_EQ(m_facade->SendMessageToAir(&item, 1, 1, &window, 1), 0);
  EXPECT_EQ(Received().size(), 2u);
  EXPECT_FALSE(m_facade->GetIsCancelSendingLongMessage());
  EXPECT_FALSE(m_facade->GetIsSendingLongMessage());
  EXPECT_EQ(RoutelayAdapter::GetLongMessageReference(), reference);  // its last part was never built

  // The modem refuses part 2: nothing after it goes.
  progress.texts.clear();
  progress.atPart = [&](int part) {
    if (part == 2) {
      EXPECT_TRUE(m_sim->Ok("answer once AT+CMGS=* => +CMS ERROR: 500"));
    }
  };
  EXPECT_EQ(m_facade->SendMessageToAir(&item, 1, 1, &window, 1), 0);
  EXPECT_EQ(Received().size(), 1u);
  EXPECT_EQ(progress.texts.size(), 2u);
  EXPECT_TRUE(LogHas(_T("[SMS][ERROR] Send Fail : Msg Len : ")));
  g_progress = nullptr;

  // The cancel flag of an earlier request does not stop the next message.
  m_facade->SetIsCancelSendingLongMessage(1);
  EXPECT_EQ(m_facade->SendMessageToAir(&item, 1, 1, nullptr, 0), 1);
  EXPECT_EQ(Received().size(), 5u);
}

TEST_F(OutgoingSms, TheLogShowsSizesNeverTheMessage) {
  const std::u16string secret = u"Meet me at the harbour at nine";
  ASSERT_EQ(Send(secret + Gsm(200)), 1);
  std::vector<Part> parts = Received();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_TRUE(LogHas(_T("[SMS] Send OK : part 1 of 2")));
  for (const CString& line : Log()) {
    for (const Part& p : parts) {
      std::string userData = p.pdu.substr(p.pdu.size() - 40);
      EXPECT_EQ(line.Find(CString(userData.c_str())), -1) << CStringA(line).GetString();
    }
    EXPECT_EQ(line.Find(_T("harbour")), -1);
  }
}

}  // namespace
