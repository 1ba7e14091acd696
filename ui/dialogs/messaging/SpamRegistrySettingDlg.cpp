/*
 * Edits the lists of spam numbers and spam sentences and stores the switch for filtering. Both
 * editors share CSpamListEditorDlg and differ only in the Look they pass, which holds control ids,
 * texts and the kind of entry. An editor copies its list into rows, changes only the rows while it
 * is open, and rebuilds the list from them in OnOK. The settings dialog then sends WM_SAVE_ITEM to
 * the target window. The filter switch goes its own way, to the profile, through Apply or OK.
 */
#include "SpamRegistrySettingDlg.h"

#include <utility>

#include "GlobalFunction.h"
#include "MessageItem.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"
#include "drawing/ContourBitmap.h"

namespace {

constexpr COLORREF kText = RGB(82, 82, 82);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr UINT kButtonStrip = 11049;
const WCHAR kSection[] = u"EnvironmentSettings";
const WCHAR kFiltering[] = u"SpamFiltering";

CString Str(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

void SetUpButton(CHoverButtonString& b, UINT title) {
  b.DisableModeCanBeDescribed();
  b.LoadBitmapW(kButtonStrip, kMagenta);
  b.SetMainTitle(Str(title));
  b.SetTextColor(kText);
}

// Columns take their widths from bitmaps, so a bitmap of another size changes the list without a
// change in code.
int WidthOf(UINT bitmap) {
  CContourBitmap b;
  b.LoadBitmap(bitmap);
  return b.GetSize().cx;
}

}  // namespace

namespace spamlists {

// Brings typed text into the form in which it is compared and stored. Hyphens go for both kinds,
// so the sentence "a-b" becomes "ab"; outer spaces are trimmed from numbers only.
CString Prepare(Kind kind, const CString& typed) {
  CString s = typed;
  s.Remove(u'-');
  if (kind == kNumbers) s.Trim(u' ');
  return s;
}

// Returns 0 to accept, otherwise the id of the string that explains the refusal: 287 or 291 for
// too short, 288 or 292 for already listed. The text must have been through Prepare, because
// hyphens are taken out of the rows only. "010-1" prepared is "0101", just long enough for a
// number.
UINT Check(Kind kind, const CString& prepared, const CStringArray& rows) {
  if (kind == kNumbers ? prepared.GetLength() < 4 : prepared.GetLength() < 2) return kind == kNumbers ? 287 : 291;
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
    // A copy, so the row text passed in keeps its hyphens.
    CString row = rows[i];
    row.Remove(u'-');
    if (row.IsEmpty()) continue;
    // Sentences match without regard to case: "SALE" is refused when "Sale" is listed.
    const bool same = kind == kNumbers ? CGlobalFunction::ComaprePhoneNumber(row, prepared) != 0
                                       : row.CompareNoCase(prepared) == 0;
    if (same) return kind == kNumbers ? 288 : 292;
  }
  return 0;
}

}  // namespace spamlists

// ---- the list editors ------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSpamListEditorDlg, CDialog)

BEGIN_MESSAGE_MAP(CSpamListEditorDlg, CBaseDialog)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CSpamListEditorDlg::CSpamListEditorDlg(const Look& look, CWnd* pParent)
    : CBaseDialog(look.templateId, pParent), m_look(look), m_pParent(pParent) {}

// The ids come from m_look, which lets one class serve two dialog templates.
void CSpamListEditorDlg::DoDataExchange(CDataExchange* pDX) {
  CBaseDialog::DoDataExchange(pDX);
  DDX_Control(pDX, m_look.labelId, m_label);
  DDX_Control(pDX, m_look.entryId, m_entry);
  DDX_Control(pDX, m_look.addId, m_btnAdd);
  DDX_Control(pDX, m_look.initId, m_btnInit);
  DDX_Control(pDX, IDOK, m_btnOK);
  DDX_Control(pDX, IDCANCEL, m_btnCancel);
  DDX_Control(pDX, m_look.listId, m_list);
}

void CSpamListEditorDlg::FillEmptyRows(int count) {
  m_list.DeleteAllListItem();
  m_nRows = count;
  for (int i = 0; i < count; ++i) {
    CString number;
    number.Format(u"%02d", i + 1);
    m_list.InsertListItem((UINT)i, 0, number);
    m_list.InsertListItem((UINT)i, 1, u"");
    m_list.InsertListItem((UINT)i, 2, u"");
  }
}

BOOL CSpamListEditorDlg::OnInitDialog() {
  // Must come first: the exchange it starts attaches the control members used below.
  CBaseDialog::OnInitDialog();
  SetWindowText(Str(m_look.caption));
  // Makes the parent the owner window, so the editor stays above it.
  if (m_pParent) ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)m_pParent->GetSafeHwnd());
  m_label.SetColor(kText, (COLORREF)-1);
  m_label.SetString(Str(m_look.labelText), ALIGN_POS_LEFT);
  if (m_look.kind == spamlists::kNumbers) {
    m_entry.SetNumberOnly(1);
  } else {
    m_entry.SetNumberOnly(0);
    // Limits what the user can type; text set by code is not cut by this message.
    m_entry.SendMessage(EM_LIMITTEXT, 60, 0);
  }
  SetUpButton(m_btnAdd, 281);
  SetUpButton(m_btnInit, 285);
  SetUpButton(m_btnOK, 395);
  SetUpButton(m_btnCancel, 180);
  const int clearWidth = WidthOf(11119);
  _COLUMN_CONTENTS columns[3];
  const struct {
    CString heading;
    int format, width;
  } kColumns[] = {{Str(286), LVCFMT_CENTER, WidthOf(11108)},
                  {Str(286), LVCFMT_LEFT, WidthOf(11107)},
                  {u"2", LVCFMT_LEFT, clearWidth / 3}};
  for (int i = 0; i < 3; ++i) {
    columns[i].nColumn = i;
    columns[i].strHeading = kColumns[i].heading;
    columns[i].nFormat = kColumns[i].format;
    columns[i].nWidth = kColumns[i].width;
    columns[i].nHeaderBitmapId = 0;
    columns[i].crMask = RGB(0, 255, 0);
  }
  m_list.Initialize(columns, 3);
  m_list.SetImageListForImageButton(11119, (UINT)(clearWidth / 3), 0);
  m_list.DisableEditItem(false);
  // Every entry gets its row, also beyond the 99th: a row not shown would be
  // lost when OK rebuilds the list from the rows.
  const int entries = m_pList ? (int)m_pList->GetCount() : 0;
  FillEmptyRows(entries > kRows ? entries : kRows);
  if (m_pList) {
    // The row index and the list position advance together. Hyphens put in for display are removed
    // again in OnOK and do not get into the list.
    int row = 0;
    for (POSITION pos = m_pList->GetHeadPosition(); pos; ++row)
      m_list.SetItemText(row, 1, CGlobalFunction::InsertHypenInTheNumber(m_pList->GetNext(pos)));
  }
  SetWindowPos(nullptr, 0, 0, 300, 308, SWP_NOMOVE | SWP_NOZORDER);
  // A single delayed step: the first tick stops the timer and moves the focus to the entry field.
  SetTimer(1, 1000, nullptr);
  return TRUE;
}

void CSpamListEditorDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == 1) {
    KillTimer(1);
    m_entry.SetFocus();
  }
  CBaseDialog::OnTimer(nIDEvent);
}

// Adds the typed text to the first free row. The list itself is untouched until OK.
void CSpamListEditorDlg::AddEntry() {
  CString typed;
  m_entry.GetWindowText(typed);
  const CString entry = spamlists::Prepare(m_look.kind, typed);
  CStringArray rows;
  int firstEmpty = -1;
  // Runs through all rows even after a free one is found, because the duplicate check needs every
  // text and there may be gaps.
  for (int i = 0; i < m_list.GetItemCount(); ++i) {
    CString text = m_list.GetItemText(i, 1);
    rows.Add(text);
    if (firstEmpty < 0 && text.IsEmpty()) firstEmpty = i;
  }
  if (const UINT refused = spamlists::Check(m_look.kind, entry, rows)) {
    RoutelayAdapter::MessageBoxWithTimer(this, Str(refused), Str(151), MB_ICONEXCLAMATION);
    // The focus goes back for a text that is too short and for any refused sentence; after a
    // duplicate number it is left alone.
    if (refused == 287 || refused == 291 || m_look.kind == spamlists::kSentences) m_entry.SetFocus();
    return;
  }
  // With no free row the typed text stays in the entry field.
  if (firstEmpty < 0) return;
  m_list.SetItemText(firstEmpty, 1, entry);
  m_entry.SetWindowText(u"");
  m_entry.SetFocus();
  m_list.SendMessage(LVM_ENSUREVISIBLE, (WPARAM)firstEmpty, FALSE);
}

// Empties the rows only and notes that it did; the list is cleared in OnOK, so leaving by another
// way keeps the old entries. Drawing is off during the refill to avoid flicker, and Invalidate
// then repaints the whole list.
void CSpamListEditorDlg::Initialise() {
  m_bInitialised = TRUE;
  m_list.SendMessage(WM_SETREDRAW, FALSE, 0);
  FillEmptyRows(kRows);
  m_list.SendMessage(WM_SETREDRAW, TRUE, 0);
  m_list.Invalidate();
}

// After Initialise the target is first told to save an empty list, and only then are the rows
// collected. If "0101" was added after clearing, the target gets one save with no entries and,
// from the settings dialog, a second one with "0101".
void CSpamListEditorDlg::OnOK() {
  if (m_pList && m_bInitialised) {
    m_pList->RemoveAll();
    if (m_pTarget && ::IsWindow(m_pTarget->GetSafeHwnd())) m_pTarget->SendMessage(WM_SAVE_ITEM, 0, m_look.saveType);
    m_bInitialised = FALSE;
  }
  if (m_pList) {
    m_pList->RemoveAll();
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
      CString text = m_list.GetItemText(i, 1);
      text.Remove(u'-');
      // Empty rows are dropped, so gaps close: entries in rows 1 and 3 come back in rows 1 and 2.
      if (!text.IsEmpty()) m_pList->AddTail(text);
    }
  }
  CBaseDialog::OnOK();
}

void CSpamListEditorDlg::OnDestroy() {
  // The list window still exists at this point, as children are destroyed after their parent's
  // WM_DESTROY.
  if (m_list.GetSafeHwnd()) m_list.DeleteAllListItem();
  CBaseDialog::OnDestroy();
}

void CSpamListEditorDlg::Layout() {
  if (!m_list.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  const int cw = rc.Width(), ch = rc.Height();
  const CSize b = m_btnOK.GetButtonSize();
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  m_label.SetWindowPos(nullptr, 27, 20, 230, 19, flags);
  m_entry.SetWindowPos(nullptr, 27, 44, 150, 20, flags);
  m_btnAdd.SetWindowPos(nullptr, 182, 42, b.cx, b.cy, flags);
  m_list.SetWindowPos(nullptr, 27, b.cy + 52, 230, 151, flags);
  // The bottom buttons are counted from the right edge, 4 pixels apart: with a client width of 290
  // and buttons 70 wide they start at 210, 136 and 62.
  m_btnCancel.SetWindowPos(nullptr, cw - b.cx - 10, ch - b.cy - 6, b.cx, b.cy, flags);
  m_btnOK.SetWindowPos(nullptr, cw - 2 * b.cx - 14, ch - b.cy - 6, b.cx, b.cy, flags);
  m_btnInit.SetWindowPos(nullptr, cw - 3 * b.cx - 18, ch - b.cy - 6, b.cx, b.cy, flags);
}

void CSpamListEditorDlg::OnPaint() {
  // Constructing CPaintDC validates the update region; without it Windows would keep sending
  // WM_PAINT.
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  RoundPaint(&dc, rc, TRUE);
  // Placing happens on each paint. A control that is already in its place does not move, so
  // repeated paints settle.
  Layout();
}


// The values match Look's fields by position. Most are plain numbers, so a swapped pair would
// compile and bind the wrong control or text.
CRegisterSpamNumberDlg::CRegisterSpamNumberDlg(CWnd* pParent)
    : CSpamListEditorDlg({IDD, 283, 20036, 284, 20037, 20038, 20034, 20035, spamlists::kNumbers, ITEM_TYPE_SPAM_NUMBER},
                         pParent) {}

CRegisterSpamSentenceDlg::CRegisterSpamSentenceDlg(CWnd* pParent)
    : CSpamListEditorDlg(
          {IDD, 289, 20041, 290, 20042, 20043, 20039, 20040, spamlists::kSentences, ITEM_TYPE_SPAM_SENTENCE}, pParent) {}

// ---- the settings dialog -----------------------------------------------------------

IMPLEMENT_DYNAMIC(CSpamRegistrySettingDlg, CDialog)

BEGIN_MESSAGE_MAP(CSpamRegistrySettingDlg, CBaseDialog)
  ON_WM_PAINT()
  ON_WM_CTLCOLOR()
  ON_BN_CLICKED(CSpamRegistrySettingDlg::IDC_APPLY, &CSpamRegistrySettingDlg::OnAdapt)
  ON_BN_CLICKED(CSpamRegistrySettingDlg::IDC_ADD_NUMBER, &CSpamRegistrySettingDlg::OnSpamNumberRegister)
  ON_BN_CLICKED(CSpamRegistrySettingDlg::IDC_ADD_SENTENCE, &CSpamRegistrySettingDlg::OnSpamTextRegister)
  ON_BN_CLICKED(CSpamRegistrySettingDlg::IDC_FILTER, &CSpamRegistrySettingDlg::OnSpamMessageImmediately)
END_MESSAGE_MAP()

CSpamRegistrySettingDlg::CSpamRegistrySettingDlg(CWnd* pParent) : CBaseDialog(IDD, pParent) {
  VisibleBottomLogo(FALSE);
  // Kept as a member because OnCtlColor hands out its handle, which has to stay valid after that
  // call returns.
  m_white.CreateSolidBrush(RGB(255, 255, 255));
}

CSpamRegistrySettingDlg::~CSpamRegistrySettingDlg() = default;

void CSpamRegistrySettingDlg::DoDataExchange(CDataExchange* pDX) {
  CBaseDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_APPLY, m_btnApply);
  DDX_Control(pDX, IDOK, m_btnOK);
  DDX_Control(pDX, IDCANCEL, m_btnCancel);
  DDX_Control(pDX, IDC_ADD_NUMBER, m_btnAddNumber);
  DDX_Control(pDX, IDC_ADD_SENTENCE, m_btnAddSentence);
  DDX_Control(pDX, IDC_NUMBER_LABEL, m_numberLabel);
  DDX_Control(pDX, IDC_SENTENCE_LABEL, m_sentenceLabel);
  DDX_Control(pDX, IDC_FILTER, m_check);
  DDX_Control(pDX, IDC_FILTER_LABEL, m_checkLabel);
}

BOOL CSpamRegistrySettingDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  SetWindowText(Str(176));
  SetUpButton(m_btnApply, 280);
  SetUpButton(m_btnOK, 395);
  SetUpButton(m_btnCancel, 180);
  SetUpButton(m_btnAddNumber, 281);
  SetUpButton(m_btnAddSentence, 281);
  for (auto [label, text] : {std::pair{&m_numberLabel, 293u}, std::pair{&m_sentenceLabel, 294u},
                             std::pair{&m_checkLabel, 282u}}) {
    label->SetColor(kText, (COLORREF)-1);
    label->SetString(Str(text), ALIGN_POS_MULTILINE);
  }
  m_check.SetWindowText(Str(282));
  // A profile without this value reads as 0, which leaves the box unchecked.
  m_check.SetCheck(CGlobalFunction::MyGetProfileInt(kSection, kFiltering, 0) ? BST_CHECKED : BST_UNCHECKED);
  // SetCheck sends no click notification, so Apply stays disabled until the user clicks the box.
  m_btnApply.EnableWindow(FALSE);
  SetWindowPos(nullptr, 0, 0, 420, 208, SWP_NOMOVE | SWP_NOZORDER);
  return TRUE;
}

// Paints the frame and also lays out the controls from the current client size and the size of the
// OK button.
void CSpamRegistrySettingDlg::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  RoundPaint(&dc, rc, TRUE);
  if (!m_btnOK.GetSafeHwnd()) return;
  const int cw = rc.Width(), ch = rc.Height();
  const CSize b = m_btnOK.GetButtonSize();
  const int w = b.cx, h = b.cy;
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  m_btnAddNumber.SetWindowPos(nullptr, cw - w - 15, 20, w, h, flags);
  // With buttons 22 high the first row starts at 20, this one at 57 and the check box at 89.
  m_btnAddSentence.SetWindowPos(nullptr, cw - w - 15, h + 35, w, h, flags);
  m_numberLabel.SetWindowPos(nullptr, 15, 20, 280, h + 10, flags);
  m_sentenceLabel.SetWindowPos(nullptr, 15, h + 35, 280, h + 10, flags);
  // Only 13 pixels wide, enough for the box; the words beside it come from m_checkLabel.
  m_check.SetWindowPos(nullptr, 15, h + 67, 13, 20, flags);
  m_checkLabel.SetWindowPos(nullptr, 32, h + 70, cw - 40, 40, flags);
  m_btnCancel.SetWindowPos(nullptr, cw - w - 10, ch - h - 6, w, h, flags);
  m_btnOK.SetWindowPos(nullptr, cw - 2 * w - 14, ch - h - 6, w, h, flags);
  m_btnApply.SetWindowPos(nullptr, cw - 3 * w - 18, ch - h - 6, w, h, flags);
}

HBRUSH CSpamRegistrySettingDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  // Handles are compared because MFC may pass a temporary CWnd object for the same window.
  if (pWnd && pWnd->GetSafeHwnd() == m_check.GetSafeHwnd()) {
    pDC->SetTextColor(kText);
    pDC->SetBkColor(RGB(255, 255, 255));
    return (HBRUSH)m_white.GetSafeHandle();
  }
  return CBaseDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CSpamRegistrySettingDlg::PreTranslateMessage(MSG* pMsg) {
  // Swallows Enter, which would otherwise press the default button and could close the dialog.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) return TRUE;
  return CBaseDialog::PreTranslateMessage(pMsg);
}

void CSpamRegistrySettingDlg::WriteSetting() {
  CGlobalFunction::MyWriteProfileInt(kSection, kFiltering, m_check.GetCheck() == BST_CHECKED ? 1 : 0);
}

// Any click enables Apply, even one that brings the box back to its stored state. Nothing is
// written yet.
void CSpamRegistrySettingDlg::OnSpamMessageImmediately() { m_btnApply.EnableWindow(TRUE); }

void CSpamRegistrySettingDlg::OnAdapt() {
  // Stored before the message appears, so the setting is already in place while the box is open.
  WriteSetting();
  RoutelayAdapter::MessageBoxWithTimer(this, Str(670), nullptr, MB_ICONEXCLAMATION);
  m_btnApply.EnableWindow(FALSE);
}

// Writes the setting whether or not it was changed or already applied.
void CSpamRegistrySettingDlg::OnOK() {
  m_btnApply.EnableWindow(FALSE);
  WriteSetting();
  CBaseDialog::OnOK();
}

// The editor works on the list behind m_pNumbers, so that list must outlive the dialog. The target
// is tested after the editor closes, as its window may have gone meanwhile.
void CSpamRegistrySettingDlg::OnSpamNumberRegister() {
  CRegisterSpamNumberDlg dlg(this);
  if (m_pNumbers) dlg.SetSpamList(m_pNumbers);
  dlg.SetTargetWindow(m_pTarget);
  if (RunEditor(dlg) == IDOK && m_pTarget && ::IsWindow(m_pTarget->GetSafeHwnd()))
    m_pTarget->SendMessage(WM_SAVE_ITEM, 0, ITEM_TYPE_SPAM_NUMBER);
}

// Same course as for numbers; the item type in the message tells the target which list to save.
void CSpamRegistrySettingDlg::OnSpamTextRegister() {
  CRegisterSpamSentenceDlg dlg(this);
  if (m_pSentences) dlg.SetSpamList(m_pSentences);
  dlg.SetTargetWindow(m_pTarget);
  if (RunEditor(dlg) == IDOK && m_pTarget && ::IsWindow(m_pTarget->GetSafeHwnd()))
    m_pTarget->SendMessage(WM_SAVE_ITEM, 0, ITEM_TYPE_SPAM_SENTENCE);
}
