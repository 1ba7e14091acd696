// The network lock dialog against the modem simulator: every lock kind with
// wrong and right codes, the attempts running out, a failed count query,
// the frozen lock, the release key sequence (a setting) and the master key
// handed to the main window, state kept across showings, and its log file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tav/roots.h>

#include <filesystem>

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "NetworkLockDlg.h"
#include "support/PinDialogFixture.h"

namespace {

using dlgtest::PinDialogTest;
using Dlg = CNetworkLockDlg;
const CString kUnavailable = u"SIM unavailable. \r\nPlease contact service provider.";
const CString kMck = u"Input MCK to release freezing status.\r\nThis takes a few minutes.";

class NetworkLock : public PinDialogTest {
 protected:
  void SetUp() override {
    PinDialogTest::SetUp();
    std::string why;
    if (!StartModem(&why)) GTEST_SKIP() << why;
  }
  // Characters as the user types them: each WM_CHAR passes the dialog's
  // PreTranslateMessage first.
  static void Type(Dlg& d, const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
      MSG m{};
      m.hwnd = d.GetDlgItem(Dlg::kCode)->GetSafeHwnd();
      m.message = WM_CHAR;
      m.wParam = text[i];
      d.PreTranslateMessage(&m);
    }
  }
  static bool Enabled(Dlg& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
};

TEST_F(NetworkLock, EveryLockKindIsReleasedWithItsCodeAfterAWrongOne) {
  const struct {
    int kind;
    const char* facility;
    LPCTSTR name;
    LPCTSTR code;
  } kinds[] = {{8, "PS", u"SIM LOCK", u"00000000"},
               {9, "PN", u"NETWORK LOCK", u"11111111"},
               {10, "PU", u"SUBSET LOCK", u"22222222"},
               {11, "PP", u"SP LOCK", u"33333333"},
               {12, "PC", u"CP LOCK", u"44444444"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.facility);
    ASSERT_TRUE(Sim(std::string("sim perso ") + k.facility + " on " + CStringA(k.code).GetString()));
    Dlg dlg(&owner);
    dlg.SetLockMode(k.kind);
    EXPECT_EQ(dlg.GetRetryCount(), 5);
    CString label;
    label.Format(Str(683), k.name);
    EXPECT_EQ(dlg.GetLockLabel(), label);
    const int result = Run<Dlg>(dlg, [&](Dlg& d) {
      CString title;
      d.GetWindowText(title);
      EXPECT_EQ(title, CString(u"Network Lock"));
      EXPECT_EQ(Label(d, Dlg::kMessage), Str(682));
      EXPECT_EQ(Label(d, Dlg::kAttempts), Fmt(695, 5));
      EXPECT_EQ(Label(d, Dlg::kLockLabel), label);
      EXPECT_FALSE(d.GetDlgItem(Dlg::kLockLabel)->IsWindowVisible());
      CRect wr;
      d.GetWindowRect(&wr);
      EXPECT_EQ(wr.Size(), CSize(310, 210));
      EXPECT_EQ(ChildRect(d, Dlg::kCode), CRect(30, 105, 230, 125));
      SetText(d, Dlg::kCode, u"99999999");
      Click(d, IDOK);
      ASSERT_TRUE(d.ContinueModal());
      EXPECT_EQ(Label(d, Dlg::kMessage), CString(u"Incorrect unlock key."));
      EXPECT_EQ(Label(d, Dlg::kAttempts), Fmt(695, 4));
      EXPECT_EQ(TextOf(d, Dlg::kCode), CString());
      SetText(d, Dlg::kCode, k.code);
      Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    for (const CString& line : log) {
      EXPECT_EQ(line.Find(k.code), -1) << CStringA(line).GetString();
      EXPECT_EQ(line.Find(u"99999999"), -1) << CStringA(line).GetString();
    }
  }
}

TEST_F(NetworkLock, NoAttemptsLeftBlocksInputUntilTheSequenceThenTheMasterKeyGoesToTheMainWindow) {
  ASSERT_TRUE(Sim("sim perso PN on 11111111"));
  Dlg dlg(&owner);
  dlg.SetLockMode(9);
  HWND shownDlg = nullptr;
  CString handedOn;
  owner.answers[WM_NETWORK_LOCK_RELEASE] = [&](WPARAM w, LPARAM) -> LRESULT {
    handedOn = *reinterpret_cast<CString*>(w);
    ::SendMessageW(shownDlg, WM_NETWORK_LOCK_RESULT, 1, 0);
    return 0;
  };
  const int result = Run<Dlg>(dlg, [&](Dlg& d) {
    shownDlg = d.GetSafeHwnd();
    Type(d, u"*357*#");  // does nothing while input is open
    EXPECT_EQ(Label(d, Dlg::kMessage), Str(682));
    ASSERT_TRUE(Sim("answer once AT%ILOCKNUM=\"PN\",2 => %ILOCKNUM: 0 | OK"));
    SetText(d, Dlg::kCode, u"99999999");
    Click(d, IDOK);
    EXPECT_EQ(Label(d, Dlg::kMessage), kUnavailable);
    EXPECT_FALSE(d.GetDlgItem(Dlg::kAttempts)->IsWindowVisible());
    EXPECT_FALSE(Enabled(d, Dlg::kCode));
    EXPECT_FALSE(Enabled(d, IDOK));
    EXPECT_EQ(d.IsInputBlocked(), 1);
    // OK stays without effect while blocked.
    Click(d, IDOK);
    EXPECT_TRUE(d.ContinueModal());
    Type(d, u"12*357*#");  // the sequence after other characters
    EXPECT_EQ(Label(d, Dlg::kMessage), kMck);
    EXPECT_TRUE(Enabled(d, Dlg::kCode));
    EXPECT_TRUE(Enabled(d, IDOK));
    SetText(d, Dlg::kCode, u"87654321");
    Click(d, IDOK);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(handedOn, CString(u"87654321"));
  EXPECT_EQ(boxes, std::vector<CString>{CString(u"MCK key is correct...")});
  for (const CString& line : log) EXPECT_EQ(line.Find(u"87654321"), -1) << CStringA(line).GetString();

  // The next showing starts blocked again.
  boxes.clear();
  Run<Dlg>(dlg, [&](Dlg& d) {
    EXPECT_EQ(Label(d, Dlg::kMessage), kUnavailable);
    EXPECT_FALSE(Enabled(d, Dlg::kCode));
    ::SendMessageW(d.GetSafeHwnd(), WM_NETWORK_LOCK_RESULT, 0, 0);
  });
  EXPECT_EQ(boxes, std::vector<CString>{CString(u"MCK key is wrong.")});
}

TEST_F(NetworkLock, AFailedCountQueryIsUnknownAndKeepsEntryOpen) {
  ASSERT_TRUE(Sim("sim perso PN on 11111111"));
  ASSERT_TRUE(Sim("answer once AT%ILOCKNUM=\"PN\",2 => ERROR"));
  Dlg dlg(&owner);
  dlg.SetLockMode(9);
  EXPECT_EQ(dlg.GetRetryCount(), -1);
  const int result = Run<Dlg>(dlg, [&](Dlg& d) {
    EXPECT_EQ(Label(d, Dlg::kAttempts), CString(u"N/A"));
    ASSERT_TRUE(Sim("answer once AT%ILOCKNUM=\"PN\",2 => ERROR"));
    SetText(d, Dlg::kCode, u"99999999");
    Click(d, IDOK);
    EXPECT_EQ(Label(d, Dlg::kMessage), CString(u"Incorrect unlock key."));
    EXPECT_EQ(Label(d, Dlg::kAttempts), CString(u"N/A"));
    EXPECT_EQ(d.IsInputBlocked(), 0);
    EXPECT_TRUE(Enabled(d, Dlg::kCode));
    SetText(d, Dlg::kCode, u"11111111");
    Click(d, IDOK);
  });
  EXPECT_EQ(result, IDOK);
}

TEST_F(NetworkLock, FrozenLockOpensBlockedAndTheSequenceComesFromTheSettings) {
  Dlg dlg(&owner);
  dlg.SetFreeze(1);
  EXPECT_EQ(dlg.GetLockMode(), 13);
  Run<Dlg>(dlg, [&](Dlg& d) {
    CString title;
    d.GetWindowText(title);
    EXPECT_NE(title, CString(u"Network Lock"));
    EXPECT_EQ(Label(d, Dlg::kMessage), kUnavailable);
    EXPECT_FALSE(d.GetDlgItem(Dlg::kAttempts)->IsWindowVisible());
    EXPECT_FALSE(Enabled(d, Dlg::kCode));
    EXPECT_FALSE(Enabled(d, IDOK));
    // 1020 characters and the first four of the sequence fill the buffer: the
    // rest of it starts a new one and is not recognised.
    Type(d, CString(u'x', 1020) + u"*357");
    Type(d, u"*#");
    EXPECT_FALSE(Enabled(d, Dlg::kCode));
    EXPECT_EQ(Label(d, Dlg::kMessage), kUnavailable);
    Type(d, u"*357*#");
    EXPECT_TRUE(Enabled(d, Dlg::kCode));
    EXPECT_EQ(Label(d, Dlg::kMessage), kMck);
    ::SendMessageW(d.GetSafeHwnd(), WM_ENFORCE_TO_CLOSE, 0, 0);
  });

  CGlobalFunction::MyWriteProfileString(_T("NetworkLock"), _T("ReleaseSequence"), _T("#0#0#"));
  Run<Dlg>(dlg, [&](Dlg& d) {
    Type(d, u"*357*#");
    EXPECT_FALSE(Enabled(d, Dlg::kCode)) << "the built-in sequence gave way to the setting";
    Type(d, u"#0#0#");
    EXPECT_EQ(Label(d, Dlg::kMessage), kMck);
  });
}

TEST_F(NetworkLock, ItalianTitleAndPlaces) {
  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(nullptr, LANGUAGE_ID_ITALIAN);
  ASSERT_TRUE(Sim("sim perso PN on 11111111"));
  Dlg dlg(&owner);
  dlg.SetLockMode(9);
  Run<Dlg>(dlg, [&](Dlg& d) {
    CString title;
    d.GetWindowText(title);
    EXPECT_EQ(title, CString(u"Sblocca USIM"));
    EXPECT_EQ(ChildRect(d, Dlg::kCode), CRect(15, 105, 285, 125));
    EXPECT_EQ(ChildRect(d, Dlg::kMessage).TopLeft(), CPoint(15, 25));
  });
  CGlobalFunction::SetLanguageResourceModuleFullPathAndID(nullptr, LANGUAGE_ID_ENGLISH);
}

TEST_F(NetworkLock, TheLogFileIsTheOwnersOnly) {
  std::filesystem::create_directories(tav::FromWindowsPath(CGlobalFunction::GetDataDir(FALSE)));  // as the program makes it
  Dlg dlg(&owner);
  struct stat st {};
  ASSERT_EQ(::stat(tav::FromWindowsPath(Dlg::LogPath()).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(Dlg::LogPath().Find(u"ModemNtwLockLog.txt"), -1);
}

}  // namespace
