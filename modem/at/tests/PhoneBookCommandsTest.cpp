// The SIM phone book and its groups against the simulator.
#include "support/SimFixture.h"

using namespace attest;

namespace {

class PhoneBookCommands : public SimFixture {};

TEST_F(PhoneBookCommands, EntriesReadWriteAndDelete) {
  ASSERT_NO_FATAL_FAILURE(StartSample());
  CString response;
  EXPECT_EQ(m_at.GetPBMemoryInfo(response), error_S_OK);
  EXPECT_GE(response.Find(_T("+CPBS:")), 0);
  EXPECT_EQ(m_at.GetPBItemRange(response), error_S_OK);
  EXPECT_GE(response.Find(_T("+CPBR: (1-")), 0);
  EXPECT_EQ(m_at.GetPBItem(_T("1,250"), response), error_S_OK);
  EXPECT_GE(response.Find(_T("+CPBR: 1,")), 0);
  std::string before = m_sim->Control("get pb");
  EXPECT_EQ(m_at.SetPBItem(_T("200,\"0170123\",129,\"Anna\""), response), error_S_OK);
  EXPECT_NE(m_sim->Control("get pb"), before);
  EXPECT_EQ(m_at.GetPBItem(_T("200"), response), error_S_OK);
  EXPECT_GE(response.Find(_T("0170123")), 0);
  EXPECT_EQ(m_at.DelPBItem(200), error_S_OK);
  EXPECT_EQ(m_sim->Control("get pb"), before);
  // An entry that would end the command is not sent.
  ASSERT_TRUE(Ctl("history clear"));
  EXPECT_EQ(m_at.SetPBItem(_T("201,\"1\",129,\"A\"\rAT+CPBW=1"), response), error_S_FAIL);
  EXPECT_EQ(m_at.GetPBItem(_T("1\r"), response), error_S_FAIL);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(PhoneBookCommands, MemoryInfoTimeOutIsAFailure) {
  ASSERT_NO_FATAL_FAILURE(StartSample());
  ASSERT_TRUE(Ctl("fault silence count=1 on=AT+CPBS"));
  CString response = _T("old");
  EXPECT_EQ(m_at.GetPBMemoryInfo(response), error_S_TIMEOUT);
  EXPECT_TRUE(response.IsEmpty());
}

TEST_F(PhoneBookCommands, Groups) {
  ASSERT_NO_FATAL_FAILURE(StartSample());
  CString response;
  EXPECT_EQ(m_at.GetPBGRPMemoryInfo(response, 1), error_S_OK);
  EXPECT_GE(response.Find(_T("%IPBGRP:")), 0);
  EXPECT_EQ(m_at.GetPBGRPMemoryInfo(response, 0), error_S_OK);
  EXPECT_EQ(m_at.SetPBGRPItem(5, _T("Chess")), error_S_OK);
  EXPECT_EQ(m_at.GetPBGRPItem(5, response), error_S_OK);
  EXPECT_GE(response.Find(_T("Chess")), 0);
  EXPECT_EQ(m_at.SetPBGRPItem(5, _T("Ch\"ess")), error_S_FAIL);
  EXPECT_EQ(m_at.DelPBGRPItem(5), error_S_OK);
  ASSERT_TRUE(Ctl("fault error on=AT%IPBGRP=5,0"));
  EXPECT_EQ(m_at.DelPBGRPItem(5), error_S_FAIL);
  ASSERT_TRUE(Ctl("fault clear"));

  ASSERT_TRUE(Ctl("history clear"));
  EXPECT_EQ(m_at.DeleteAllPBGRPInUICC(0), error_S_OK);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(m_at.DeleteAllPBGRPInUICC(3), error_S_OK);
  std::vector<std::string> expected = {"AT%IPBGRP=1,0", "AT%IPBGRP=2,0", "AT%IPBGRP=3,0"};
  EXPECT_EQ(Sent(), expected);
}

TEST_F(PhoneBookCommands, DeleteAllKeepsGroupsWhenEntriesStay) {
  ASSERT_NO_FATAL_FAILURE(StartSample());
  std::string groups = m_sim->Control("get groups");
  ASSERT_NE(groups, "OK 0");
  ASSERT_TRUE(Ctl("fault error on=AT%IPBD"));
  EXPECT_EQ(m_at.DeleteAllPBInUICC(0, 5), error_S_FAIL);
  EXPECT_EQ(m_sim->Control("get groups"), groups);
  ASSERT_TRUE(Ctl("fault clear"));
  EXPECT_EQ(m_at.DeleteAllPBInUICC(0, 5), error_S_OK);
  EXPECT_EQ(m_sim->Control("get pb"), "OK 0");
  EXPECT_EQ(m_sim->Control("get groups"), "OK 0");
}

}  // namespace
