/*
 * Runs one synchronisation on a worker thread while the dialog shows its progress. Start copies
 * the options into members and launches threadOutlook, whose callbacks find the dialog through the
 * static m_pDlg and report to it with SendMessage, so the worker waits for each answer. The end
 * arrives the same way, then passes through a one-second timer and a posted message to the
 * summary, which closes the dialog. The flags m_bStop and m_bWorkerDone are shared by both
 * threads. Wherever the dialog waits for the worker it keeps answering sent messages, or the two
 * would block each other.
 */
#include "OutlookSyncProcDlg.h"

#include "ConflictItemDialog.h"
#include "ContactsDialogUtil.h"
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "OutlookSettingDlg.h"
#include "RoutelayAdapter.h"
#include "drawing/MemDCEx.h"

#include <objbase.h>

namespace {

// OnInitDialog reads these names and SaveSettings writes them.
const TCHAR kSection[] = _T("OutlookSync");
const TCHAR kKeyDirection[] = _T("SyncDirection");
const TCHAR kKeyType[] = _T("SyncType");
const TCHAR kKeyPriority[] = _T("ConflictPriority");
const UINT kAnimationWnd = 20190;
// A message number nothing uses: peeking for it serves only the messages
// other threads send, and takes nothing from the queue.
const UINT kNoMessage = WM_USER + 0x7FF0;

// One replaceable run for the whole process, not one per dialog. While it is empty, threadOutlook
// calls COLUtil::OutlookSync.
COutlookSyncProcDlg::SyncRun& Run() {
  static COutlookSyncProcDlg::SyncRun run;
  return run;
}

CString Str(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

}  // namespace

IMPLEMENT_DYNAMIC(COutlookSyncProcDlg, CDialog)

COutlookSyncProcDlg* COutlookSyncProcDlg::m_pDlg = nullptr;

// In the order the options are listed: direction, type, direction, priority.
const UINT COutlookSyncProcDlg::kRadios[8] = {IDC_RADIO_OL_PC,  IDC_RADIO_PC_OL,  IDC_RADIO_DELETE,
                                              IDC_RADIO_ADD,    IDC_RADIO_TWO_WAY, IDC_RADIO_USER,
                                              IDC_RADIO_PC_WINS, IDC_RADIO_OL_WINS};

// WM_OUTLOOK_SYNC_OK_SEND is sent by the worker and WM_OUTLOOK_SYNC_OK is posted by the dialog's
// own timer; the second may join the worker because the worker is no longer waiting for an answer
// to the first.
BEGIN_MESSAGE_MAP(COutlookSyncProcDlg, CBaseDialog)
  ON_BN_CLICKED(COutlookSyncProcDlg::IDC_START, &COutlookSyncProcDlg::OnOutlookSyncStart)
  ON_BN_CLICKED(COutlookSyncProcDlg::IDC_STOP, &COutlookSyncProcDlg::OnOutlookSyncStop)
  ON_BN_CLICKED(COutlookSyncProcDlg::IDC_SETTINGS, &COutlookSyncProcDlg::OnOutlookSyncSetting)
  ON_BN_CLICKED(COutlookSyncProcDlg::IDC_RADIO_OL_PC, &COutlookSyncProcDlg::OnRadioOlsyncStandardOlPc)
  ON_BN_CLICKED(COutlookSyncProcDlg::IDC_RADIO_PC_OL, &COutlookSyncProcDlg::OnRadioOlsyncStandardPcOl)
  ON_BN_CLICKED(COutlookSyncProcDlg::IDC_RADIO_TWO_WAY, &COutlookSyncProcDlg::OnRadioTwowaySync)
  ON_MESSAGE(WM_OUTLOOK_SYNC_LOG, &COutlookSyncProcDlg::OnOutlookLog)
  ON_MESSAGE(WM_OUTLOOK_SYNC_OK, &COutlookSyncProcDlg::OnOutlookSyncOK)
  ON_MESSAGE(WM_OUTLOOK_FOLDER_SETTING_ERROR, &COutlookSyncProcDlg::OnOutlookFolderSettingError)
  ON_MESSAGE(WM_CONFLICT_PB_ITEM_DIALOG, &COutlookSyncProcDlg::OnConflictPBItemDialog)
  ON_MESSAGE(WM_OUTLOOK_SYNC_OK_SEND, &COutlookSyncProcDlg::OnOutlookSyncOKSend)
  ON_WM_TIMER()
  ON_WM_CLOSE()
  ON_WM_CTLCOLOR()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

void COutlookSyncProcDlg::SetSyncRun(SyncRun run) { Run() = std::move(run); }

COutlookSyncProcDlg::COutlookSyncProcDlg(CWnd* pParent) : CBaseDialog(IDD, pParent), m_pParent(pParent) {
  VisibleBottomLogo(FALSE);
  m_whiteBrush.CreateSolidBrush(RGB(255, 255, 255));
}

COutlookSyncProcDlg::~COutlookSyncProcDlg() {
  // Comes first: the worker uses this object, and destroying a std::thread that is still joinable
  // ends the process.
  StopAndJoinWorker();
  if (m_pAni) {
    if (m_pAni->GetSafeHwnd()) m_pAni->DestroyWindow();
    delete m_pAni;
  }
  delete m_pProgress;
}

BOOL COutlookSyncProcDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  SetWindowText(Str(617));
  SetWindowPos(nullptr, 0, 0, 445, 485, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (m_pParent && ::IsWindow(m_pParent->GetSafeHwnd())) CenterWindow(m_pParent);

  m_progressHost.SubclassDlgItem(IDC_PROGRESS_HOST, this);
  contacts::PlaceChild(m_progressHost, 20, 113, 250, 16);
  m_barBitmap.LoadBitmap(m_nBarBitmap);
  m_pProgress = new CSkinProgress(&m_progressHost, 100, m_barBitmap.GetSafeHandle() ? &m_barBitmap : nullptr);
  // The same 0 to 100 scale as the percent that OutlookLog passes on.
  m_pProgress->SetRange(0, 100);
  m_pProgress->SetPos(0);

  for (int i = 0; i < 8; ++i) m_radio[i].SubclassDlgItem(kRadios[i], this);
  struct Label {
    CStaticEx& label;
    UINT id;
  } labels[] = {{m_status, IDC_STATUS},
                {m_heading, IDC_HEADING},
                {m_groupHeading1, IDC_GROUP_HEADING1},
                {m_groupHeading2, IDC_GROUP_HEADING2}};
  for (Label& l : labels) {
    l.label.SubclassDlgItem(l.id, this);
    LOGFONTW lf;
    contacts::StockLogFont(lf, l.id == IDC_HEADING ? FW_BOLD : FW_NORMAL);
    l.label.SetFont(lf);
  }
  m_status.SetColor(RGB(82, 82, 82), RGB(255, 255, 255));
  m_heading.SetColor(RGB(0, 121, 198), RGB(255, 255, 255));
  m_heading.SetString(Str(630), ALIGN_POS_MULTILINE);
  m_groupHeading1.SetColor(RGB(0, 121, 198), RGB(255, 255, 255));
  m_groupHeading1.SetString(Str(624));
  m_groupHeading2.SetColor(RGB(0, 121, 198), RGB(255, 255, 255));
  m_groupHeading2.SetString(Str(625));
  // Matched to kRadios by position: 626 labels IDC_RADIO_OL_PC, 681 at index 4 labels
  // IDC_RADIO_TWO_WAY. Change both arrays together.
  const UINT radioTexts[8] = {626, 627, 628, 629, 681, 685, 689, 688};
  for (int i = 0; i < 8; ++i) {
    m_radio[i].SetWindowText(Str(radioTexts[i]));
    m_radio[i].SetFont(GetFontBody());
  }
  m_groupBox.SubclassDlgItem(IDC_GROUP_BOX, this);

  struct Button {
    CHoverButtonString& button;
    UINT id, text;
  } buttons[] = {{m_btnStart, IDC_START, 620}, {m_btnStop, IDC_STOP, 621}, {m_btnSetting, IDC_SETTINGS, 622}};
  for (Button& b : buttons) {
    b.button.SubclassDlgItem(b.id, this);
    contacts::ButtonLook::Apply(b.button, b.text, 11049);
  }

  m_nDirection = (int)CGlobalFunction::MyGetProfileInt(kSection, kKeyDirection, 1);
  m_nType = (int)CGlobalFunction::MyGetProfileInt(kSection, kKeyType, 1);
  m_nPriority = (int)CGlobalFunction::MyGetProfileInt(kSection, kKeyPriority, 1);

  SetStatus(Str(m_nDirection == 2 || m_nDirection == 3 ? 637 : 623));
  const UINT priorityRadio[3] = {IDC_RADIO_USER, IDC_RADIO_PC_WINS, IDC_RADIO_OL_WINS};
  // A stored priority outside 0 to 2 checks none of the three, and ReadRadios then reports 0.
  for (int p = 0; p < 3; ++p) CheckDlgButton(priorityRadio[p], m_nPriority == p ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_RADIO_ADD, m_nType == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_RADIO_DELETE, m_nType == 1 ? BST_UNCHECKED : BST_CHECKED);

  // Any stored value other than 1 or 2 is treated as both ways, so exactly one direction radio is
  // checked.
  const int direction = m_nDirection == 1 || m_nDirection == 2 ? m_nDirection : 3;
  CheckDlgButton(IDC_RADIO_OL_PC, direction == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_RADIO_PC_OL, direction == 2 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_RADIO_TWO_WAY, direction == 3 ? BST_CHECKED : BST_UNCHECKED);
  if (direction == 1) {
    ShowPriorityRadios(false);
  } else if (direction == 2) {
    // The type applies only to direction 1, so here its radios are shown but cannot be changed.
    ShowTypeRadios(true, false);
    ShowPriorityRadios(false);
  } else {
    ShowTypeRadios(false, false);
    ShowPriorityRadios(true);
    m_groupHeading2.SetString(Str(684));
  }

  m_btnStop.EnableWindow(FALSE);
  // Must come before UpdateControls, which places the animation by m_rcAni.
  gifInit();
  UpdateControls();
  return TRUE;
}

void COutlookSyncProcDlg::gifInit() {
  m_pAni = new CGdiAniWnd;
  // Created with an empty rectangle because the size is known only after the image is loaded.
  m_pAni->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kAnimationWnd);
  m_pAni->LoadGifFromResource(kAnimation, nullptr);
  const CSize size = m_pAni->GetImageSize();
  // Centred in a width of 313: an image 213 wide starts at 50.
  m_rcAni = CRect(CPoint((313 - size.cx) / 2, 63), size);
}

void COutlookSyncProcDlg::UpdateControls() {
  if (!GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  const CSize start = contacts::ChildSize(m_btnStart), stop = contacts::ChildSize(m_btnStop);
  // The three buttons form a column 10 from the right edge with gaps of 8. With heights of 24 they
  // start at 15, 47 and 79.
  const int x = rc.right - start.cx - 10;
  contacts::PlaceChild(m_btnStart, x, 15);
  contacts::PlaceChild(m_btnStop, x, start.cy + 23);
  contacts::PlaceChild(m_btnSetting, x, start.cy + stop.cy + 31);
  contacts::PlaceChild(m_heading, 15, 18, 290, 42);
  if (m_pAni && m_pAni->GetSafeHwnd())
    contacts::PlaceChild(*m_pAni, m_rcAni.left, m_rcAni.top, m_rcAni.Width(), m_rcAni.Height());
  contacts::PlaceChild(m_progressHost, 20, 113, 275, 16);
  if (m_pProgress && m_pProgress->GetSafeHwnd()) contacts::PlaceChild(*m_pProgress, 20, 113, 275, 16);
  contacts::PlaceChild(m_status, 20, 143, 275, 70);
  contacts::PlaceChild(m_groupBox, 15, 213, 290, 215);
  contacts::PlaceChild(m_groupHeading1, 20, 221, 280, 20);
  // The type and priority radios share the rows at 351 and 376. This works because ShowOptionsOf
  // shows one group and hides the other.
  struct Place {
    UINT id;
    int y;
  } places[] = {{IDC_RADIO_OL_PC, 246},  {IDC_RADIO_PC_OL, 271},   {IDC_RADIO_TWO_WAY, 296},
                {IDC_RADIO_DELETE, 351}, {IDC_RADIO_PC_WINS, 351}, {IDC_RADIO_ADD, 376},
                {IDC_RADIO_OL_WINS, 376}, {IDC_RADIO_USER, 401}};
  for (const Place& p : places)
    if (CWnd* w = GetDlgItem(p.id)) contacts::PlaceChild(*w, 20, p.y, 280, 20);
  contacts::PlaceChild(m_groupHeading2, 20, 326, 280, 20);
}

// Enables all eight radios regardless of direction. A caller that needs the type radios disabled
// again has to call ShowOptionsOf afterwards.
void COutlookSyncProcDlg::VisualSyncOption(bool bEnable) {
  for (CButton& r : m_radio)
    if (r.GetSafeHwnd()) r.EnableWindow(bEnable);
}

void COutlookSyncProcDlg::ShowTypeRadios(bool bShow, bool bEnable) {
  for (UINT id : {IDC_RADIO_DELETE, IDC_RADIO_ADD})
    if (CWnd* w = GetDlgItem(id)) {
      w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
      w->EnableWindow(bEnable);
    }
}

void COutlookSyncProcDlg::ShowPriorityRadios(bool bShow) {
  for (UINT id : {IDC_RADIO_USER, IDC_RADIO_PC_WINS, IDC_RADIO_OL_WINS})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// Fits the heading, the status text and the visible radios to a direction. It neither checks a
// radio nor changes m_nDirection, which takes its new value when a run starts.
void COutlookSyncProcDlg::ShowOptionsOf(int nDirection) {
  if (nDirection == 1) {
    m_groupHeading2.SetString(Str(625));
    ShowTypeRadios(true, true);
    SetStatus(Str(623));
    ShowPriorityRadios(false);
  } else if (nDirection == 2) {
    m_groupHeading2.SetString(Str(625));
    ShowTypeRadios(true, false);
    SetStatus(Str(637));
    ShowPriorityRadios(false);
  } else {
    m_groupHeading2.SetString(Str(684));
    ShowTypeRadios(false, false);
    SetStatus(Str(637));
    ShowPriorityRadios(true);
  }
}

void COutlookSyncProcDlg::OnRadioOlsyncStandardOlPc() { ShowOptionsOf(1); }
void COutlookSyncProcDlg::OnRadioOlsyncStandardPcOl() { ShowOptionsOf(2); }
void COutlookSyncProcDlg::OnRadioTwowaySync() { ShowOptionsOf(3); }

void COutlookSyncProcDlg::ReadRadios(int& nDirection, int& nType, int& nPriority) {
  // The last value of each line is the fallback: with neither one-way radio checked the direction
  // is 3.
  nDirection = IsDlgButtonChecked(IDC_RADIO_OL_PC) ? 1 : IsDlgButtonChecked(IDC_RADIO_PC_OL) ? 2 : 3;
  nType = IsDlgButtonChecked(IDC_RADIO_ADD) ? 1 : 0;
  nPriority = IsDlgButtonChecked(IDC_RADIO_PC_WINS) ? 1 : IsDlgButtonChecked(IDC_RADIO_OL_WINS) ? 2 : 0;
}

void COutlookSyncProcDlg::SaveSettings() {
  int direction, type, priority;
  // Reads the controls and not the members, so a choice made without starting a run is saved too.
  // It therefore has to be called while the window still exists.
  ReadRadios(direction, type, priority);
  CGlobalFunction::MyWriteProfileInt(kSection, kKeyDirection, direction);
  CGlobalFunction::MyWriteProfileInt(kSection, kKeyType, type);
  CGlobalFunction::MyWriteProfileInt(kSection, kKeyPriority, priority);
}

void COutlookSyncProcDlg::SetStatus(const CString& text) {
  if (m_status.GetSafeHwnd()) m_status.SetString(text, ALIGN_POS_MULTILINE);
}

CString COutlookSyncProcDlg::GetStatusText() const {
  CString text;
  m_status.GetString(text);
  return text;
}

void COutlookSyncProcDlg::Box(const CString& text) {
  RoutelayAdapter::MessageBoxWithTimer(this, text, nullptr, MB_ICONEXCLAMATION);
}

void COutlookSyncProcDlg::SetColorBarType(UINT type) {
  m_nBarBitmap = type == 1 ? 11231 : type == 2 ? 11232 : 11230;
  // The old bitmap has to go first, since a CBitmap can hold one handle at a time.
  m_barBitmap.DeleteObject();
  m_barBitmap.LoadBitmap(m_nBarBitmap);
  if (m_pProgress && m_barBitmap.GetSafeHandle()) m_pProgress->SetBitmap(&m_barBitmap);
}

// ---- a run ----

void COutlookSyncProcDlg::OnOutlookSyncStart() {
  if (m_bClosing) return;
  // A worker that ended without closing the dialog (no folder configured) is
  // gone by now; make sure before the next one starts.
  JoinWorker();
  if (m_pProgress) m_pProgress->SetPos(0);
  m_btnStop.EnableWindow(TRUE);
  // Blocks a second start and, with the settings button, a change of the folder list while the run
  // is using it.
  m_btnStart.EnableWindow(FALSE);
  m_btnSetting.EnableWindow(FALSE);
  VisualSyncOption(false);
  // Cleared before the thread starts; a value left from the last run would make IsSyncStop end the
  // new one.
  m_bStop = 0;
  if (IsDlgButtonChecked(IDC_RADIO_OL_PC)) {
    CString text;
    text.Format(Str(638), (LPCTSTR)Str(219));
    Box(text);
  }
  // Filled before the thread exists and left alone while it runs, so the worker can read the
  // members without a lock.
  ReadRadios(m_nDirection, m_nType, m_nPriority);
  m_pDlg = this;
  COLUtil::m_pTarget = this;
  // Has to precede the thread. Set afterwards, it could overwrite the worker's own true, and
  // JoinWorker would then wait forever.
  m_bWorkerDone = false;
  m_worker = std::thread([this] { threadOutlook(this); });
}

void COutlookSyncProcDlg::OnOutlookSyncStop() {
  // The options come back only when the run has ended.
  m_btnStop.EnableWindow(FALSE);
  // Only a request: the run sees it the next time it asks IsSyncStop, and its end is reported in
  // the usual way.
  m_bStop = 1;
}

void COutlookSyncProcDlg::OnOutlookSyncSetting() {
  COutlookSettingDlg dialog(this);
  dialog.DoModal();
}

UINT COutlookSyncProcDlg::threadOutlook(LPVOID pParam) {
  auto* dlg = static_cast<COutlookSyncProcDlg*>(pParam);
  m_pDlg = dlg;
  ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  COLUtil::m_pTarget = dlg;
  // Both handles are fetched before the run, so the messages after it need no further look at the
  // window objects.
  const HWND hDlg = dlg->GetSafeHwnd();
  const HWND hParent = dlg->m_pParent ? dlg->m_pParent->GetSafeHwnd() : nullptr;
  // The null folder makes the run take its folders from "data.ini".
  const int result = Run() ? Run()(dlg->m_nDirection, dlg->m_nType, dlg->m_nPriority, nullptr, OutlookLog, IsSyncStop)
                           : COLUtil::OutlookSync(dlg->m_nDirection, dlg->m_nType, dlg->m_nPriority, nullptr,
                                                  OutlookLog, IsSyncStop);
  // The parent is told after a failed run as well, as contacts may have been taken over before the
  // failure. The worker continues once the parent has handled the message.
  if ((result == 0 || result == 1) && hParent) ::SendMessageW(hParent, WM_OUTLOOK_PB_INSERTED, 0, 0);
  // The dialog shows the end itself, on its own thread.
  if (result == 2) ::SendMessageW(hDlg, WM_OUTLOOK_FOLDER_SETTING_ERROR, 0, 0);
  else ::SendMessageW(hDlg, WM_OUTLOOK_SYNC_OK_SEND, (WPARAM)result, 0);
  ::CoUninitialize();
  // The last touch of the dialog: from here it may go.
  dlg->m_bWorkerDone = true;
  return 0;
}

// Without a dialog the answer is 1, so that a run ends instead of going on unseen.
int COutlookSyncProcDlg::IsSyncStop() { return m_pDlg ? m_pDlg->m_bStop.load() : 1; }

void COutlookSyncProcDlg::OutlookLog(LPCTSTR text, int percent) {
  // Sent and not posted: the text belongs to the caller and must stay valid until OnOutlookLog has
  // copied it.
  if (m_pDlg) ::SendMessageW(m_pDlg->m_hWnd, WM_OUTLOOK_SYNC_LOG, (WPARAM)percent, (LPARAM)text);
}

// For closing, where the run should be cut short. JoinWorker alone does not ask it to stop and
// would wait for its natural end.
void COutlookSyncProcDlg::StopAndJoinWorker() {
  if (!m_worker.joinable()) return;
  m_bStop = 1;
  JoinWorker();
}

void COutlookSyncProcDlg::JoinWorker() {
  if (!m_worker.joinable()) return;
  // Closed from inside a handler of one of the worker's messages: answer it
  // now, or the worker would wait for that answer while this waits for it.
  if (!m_bWorkerDone.load() && ::InSendMessage()) ::ReplyMessage(0);
  // The done flag does not wake this wait, so the 20 ms limit makes sure it is looked at again.
  // The peek is what lets messages sent by the worker be handled in the meantime.
  while (!m_bWorkerDone.load()) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_SENDMESSAGE);
    MSG msg;
    ::PeekMessageW(&msg, nullptr, kNoMessage, kNoMessage, PM_NOREMOVE);
  }
  // The worker has nothing left to do but return, so this join is short and needs no message
  // handling.
  m_worker.join();
  // Cleared only if they still point here, so that another dialog that has since taken them over
  // keeps its callbacks.
  if (m_pDlg == this) m_pDlg = nullptr;
  if (COLUtil::m_pTarget == this) COLUtil::m_pTarget = nullptr;
}

LRESULT COutlookSyncProcDlg::OnOutlookLog(WPARAM wParam, LPARAM lParam) {
  const int percent = (int)wParam;
  // A percent of -1 changes the text alone, and a null text moves the bar alone.
  if (percent != -1 && m_pProgress) m_pProgress->SetPos(percent);
  if (lParam) SetStatus(CString(reinterpret_cast<LPCTSTR>(lParam)));
  return 0;
}

LRESULT COutlookSyncProcDlg::OnOutlookSyncOKSend(WPARAM wParam, LPARAM) {
  m_nRunResult = (int)wParam;
  m_bHaveResult = true;
  if (m_nRunResult == 0) VisualSyncOption(true);
  // The summary must not be shown here, because the worker is still waiting for this answer. While
  // closing no timer is needed, as CloseDialog ends the dialog itself.
  if (!m_bClosing) SetTimer(kEndTimer, 1000, nullptr);
  return 0;
}

void COutlookSyncProcDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kEndTimer) {
    // Window timers repeat, so it is stopped at the first tick to give one summary per run.
    KillTimer(kEndTimer);
    PostMessage(WM_OUTLOOK_SYNC_OK, (WPARAM)m_nRunResult, 0);
  }
  CBaseDialog::OnTimer(nIDEvent);
}

LRESULT COutlookSyncProcDlg::OnOutlookSyncOK(WPARAM wParam, LPARAM) {
  // The posted message may still be handled after closing has begun.
  if (m_bClosing) return 0;
  const int result = (int)wParam;
  const bool stopped = m_bStop.load() != 0;
  // After this the worker is gone, so the counters of COLUtil read below are final.
  JoinWorker();
  if (m_pProgress) m_pProgress->SetPos(100);
  if (result == 1) {
    // No summary when access was denied and no contact was taken over.
    if (!(COLUtil::m_bAccessDenied == 1 && COLUtil::m_nCntOLToDM == 0)) {
      CString text;
      if (m_nDirection == 3) {
        text = Str(stopped ? 694 : 693);
      } else {
        // The two strings together are the format for one number. A stopped run in direction 1
        // uses 639 and 607 with m_nCntOLToDM; a finished one in direction 2 uses 640 and 609 with
        // m_nCntDMToOL.
        CString format = Str(m_nDirection == 1 ? 639 : 640) + Str(stopped ? 607 : 609);
        text.Format(format, m_nDirection == 1 ? COLUtil::m_nCntOLToDM : COLUtil::m_nCntDMToOL);
      }
      Box(text);
    }
  } else if (result != 2 && result != -3) {
    // -3: the run has said already that the address book cannot be reached.
    Box(Str(608));
  }
  SaveSettings();
  m_bClosing = true;
  EndDialog(result);
  return 0;
}

// The dialog stays open so that folders can be chosen and the run started again. The worker is
// still waiting for this answer, so it is joined later, at the next start or on closing.
LRESULT COutlookSyncProcDlg::OnOutlookFolderSettingError(WPARAM, LPARAM) {
  Box(Str(616));
  m_btnStop.EnableWindow(FALSE);
  VisualSyncOption(true);
  int direction, type, priority;
  ReadRadios(direction, type, priority);
  // Undoes part of the line that enabled all radios: for direction 2 the type radios are disabled
  // again.
  ShowOptionsOf(direction);
  m_btnStart.EnableWindow(TRUE);
  m_btnSetting.EnableWindow(TRUE);
  m_bStop = 1;
  return 0;
}

LRESULT COutlookSyncProcDlg::OnConflictPBItemDialog(WPARAM wParam, LPARAM) {
  // The pointer is the worker's and is good only while its SendMessage waits, so it must not be
  // kept.
  auto* param = reinterpret_cast<_CUSTOM_SYNC_PARAM*>(wParam);
  if (!param) return 0;
  // The worker waits in its SendMessage until the user has decided.
  CConflictItemDialog dialog(this);
  dialog.SetConflictPBLists(param);
  dialog.DoModal();
  return 0;
}

// ---- closing ----

void COutlookSyncProcDlg::CloseDialog() {
  // Waiting for the worker handles sent messages, and their handlers could lead back here.
  if (m_bClosing) return;
  // Set before the wait, so that a result arriving during it is recorded but starts no timer.
  m_bClosing = true;
  StopAndJoinWorker();
  // A run that ended just before closing may have left the timer going.
  KillTimer(kEndTimer);
  SaveSettings();
  // Closed during a run: the run's result, as after its summary.
  if (m_bHaveResult) EndDialog(m_nRunResult);
  else CBaseDialog::OnCancel();
}

void COutlookSyncProcDlg::OnClose() { CloseDialog(); }

void COutlookSyncProcDlg::OnCancel() { CloseDialog(); }

void COutlookSyncProcDlg::OnDestroy() {
  // Whatever takes the window away, the worker must not outlive it.
  m_bClosing = true;
  // Comes before the base class because the worker still sends to this window. After CloseDialog
  // the thread is already joined and this does nothing.
  StopAndJoinWorker();
  CBaseDialog::OnDestroy();
}

// ---- painting ----

HBRUSH COutlookSyncProcDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH hbr = CBaseDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  if (pWnd) {
    const UINT id = (UINT)pWnd->GetDlgCtrlID();
    // The frame round the options draws its line only: the radios and the
    // headings inside it stay visible whatever paints last.
    if (id == IDC_GROUP_BOX) {
      pDC->SetBkMode(TRANSPARENT);
      // A stock object, so nobody has to delete it.
      return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
    }
    for (UINT r : kRadios)
      if (r == id) {
        pDC->SetBkColor(RGB(255, 255, 255));
        pDC->SetTextColor(RGB(82, 82, 82));
        // Windows uses the brush after this returns, so it is a member and not a local object.
        return static_cast<HBRUSH>(m_whiteBrush.GetSafeHandle());
      }
  }
  return hbr;
}

// Reports the background as erased, since OnPaint draws all of it; erasing first would make the
// dialog flicker.
BOOL COutlookSyncProcDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void COutlookSyncProcDlg::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CMemDCEx mem(&dc, &rc);
  // The background goes in first because the frame is drawn over it.
  DrawBG(&mem, rc);
  RoundPaint(&mem, 5, 10, rc.right - 5, rc.bottom - 10, FALSE);
}
