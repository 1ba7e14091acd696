// The SIM's codes: PIN entry with its attempts, PUK and a new PIN, the SIM
// lock facility, PIN change, the personalisation locks, and what every other
// command gets while the SIM is not ready.
#include "support/ModemFixture.h"

namespace modemsim::testing {
namespace {

TEST(SimState, PinAttemptsThenPukWithNewPin) {
  ModemFixture f;
  f.StartUp();
  f.Ctl("sim state pin");
  f.Say("AT+CREG=1");
  Play(f, {
              {"AT+CPIN?", Info("+CPIN: SIM PIN")},
              {"AT+CREG?", Info("+CREG: 1,0")},
              {"AT%ISIMINIT", Info("%ISIMINIT: 1,0,0")},
              {"AT+CPBR=1,10", Cme("SIM PIN required")},
              {"AT+CMGR=1", Cms("SIM PIN required")},
              {"AT+CIMI", Cme("SIM PIN required")},
              {"AT%PINNUM?", Info("%PINNUM: 3,10,3,10")},
              {"AT+CPIN=\"0000\"", Cme("incorrect password")},
              {"AT%PINNUM?", Info("%PINNUM: 2,10,3,10")},
              {"AT+CPIN=\"1111\"", Cme("incorrect password")},
              {"AT+CPIN=\"2222\"", Cme("SIM PUK required")},
              {"AT+CPIN?", Info("+CPIN: SIM PUK")},
              {"AT+CPIN=\"1234\"", Cme("SIM PUK required")},
              {"AT+CPIN=\"99999999\",\"4321\"", Cme("incorrect password")},
              {"AT%PINNUM?", Info("%PINNUM: 0,9,3,10")},
              {"AT+CPIN=\"12345678\",\"12\"", Cme("Incorrect parameters")},
              // The right PUK sets the new PIN, unlocks and registers.
              {"AT+CPIN=\"12345678\",\"4321\"", "\r\nOK\r\n\r\n+CREG: 1\r\n"},
              {"AT+CPIN?", Info("+CPIN: READY")},
              {"AT%PINNUM?", Info("%PINNUM: 3,10,3,10")},
              {"AT+CLCK=\"SC\",2", Info("+CLCK: 1")},
              {"AT%ISIMINIT", Info("%ISIMINIT: 1,1,1")},
          });
  EXPECT_EQ(f.modem.sim.pin, "4321");
}

TEST(SimState, PukAttemptsRunOutAndTheSimIsBlocked) {
  ModemFixture f;
  f.StartUp();
  f.Ctl("sim state puk");
  f.Ctl("sim retries 0 2");
  Play(f, {
              {"AT+CPIN=\"00000000\",\"1234\"", Cme("incorrect password")},
              {"AT+CPIN=\"00000000\",\"1234\"", Cme("SIM failure")},
              {"AT+CPIN?", Cme("SIM failure")},
              {"AT+CPIN=\"12345678\",\"1234\"", Cme("SIM failure")},
              {"AT+CPBR=?", Cme("SIM failure")},
          });
}

TEST(SimState, LockOnOffChangeAndPowerCycle) {
  ModemFixture f;
  f.StartUp();
  Play(f, {
              {"AT+CPIN?", Info("+CPIN: READY")},
              {"AT+CLCK=\"SC\",2", Info("+CLCK: 0")},
              {"AT+CPWD=\"SC\",\"1234\",\"5678\"", Cme("operation not allowed")},
              {"AT+CLCK=\"SC\",1,\"9999\"", Cme("incorrect password")},
              {"AT+CLCK=\"SC\",1,\"1234\"", Ok()},
              {"AT+CLCK=\"SC\",2", Info("+CLCK: 1")},
              {"AT+CPWD=\"SC\",\"1234\",\"56\"", Cme("Incorrect parameters")},
              {"AT+CPWD=\"SC\",\"1234\",\"5678\"", Ok()},
              {"AT%PINNUM?", Info("%PINNUM: 3,10,3,10")},
          });
  // Plugged in again, the SIM asks for the new PIN.
  f.Ctl("replug");
  f.StartUp();
  Play(f, {
              {"AT+CPIN?", Info("+CPIN: SIM PIN")},
              {"AT+CPIN=\"5678\"", Ok()},
              {"AT+CLCK=\"SC\",0,\"5678\"", Ok()},
              {"AT+CLCK=\"SC\",2", Info("+CLCK: 0")},
          });
  f.Ctl("replug");
  f.StartUp();
  EXPECT_EQ(f.Say("AT+CPIN?"), Info("+CPIN: READY"));
}

TEST(SimState, PersonalisationLocks) {
  ModemFixture f;
  f.StartUp();
  f.Ctl("sim perso PN on 11112222");
  Play(f, {
              {"AT+CPIN?", Info("+CPIN: PH-NET PIN")},
              {"AT+CLCK=\"PN\",2", Info("+CLCK: 1")},
              {"AT%ILOCKNUM=\"PN\",2", Info("%ILOCKNUM: 5")},
              {"AT%ILOCKNUM=\"\",2", Cme("Incorrect parameters")},
              {"AT+CIMI", Cme("network personalization PIN required")},
              {"AT+CLCK=\"PN\",0,\"00000000\"", Cme("incorrect password")},
              {"AT%ILOCKNUM=\"PN\",2", Info("%ILOCKNUM: 4")},
              {"AT+CLCK=\"PN\",0,\"11112222\"", Ok()},
              {"AT+CPIN?", Info("+CPIN: READY")},
              {"!sim perso PP on", ""},
              {"AT+CPIN?", Info("+CPIN: PH-SP PIN")},
              {"AT+CPIN=\"33333333\"", Ok()},
              {"!sim perso PN on", ""},
              {"!sim perso PC on", ""},
              {"AT%ILOCKERASE=\"12345678\"", Cme("incorrect password")},
              {"AT%ILOCKERASE=\"87654321\"", Ok()},
              {"AT+CPIN?", Info("+CPIN: READY")},
              {"AT+CLCK=\"XX\",2", Cme("operation not supported")},
          });
}

TEST(SimState, BusyWhileItStartsAfterPowerOn) {
  ModemFixture f;
  f.Ctl("sim init 2000");
  f.Ctl("replug");
  f.StartUp();
  Play(f, {
              {"AT+CPIN?", Cme("SIM busy")},
              {"AT%ISIMINIT", Info("%ISIMINIT: 1,0,0")},
              {"AT+CPBR=1,10", Cme("SIM busy")},
              {"AT+CPMS?", Cms("SIM busy")},
              {"AT+CFUN?", Info("+CFUN: 1")},
          });
  f.Advance(2000);
  Play(f, {
              {"AT+CPIN?", Info("+CPIN: READY")},
              {"AT%ISIMINIT", Info("%ISIMINIT: 1,1,1")},
          });
}

TEST(SimState, NoSim) {
  ModemFixture f;
  f.StartUp();
  f.Ctl("sim state absent");
  Play(f, {
              {"AT+CPIN?", Cme("SIM not inserted")},
              {"AT%ISIMINIT", Info("%ISIMINIT: 0,0,0")},
              {"AT+CPMS?", Cms("SIM not inserted")},
              {"AT+CREG?", Info("+CREG: 0,0")},
              {"AT+CSQ", Info("+CSQ: 25,99")},
          });
}

TEST(SimState, OwnNumberWrittenThroughTheMsisdnRecord) {
  ModemFixture f;
  f.StartUp();
  f.Ctl("sim own +491701234567 Me");
  std::string rec = f.modem.sim.MsisdnRecord();
  ASSERT_EQ(rec.size(), 56u);
  EXPECT_EQ(rec.substr(0, 4), "4D65");  // "Me"
  EXPECT_EQ(rec.substr(28), "0791947110325476FFFFFFFFFFFF");
  Play(f, {
              {"AT+CRSM=178,28480,1,4,0", Info("+CRSM: 103,0")},
              {"AT+CRSM=178,28480,1,4,28", Info("+CRSM: 144,0,\"" + rec + "\"")},
              {"AT+CRSM=178,28481,1,4,28", Info("+CRSM: 106,130")},
          });
  // The own number 0012345 as the program writes it: +12345, type 91.
  std::string next = rec.substr(0, 28) + "04" + "91" + "2143F5" + std::string(14, 'F') + "FF" + "FF";
  EXPECT_EQ(f.Say("AT+CRSM=220,28480,1,4,28,\"" + next + "\""), Info("+CRSM: 144,0"));
  EXPECT_EQ(f.Say("AT+CNUM"), Info("+CNUM: \"Me\",\"+12345\",145"));
  EXPECT_EQ(f.Say("AT+CRSM=220,28480,1,4,27,\"" + next + "\""), Info("+CRSM: 103,0"));
}

}  // namespace
}  // namespace modemsim::testing
