// The general page: every key of EnvironmentSettings it keeps, with its
// default, the hidden options that a save writes back unchanged, the SMS
// sound file, the simple mode, and the helper Plugwatch with its login
// autostart entry.
#include <tav/kernel.h>
#include <tav/process.h>
#include <tav/roots.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "Plugwatch.h"
#include "support/SettingsFixture.h"

// POSIX expects a program to declare this variable itself. The decoy test passes it to posix_spawn
// so that the child runs with the test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using settingstest::SettingsTest;
using Page = CEnvironmentGeneralSettingContainer;

// Page tests reach the controls through frame and use the result of GetDlgItem unchecked, so
// Open() has to come before page(), Check, SetCheck or SoundShown, and the id has to exist on the
// page.
class GeneralPage : public SettingsTest {
 protected:
  Page& page() { return frame->Board().m_general; }
  int Check(UINT id) { return ((CButton*)page().GetDlgItem(id))->GetCheck(); }
  void SetCheck(UINT id, int state) { ((CButton*)page().GetDlgItem(id))->SetCheck(state); }
  CString SoundShown() { return TextOf(page(), Page::kSoundEdit); }
  // Creates the folder if need be and writes four bytes. That is no playable sound, but these
  // tests only depend on whether the file exists.
  static void Touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "RIFF";
  }
  // The tests store and compare sound paths in Windows form, while the file system calls need the
  // native one.
  static CString Win(const fs::path& p) { return CString(tav::ToWindowsPath(p).c_str()); }
};

// Sets the keys before Open(), because opening the window loads the page. The rows must stand in
// the order of Page::kRowTable, which the loop checks by key.
TEST_F(GeneralPage, EveryKeyLoadsAndSavesWithHiddenOptionsUnchanged) {
  struct Row {
    LPCTSTR key;
    int stored;  // -1: missing
    int shownChecked;
    int written;
  } rows[] = {
      {u"AutoStart", 0, 0, 0},
      {u"AutoInternet", 2, 1, 1},  // 2 or more shows checked and is written back as 1
      {u"QuitDuringMaxPowerMode", 1, 1, 1},
      {u"AutoConnectAtUnstableSignal", -1, 0, 0},
      {u"BellAtConnected", 0, 0, 0},
      {u"BellAtDisConnected", 7, 1, 1},
      {u"RFOnOff", 1, 1, 1},
      {u"Receipts", 1, 1, 1},
      {u"SmsStoredInSIM", -1, 0, 0},
  };
  // A row with -1 is skipped so that its key is really absent. The page then shows the box
  // unchecked, and the save creates the key with 0.
  for (const Row& r : rows)
    if (r.stored >= 0) SetKey(r.key, r.stored);
  SetKey(u"SmsEncodingMode", 2);
  CGlobalFunction::MyWriteProfileString(u"EnvironmentSettings", u"BellAtSMSPath", u"\\nowhere\\ring.wav");
  Open();
  // The assertion on the key comes first: if table and rows got out of step, the box ids below
  // would belong to another option. The visibility check covers the hidden rows as well, whose
  // controls exist all the same.
  for (int i = 0; i < Page::kRows; ++i) {
    SCOPED_TRACE(CStringA(rows[i].key).GetString());
    ASSERT_EQ(CString(Page::kRowTable[i].key), CString(rows[i].key));
    EXPECT_EQ(Check(Page::kRowTable[i].box), rows[i].shownChecked ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(Visible(*page().GetDlgItem(Page::kRowTable[i].box)), Page::kRowTable[i].shown != FALSE);
  }
  EXPECT_EQ(((CComboBox*)page().GetDlgItem(Page::kEncodingList))->GetCurSel(), 2);
  EXPECT_EQ(SoundShown(), u"") << "a sound file that is missing is not shown";

  // The sound field is empty at this point, yet the stored path has to survive the save. An empty
  // field therefore means "leave the key alone", not "store an empty path".
  EXPECT_EQ(page().SaveSettings(), 0);
  for (const Row& r : rows) EXPECT_EQ(Key(r.key), r.written) << CStringA(r.key).GetString();
  EXPECT_EQ(Key(u"SmsEncodingMode"), 2);
  EXPECT_EQ(StringKey(u"BellAtSMSPath"), u"\\nowhere\\ring.wav");
}

TEST_F(GeneralPage, VisibleRowsAreLaidOutAndTheirClicksEnableApply) {
  Open();
  // Starts at table row 1, as row 0 (AutoStart) is not part of this layout. Rows lie 40 units
  // apart: for i = 2 the box spans 105 to 123 vertically and its label 107 to 143.
  for (int i = 0; i < 5; ++i) {
    const CRect box = ChildRect(page(), Page::kRowTable[i + 1].box);
    const CRect label = ChildRect(page(), Page::kRowTable[i + 1].label);
    EXPECT_EQ(box, CRect(5, 25 + 40 * i, 18, 43 + 40 * i)) << i;
    EXPECT_EQ(label, CRect(22, 27 + 40 * i, 498, 63 + 40 * i)) << i;
  }
  // Apply is disabled again before each click, so every id has to enable it by itself and cannot
  // pass on the effect of the one before.
  for (UINT id : {5084u, 5085u, 5086u, 5087u, 5088u, 5268u, 5277u}) {
    frame->SendMessage(WM_ENABLE_APPLY_BUTTON, 0, 0);
    Click(page(), id);
    EXPECT_TRUE(ApplyEnabled()) << id;
  }
  frame->SendMessage(WM_ENABLE_APPLY_BUTTON, 0, 0);
  // AutoStart is the exception: its click leaves Apply disabled.
  Click(page(), Page::kAutoStart);
  EXPECT_FALSE(ApplyEnabled());
  // Builds the notification a user's choice would cause: the control id in the low word,
  // CBN_SELCHANGE in the high word and the list's window in lParam.
  page().SendMessage(WM_COMMAND, MAKEWPARAM(Page::kEncodingList, CBN_SELCHANGE),
                     (LPARAM)page().GetDlgItem(Page::kEncodingList)->GetSafeHwnd());
  EXPECT_TRUE(ApplyEnabled());
  // A load disables Apply again.
  page().LoadSettings();
  EXPECT_FALSE(ApplyEnabled());
}

TEST_F(GeneralPage, NoEncodingChosenKeepsTheStoredOne) {
  SetKey(u"SmsEncodingMode", 1);
  Open();
  ((CComboBox*)page().GetDlgItem(Page::kEncodingList))->SetCurSel(-1);
  // With nothing selected GetCurSel gives -1. The save must not write that over the stored 1.
  page().SaveSettings();
  EXPECT_EQ(Key(u"SmsEncodingMode"), 1);
  // Without a stored mode, a save keeps there being none rather than -1.
  SetKey(u"SmsEncodingMode", 0);
  page().LoadSettings();
  EXPECT_EQ(((CComboBox*)page().GetDlgItem(Page::kEncodingList))->GetCurSel(), 0);
}

// Walks through the order of choice on a load: the stored file if it exists, else
// messagearrived.wav in the sound folder if that exists, else an empty field.
TEST_F(GeneralPage, SoundFileOrTheDefaultOfTheSoundFolder) {
  const fs::path folder = tav::RootDir() / "sounds";
  const fs::path mine = folder / "mine.wav", fallback = folder / "messagearrived.wav";
  Touch(mine);
  CGlobalFunction::MyWriteProfileString(u"EnvironmentSettings", u"BellAtSMSPath", Win(mine));
  Open();
  // The folder is set after Open() has already loaded the page once, so a second LoadSettings is
  // needed for it to count.
  page().SetSoundFolder(Win(folder));
  page().LoadSettings();
  EXPECT_EQ(SoundShown(), Win(mine));

  // The stored file is gone: the folder's default takes its place when it exists.
  fs::remove(mine);
  page().LoadSettings();
  EXPECT_EQ(SoundShown(), u"");
  Touch(fallback);
  page().LoadSettings();
  EXPECT_EQ(SoundShown(), Win(fallback));
  // Unlike an empty field, a fallback that is shown does get stored, and replaces the path of the
  // file that is gone.
  page().SaveSettings();
  EXPECT_EQ(StringKey(u"BellAtSMSPath"), Win(fallback));

  // A file chosen in the dialog is shown and enables Apply.
  Touch(mine);
  frame->SendMessage(WM_ENABLE_APPLY_BUTTON, 0, 0);
  // Hands over the path as the file dialog's result would be, so no dialog has to be opened.
  page().TakeChosenSound(Win(mine));
  EXPECT_EQ(SoundShown(), Win(mine));
  EXPECT_EQ(page().GetSoundPath(), Win(mine));
  EXPECT_TRUE(ApplyEnabled());
}

TEST_F(GeneralPage, SimpleModeOnlyWithAModem) {
  Open();
  // Click only delivers the notification and does not toggle the box, so the new state is set
  // first. The page then has to take the tick back when no modem is connected.
  SetCheck(Page::kSimpleMode, BST_CHECKED);
  Click(page(), Page::kSimpleMode);
  EXPECT_EQ(Check(Page::kSimpleMode), BST_UNCHECKED);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Str(548));
  EXPECT_FALSE(ApplyEnabled());

  facade->SetModemIsConnectedOrNot(1);
  SetCheck(Page::kSimpleMode, BST_CHECKED);
  Click(page(), Page::kSimpleMode);
  EXPECT_EQ(Check(Page::kSimpleMode), BST_CHECKED);
  EXPECT_TRUE(ApplyEnabled());
  // Still the one message from the first attempt: with a modem the click passes without a box.
  EXPECT_EQ(boxes.size(), 1u);
}

// Plugwatch: a stand-in program copied into the program folder, and the same
// program under the same name in another folder as a decoy.
class Plugwatch : public GeneralPage {
 protected:
  void SetUp() override {
    GeneralPage::SetUp();
    installed = tav::ProgramDir() / "Plugwatch";
    decoyPath = tav::RootDir() / "elsewhere" / "Plugwatch";
  }
  // Kills by path, so an instance the page started is ended too. The kill has to precede waitpid,
  // which blocks until the decoy has exited; the wait is needed because the decoy is this
  // process's own child and would otherwise stay a zombie. The error code keeps fs::remove from
  // throwing.
  void TearDown() override {
    for (const fs::path& p : {installed, decoyPath})
      for (int pid : tav::ProcessesRunning(p)) kill(pid, SIGKILL);
    if (decoy > 0) waitpid(decoy, nullptr, 0);
    std::error_code ec;
    for (const fs::path& p : {installed, decoyPath, Entry()}) fs::remove(p, ec);
    GeneralPage::TearDown();
  }
  // overwrite_existing replaces a copy left in place earlier, where copy_file would otherwise
  // throw.
  static void Install(const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(FAKE_PLUGWATCH, to, fs::copy_options::overwrite_existing);
  }
  // Waits until n instances run from the path.
  static bool Running(const fs::path& p, size_t n) {
    // Polls for about three seconds (300 times 10 ms), since processes start and end on their own
    // time. It returns at the first matching count, so it cannot show that no further instance
    // follows.
    for (int i = 0; i < 300; ++i) {
      if (tav::ProcessesRunning(p).size() == n) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Takes 0 or 1 only, because the same number is compared with the stored key.
  void SaveWithAutoStart(int on) {
    SetCheck(Page::kAutoStart, on ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(page().SaveSettings(), 0);
    EXPECT_EQ(Key(u"AutoStart"), on);
  }
  fs::path Entry() const { return tav::AutostartDir() / "Q470PNP.desktop"; }
  std::string EntryText() const {
    std::ifstream in(Entry());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path installed, decoyPath;
  pid_t decoy = -1;
};

// Both programs have the same file name, so only a comparison of the full path can tell them
// apart. The decoy runs before the page acts, which would expose a search by name both when
// starting and when stopping.
TEST_F(Plugwatch, StartedOnceByItsPathAndStoppedWithoutTouchingADecoy) {
  Install(installed);
  Install(decoyPath);
  const std::string d = decoyPath.string();
  char* argv[] = {const_cast<char*>(d.c_str()), nullptr};
  ASSERT_EQ(posix_spawn(&decoy, d.c_str(), nullptr, nullptr, argv, environ), 0);
  ASSERT_TRUE(Running(decoyPath, 1));

  Open();
  SaveWithAutoStart(1);
  ASSERT_TRUE(Running(installed, 1));
  // The path stands in quotes in the Exec line, so one with spaces stays a single argument.
  EXPECT_NE(EntryText().find("Exec=\"" + installed.string() + "\"\n"), std::string::npos) << EntryText();
  // Every further save with the option on keeps the one instance.
  SaveWithAutoStart(1);
  SaveWithAutoStart(1);
  // Gives a wrongly started second instance time to appear. Running(installed, 1) would return at
  // once here and miss it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(tav::ProcessesRunning(installed).size(), 1u);

  SaveWithAutoStart(0);
  EXPECT_TRUE(Running(installed, 0));
  EXPECT_FALSE(fs::exists(Entry()));
  // Compares the process id and not just the count, so a decoy that was ended and started again
  // would be noticed.
  EXPECT_EQ(tav::ProcessesRunning(decoyPath), std::vector<int>{decoy}) << "the same-named program elsewhere was ended";
  // Off again with nothing running changes nothing.
  SaveWithAutoStart(0);
  EXPECT_EQ(tav::ProcessesRunning(decoyPath).size(), 1u);
}

TEST_F(Plugwatch, NotInstalledIsLoggedAndNothingIsStarted) {
  // A program of that name elsewhere is never started in its place.
  Install(decoyPath);
  std::vector<CString> log;
  // The hook holds a reference to the local log, so it has to be removed before the test returns.
  TavSetDebugOutputHook([&](const char16_t* text) { log.push_back(CString(text)); });
  Open();
  SaveWithAutoStart(1);
  TavSetDebugOutputHook(nullptr);
  EXPECT_FALSE(CPlugwatch::IsRunning());
  EXPECT_TRUE(tav::ProcessesRunning(decoyPath).empty());
  // The option itself is stored as 1, as SaveWithAutoStart checks, but no login entry may point to
  // a program that is not there.
  EXPECT_FALSE(fs::exists(Entry()));
  bool logged = false;
  for (const CString& line : log) logged = logged || line.Find(u"Plugwatch is not installed") >= 0;
  EXPECT_TRUE(logged);
}

}  // namespace
