// The modem's answers, byte for byte, as the connection layer parses them:
// tables of command and answer, each after a few control commands that set
// the state up.
#include "support/ModemFixture.h"

#include <filesystem>

namespace modemsim::testing {
namespace {

TEST(Dialogue, EchoResultFormsAndErrors) {
  ModemFixture f;
  Play(f, {
              {"AT", "AT\r\r\nOK\r\n"},
              {"at", "at\r\r\nOK\r\n"},
              {"noiseAT", "noiseAT\r\r\nOK\r\n"},
              {"ATE0", "ATE0\r\r\nOK\r\n"},
              {"AT", Ok()},
              {"AT+NOSUCH", "\r\nERROR\r\n"},
              {"AT+CPBR=\"1", "\r\nERROR\r\n"},
              {"AT+CMEE=1", Ok()},
              {"AT+CMEE?", Info("+CMEE: 1")},
              {"AT+CSCS=\"KOI8\"", "\r\n+CME ERROR: 50\r\n"},
              {"AT+CMEE=2", Ok()},
              {"AT+CSCS=\"KOI8\"", Cme("Incorrect parameters")},
              {"AT+CMGR=99", Cms("invalid memory index")},
              {"AT+CMEE=0", Ok()},
              {"AT+CMGR=99", "\r\nERROR\r\n"},
              {"ATV0", "0\r"},
              {"AT+NOSUCH", "4\r"},
              {"ATV1", Ok()},
              {"AT+CMGF=0;+CMEE=2", Ok()},
              {"AT+CMEE?;+CMGF?", Info("+CMEE: 2\r\n+CMGF: 0")},
              {"AT+CMGF=1", Cms("operation not supported")},
              {"ATE1", Ok()},
              {"AT+CPIN=\"1234\"", "AT+CPIN=\"1234\"\r" + Cme("operation not allowed")},
          });
}

TEST(Dialogue, StartUpSequence) {
  // The commands of the program's start-up, in its order.
  ModemFixture f;
  f.StartUp();
  Play(f, {
              {"AT+CFUN=1", Ok()},
              {"AT+CFUN=1,2", Ok()},
              {"AT+CFUN?", Info("+CFUN: 1")},
              {"AT+CNMI=0,0,0,1,0", Ok()},
              {"AT*TGCOUNT=6,1,5,1", Ok()},
              {"AT+CSCS=\"UCS2\"", Ok()},
              {"AT+CSCS?", Info("+CSCS: \"UCS2\"")},
              {"AT+CMGF=0", Ok()},
              {"AT%NWSTATE=0", Ok()},
              {"AT+CREG=0", Ok()},
              {"AT+CPBS=\"SM\"", Ok()},
              {"AT%ISIMINIT", Info("%ISIMINIT: 1,1,1")},
              {"AT+CIMI", Info("262011234567890")},
              {"AT%NWSTATE=1", Info("%NWSTATE: 4,26201,3G,HSDPA")},
              {"AT+CREG=1", Ok()},
              {"AT*TUNSOL=\"SM\",1", Ok()},
              {"AT+CNMI=2,1,0,1,0", Ok()},
              {"AT+CNMI?", Info("+CNMI: 2,1,0,1,0")},
          });
}

TEST(Dialogue, RadioRegistrationAndNetwork) {
  ModemFixture f;
  f.StartUp();
  Play(f, {
              {"AT+CREG?", Info("+CREG: 0,1")},
              {"AT+CREG=2", Ok()},
              {"AT+CREG?", Info("+CREG: 2,1,\"1A2B\",\"00C1\"")},
              {"AT+CREG=1", Ok()},
              {"AT+COPS?", Info("+COPS: 0,0,\"Tavrino Mobile\",2")},
              {"AT+COPS=3,2", Ok()},
              {"AT+COPS?", Info("+COPS: 0,2,\"26201\",2")},
              {"AT+COPS=3,0", Ok()},
              {"AT+COPS=?", Info("+COPS: (2,\"Tavrino Mobile\",\"TAVMOB\",\"26201\",2),(1,\"Tavrino Mobile\",\"TAVMOB\","
                                 "\"26201\",0),(1,\"Pelta Net\",\"PELTA\",\"26202\",2),(3,\"Nordfunk\",\"NORDF\",\"26203\","
                                 "0),,(0,1,3,4),(0,1,2)")},
              {"AT+COPS=1,2,\"26203\",0", Cme("network not allowed - emergency calls only")},
              {"AT+COPS=1,2,\"99999\",2", Cme("no network service")},
              {"AT+COPS=1,2,\"26202\",2", Ok()},
              {"AT+COPS?", Info("+COPS: 1,0,\"Pelta Net\",2")},
              {"AT+COPS=0", Ok()},
              {"AT+CSQ", Info("+CSQ: 25,99")},
              {"AT%NWSTATE", Info("%NWSTATE: 4,26201,3G,HSDPA")},
              {"AT*TSPN?", Info("*TSPN: \"Tavrino\",1")},
              {"AT+CSCS=\"UCS2\"", Ok()},
              {"AT*TSPN?", Info("*TSPN: \"00540061007600720069006E006F\",1")},
              {"AT%IPSYS?", Info("%IPSYS: 5,2")},
              {"AT%IPSYS=0", Ok()},
              {"AT%NWSTATE", Info("%NWSTATE: 4,26201,2G,NONE")},
              {"AT%IPBM=\"FDD_BAND_I\",1", Ok()},
              {"AT%IPBM=\"NOSUCH\",1", Cme("Incorrect parameters")},
              // The radio off: no registration, no signal, "+CREG" reports it.
              {"AT+CFUN=4", "\r\nOK\r\n\r\n+CREG: 0\r\n"},
              {"AT+CFUN?", Info("+CFUN: 4")},
              {"AT+CSQ", Info("+CSQ: 99,99")},
              {"AT+COPS?", Info("+COPS: 0")},
              {"AT+CFUN=1", "\r\nOK\r\n\r\n+CREG: 1\r\n"},
              // The radio switch holds it off whatever the terminal says.
              {"!radio off", ""},
              {"AT+CFUN=1", Ok()},
              {"AT+CFUN?", Info("+CFUN: 4")},
          });
  EXPECT_EQ(f.Take(), "");
}

TEST(Dialogue, UnsolicitedReportsOnChange) {
  ModemFixture f;
  f.StartUp();
  f.Say("AT+CREG=1");
  f.Say("AT%NWSTATE=1");
  struct {
    const char* control;
    std::string urcs;
  } cases[] = {
      {"signal 2", "\r\n%NWSTATE: 2,26201,3G,HSDPA\r\n"},
      {"signal 2", ""},
      {"tech EDGE", "\r\n%NWSTATE: 2,26201,EDGE,NONE\r\n"},
      {"reg 2", "\r\n+CREG: 2\r\n\r\n%NWSTATE: 2,00000,NONE,NONE\r\n"},
      {"reg 5", "\r\n+CREG: 5\r\n\r\n%NWSTATE: 2,26201,EDGE,NONE\r\n"},
      {"urc +CUSTOM: 1", "\r\n+CUSTOM: 1\r\n"},
      {"raw \\r\\nOK\\r\\n", "\r\nOK\r\n"},
      {"traffic 1500 64000", ""},
      {"tgcount", "\r\n*TGCOUNT: 1,1500,64000\r\n"},
      {"tengmode", "\r\n*TENGMODE: EDGE,262,01,1A2B,00C1\r\n*TENGMODE: ARFCN: 62, BSIC: 17, RXLEV: 20\r\n"
                   "*TENGMODE: END\r\n"},
  };
  for (auto& c : cases) {
    f.Ctl(c.control);
    EXPECT_EQ(Escape(f.Take()), Escape(c.urcs)) << c.control;
  }
  // Reports switched off stay quiet.
  f.Say("AT+CREG=0");
  f.Say("AT%NWSTATE=0");
  f.Ctl("reg 1");
  f.Ctl("signal 5");
  EXPECT_EQ(f.Take(), "");
}

TEST(Dialogue, PhoneBookAndGroupsInUcs2) {
  ModemFixture f;
  f.StartUp();
  f.Ctl("group 1 Family");
  f.Ctl("pb add 1 +491701111111 Anna Family");
  f.Ctl("pb add 3 01703333333 Ελένη");
  Play(f, {
              {"AT+CPBS?", Info("+CPBS: \"SM\",2,250")},
              {"AT+CPBR=?", Info("+CPBR: (1-250),40,14,16,14,40")},
              {"AT+CPBR=1,10", Info("+CPBR: 1,\"+491701111111\",145,\"Anna\",0,\"Family\",\"\",129,\"\",\"\"\r\n"
                                    "+CPBR: 3,\"01703333333\",129,\"Ελένη\",0,\"\",\"\",129,\"\",\"\"")},
              {"AT+CSCS=\"UCS2\"", Ok()},
              {"AT+CPBR=3", Info("+CPBR: 3,\"01703333333\",129,\"039503BB03AD03BD03B7\",0,\"\",\"\",129,\"\",\"\"")},
              {"AT+CPBR=11,20", Ok()},
              {"AT+CPBR=0,10", Cme("invalid index")},
              {"AT+CPBR=240,251", Cme("invalid index")},
              {"AT+CPBW=5,\"+4930123\",145,\"0042006F0062\",0,\"00460061006D0069006C0079\",\"\",129,\"\",\"\"", Ok()},
              {"AT+CPBW=,\"0301\",129,\"0043\"", Ok()},
              {"AT+CSCS=\"IRA\"", Ok()},
              {"AT+CPBR=2,5", Info("+CPBR: 2,\"0301\",129,\"C\",0,\"\",\"\",129,\"\",\"\"\r\n"
                                   "+CPBR: 3,\"01703333333\",129,\"Ελένη\",0,\"\",\"\",129,\"\",\"\"\r\n"
                                   "+CPBR: 5,\"+4930123\",145,\"Bob\",0,\"Family\",\"\",129,\"\",\"\"")},
              {"AT+CPBW=3", Ok()},
              {"AT+CPBW=6,\"12AB\",129,\"X\"", Cme("invalid characters in dial string")},
              {"AT+CPBW=6,\"123\",129,\"A name far too long\"", Cme("text string too long")},
              {"AT%IPBGRP=?", Info("%IPBGRP: (1-10),16")},
              {"AT%IPBGRP?", Info("%IPBGRP: 1,10")},
              {"AT%IPBGRP=1,2", Info("%IPBGRP: 1,\"Family\"")},
              {"AT%IPBGRP=2,2", Info("%IPBGRP: 2,<EMPTY>")},
              {"AT%IPBGRP=2,1,\"Work\"", Ok()},
              {"AT%IPBGRP?", Info("%IPBGRP: 2,10")},
              {"AT%IPBGRP=1,0", Ok()},
              {"AT+CPBR=1", Info("+CPBR: 1,\"+491701111111\",145,\"Anna\",0,\"\",\"\",129,\"\",\"\"")},
              {"AT%IPBD", Ok()},
              {"AT+CPBS?", Info("+CPBS: \"SM\",0,250")},
              {"!pb groups off", ""},
              {"AT%IPBGRP=?", Cme("operation not supported")},
              {"AT%IPBGRP?", Cme("cannot support group")},
              {"!pb extended off", ""},
              {"!pb add 7 123 Plain", ""},
              {"AT+CPBR=?", Info("+CPBR: (1-250),40,14")},
              {"AT+CPBR=7", Info("+CPBR: 7,\"123\",129,\"Plain\"")},
              {"!pb capacity 0", ""},
              {"AT+CPBR=?", Info("+CPBR: (0)")},
          });
}

TEST(Dialogue, MessageStoresReadWriteDelete) {
  ModemFixture f;
  f.StartUp();
  std::string pdu = GeneratedPdu(0);
  f.Ctl("store SM add 1 " + pdu);
  f.Ctl("store ME add 0 " + pdu);
  std::string len = std::to_string(StoredMessage{0, pdu}.TpduLength());
  Play(f, {
              {"AT+CPMS?", Info("+CPMS: \"SM\",1,30,\"SM\",1,30,\"ME\",1,100")},
              {"AT+CPMS=\"SM\",\"SM\",\"ME\"", Info("+CPMS: 1,30,1,30,1,100")},
              {"AT+CMGR=1", Info("+CMGR: 1,," + len + "\r\n" + pdu)},
              {"AT+CMGR=2", Cms("invalid memory index")},
              {"AT+CPMS=\"ME\",\"ME\",\"ME\"", Info("+CPMS: 1,100,1,100,1,100")},
              // Reading an unread message marks it read.
              {"AT+CMGL=0", Info("+CMGL: 1,0,," + len + "\r\n" + pdu)},
              {"AT+CMGL=0", Ok()},
              {"AT+CMGR=1", Info("+CMGR: 1,," + len + "\r\n" + pdu)},
              {"AT+CMGD=1", Ok()},
              {"AT+CMGR=1", Cms("invalid memory index")},
              {"AT+CMGD=101", Cms("invalid memory index")},
              {"AT+CPMS=\"XX\"", Cms("operation not supported")},
              {"AT+CPMS=\"SM\"", Info("+CPMS: 1,30,0,100,0,100")},
              {"AT+CMGD=1,4", Ok()},
              {"AT+CPMS?", Info("+CPMS: \"SM\",0,30,\"ME\",0,100,\"ME\",0,100")},
          });
}

TEST(Dialogue, SendAndWriteWithThePrompt) {
  ModemFixture f;
  f.StartUp();
  // 00 11 00 05 91 4421F3 00 00 FF 02 C834: "Hi" to +44123.
  std::string pdu = "00110005914421F30000FF02C834";
  EXPECT_EQ(f.Say("AT+CMGS=13"), "\r\n> ");
  f.modem.Receive(pdu + "\x1A");
  f.clock.RunDue();
  EXPECT_EQ(Escape(f.Take()), Escape(Info("+CMGS: 1")));
  EXPECT_EQ(f.modem.sentPdus, std::vector<std::string>{pdu});
  // A length that does not match the PDU is refused after the prompt.
  EXPECT_EQ(f.Say("AT+CMGS=12"), "\r\n> ");
  f.modem.Receive(pdu + "\x1A");
  EXPECT_EQ(f.Take(), Cms("invalid PDU mode parameter"));
  // ESC leaves text mode without sending.
  EXPECT_EQ(f.Say("AT+CMGS=13"), "\r\n> ");
  f.modem.Receive("0011\x1B");
  EXPECT_EQ(f.Take(), Ok());
  EXPECT_EQ(f.modem.sentPdus.size(), 1u);
  // No network, no sending.
  f.Ctl("reg 0");
  f.Say("AT+CMGS=13");
  f.modem.Receive(pdu + "\x1A");
  EXPECT_EQ(f.Take(), Cms("no network service"));
  f.Ctl("reg 1");
  f.Take();
  // Writing into the store gives the index.
  EXPECT_EQ(f.Say("AT+CMGW=13,1"), "\r\n> ");
  f.modem.Receive(pdu + "\x1A");
  EXPECT_EQ(f.Take(), Info("+CMGW: 1"));
  EXPECT_EQ(f.modem.sm.Find(1)->status, 1);
}

TEST(Dialogue, ArrivingMessagesFollowCnmi) {
  ModemFixture f;
  f.StartUp();
  // Indications off (mt 0): stored silently.
  f.Ctl("sms +4917012345 first");
  EXPECT_EQ(f.Take(), "");
  EXPECT_EQ(f.modem.me.used(), 1);
  // Mode 0 with mt 1: held back, flushed when the mode goes up.
  f.Say("AT+CNMI=0,1,0,1,0");
  f.Ctl("sms +4917012345 second");
  f.Ctl("sms2 +4917012345 class two");
  EXPECT_EQ(f.Take(), "");
  EXPECT_EQ(f.Say("AT+CNMI=2,1,0,1,0"), "\r\nOK\r\n\r\n+CMTI: \"ME\",2\r\n\r\n+CMTI: \"SM\",1\r\n");
  f.Ctl("sms +4917012345 third");
  EXPECT_EQ(f.Take(), "\r\n+CMTI: \"ME\",3\r\n");
  // A long text: one "+CMTI" per part.
  f.Ctl("sms +4917012345 " + std::string(200, 'x'));
  EXPECT_EQ(f.Take(), "\r\n+CMTI: \"ME\",4\r\n\r\n+CMTI: \"ME\",5\r\n");
  // A status report: "+CDS" with a two-digit length and the PDU.
  f.Ctl("report 7 0");
  std::string cds = f.Take();
  EXPECT_EQ(cds.compare(0, 12, "\r\n+CDS: 21\r\n"), 0) << Escape(cds);
  EXPECT_EQ(cds.substr(12, 8), "00060704");
  // A full store refuses the message.
  f.Ctl("store ME capacity 5");
  std::string reply;
  f.control.Run("sms +4917012345 too many", [&](const std::string& r) { reply = r; });
  EXPECT_EQ(reply, "ERROR ME store is full");
}

TEST(Dialogue, ServiceCentreOwnNumberAndMsisdn) {
  ModemFixture f;
  f.StartUp();
  Play(f, {
              {"AT+CSCA?", Info("+CSCA: \"+491720000000\",145")},
              {"AT+CSCS=\"UCS2\"", Ok()},
              {"AT+CSCA?", Info("+CSCA: \"002B003400390031003700320030003000300030003000300030\",145")},
              {"AT+CSCA=\"002B00310032\"", Ok()},
              {"AT+CSCA?", Info("+CSCA: \"002B00310032\",145")},
              {"AT+CSCA=\"00ZZ\"", Cms("invalid text mode parameter")},
              {"AT+CNUM", Info("+CNUM: \"\",\"+491701234567\",145")},
              {"AT+CRSM=242,28480", Info("+CRSM: 144,0,\"000000386F40040011F0440102011C\"")},
          });
}

TEST(Dialogue, PacketDataConnectionAndTraffic) {
  ModemFixture f;
  f.StartUp();
  Play(f, {
              {"AT%IPDPACT?", Info("%IPDPACT: 1,0,0")},
              {"AT+CGDCONT=1,\"IP\",\"internet.tavrino\"", Ok()},
              {"AT+CGDCONT?", Info("+CGDCONT: 1,\"IP\",\"internet.tavrino\",\"0.0.0.0\",0,0")},
              {"AT%IPDPCFG=1,0,1,\"user\",\"secret\"", Ok()},
              {"AT+CGQREQ=1,0,0,0,0,0", Ok()},
              {"AT%IPDPADDR=1", Cme("unspecified GPRS error")},
              {"AT*TGCOUNT=4,1,5,1", Ok()},
              // The outcome is a report of its own, after the answer.
              {"AT%IPDPACT=1,1", Ok()},
          });
  f.Advance(299);
  EXPECT_EQ(f.Take(), "");
  f.Advance(1);
  EXPECT_EQ(f.Take(), "\r\n%IPDPACT: 1,1,0\r\n");
  EXPECT_EQ(f.Say("AT%IPDPACT?"), Info("%IPDPACT: 1,1,0"));
  EXPECT_EQ(f.Say("AT%IPDPADDR=1"),
            Info("%IPDPADDR: 1,10.64.12.7,10.64.12.1,192.0.2.53,192.0.2.54,0.0.0.0,0.0.0.0,255.255.255.0"));
  // Traffic reports every 5 s while connected.
  f.Advance(5000);
  EXPECT_EQ(f.Take(), "\r\n*TGCOUNT: 1,2000,15000\r\n");
  f.Advance(5000);
  EXPECT_EQ(f.Take(), "\r\n*TGCOUNT: 1,4000,30000\r\n");
  EXPECT_EQ(f.Say("AT*TGCOUNT=6,1,5,1"), Ok());
  f.Advance(10000);
  EXPECT_EQ(f.Take(), "");
  EXPECT_EQ(f.Say("AT*TGCOUNT?"), Info("*TGCOUNT: 1,4000,30000"));
  EXPECT_EQ(f.Say("AT%IPDPACT=1,0"), Ok());
  f.Advance(100);
  EXPECT_EQ(f.Take(), "\r\n%IPDPACT: 1,0,0\r\n");
  // Taking down a context that is not up says nothing more.
  EXPECT_EQ(f.Say("AT%IPDPACT=1,0"), Ok());
  f.Advance(1000);
  EXPECT_EQ(f.Take(), "");

  // A failed activation, and a connection lost with the registration.
  f.Ctl("activation 50 fail");
  EXPECT_EQ(f.Say("AT%IPDPACT=1,1"), Ok());
  f.Advance(50);
  EXPECT_EQ(f.Take(), "\r\n%IPDPACT: 1,0,30\r\n");
  EXPECT_EQ(f.Say("AT%IPDPACT=1,1"), Ok());
  f.Advance(50);
  EXPECT_EQ(f.Take(), "\r\n%IPDPACT: 1,1,0\r\n");
  f.Ctl("reg 0");
  EXPECT_EQ(f.Take(), "\r\n%IPDPACT: 1,0,30\r\n");
  EXPECT_EQ(f.Say("AT%IPDPACT=1,1"), Ok());
  f.Advance(50);
  EXPECT_EQ(f.Take(), "\r\n%IPDPACT: 1,0,30\r\n");
}

// An activation taken back before it ends is abandoned: its report never
// comes and the context stays down; the next one runs its full time.
TEST(Dialogue, AnActivationTakenBackIsAbandoned) {
  ModemFixture f;
  f.StartUp();
  f.Ctl("activation 1000");
  EXPECT_EQ(f.Say("AT+CGDCONT=1,\"IP\",\"internet.tavrino\""), Ok());
  EXPECT_EQ(f.Say("AT%IPDPACT=1,1"), Ok());
  EXPECT_EQ(f.Ctl("get pdp-pending"), "OK 1");
  f.Advance(400);
  EXPECT_EQ(f.Say("AT%IPDPACT=1,0"), Ok());
  EXPECT_EQ(f.Ctl("get pdp-pending"), "OK 0");
  f.Advance(2000);
  EXPECT_EQ(f.Take(), "") << "the abandoned attempt reported";
  EXPECT_EQ(f.Say("AT%IPDPACT?"), Info("%IPDPACT: 1,0,0"));
  EXPECT_EQ(f.Say("AT%IPDPACT=1,1"), Ok());
  f.Advance(999);
  EXPECT_EQ(f.Take(), "");
  f.Advance(1);
  EXPECT_EQ(f.Take(), "\r\n%IPDPACT: 1,1,0\r\n");
}

TEST(Dialogue, EngineeringReportsWhileSwitchedOn) {
  ModemFixture f;
  f.StartUp();
  std::string block = "\r\n*TENGMODE: 3G,262,01,1A2B,00C1\r\n*TENGMODE: UARFCN: 10700, PSC: 123, RSCP: -78, ECIO: -6\r\n"
                      "*TENGMODE: END\r\n";
  EXPECT_EQ(Escape(f.Say("AT*TENGMODE=1,1")), Escape(Ok() + block));
  f.Advance(5000);
  EXPECT_EQ(Escape(f.Take()), Escape(block));
  EXPECT_EQ(f.Say("AT*TENGMODE=0,0"), Ok());
  f.Advance(20000);
  EXPECT_EQ(f.Take(), "");
}

TEST(Dialogue, ShippedScenariosLoadAndRun) {
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(MODEMSIM_SCENARIOS)) {
    ModemFixture f;
    std::string err;
    EXPECT_TRUE(f.control.LoadScenario(e.path().string(), &err)) << e.path() << ": " << err;
    f.Advance(60000);
    ++files;
  }
  EXPECT_GE(files, 2);
  // The PIN scenario: the SIM asks, the message follows the indications.
  ModemFixture f;
  ASSERT_TRUE(f.control.LoadScenario(std::string(MODEMSIM_SCENARIOS) + "/pin-and-welcome.scenario", nullptr));
  f.StartUp();
  EXPECT_EQ(f.Say("AT+CPIN?"), Info("+CPIN: SIM PIN"));
  EXPECT_EQ(f.Say("AT+CPIN=\"1234\""), Ok());
  EXPECT_EQ(f.Say("AT+CNMI=2,1,0,1,0"), Ok());
  f.Advance(1);
  EXPECT_EQ(f.Take(), "\r\n+CMTI: \"ME\",1\r\n");
}

}  // namespace
}  // namespace modemsim::testing
