// Framework windows: message maps, routing of commands and notifications,
// reflection to controls, pre-translation, the handle map, dialogs with data
// exchange, the thread's run loop and the single-document template.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tav/dialog.h"
#include "tav/user.h"

namespace {

constexpr UINT kPing = WM_USER + 10;
// The number of a registered message is assigned at run time, so it cannot be a constexpr like
// kPing, and the map refers to this variable through ON_REGISTERED_MESSAGE.
const UINT kRegistered = RegisterWindowMessageW(u"CWndTest.Registered");

// Handlers append a short text to one log, so a test can check which of them ran, in which order
// and with what values. Tests clear the log after creation, because creating a window already
// produces entries.
class LogWnd : public CWnd {
 public:
  std::vector<std::string> log;
  int pings = 0;
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    log.push_back("create");
    // The base result is passed on because a return of -1 from OnCreate would abort the creation
    // of the window.
    return CWnd::OnCreate(cs);
  }
  afx_msg void OnSize(UINT, int cx, int cy) { log.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy)); }
  afx_msg void OnDestroy() {
    log.push_back("destroy");
    CWnd::OnDestroy();
  }
  // The call count is part of the result, so a handler that ran twice for one message would show:
  // 2 + 3 gives 6 on the first call and 7 on the second.
  afx_msg LRESULT OnPing(WPARAM w, LPARAM l) { return static_cast<LRESULT>(w + l + ++pings); }
  afx_msg LRESULT OnRegistered(WPARAM w, LPARAM) { return static_cast<LRESULT>(w * 3); }
  afx_msg void OnCommandA() { log.push_back("A"); }
  afx_msg void OnUpdateA(CCmdUI* ui) { ui->Enable(FALSE); }
  afx_msg void OnRange(UINT id) { log.push_back("range " + std::to_string(id)); }
  afx_msg void OnButton() { log.push_back("clicked"); }
  // The value stored through r becomes the result of the WM_NOTIFY message, so the sender gets 77
  // back.
  afx_msg void OnItemNotify(NMHDR* hdr, LRESULT* r) {
    log.push_back("notify " + std::to_string(hdr->code));
    *r = 77;
  }
  afx_msg void OnTimer(UINT_PTR id) { log.push_back("timer " + std::to_string(id)); }
  DECLARE_MESSAGE_MAP()
};

// Ranges include both ends, so 1110 is handled and 1111 is not. ON_NOTIFY takes the notification
// code first and the control id second. Command 1001 has both a command handler and an update
// handler, while the range has only the former; the update test relies on that difference.
BEGIN_MESSAGE_MAP(LogWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_MESSAGE(kPing, &LogWnd::OnPing)
  ON_REGISTERED_MESSAGE(kRegistered, &LogWnd::OnRegistered)
  ON_COMMAND(1001, &LogWnd::OnCommandA)
  ON_UPDATE_COMMAND_UI(1001, &LogWnd::OnUpdateA)
  ON_COMMAND_RANGE(1100, 1110, &LogWnd::OnRange)
  ON_BN_CLICKED(2001, &LogWnd::OnButton)
  ON_NOTIFY(5, 2002, &LogWnd::OnItemNotify)
END_MESSAGE_MAP()

// A control that handles its own notifications.
class ReflectingButton : public CWnd {
 public:
  int clicks = 0;
  int notifies = 0;
  afx_msg void OnReflectedClick() { ++clicks; }
  // The result differs from the 77 of LogWnd, so the sender can tell which of the two handlers
  // answered.
  afx_msg void OnReflectedNotify(NMHDR*, LRESULT* r) {
    ++notifies;
    *r = 5;
  }
  DECLARE_MESSAGE_MAP()
};

// Reflected entries name only the notification code and no id, because the message always concerns
// the control that owns this map.
BEGIN_MESSAGE_MAP(ReflectingButton, CWnd)
  ON_CONTROL_REFLECT(BN_CLICKED, &ReflectingButton::OnReflectedClick)
  ON_NOTIFY_REFLECT(9, &ReflectingButton::OnReflectedNotify)
END_MESSAGE_MAP()

TEST(CWnd, MessageMapCallsHandlersAndDerivedDefaults) {
  LogWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, u"log", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr));
  EXPECT_EQ(CWnd::FromHandlePermanent(w.m_hWnd), &w);
  EXPECT_EQ(CWnd::FromHandle(w.m_hWnd), &w);
  ASSERT_FALSE(w.log.empty());
  EXPECT_EQ(w.log.front(), "create");
  EXPECT_EQ(w.SendMessage(kPing, 2, 3), 6);
  EXPECT_EQ(w.SendMessage(kPing, 2, 3), 7);
  EXPECT_EQ(w.SendMessage(kRegistered, 5), 15);
  // Messages without an entry go to the default procedure.
  w.SetWindowText(u"renamed");
  CString text;
  w.GetWindowText(text);
  EXPECT_EQ(text, CString(u"renamed"));
  // Creation may already have logged sizes, so the log is emptied to leave only what MoveWindow
  // causes.
  w.log.clear();
  w.MoveWindow(0, 0, 300, 150);
  RECT rc;
  w.GetClientRect(&rc);
  ASSERT_FALSE(w.log.empty());
  // MoveWindow sets the outer size, but WM_SIZE reports the client area. The expected text is
  // therefore built from GetClientRect and not from 300 by 150.
  EXPECT_EQ(w.log.back(), "size " + std::to_string(rc.right) + "x" + std::to_string(rc.bottom));
  // The handle is copied first because destruction sets m_hWnd to null, and the handle map has to
  // be asked about the old value.
  HWND h = w.m_hWnd;
  EXPECT_TRUE(w.DestroyWindow());
  EXPECT_EQ(w.log.back(), "destroy");
  EXPECT_EQ(w.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST(CWnd, TemporaryObjectsWrapForeignWindowsUntilTheyGo) {
  HWND h = CreateWindowExW(0, u"Static", u"foreign", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(h);
  // For a window the framework did not create, FromHandle makes a temporary object and returns the
  // same one on later calls. FromHandlePermanent never makes one, so it still finds nothing. Once
  // the window is destroyed the temporary object is no longer found, and t must not be used.
  CWnd* t = CWnd::FromHandle(h);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->m_hWnd, h);
  EXPECT_EQ(CWnd::FromHandle(h), t);
  EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
  DestroyWindow(h);
  EXPECT_EQ(CWnd::FromHandle(h), nullptr);
}

TEST(CWnd, CommandsNotificationsAndReflection) {
  LogWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"p", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
  parent.log.clear();
  // The low word holds the command id. A zero high word and a zero lParam mark it as a menu
  // command rather than a control's notification.
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(1001, 0), 0);
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(1105, 0), 0);
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(1111, 0), 0);  // outside the range: nobody
  EXPECT_EQ(parent.log, (std::vector<std::string>{"A", "range 1105"}));

  // A plain button: the click goes to the parent's ON_BN_CLICKED.
  HWND plain = CreateWindowExW(0, u"Button", u"b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 5, 5, 50, 20, parent.m_hWnd,
                               reinterpret_cast<HMENU>(2001), nullptr, nullptr);
  ASSERT_TRUE(plain);
  parent.log.clear();
  // BM_CLICK makes the button behave as if it were clicked, so it sends BN_CLICKED with its id
  // 2001 to its parent.
  SendMessageW(plain, BM_CLICK, 0, 0);
  EXPECT_EQ(parent.log, (std::vector<std::string>{"clicked"}));

  // WM_NOTIFY with its result.
  NMHDR hdr{plain, 2002, 5};
  parent.log.clear();
  // The map entry is found by code 5 and id 2002, the values carried by the message. The window in
  // the header was itself created with id 2001, which plays no part in the match.
  EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 2002, reinterpret_cast<LPARAM>(&hdr)), 77);
  EXPECT_EQ(parent.log, (std::vector<std::string>{"notify 5"}));

  // A subclassed control handles its own click and notify before the parent.
  // A check box, since push buttons keep no check state.
  HWND own = CreateWindowExW(0, u"Button", u"r", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, 60, 5, 50, 20, parent.m_hWnd,
                             reinterpret_cast<HMENU>(2001), nullptr, nullptr);
  ReflectingButton rb;
  // From here on the control has an object with its own map. It shares id 2001 with the plain
  // button, so without reflection the click below would be logged by the parent.
  ASSERT_TRUE(rb.SubclassWindow(own));
  parent.log.clear();
  SendMessageW(own, BM_CLICK, 0, 0);
  EXPECT_EQ(rb.clicks, 1);
  EXPECT_TRUE(parent.log.empty());
  NMHDR hdr2{own, 2001, 9};
  // LogWnd has no entry for code 9, so a result of 5 can only come from the reflected handler.
  EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 2001, reinterpret_cast<LPARAM>(&hdr2)), 5);
  EXPECT_EQ(rb.notifies, 1);
  // The subclassed button still works as a button (its own procedure runs).
  SendMessageW(own, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageW(own, BM_GETCHECK, 0, 0), BST_CHECKED);
  // Unsubclassing hands back the window handle and restores the button's own procedure, so the
  // window no longer refers to the local object when the parent destroys it.
  EXPECT_EQ(rb.UnsubclassWindow(), own);
  parent.DestroyWindow();
}

TEST(CWnd, UpdateCommandUiAsksTheHandlers) {
  LogWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, u"u", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  CCmdUI ui;
  ui.m_nID = 1001;
  // DoUpdate sends the question through the same command routing as the command itself. TRUE as
  // second argument disables the item when no handler for the command exists.
  EXPECT_TRUE(ui.DoUpdate(&w, TRUE));
  EXPECT_FALSE(ui.m_bEnabled);
  CCmdUI other;
  other.m_nID = 1105;  // a command handler but no update handler: stays enabled
  ui.DoUpdate(&w, TRUE);
  other.DoUpdate(&w, TRUE);
  EXPECT_TRUE(other.m_bEnabled);
  CCmdUI none;
  none.m_nID = 4242;  // nobody handles it: disabled
  none.DoUpdate(&w, TRUE);
  EXPECT_FALSE(none.m_bEnabled);
  w.DestroyWindow();
}

TEST(CWnd, TimersReachTheMap) {
  LogWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, u"t", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // Without a callback the timer arrives as WM_TIMER, which is delivered only while messages are
  // pumped. The wait therefore pumps until the log shows it, with a limit so that a missing timer
  // fails the test and does not hang it.
  w.SetTimer(33, 1, nullptr);
  ASSERT_TRUE(tav::PumpMessagesUntil([&] { return !w.log.empty() && w.log.back() == "timer 33"; }, 2000));
  w.KillTimer(33);
  w.DestroyWindow();
}

// ---- pre-translation and the thread loop ----

class KeyEater : public CWnd {
 public:
  int eaten = 0;
  // TRUE means the message is used up: the loop neither translates nor dispatches it, so OnKeyDown
  // never sees Q. Everything else goes to the base class.
  BOOL PreTranslateMessage(MSG* m) override {
    if (m->message == WM_KEYDOWN && m->wParam == 'Q') {
      ++eaten;
      return TRUE;
    }
    return CWnd::PreTranslateMessage(m);
  }
  int keys = 0;
  afx_msg void OnKeyDown(UINT, UINT, UINT) { ++keys; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(KeyEater, CWnd)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

TEST(CWinThread, RunPreTranslatesDispatchesAndEndsWithTheMainWindow) {
  CWinApp app(u"Test");
  // This window does not delete itself when it is destroyed, so its counters can still be read
  // after the loop, and the test deletes it at the end.
  auto* w = new KeyEater;
  ASSERT_TRUE(w->CreateEx(0, nullptr, u"main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
  app.m_pMainWnd = w;
  EXPECT_EQ(AfxGetMainWnd(), w);
  // The messages are posted before Run starts and are taken in this order, so both keys are
  // handled before the close ends the loop.
  w->PostMessage(WM_KEYDOWN, 'Q', 0);
  w->PostMessage(WM_KEYDOWN, 'A', 0);
  w->PostMessage(WM_CLOSE);  // the default closes the window; its end posts the quit
  int code = app.Run();
  EXPECT_EQ(code, 0);
  EXPECT_EQ(w->eaten, 1);
  EXPECT_EQ(w->keys, 1);
  // The application must forget the main window when it goes, or the pointer would dangle once w
  // is deleted.
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  delete w;
}

class CounterThread : public CWinThread {
  DECLARE_DYNCREATE(CounterThread)
 public:
  // The thread object is made through its runtime class, so the test has no typed access to it.
  // Static atomics let the test read the results from another thread, even after the object is
  // gone.
  static std::atomic<int> got;
  static std::atomic<int> exitCode;
  BOOL InitInstance() override { return TRUE; }
  int ExitInstance() override {
    // The base returns the code given to PostQuitMessage, so exitCode turns from -1 to 9 only if
    // the loop ended in the regular way.
    exitCode = CWinThread::ExitInstance();
    return exitCode;
  }
  afx_msg void OnCount(WPARAM w, LPARAM) {
    // The posted values 1, 2 and 3 add up to 6, so the thread quits only after all three have
    // arrived. A lost message would leave it running and make the wait time out.
    got += static_cast<int>(w);
    if (got >= 6) PostQuitMessage(9);
  }
  DECLARE_MESSAGE_MAP()
};
// The sum is not reset between tests. A test that expects exactly 6 needs it to be 0 when it
// starts.
std::atomic<int> CounterThread::got{0};
std::atomic<int> CounterThread::exitCode{-1};
IMPLEMENT_DYNCREATE(CounterThread, CWinThread)
BEGIN_MESSAGE_MAP(CounterThread, CWinThread)
  ON_THREAD_MESSAGE(kPing, &CounterThread::OnCount)
END_MESSAGE_MAP()

TEST(CWinThread, UserInterfaceThreadGetsThreadMessagesThroughItsMap) {
  // The thread starts suspended so that m_bAutoDelete can be cleared before it runs. Otherwise the
  // object might delete itself at the end of the thread, while the test still needs its handle to
  // wait on.
  CWinThread* t = AfxBeginThread(RUNTIME_CLASS(CounterThread), 0, 0, CREATE_SUSPENDED);
  ASSERT_NE(t, nullptr);
  t->m_bAutoDelete = FALSE;
  t->ResumeThread();
  // Posting before the thread made its queue must not be lost: retry until accepted.
  for (int i = 1; i <= 3; ++i)
    while (!t->PostThreadMessage(kPing, static_cast<WPARAM>(i), 0)) Sleep(1);
  EXPECT_EQ(WaitForSingleObject(t->m_hThread, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(CounterThread::got.load(), 6);
  EXPECT_EQ(CounterThread::exitCode.load(), 9);
  delete t;
}

// ---- dialogs ----

tav::DialogControlTemplate Ctl(const char16_t* cls, int id, const char16_t* text, DWORD style, short x, short y) {
  tav::DialogControlTemplate c;
  c.className = cls;
  c.id = static_cast<DWORD>(id);
  // The text of a control can be a string or a resource id; this marks it as a string, so name is
  // the part that counts.
  c.text.isId = false;
  c.text.name = text;
  // Callers pass only what sets their control apart, since being a visible child is common to all
  // of them.
  c.style = style | WS_CHILD | WS_VISIBLE;
  c.x = x;
  c.y = y;
  c.cx = 50;
  c.cy = 14;
  return c;
}

// The order of the controls is the tab order, and the focus test depends on it: 100, 101, 102,
// then OK. The style leaves out WS_VISIBLE, which a modeless user of the template has to add.
tav::DialogTemplate FormTemplate() {
  tav::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 200;
  t.cy = 100;
  t.caption = u"Form";
  t.controls.push_back(Ctl(u"Edit", 100, u"", WS_TABSTOP | WS_BORDER, 5, 5));
  t.controls.push_back(Ctl(u"Edit", 101, u"", WS_TABSTOP | WS_BORDER, 5, 25));
  t.controls.push_back(Ctl(u"Button", 102, u"check", WS_TABSTOP | BS_AUTOCHECKBOX, 5, 45));
  t.controls.push_back(Ctl(u"Button", IDOK, u"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 60, 80));
  t.controls.push_back(Ctl(u"Button", IDCANCEL, u"Cancel", WS_TABSTOP | BS_PUSHBUTTON, 120, 80));
  return t;
}

class FormDialog : public CDialog {
 public:
  // The initial values are what the controls must show when the dialog opens, and all of them pass
  // the checks in DoDataExchange.
  CString m_name = u"initial";
  int m_count = 4;
  int m_check = 1;
  bool initCalled = false;
  std::function<void(FormDialog&)> onShown;
  BOOL OnInitDialog() override {
    // The base class runs the data exchange that copies the members into the controls, so it has
    // to be called for the fields to be filled.
    CDialog::OnInitDialog();
    initCalled = true;
    return TRUE;
  }
  // The same code serves both directions: it fills the controls or reads them back, depending on
  // pDX. Each DDV_ check must directly follow the DDX_ call of its field, because a failed check
  // puts the focus on the control that was exchanged last.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 100, m_name);
    DDV_MaxChars(pDX, m_name, 10);
    DDX_Text(pDX, 101, m_count);
    DDV_MinMaxInt(pDX, m_count, 0, 99);
    DDX_Check(pDX, 102, m_check);
  }
};

// The hooks are global and capture locals of a test by reference. Removing them after each test
// keeps a later dialog from calling one whose locals no longer exist.
class DialogTest : public ::testing::Test {
 protected:
  void TearDown() override {
    tav::SetModalDialogHook(nullptr);
    tav::SetMessageBoxHook(nullptr);
  }
};

TEST_F(DialogTest, ModalDialogExchangesDataAndEndsWithOk) {
  FormDialog dlg;
  dlg.InitModalIndirect(FormTemplate());
  // DoModal does not return until the dialog ends, so the user's part is played by this hook,
  // which is called with the dialog's handle while DoModal is running.
  tav::SetModalDialogHook([&](HWND h) {
    // The controls show the members; then the user edits and presses Enter.
    char16_t buf[32];
    GetDlgItemTextW(h, 100, buf, 32);
    EXPECT_EQ(std::u16string(buf), u"initial");
    EXPECT_EQ(GetDlgItemInt(h, 101, nullptr, TRUE), 4u);
    EXPECT_EQ(IsDlgButtonChecked(h, 102), static_cast<UINT>(BST_CHECKED));
    SetDlgItemTextW(h, 100, u"changed");
    SetDlgItemInt(h, 101, 42, TRUE);
    CheckDlgButton(h, 102, BST_UNCHECKED);
    // The key is posted and not sent, so the hook can return first and the modal loop then treats
    // Enter as a press of the default button, OK.
    PostMessageW(GetDlgItem(h, 100), WM_KEYDOWN, VK_RETURN, 0);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.initCalled);
  EXPECT_EQ(dlg.m_name, CString(u"changed"));
  EXPECT_EQ(dlg.m_count, 42);
  EXPECT_EQ(dlg.m_check, 0);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(DialogTest, FailedValidationKeepsTheDialogOpenAndFocusesTheField) {
  FormDialog dlg;
  dlg.InitModalIndirect(FormTemplate());
  int boxes = 0;
  // The hook answers the box that reports the failed check. Without it a real box would open and
  // wait for a key.
  tav::SetMessageBoxHook([&](HWND, LPCWSTR, LPCWSTR, UINT) {
    ++boxes;
    return IDOK;
  });
  HWND focusAfterFail = nullptr;
  HWND field = nullptr;
  tav::SetModalDialogHook([&](HWND h) {
    SetDlgItemInt(h, 101, 500, TRUE);  // out of range
    field = GetDlgItem(h, 101);
    // Sending makes OK run to its end before the next line, so the focus is read after the check
    // has failed. The value 500 lies outside the range 0 to 99.
    SendMessageW(h, WM_COMMAND, IDOK, 0);
    focusAfterFail = GetFocus();
    EXPECT_TRUE(IsWindow(h));
    SendMessageW(h, WM_CLOSE, 0, 0);  // WM_CLOSE is Cancel
  });
  // IDCANCEL shows that the earlier OK did not end the dialog; only the close did.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(focusAfterFail, field);
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerAndTabMovesTheFocus) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
  FormDialog dlg;
  dlg.InitModalIndirect(FormTemplate(), &owner);
  bool ownerDisabled = false;
  std::vector<int> focusIds;
  tav::SetModalDialogHook([&](HWND h) {
    ownerDisabled = !owner.IsWindowEnabled();
    focusIds.push_back(GetDlgCtrlID(GetFocus()));
    for (int i = 0; i < 3; ++i) {
      // The injected key is only queued. The loop below pumps until the queue is empty, peeking
      // without removing so that AfxPumpMessage takes each message itself, and only then is the
      // focus read.
      tav::InjectKeyStroke(VK_TAB);
      MSG m;
      while (PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) AfxPumpMessage();
      focusIds.push_back(GetDlgCtrlID(GetFocus()));
    }
    // Escape stands for Cancel and is handled once the hook has returned to the modal loop.
    tav::InjectKeyStroke(VK_ESCAPE);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(ownerDisabled);
  // The owner must be usable again after the dialog, or the user would be left with a dead main
  // window.
  EXPECT_TRUE(owner.IsWindowEnabled());
  // The first entry is the focus at the start, followed by one for each of the three Tab presses.
  EXPECT_EQ(focusIds, (std::vector<int>{100, 101, 102, IDOK}));
  owner.DestroyWindow();
}

TEST_F(DialogTest, ModelessDialogLivesUntilDestroyed) {
  FormDialog dlg;
  tav::DialogTemplate t = FormTemplate();
  // A modeless dialog is shown only if its style says so; the visibility check below depends on
  // this bit.
  t.style |= WS_VISIBLE;
  ASSERT_TRUE(dlg.CreateIndirect(t));
  EXPECT_TRUE(dlg.initCalled);
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.GetDlgItem(102)->GetDlgCtrlID(), 102);
  // TRUE reads the controls into the members. Nobody has edited them, so getting "initial" back
  // shows that the fields were filled on opening and survive the round trip.
  EXPECT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.m_name, CString(u"initial"));
  dlg.DestroyWindow();
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(DialogTest, AfxMessageBoxIsAnsweredByTheHookWithTheAppName) {
  CWinApp app(u"Dashpoint");
  std::u16string caption;
  // The value returned by the hook becomes the result of AfxMessageBox, and no window opens. The
  // caption passed in is the application's name, as the caller gives none.
  tav::SetMessageBoxHook([&](HWND, LPCWSTR, LPCWSTR c, UINT) {
    caption = c;
    return IDNO;
  });
  EXPECT_EQ(AfxMessageBox(u"Delete?", MB_YESNO), IDNO);
  EXPECT_EQ(caption, u"Dashpoint");
  EXPECT_EQ(tav::LastMessageBox().text, u"Delete?");
}

TEST_F(DialogTest, AfxMessageBoxWithoutHookIsARealDialogAnsweredByKeys) {
  CWinApp app(u"Dashpoint");
  // With no message box hook set, the box is a real modal dialog, so the dialog hook sees it.
  // Escape works as an answer because MB_OKCANCEL includes a Cancel button.
  tav::SetModalDialogHook([](HWND box) {
    EXPECT_TRUE(IsWindowVisible(box));
    tav::InjectKeyStroke(VK_ESCAPE);
  });
  EXPECT_EQ(AfxMessageBox(u"Really?", MB_OKCANCEL), IDCANCEL);
}

// ---- frame, view, document ----

class TestDoc : public CDocument {
  DECLARE_DYNCREATE(TestDoc)
 public:
  int commands = 0;
  // Counts the living documents. A leak leaves it above 0 and a double deletion takes it below, so
  // comparing it with 0 catches both.
  static int alive;
  TestDoc() { ++alive; }
  ~TestDoc() override { --alive; }
  afx_msg void OnDocCommand() { ++commands; }
  DECLARE_MESSAGE_MAP()
};
int TestDoc::alive = 0;
IMPLEMENT_DYNCREATE(TestDoc, CDocument)
BEGIN_MESSAGE_MAP(TestDoc, CDocument)
  ON_COMMAND(3001, &TestDoc::OnDocCommand)
END_MESSAGE_MAP()

class TestView : public CView {
  DECLARE_DYNCREATE(TestView)
 public:
  int initial = 0;
  int viewCommands = 0;
  void OnDraw(CDC*) override {}
  void OnInitialUpdate() override {
    // OnInitialUpdate must run once for a new view, which the template test checks through this
    // count.
    ++initial;
    CView::OnInitialUpdate();
  }
  afx_msg void OnViewCommand() { ++viewCommands; }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestView, CView)
BEGIN_MESSAGE_MAP(TestView, CView)
  ON_COMMAND(3002, &TestView::OnViewCommand)
END_MESSAGE_MAP()

class TestFrame : public CFrameWnd {
  DECLARE_DYNCREATE(TestFrame)
 public:
  int frameCommands = 0;
  afx_msg void OnFrameCommand() { ++frameCommands; }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
  ON_COMMAND(3003, &TestFrame::OnFrameCommand)
END_MESSAGE_MAP()

class DocApp : public CWinApp {
 public:
  // The four classes of this section each handle a different command, 3001 to 3004, so that a test
  // can see how far along the route a command travelled.
  DocApp() : CWinApp(u"DocApp") {}
  int appCommands = 0;
  afx_msg void OnAppCommand() { ++appCommands; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DocApp, CWinApp)
  ON_COMMAND(3004, &DocApp::OnAppCommand)
END_MESSAGE_MAP()

TEST(DocTemplate, SingleDocumentMakesFrameViewAndRoutesCommands) {
  DocApp app;
  // The template ties together the document, frame and view classes. It creates them by runtime
  // class, so each needs the DYNCREATE macros.
  auto* tmpl = new CSingleDocTemplate(0, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame), RUNTIME_CLASS(TestView));
  app.AddDocTemplate(tmpl);
  app.m_nCmdShow = SW_SHOW;
  // With a single template there is nothing to choose, so this makes the document, the frame and
  // its view and sets the frame as main window.
  app.OnFileNew();
  auto* frame = dynamic_cast<TestFrame*>(app.m_pMainWnd);
  ASSERT_NE(frame, nullptr);
  auto* view = dynamic_cast<TestView*>(frame->GetActiveView());
  ASSERT_NE(view, nullptr);
  auto* doc = dynamic_cast<TestDoc*>(frame->GetActiveDocument());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(view->GetDocument(), doc);
  EXPECT_EQ(view->initial, 1);
  EXPECT_TRUE(frame->IsWindowVisible());
  // The view fills the frame's client area.
  RECT fc, vc;
  frame->GetClientRect(&fc);
  view->GetClientRect(&vc);
  EXPECT_EQ(fc.right, vc.right);
  EXPECT_EQ(fc.bottom, vc.bottom);
  EXPECT_GT(vc.right, 0);
  // Commands go view, document, frame, application.
  for (UINT id : {3001u, 3002u, 3003u, 3004u}) frame->SendMessage(WM_COMMAND, id, 0);
  // All four commands were sent to the frame, yet each counter is 1: what the frame does not
  // handle itself reaches the view, the document or the application, and nothing is handled twice.
  EXPECT_EQ(doc->commands, 1);
  EXPECT_EQ(view->viewCommands, 1);
  EXPECT_EQ(frame->frameCommands, 1);
  EXPECT_EQ(app.appCommands, 1);
  // Closing the main frame ends the document, the views and the loop.
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(TestDoc::alive, 0);
  MSG m;
  // Closing the main window posts a quit message. It is taken out here because it would otherwise
  // end the first loop of a later test on this thread.
  EXPECT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  delete tmpl;
}

TEST(CWaitCursor, ShowsTheWaitCursorForItsLifeAndNests) {
  CWinApp app(u"Wait");
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  SetCursor(arrow);
  {
    CWaitCursor a;
    EXPECT_EQ(GetCursor(), wait);
    {
      CWaitCursor b;
      EXPECT_EQ(GetCursor(), wait);
    }
    // The inner object puts back the cursor it found, which was already the wait cursor. The arrow
    // returns only when the outer one ends.
    EXPECT_EQ(GetCursor(), wait);
  }
  EXPECT_EQ(GetCursor(), arrow);
}

}  // namespace

namespace {

// Each case lists its arguments as text and a mark that says whether it was a switch. An unknown
// switch such as Restart leaves the default command in place, and a plain argument becomes the
// file to open.
TEST(CCommandLineInfo, FlagsAndAFileName) {
  struct Case {
    std::vector<std::pair<const char16_t*, bool>> args;
    int command;
    const char16_t* file;
  } cases[] = {
      {{}, CCommandLineInfo::FileNew, u""},
      {{{u"Restart", true}}, CCommandLineInfo::FileNew, u""},
      {{{u"notes.txt", false}}, CCommandLineInfo::FileOpen, u"notes.txt"},
      {{{u"Embedding", true}}, CCommandLineInfo::FileNothing, u""},
      {{{u"Unregserver", true}}, CCommandLineInfo::AppUnregister, u""},
  };
  for (auto& c : cases) {
    // A fresh object is needed for every case because ParseParam changes it. The case without
    // arguments never calls ParseParam and so checks the defaults set by the constructor.
    CCommandLineInfo info;
    for (size_t i = 0; i < c.args.size(); ++i)
      info.ParseParam(c.args[i].first, c.args[i].second, i + 1 == c.args.size());
    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_EQ(info.m_strFileName, CString(c.file));
  }
  // The test program's own command line has no file: a new document.
  CWinApp app(u"Cmd");
  CCommandLineInfo info;
  app.ParseCommandLine(info);
  EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNew);
}

TEST(DocTemplate, ProcessShellCommandMakesTheMainFrameOrFails) {
  DocApp app;
  CCommandLineInfo info;
  // The untouched info asks for a new file, and that needs a template to create from.
  EXPECT_FALSE(app.ProcessShellCommand(info));  // no template: no main window
  auto* tmpl = new CSingleDocTemplate(0, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame), RUNTIME_CLASS(TestView));
  app.AddDocTemplate(tmpl);
  EXPECT_TRUE(app.ProcessShellCommand(info));
  ASSERT_NE(app.m_pMainWnd, nullptr);
  // The window is destroyed directly, not closed with WM_CLOSE as in the test above, and the
  // document must go all the same.
  app.m_pMainWnd->DestroyWindow();
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(TestDoc::alive, 0);  // the document goes with its last view
  MSG m;
  // Takes out a quit message if there is one, so it cannot reach a later test. The result is left
  // unchecked.
  PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  delete tmpl;
}

// A frame whose creation fails after its view exists.
class FailingFrame : public CFrameWnd {
  DECLARE_DYNCREATE(FailingFrame)
 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    // The base call creates the view and connects it to the document. Only then does -1 abort the
    // creation, so the clean-up has to deal with objects that are already linked.
    CFrameWnd::OnCreate(cs);
    return -1;
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(FailingFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(FailingFrame, CFrameWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(DocTemplate, AFrameThatCannotBeCreatedLeavesNoDocumentAndNoCrash) {
  DocApp app;
  auto* tmpl = new CSingleDocTemplate(0, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(FailingFrame), RUNTIME_CLASS(TestView));
  app.AddDocTemplate(tmpl);
  CCommandLineInfo info;
  EXPECT_FALSE(app.ProcessShellCommand(info));
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  // The count would be 1 if the document were leaked, and -1 if both the view and the failed
  // creation deleted it.
  EXPECT_EQ(TestDoc::alive, 0) << "the document went with its view, once";
  delete tmpl;
}

}  // namespace

namespace {

// A worker's SendMessage runs a message box on the UI thread; while it is up a
// second worker send is served too.
class AskingWnd : public CWnd {
 public:
  // The handler does not return until the box is answered. Meanwhile the box runs its own message
  // loop inside this call, and that is what lets OnPing be served.
  afx_msg LRESULT OnAsk(WPARAM, LPARAM) { return AfxMessageBox(u"Send again?", MB_YESNO); }
  afx_msg LRESULT OnPing(WPARAM w, LPARAM) { return static_cast<LRESULT>(w + 1); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(AskingWnd, CWnd)
  ON_MESSAGE(WM_USER + 40, &AskingWnd::OnAsk)
  ON_MESSAGE(WM_USER + 41, &AskingWnd::OnPing)
END_MESSAGE_MAP()

TEST_F(DialogTest, WorkerSendRunsAMessageBoxOnTheUiThread) {
  CWinApp app(u"Dashpoint");
  AskingWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, u"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
  app.m_pMainWnd = &w;
  // These values are written on other threads and read on this one, hence the atomics.
  std::atomic<LRESULT> second{0};
  std::thread helper;
  tav::SetModalDialogHook([&](HWND box) {
    // The hook runs on the UI thread and must return for the box to work, so the second send comes
    // from a further thread. box is captured by value because the parameter is gone when the hook
    // returns; the other locals outlive the thread, which is joined below.
    helper = std::thread([&, box] {
      second = SendMessageW(w.m_hWnd, WM_USER + 41, 6, 0);
      // Sent only after the ping has been answered, so second is set before the box closes with
      // Yes.
      SendMessageW(box, WM_COMMAND, IDYES, 0);
    });
  });
  std::atomic<LRESULT> answer{0};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    answer = SendMessageW(w.m_hWnd, WM_USER + 40, 0, 0);
    done = true;
  });
  // The UI thread has to keep pumping, since a message sent from another thread is handled only
  // when this one looks at its queue. Joining the worker straight away would block both.
  EXPECT_TRUE(tav::PumpMessagesUntil([&] { return done.load(); }, 5000));
  worker.join();
  // The helper exists only if the hook ran, and joining a thread that was never started would
  // throw.
  if (helper.joinable()) helper.join();
  EXPECT_EQ(answer.load(), IDYES);
  EXPECT_EQ(second.load(), 7);
  EXPECT_TRUE(w.IsWindowEnabled());
  app.m_pMainWnd = nullptr;
  w.DestroyWindow();
}

}  // namespace

namespace {

// Lives on the stack of the test, which waits for the thread to end before the state goes out of
// scope.
struct WorkerState {
  HANDLE done;
  std::atomic<DWORD> thread{0};
};

UINT WorkerBody(LPVOID p) {
  auto* s = static_cast<WorkerState*>(p);
  s->thread = GetCurrentThreadId();
  SetEvent(s->done);
  // The return value of the function becomes the exit code of the thread, which the test reads
  // back as 3.
  return 3;
}

TEST(CWinThread, WorkerThreadsRunTheirFunction) {
  WorkerState s;
  s.done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Suspended for the same reason as the user-interface thread above: m_bAutoDelete has to be
  // cleared before the function can finish, as the object and its handle are used afterwards.
  CWinThread* t = AfxBeginThread(WorkerBody, &s, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(t, nullptr);
  t->m_bAutoDelete = FALSE;
  t->ResumeThread();
  EXPECT_EQ(WaitForSingleObject(t->m_hThread, 5000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(t->m_hThread, &code);
  EXPECT_EQ(code, 3u);
  EXPECT_NE(s.thread.load(), GetCurrentThreadId());
  // Comes after the wait and after the exit code has been read, since both need the thread handle
  // held by the object.
  delete t;
  CloseHandle(s.done);
}

TEST(CWinThread, OtherThreadsSeeTheMainWindowButNotTheAppAsTheirThread) {
  CWinApp app(u"Threads");
  CWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, u"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  app.m_pMainWnd = &w;
  EXPECT_EQ(AfxGetThread(), &app);
  CWnd* seen = nullptr;
  // Starts out as the application, not null, so the null expected below proves that the other
  // thread really stored its answer.
  CWinThread* thread = &app;
  std::thread([&] {
    // The other thread has no framework thread object of its own, yet it still finds the main
    // window through the application.
    seen = AfxGetMainWnd();
    thread = AfxGetThread();
  }).join();
  EXPECT_EQ(seen, &w);
  EXPECT_EQ(thread, nullptr);
  // A user-interface thread made here does not become this thread's.
  CWinThread* ui = AfxBeginThread(RUNTIME_CLASS(CounterThread), 0, 0, CREATE_SUSPENDED);
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(AfxGetThread(), &app);
  ui->m_bAutoDelete = FALSE;
  ui->ResumeThread();
  while (!ui->PostThreadMessage(kPing, 6, 0)) Sleep(1);
  // One message with the value 6 is enough to reach the limit in OnCount, so the thread quits and
  // can be deleted.
  WaitForSingleObject(ui->m_hThread, 5000);
  delete ui;
  EXPECT_EQ(AfxGetThread(), &app);
  app.m_pMainWnd = nullptr;
  w.DestroyWindow();
}

class IdleApp : public CWinApp {
 public:
  IdleApp() : CWinApp(u"Idle") {}
  std::vector<LONG> counts;
  BOOL OnIdle(LONG n) override {
    counts.push_back(n);
    // The quit is posted during the third call, and Run returns its code 4. Returning TRUE for
    // counts below 5 asks for more idle calls, so the count rises from call to call and does not
    // stop after the first.
    if (n == 2) ::PostQuitMessage(4);  // enough idle work: end
    return n < 5;
  }
};

TEST(CWinThread, RunCallsOnIdleWithRisingCountsUntilItIsDone) {
  IdleApp app;
  CWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, u"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  app.m_pMainWnd = &w;
  EXPECT_EQ(app.Run(), 4);
  // Only the first three calls are fixed, because the loop may or may not call once more before it
  // sees the quit.
  ASSERT_GE(app.counts.size(), 3u);
  EXPECT_EQ(app.counts[0], 0);
  EXPECT_EQ(app.counts[1], 1);
  EXPECT_EQ(app.counts[2], 2);
  app.m_pMainWnd = nullptr;
  w.DestroyWindow();
}

}  // namespace

namespace {

// A frame on a class registered with the default procedure, as the main
// program registers its own: the framework still routes its messages.
class ClassFrame : public CFrameWnd {
 public:
  int creates = 0;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    // The base goes first because it may fill in the class name itself; the lines after it then
    // override its choice. Returning FALSE stops the creation.
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    cs.lpszClass = u"Tavrino Test Frame Class";
    cs.style &= ~WS_MAXIMIZEBOX;
    return TRUE;
  }
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    ++creates;
    return CFrameWnd::OnCreate(cs);
  }
  // A frame deletes itself at this point by default, which would be wrong for an object that was
  // not made with new.
  void PostNcDestroy() override {}  // on the stack here
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ClassFrame, CFrameWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(CFrameWnd, FrameOnAnOwnClassWithTheDefaultProcedure) {
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  // The class knows nothing of the framework, so the framework has to attach itself while the
  // window is being created. That creates is 1 shows it does so early enough for WM_CREATE.
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // A class brush given as a system colour is the colour index plus one, so that index 0 can be
  // told from no brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = u"Tavrino Test Frame Class";
  ASSERT_TRUE(AfxRegisterClass(&wc));
  EXPECT_TRUE(AfxRegisterClass(&wc));  // again: already there
  ClassFrame f;
  RECT r{0, 0, 257, 327};
  ASSERT_TRUE(f.Create(nullptr, u"Tavrino", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, r));
  EXPECT_EQ(f.creates, 1);
  EXPECT_EQ(::FindWindowW(u"Tavrino Test Frame Class", nullptr), f.m_hWnd);
  // PreCreateWindow takes the maximize box away, whatever style the caller passes to Create.
  EXPECT_FALSE(f.GetStyle() & WS_MAXIMIZEBOX);
  RECT wr;
  f.GetWindowRect(&wr);
  EXPECT_EQ(wr.right - wr.left, 257);
  f.DestroyWindow();
}

// A frame keeps the box and border styles it asks for, the frame-only flags
// add none, and its window menu follows them.
TEST(CFrameWnd, KeepsItsBoxesAndBorderAndWrapsItsWindowMenu) {
  const DWORD styles[] = {WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                          WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | FWS_ADDTOTITLE | FWS_SNAPTOBARS};
  for (const DWORD style : styles) {
    SCOPED_TRACE(style);
    // Created with new because the frame deletes itself when its window is destroyed; f must not
    // be touched after that.
    CFrameWnd* f = new CFrameWnd;
    RECT r{0, 0, 257, 327};
    ASSERT_TRUE(f->Create(nullptr, u"Tavrino", style, r));
    // Works out from each style what must survive: all three bits for the first, only the minimize
    // box for the second and none for the third.
    const DWORD kept = style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    EXPECT_EQ(f->GetStyle() & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), kept);
    EXPECT_FALSE(f->GetStyle() & FWS_ADDTOTITLE);
    CMenu* sys = f->GetSystemMenu(FALSE);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->GetSafeHmenu(), ::GetSystemMenu(f->m_hWnd, FALSE));
    // The count is the same for all three styles, so a missing box does not take its entry out of
    // the menu.
    EXPECT_EQ(sys->GetMenuItemCount(), 7);
    // TRUE asks for the menu to be reset to its standard form, and in that case no menu is
    // returned.
    EXPECT_EQ(f->GetSystemMenu(TRUE), nullptr);
    f->DestroyWindow();
  }
}

}  // namespace

#include "TestPrograms.h"

namespace {

TEST_F(DialogTest, ModalDialogFromATemplateOfTheResourceChain) {
  std::string pack = tavtest::TestPackDir() + "/Fixture.dll";
  // Each byte is widened to one unit, which gives the right path only as long as it is plain
  // ASCII.
  std::u16string wpack(pack.begin(), pack.end());
  HMODULE mod = LoadLibraryW(wpack.c_str());
  ASSERT_NE(mod, nullptr);
  // The former handle is kept and put back before the library is freed, so that no later resource
  // search runs into an unloaded module.
  HINSTANCE before = AfxGetResourceHandle();
  AfxSetResourceHandle(mod);
  CDialog named(u"NAMED");
  tav::SetModalDialogHook([](HWND d) { PostMessageW(d, WM_COMMAND, IDCANCEL, 0); });
  EXPECT_EQ(named.DoModal(), IDCANCEL);
  // A template that is not in the chain: DoModal fails at once.
  CDialog missing(4242u);
  // Without a template no dialog opens, and the result is -1, which no button returns.
  EXPECT_EQ(missing.DoModal(), -1);
  AfxSetResourceHandle(before);
  FreeLibrary(mod);
}

}  // namespace

namespace {

TEST_F(DialogTest, QuitInsideAModalDialogEndsItAndReachesTheOuterLoop) {
  // Runs once with an application object and once without, because the modal loop has to work in
  // both cases.
  for (bool withApp : {true, false}) {
    std::unique_ptr<CWinApp> app;
    if (withApp) app = std::make_unique<CWinApp>(u"Quit");
    FormDialog dlg;
    dlg.InitModalIndirect(FormTemplate());
    tav::SetModalDialogHook([](HWND) { PostQuitMessage(17); });
    EXPECT_EQ(dlg.DoModal(), -1);
    MSG m;
    // The modal loop takes the quit message to end itself, so it must post it again for the loop
    // outside. The code 17 has to survive that. Removing the message here also leaves the queue
    // without a quit for the second round.
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << withApp;
    EXPECT_EQ(m.wParam, 17u) << withApp;
  }
}

}  // namespace

namespace {

class HelpApp : public CWinApp {
 public:
  HelpApp() : CWinApp(u"Help") {}
  std::vector<std::pair<DWORD_PTR, UINT>> asked;
  // Records the request and opens no help, so the test can compare the context and command.
  void WinHelp(DWORD_PTR data, UINT cmd) override { asked.push_back({data, cmd}); }
};

TEST_F(DialogTest, HelpAsksTheAppForTheDialogsContext) {
  HelpApp app;
  FormDialog dlg;
  dlg.SetHelpID(11055);
  ASSERT_TRUE(dlg.CreateIndirect(FormTemplate()));
  CWnd* edit = dlg.GetDlgItem(100);
  ASSERT_NE(edit, nullptr);
  // Help is asked for on the edit field, which has no help id. The request moves up to the dialog,
  // whose id was set before creation.
  edit->OnHelp();
  ASSERT_EQ(app.asked.size(), 1u);
  // The context is the dialog's id added to 0x20000: 131072 + 11055 = 142127.
  EXPECT_EQ(app.asked[0].first, static_cast<DWORD_PTR>(0x20000 + 11055));
  EXPECT_EQ(app.asked[0].second, 1u);
  dlg.DestroyWindow();
}

}  // namespace

namespace {

TEST(CWinAppEx, ManagersStartAndKeepTheToolTipSettings) {
  CWinAppEx app;
  EXPECT_EQ(AfxGetApp(), &app);
  // The tooltip manager does not exist until InitTooltipManager has run, so callers have to expect
  // null before that.
  EXPECT_EQ(app.GetTooltipManager(), nullptr);
  EXPECT_TRUE(app.InitContextMenuManager());
  EXPECT_TRUE(app.InitKeyboardManager());
  EXPECT_TRUE(app.InitTooltipManager());
  ASSERT_NE(app.GetTooltipManager(), nullptr);
  CMFCToolTipInfo info;
  info.m_bVislManagerTheme = TRUE;
  // The settings are stored for all control types at once, and the checks below read them back
  // through two single types, button and edit.
  app.GetTooltipManager()->SetTooltipParams(AFX_TOOLTIP_TYPE_ALL, RUNTIME_CLASS(CWnd), &info);
  EXPECT_EQ(app.GetTooltipManager()->GetTooltipClass(AFX_TOOLTIP_TYPE_BUTTON), RUNTIME_CLASS(CWnd));
  EXPECT_TRUE(app.GetTooltipManager()->GetTooltipParams(AFX_TOOLTIP_TYPE_EDIT).m_bVislManagerTheme);
  EXPECT_TRUE(app.IsKindOf(RUNTIME_CLASS(CWinApp)));
}

}  // namespace
