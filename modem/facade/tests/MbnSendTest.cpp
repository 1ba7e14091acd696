// Sending a PDU through the Mobile Broadband layer against the simulated
// service: the same SMS-SUBMIT as over the AT port, logged by its sizes.
#include <codec/SmsCodec.h>

#include "RoutelayAdapter.h"
#include "support/MbnFixture.h"

using namespace mbntest;

namespace {

class FacadeMbnSend : public MbnFixture {};

TEST_F(FacadeMbnSend, APartGoesToTheServiceAsItsSmsSubmit) {
  tavtest::ModemSimHarness& sim = StartSim();
  ASSERT_TRUE(sim.Started()) << sim.error();
  ASSERT_NO_FATAL_FAILURE(OpenAtPort());
  ASSERT_FALSE(StartUp().IsEmpty());
  RoutelayAdapter facade;
  ASSERT_EQ(facade.EnableMBNMode(), 1);
  CMessageItem item;
  item.SetMainMessage(_T("Meet me at the harbour at nine"));
  item.SetSendOrReceivedPhoneNumber(_T("+491712234567"));
  int length = 0;
  const CString expected = facade.MakeSendSMSPDU(item, length, 0, 0, 0);
  ASSERT_TRUE(sim.Ok("sent clear"));

  EXPECT_EQ(facade.SendSMSToTheDeviceMBN(item, 0, 0, 0, 0, 1), 1);
  std::vector<std::string> sent = sim.Lines("sent");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(CString(sent[0].c_str()), expected);
  CSmsCodec::SmsMessage m;
  ASSERT_EQ(CSmsCodec::DecodeSmsPdu(sent[0], m), 1);
  EXPECT_EQ(m.text, u"Meet me at the harbour at nine");
  CString info;
  info.Format(_T("[MBN][SMS][INFO] SendMessageToAir(): 0/0, %d, %d hex digits"), length, expected.GetLength());
  EXPECT_TRUE(LogHas(info));
  EXPECT_TRUE(LogHas(_T("[MBN][SMS] Send Message OK")));
  for (const CString& line : Log()) EXPECT_EQ(line.Find(expected.Right(20)), -1) << CStringA(line).GetString();

  // A number that cannot be written is refused before the service is asked.
  ASSERT_TRUE(sim.Ok("sent clear"));
  EXPECT_EQ(facade.SendSMSToTheDeviceMBN(item, 0, 0, 0, 0, 1), 1);
  item.SetSendOrReceivedPhoneNumber(_T("+49abc"));
  EXPECT_EQ(facade.SendSMSToTheDeviceMBN(item, 0, 0, 0, 0, 1), 0);
  EXPECT_EQ(sim.Lines("sent").size(), 1u);
}

}  // namespace
