// The folder settings of the contact synchronisation over a memory address
// book and over the desktop's address-book service on a private bus: the
// folder tree, the check of the stored folders at open, adding and removing
// folders, and what OK and Apply write into "data.ini".
#include "OutlookSettingDlg.h"

#include <tav/outlook.h>
#include <tav/path.h>
#include <tav/user.h>

#include "AddressBookService.h"
#include "DialogFixture.h"
#include "OLUtil.h"
#include "TestRoot.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using dlgtest::DialogTest;
using Paths = std::vector<CString>;

// Opens the protected parts to the tests.
class Dialog : public COutlookSettingDlg {
 public:
  using COutlookSettingDlg::AddChildItem;
  using COutlookSettingDlg::IsInserted;
  explicit Dialog(CWnd* parent) : COutlookSettingDlg(parent) {}
};

class SettingDlgTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    path = COLUtil::GetStateFilePath();
    native = tav::NativePath(path.str());
    std::filesystem::remove(native);
    backend = std::make_shared<outlook::MemoryBackend>();
    backend->Add(u"p", u"On This Computer", u"Personal");
    backend->Add(u"w", u"On This Computer", u"Work");
    backend->Add(u"f", u"Google", u"Φίλοι");
    backend->Add(u"c", u"Google", u"联系人");
    outlook::Application::SetBackendFactory([this](std::string* why) -> std::shared_ptr<outlook::Backend> {
      if (serviceDown) {
        if (why) *why = "no service";
        return nullptr;
      }
      return backend;
    });
    tav::SetMessageBoxHook([this](HWND, LPCWSTR text, LPCWSTR, UINT) {
      frameworkBoxes.push_back(text);
      return IDOK;
    });
  }
  void TearDown() override {
    tav::SetMessageBoxHook(nullptr);
    outlook::Application::SetBackendFactory(nullptr);
    ::rmdir((native + ".tmp").c_str());
    std::filesystem::remove(native);
    DialogTest::TearDown();
  }

  std::string Bytes() const {
    std::ifstream f(native, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  unsigned Mode() const {
    struct stat st;
    return ::stat(native.c_str(), &st) == 0 ? (st.st_mode & 0777u) : 0u;
  }
  void Store(const Paths& folders) { ASSERT_TRUE(COLUtil::WriteSyncFolders(path, folders)); }

  static Paths Rows(COutlookSettingDlg& d) {
    Paths out;
    for (int i = 0; i < d.GetList().GetItemCount(); ++i) out.push_back(d.GetList().GetItemText(i, 0));
    return out;
  }
  static bool Enabled(CWnd& d, UINT id) { return d.GetDlgItem(id) && d.GetDlgItem(id)->IsWindowEnabled(); }
  // A click on an enabled button; a disabled one cannot be pressed.
  static void Press(CWnd& d, UINT id) {
    CWnd* b = d.GetDlgItem(id);
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->IsWindowEnabled()) << "button " << id << " is disabled";
    d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)b->GetSafeHwnd());
  }
  static HTREEITEM Child(CTreeCtrl& tree, HTREEITEM parent, const CString& text) {
    HTREEITEM first = parent ? tree.GetChildItem(parent) : tree.GetRootItem();
    for (HTREEITEM h = first; h; h = tree.GetNextSiblingItem(h))
      if (tree.GetItemText(h) == text) return h;
    return nullptr;
  }
  static Paths Children(CTreeCtrl& tree, HTREEITEM parent) {
    Paths out;
    for (HTREEITEM h = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); h; h = tree.GetNextSiblingItem(h))
      out.push_back(tree.GetItemText(h));
    return out;
  }
  // A double click on a tree item, as the mouse gives it.
  static void DoubleClick(CTreeCtrl& tree, HTREEITEM h) {
    CRect r;
    tree.EnsureVisible(h);
    ASSERT_TRUE(tree.GetItemRect(h, &r, TRUE));
    LPARAM at = MAKELPARAM(r.left + 3, r.CenterPoint().y);
    tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    tree.SendMessage(WM_LBUTTONUP, 0, at);
    tree.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    tree.SendMessage(WM_LBUTTONUP, 0, at);
  }

  CString path;
  std::string native;
  std::shared_ptr<outlook::MemoryBackend> backend;
  bool serviceDown = false;
  std::vector<std::u16string> frameworkBoxes;
};

const CString kPersonal = u"On This Computer=>Personal";
const CString kWork = u"On This Computer=>Work";
const CString kFriends = u"Google=>Φίλοι";
const CString kCjk = u"Google=>联系人";

TEST_F(SettingDlgTest, OpenShowsTheTreeAndKeepsOnlyStoredFoldersThatExist) {
  Store({kPersonal, u"On This Computer=>Gone", kFriends, u"Google=>φίλοι", u""});
  ASSERT_TRUE(COLUtil::WriteProfileString(path, u"CONFIG", u"OL_SYNC5", u"stale"));
  ::chmod(native.c_str(), 0666);

  Dialog d(&parent);
  ASSERT_TRUE(Open(d, COutlookSettingDlg::IDD, &parent));
  CString title;
  d.GetWindowText(title);
  EXPECT_EQ(Str(636), title);
  CRect rc;
  d.GetWindowRect(&rc);
  EXPECT_EQ(CSize(446, 254), rc.Size());

  // The stores with their contact folders, loaded and opened.
  CTreeCtrl& tree = d.GetTree();
  ASSERT_EQ((Paths{u"On This Computer", u"Google"}), Children(tree, nullptr));
  HTREEITEM local = tree.GetRootItem(), google = tree.GetNextSiblingItem(local);
  EXPECT_EQ((Paths{u"Personal", u"Work"}), Children(tree, local));
  EXPECT_EQ((Paths{u"Φίλοι", u"联系人"}), Children(tree, google));
  EXPECT_TRUE(tree.GetItemState(local, TVIS_EXPANDED) & TVIS_EXPANDED);
  EXPECT_TRUE(tree.GetImageList(TVSIL_NORMAL));

  EXPECT_TRUE(d.IsServiceAvailable());
  EXPECT_EQ((Paths{kPersonal, kFriends}), Rows(d));
  EXPECT_EQ((Paths{kPersonal, kFriends}), d.GetChosenPaths());
  EXPECT_EQ((Paths{kPersonal, kFriends}), COLUtil::ReadSyncFolders(path));
  EXPECT_EQ(CString(u"stale"), COLUtil::ReadProfileString(path, u"CONFIG", u"OL_SYNC5", u""));
  EXPECT_EQ(0600u, Mode());
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(frameworkBoxes.empty());
  // Nothing is selected, nothing changed yet.
  EXPECT_FALSE(Enabled(d, COutlookSettingDlg::IDC_OL_ADD));
  EXPECT_TRUE(Enabled(d, COutlookSettingDlg::IDC_OL_REMOVE));
  EXPECT_FALSE(Enabled(d, COutlookSettingDlg::IDC_OL_APPLY));
  d.DestroyWindow();
}

TEST_F(SettingDlgTest, OpenWithoutAFileCreatesItWithACountOfZero) {
  Dialog d(&parent);
  ASSERT_TRUE(Open(d, COutlookSettingDlg::IDD, &parent));
  EXPECT_TRUE(Rows(d).empty());
  EXPECT_FALSE(Enabled(d, COutlookSettingDlg::IDC_OL_REMOVE));
  EXPECT_EQ(CString(u"0"), COLUtil::ReadProfileString(path, u"CONFIG", u"OL_CNT", u""));
  std::string bytes = Bytes();
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(std::string("\xFF\xFE[\0", 4), bytes.substr(0, 4));
  EXPECT_EQ(0600u, Mode());
  d.DestroyWindow();
}

// Without the service nothing can be checked: the stored list is shown as it
// is, the user is told once, and the file keeps every folder.
TEST_F(SettingDlgTest, WithoutTheServiceTheStoredListIsShownAndNotRewritten) {
  Store({kPersonal, u"On This Computer=>Gone", kFriends});
  ::chmod(native.c_str(), 0666);
  const std::string before = Bytes();
  serviceDown = true;

  Dialog d(&parent);
  ASSERT_TRUE(Open(d, COutlookSettingDlg::IDD, &parent));
  EXPECT_FALSE(d.IsServiceAvailable());
  EXPECT_EQ((Paths{kPersonal, u"On This Computer=>Gone", kFriends}), Rows(d));
  EXPECT_EQ(0u, d.GetTree().GetCount());
  EXPECT_EQ(before, Bytes());
  EXPECT_EQ(0600u, Mode()) << "the dialog narrows the rights, never widens them";
  EXPECT_EQ(std::vector<CString>{Str(6411)}, boxes);
  EXPECT_TRUE(frameworkBoxes.empty()) << "one box, not one per folder";
  d.DestroyWindow();
}

// The service may stop at any point of the opening: whatever it answered
// until then, the file is either untouched or holds exactly the folders that
// exist, and the list shows the same.
TEST_F(SettingDlgTest, AServiceThatStopsDuringTheOpeningNeverEmptiesTheList) {
  const Paths stored = {kPersonal, u"On This Computer=>Gone", kFriends};
  const Paths valid = {kPersonal, kFriends};
  int kept = 0, checked = 0;
  for (int failAfter = 0; failAfter < 40; ++failAfter) {
    SCOPED_TRACE(failAfter);
    Store(stored);
    const std::string before = Bytes();
    int calls = 0;
    backend->failure = [&calls, failAfter] {
      if (++calls > failAfter) throw outlook::Error("the service went away");
    };
    boxes.clear();
    {
      Dialog d(&parent);
      ASSERT_TRUE(Open(d, COutlookSettingDlg::IDD, &parent));
      if (d.IsServiceAvailable()) {
        ++checked;
        EXPECT_EQ(valid, Rows(d));
        EXPECT_EQ(valid, COLUtil::ReadSyncFolders(path));
      } else {
        ++kept;
        EXPECT_EQ(stored, Rows(d));
        EXPECT_EQ(before, Bytes());
        EXPECT_EQ(std::vector<CString>{Str(6411)}, boxes);
      }
      d.DestroyWindow();
    }
    backend->failure = nullptr;
  }
  // Both ends were reached: early stops kept the list, late ones checked it.
  EXPECT_GT(kept, 0);
  EXPECT_GT(checked, 0);
}

TEST_F(SettingDlgTest, AddTakesUnlistedContactFoldersOnly) {
  Store({kPersonal});
  Dialog d(&parent);
  ASSERT_TRUE(Open(d, COutlookSettingDlg::IDD, &parent));
  CTreeCtrl& tree = d.GetTree();
  HTREEITEM local = tree.GetRootItem(), google = tree.GetNextSiblingItem(local);
  HTREEITEM personal = Child(tree, local, u"Personal"), work = Child(tree, local, u"Work");
  HTREEITEM cjk = Child(tree, google, u"联系人");
  ASSERT_TRUE(personal && work && cjk);

  struct Case {
    HTREEITEM item;
    bool addable;
  } cases[] = {{local, false}, {personal, false}, {work, true}, {google, false}, {cjk, true}};
  for (const Case& c : cases) {
    tree.SelectItem(c.item);
    EXPECT_EQ(c.addable, Enabled(d, COutlookSettingDlg::IDC_OL_ADD)) << tree.GetItemText(c.item).str().size();
  }

  tree.SelectItem(work);
  Press(d, COutlookSettingDlg::IDC_OL_ADD);
  EXPECT_EQ((Paths{kPersonal, kWork}), Rows(d));
  EXPECT_EQ(1, d.IsInserted(kWork));
  EXPECT_EQ(0, d.IsInserted(u"On This Computer=>Wor"));
  EXPECT_FALSE(Enabled(d, COutlookSettingDlg::IDC_OL_ADD)) << "listed now";
  EXPECT_TRUE(Enabled(d, COutlookSettingDlg::IDC_OL_APPLY));
  int image = -1;
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = 1;
  ASSERT_TRUE(d.GetList().GetItem(&item));
  image = item.iImage;
  EXPECT_EQ(COutlookSettingDlg::kContactImage, image);

  // A second Add of the same folder, even by command, changes nothing.
  d.SendMessage(WM_COMMAND, MAKEWPARAM(COutlookSettingDlg::IDC_OL_ADD, BN_CLICKED), 0);
  EXPECT_EQ((Paths{kPersonal, kWork}), Rows(d));

  // Double clicks: a store adds nothing, a contact folder is added.
  DoubleClick(tree, google);
  EXPECT_EQ((Paths{kPersonal, kWork}), Rows(d));
  DoubleClick(tree, cjk);
  EXPECT_EQ((Paths{kPersonal, kWork, kCjk}), Rows(d));
  EXPECT_EQ((Paths{kPersonal, kWork, kCjk}), d.GetChosenPaths());
  DoubleClick(tree, cjk);
  EXPECT_EQ(3u, Rows(d).size());
  d.DestroyWindow();
}

TEST_F(SettingDlgTest, RemovingRowsAndOKWriteTheRestAndLeaveOldKeys) {
  Store({kPersonal, kWork, kFriends});
  Dialog d(&parent);
  ASSERT_TRUE(Open(d, COutlookSettingDlg::IDD, &parent));
  HTREEITEM work = Child(d.GetTree(), d.GetTree().GetRootItem(), u"Work");
  d.GetTree().SelectItem(work);
  EXPECT_FALSE(Enabled(d, COutlookSettingDlg::IDC_OL_ADD));

  d.GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  d.GetList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  Press(d, COutlookSettingDlg::IDC_OL_REMOVE);
  EXPECT_EQ((Paths{kFriends}), Rows(d));
  EXPECT_EQ((Paths{kFriends}), d.GetChosenPaths());
  EXPECT_TRUE(Enabled(d, COutlookSettingDlg::IDC_OL_ADD)) << "Work is no longer listed";
  EXPECT_TRUE(Enabled(d, COutlookSettingDlg::IDC_OL_REMOVE));
  EXPECT_TRUE(Enabled(d, COutlookSettingDlg::IDC_OL_APPLY));
  // Nothing was written yet.
  EXPECT_EQ((Paths{kPersonal, kWork, kFriends}), COLUtil::ReadSyncFolders(path));

  Press(d, IDOK);
  EXPECT_EQ(IDOK, ResultOf(d));
  EXPECT_EQ((Paths{kFriends}), COLUtil::ReadSyncFolders(path));
  EXPECT_EQ(kWork, COLUtil::ReadProfileString(path, u"CONFIG", u"OL_SYNC1", u""));
  EXPECT_EQ(kFriends, COLUtil::ReadProfileString(path, u"CONFIG", u"OL_SYNC2", u""));
  EXPECT_TRUE(boxes.empty());
  if (d.GetSafeHwnd()) d.DestroyWindow();

  // Removing the last row leaves Remove disabled; Cancel writes nothing.
  Dialog e(&parent);
  ASSERT_TRUE(Open(e, COutlookSettingDlg::IDD, &parent));
  ASSERT_EQ((Paths{kFriends}), Rows(e));
  e.GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  Press(e, COutlookSettingDlg::IDC_OL_REMOVE);
  EXPECT_TRUE(Rows(e).empty());
  EXPECT_FALSE(Enabled(e, COutlookSettingDlg::IDC_OL_REMOVE));
  const std::string before = Bytes();
  Press(e, IDCANCEL);
  EXPECT_EQ(IDCANCEL, ResultOf(e));
  EXPECT_EQ(before, Bytes());
  if (e.GetSafeHwnd()) e.DestroyWindow();
}

// Apply says "applied" only for a choice that was stored; a failed write says
// so, keeps Apply and, for OK, keeps the dialog open.
TEST_F(SettingDlgTest, ApplyReportsWhatTheWriteDid) {
  Store({kPersonal});
  Dialog d(&parent);
  ASSERT_TRUE(Open(d, COutlookSettingDlg::IDD, &parent));
  HTREEITEM local = d.GetTree().GetRootItem();
  d.GetTree().SelectItem(Child(d.GetTree(), local, u"Work"));
  Press(d, COutlookSettingDlg::IDC_OL_ADD);
  Press(d, COutlookSettingDlg::IDC_OL_APPLY);
  EXPECT_EQ(std::vector<CString>{Str(670)}, boxes);
  EXPECT_EQ((Paths{kPersonal, kWork}), COLUtil::ReadSyncFolders(path));
  EXPECT_FALSE(Enabled(d, COutlookSettingDlg::IDC_OL_APPLY));
  EXPECT_EQ(0600u, Mode());

  // The new file is written beside the old one first; a folder in its way
  // makes every write fail whatever the rights of the test.
  const std::string before = Bytes();
  ASSERT_EQ(0, ::mkdir((native + ".tmp").c_str(), 0700));
  boxes.clear();
  d.GetTree().SelectItem(Child(d.GetTree(), d.GetTree().GetNextSiblingItem(local), u"Φίλοι"));
  Press(d, COutlookSettingDlg::IDC_OL_ADD);
  Press(d, COutlookSettingDlg::IDC_OL_APPLY);
  EXPECT_EQ(std::vector<CString>{Str(6410)}, boxes);
  EXPECT_TRUE(Enabled(d, COutlookSettingDlg::IDC_OL_APPLY));
  Press(d, IDOK);
  EXPECT_EQ((std::vector<CString>{Str(6410), Str(6410)}), boxes);
  EXPECT_EQ(-1, ResultOf(d)) << "the choice stays on screen";
  EXPECT_EQ(before, Bytes());

  ::rmdir((native + ".tmp").c_str());
  boxes.clear();
  Press(d, IDOK);
  EXPECT_EQ(IDOK, ResultOf(d));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ((Paths{kPersonal, kWork, kFriends}), COLUtil::ReadSyncFolders(path));
  if (d.GetSafeHwnd()) d.DestroyWindow();
}

TEST_F(SettingDlgTest, AFolderOpenedTwiceLoadsItsSubfoldersOnce) {
  Dialog d(&parent);
  ASSERT_TRUE(Open(d, COutlookSettingDlg::IDD, &parent));
  CTreeCtrl& tree = d.GetTree();
  HTREEITEM local = tree.GetRootItem();
  const Paths loaded = {u"Personal", u"Work"};
  ASSERT_EQ(loaded, Children(tree, local));
  d.AddChildItem(local);
  tree.Expand(local, TVE_COLLAPSE);
  tree.Expand(local, TVE_EXPAND);
  EXPECT_EQ(loaded, Children(tree, local));

  // A store reloaded with its placeholder is loaded once on opening, by the
  // tree's own expanding notice.
  COLUtil::InitFolder(tree, false);
  local = tree.GetRootItem();
  ASSERT_EQ(Paths{COLUtil::kFolderPlaceholder}, Children(tree, local));
  tree.Expand(local, TVE_EXPAND);
  EXPECT_EQ(loaded, Children(tree, local));
  d.AddChildItem(local);
  tree.Expand(local, TVE_COLLAPSE);
  tree.Expand(local, TVE_EXPAND);
  EXPECT_EQ(loaded, Children(tree, local));
  d.DestroyWindow();
}

TEST_F(SettingDlgTest, ControlsSitWhereTheLayoutPutsThem) {
  Dialog d(&parent);
  ASSERT_TRUE(Open(d, COutlookSettingDlg::IDD, &parent));
  d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  CRect client;
  d.GetClientRect(&client);
  EXPECT_EQ(CRect(15, 15, 165, 35), PlaceOf(*d.GetDlgItem(COutlookSettingDlg::IDC_OL_FOLDER_LABEL)));
  EXPECT_EQ(CRect(15, 47, 165, 127), PlaceOf(d.GetTree()));
  EXPECT_EQ(CRect(15, 137, client.right - 15, 182), PlaceOf(*d.GetDlgItem(COutlookSettingDlg::IDC_OL_NOTE)));
  EXPECT_EQ(CRect(client.right - 165, 47, client.right - 15, 127), PlaceOf(d.GetList()));
  CRect add = PlaceOf(*d.GetDlgItem(COutlookSettingDlg::IDC_OL_ADD));
  CRect remove = PlaceOf(*d.GetDlgItem(COutlookSettingDlg::IDC_OL_REMOVE));
  EXPECT_EQ(CPoint(172, 55), add.TopLeft());
  EXPECT_EQ(CPoint(172, 65 + add.Height()), remove.TopLeft());
  CRect cancel = PlaceOf(*d.GetDlgItem(IDCANCEL)), ok = PlaceOf(*d.GetDlgItem(IDOK));
  CRect apply = PlaceOf(*d.GetDlgItem(COutlookSettingDlg::IDC_OL_APPLY));
  EXPECT_EQ(client.right - 5, cancel.right);
  EXPECT_EQ(client.bottom - 5, cancel.bottom);
  EXPECT_EQ(cancel.left - 5, ok.right);
  EXPECT_EQ(ok.left - 5, apply.right);
  EXPECT_EQ(cancel.top, apply.top);
  d.DestroyWindow();
}

// The progress dialog opens the settings modally; OK ends that loop with the
// choice stored.
TEST_F(SettingDlgTest, ModalRunEndsWithOKAndTheStoredChoice) {
  Store({kPersonal, u"On This Computer=>Gone"});
  Paths shown;
  tav::SetModalDialogHook([&](HWND h) {
    auto* d = dynamic_cast<COutlookSettingDlg*>(CWnd::FromHandlePermanent(h));
    if (!d) return;
    shown = Rows(*d);
    HTREEITEM google = d->GetTree().GetNextSiblingItem(d->GetTree().GetRootItem());
    d->GetTree().SelectItem(Child(d->GetTree(), google, u"联系人"));
    ::PostMessageW(h, WM_COMMAND, MAKEWPARAM(COutlookSettingDlg::IDC_OL_ADD, BN_CLICKED), 0);
    ::PostMessageW(h, WM_COMMAND, IDOK, 0);
  });
  Dialog d(&parent);
  EXPECT_EQ(IDOK, d.DoModal());
  tav::SetModalDialogHook(nullptr);
  EXPECT_EQ((Paths{kPersonal}), shown);
  EXPECT_EQ((Paths{kPersonal, kCjk}), COLUtil::ReadSyncFolders(path));
}

// Other names for the section and the keys keep the same layout under them.
TEST_F(SettingDlgTest, OtherSectionAndKeyNamesAreReadAndWritten) {
  ASSERT_TRUE(COLUtil::WriteProfileString(path, u"BOOKS", u"N", u"2"));
  ASSERT_TRUE(COLUtil::WriteProfileString(path, u"BOOKS", u"F0", u"Google=>Gone"));
  ASSERT_TRUE(COLUtil::WriteProfileString(path, u"BOOKS", u"F1", kWork));
  Store({kFriends});
  Dialog d(&parent);
  d.SetSectionAndKey(u"BOOKS", u"N", u"F");
  ASSERT_TRUE(Open(d, COutlookSettingDlg::IDD, &parent));
  EXPECT_EQ((Paths{kWork}), Rows(d));
  EXPECT_EQ(CString(u"1"), COLUtil::ReadProfileString(path, u"BOOKS", u"N", u""));
  EXPECT_EQ(kWork, COLUtil::ReadProfileString(path, u"BOOKS", u"F0", u""));
  EXPECT_EQ((Paths{kFriends}), COLUtil::ReadSyncFolders(path)) << "the usual section is not touched";
  d.DestroyWindow();
}

// ---- the desktop's address-book service on a private bus ----

class SettingDlgServiceTest : public SettingDlgTest {
 protected:
  static void SetUpTestSuite() {
    static const char* const extra[] = {"Work", "Φίλοι", nullptr};
    service = new tavtest::AddressBookService;
    reason = service->Start(tavtest::FreshDir("eds"), extra);
  }
  static void TearDownTestSuite() {
    delete service;
    service = nullptr;
  }
  void SetUp() override {
    if (!reason.empty()) GTEST_SKIP() << "no private address-book service: " << reason;
    SettingDlgTest::SetUp();
    outlook::Application::SetBackendFactory(nullptr);
  }
  static tavtest::AddressBookService* service;
  static std::string reason;
};
tavtest::AddressBookService* SettingDlgServiceTest::service = nullptr;
std::string SettingDlgServiceTest::reason;

TEST_F(SettingDlgServiceTest, TheServicesBooksAreCheckedListedAndChosen) {
  const CString friends = u"On This Computer=>Φίλοι";
  Store({u"On This Computer=>Gone", kWork});
  Dialog d(&parent);
  ASSERT_TRUE(Open(d, COutlookSettingDlg::IDD, &parent));
  ASSERT_TRUE(d.IsServiceAvailable()) << "the service did not answer";
  CTreeCtrl& tree = d.GetTree();
  HTREEITEM local = Child(tree, nullptr, u"On This Computer");
  ASSERT_TRUE(local);
  Paths books = Children(tree, local);
  for (const char16_t* name : {u"Personal", u"Work", u"Φίλοι"})
    EXPECT_NE(books.end(), std::find(books.begin(), books.end(), CString(name))) << tav::NativePath(name);
  EXPECT_EQ((Paths{kWork}), Rows(d));
  EXPECT_EQ((Paths{kWork}), COLUtil::ReadSyncFolders(path));

  tree.SelectItem(Child(tree, local, u"Φίλοι"));
  Press(d, COutlookSettingDlg::IDC_OL_ADD);
  Press(d, IDOK);
  EXPECT_EQ(IDOK, ResultOf(d));
  EXPECT_EQ((Paths{kWork, friends}), COLUtil::ReadSyncFolders(path));
  // What the dialog stored is what the runs will find.
  for (const CString& p : COLUtil::ReadSyncFolders(path)) EXPECT_TRUE(COLUtil::IsValidFolderName(p));
  EXPECT_TRUE(frameworkBoxes.empty());
  if (d.GetSafeHwnd()) d.DestroyWindow();
}

}  // namespace
