// The incoming-message tests: the start-up fixture's facade, database and
// modem simulator, a CIncomingSms over a recording host, a target window
// that hands it the AT layer's reports, and PDUs built here with either
// size of concatenation header, either alphabet and any sender.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IncomingSms.h"
#include "SmsPdus.h"
#include "StartupFixture.h"

namespace smstest {

// A recording host: stores through the engine as the view does.
class RecordingHost : public ISmsHost {
 public:
  ATConnectionAdapter* At() override { return at; }
  CSQLEngine* Engine() override { return engine; }
  int IsStartProcessing() override { return startProcessing; }
  int RouteToChat(CMessageItem& item) override;
  LRESULT SaveMessage(CMessageItem& item) override;
  void RemoveMessage(CMessageItem& item) override;
  void RefreshSmsWindow() override { ++refreshes; }
  void Announce(const CMessageItem& item, bool bDuplicate) override;
  int SpamFiltering() override { return spamFiltering; }

  ATConnectionAdapter* at = nullptr;
  CSQLEngine* engine = nullptr;
  int startProcessing = 0;
  CString chatNumber;  // the open chat's partner; empty: no chat window
  int refuseStore = 0;
  int spamFiltering = 0;
  int refreshes = 0;
  std::vector<CMessageItem> chat;
  std::vector<CMessageItem> announced;
  std::vector<int> announcedDuplicate;
};

class SmsFixture : public startuptest::StartupFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The simulator with new-message reports switched on.
  void StartSmsModem(const tavtest::ModemSimHarness::Options& options = {});
  // Delivers a PDU (class2: into the SIM's store) and waits until the
  // number of filed messages reaches `expect` (or the time runs out).
  bool Deliver(const std::string& pdu, bool class2 = false);
  bool PumpUntilStored(size_t count, DWORD ms = 10000);
  // Lets the reports that are on their way arrive.
  void Settle(DWORD ms = 300);
  std::vector<CMessageItem> Stored();
  int StoreCount(const char* store);

  RecordingHost m_host;
  std::unique_ptr<CIncomingSms> m_sms;
};

}  // namespace smstest
