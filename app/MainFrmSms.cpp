#include "MainFrmSms.h"

#include <CommonFlagAdapter.h>
#include <GlobalFunction.h>
#include <MessageTable.h>
#include <RoutelayAdapter.h>
#include <mmsystem.h>

#include "DashpointView.h"
#include "MainFrm.h"

namespace {

constexpr UINT kRepeatedText = 296;  // repeated message, two line breaks follow
constexpr UINT kSenderText = 297;    // sender: %s
constexpr UINT kNewMessageText = 298;
constexpr UINT kSimFullText = 752;
constexpr UINT kPopupShowTime = 6000;
constexpr UINT kLongWaitCheck = 30000;
const COLORREF kWhite = RGB(255, 255, 255);

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

void PlayArrivalSound() {
  ::PlaySound(MAKEINTRESOURCE(CFrameSms::kArrivalSound), nullptr, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT);
}

CXTPPopupItem* AddItem(CXTPPopupControl* popup, int l, int t, int r, int b, LPCTSTR text = nullptr,
                       COLORREF back = (COLORREF)-1, COLORREF border = (COLORREF)-1) {
  CRect rc(l, t, r, b);
  return popup->AddItem(new CXTPPopupItem(&rc, text, back, border));
}

}  // namespace

CFrameSms::CFrameSms(CMainFrame& frame) : m_frame(frame), m_incoming(*this) {}

CFrameSms::~CFrameSms() {
  CloseAllPopups();
  if (m_hPopupIcon) ::DestroyIcon(m_hPopupIcon);
}

CDashpointView* CFrameSms::View() { return m_frame.GetView(); }

bool CFrameSms::Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_AT_SMS_NOTIFICATION: {
      auto text = TakeHeapString(wParam);
      if (text) m_incoming.OnSmsNotification(*text, (int)lParam);
      ArmLongMessageTimer();
      result = 1;
      return true;
    }
    case WM_SMS_PDU_RECEIVED:
      result = wParam ? m_incoming.OnSmsPduReceived(*reinterpret_cast<CString*>(wParam), (int)lParam) : 0;
      ArmLongMessageTimer();
      return true;
    case XTPWM_POPUPCONTROL_NOTIFY:
      OnPopupNotify(wParam, lParam);
      result = 0;
      return true;
    case WM_MAINFRAME_CLASS2_SIM_FULL:
      OnClassTwoSimFull();
      result = 0;
      return true;
    case WM_TIMER:
      if (wParam == TIMER_SMS_LONG_WAIT) {
        m_incoming.FileOverdue(::GetTickCount64());
        ArmLongMessageTimer();
        result = 0;
        return true;
      }
      if (wParam == TIMER_SMS_POPUP_SWEEP) {
        m_frame.KillTimer(TIMER_SMS_POPUP_SWEEP);
        SweepClosedPopups();
        result = 0;
        return true;
      }
      return false;
    case WM_DESTROY:
      // Parts handed over by a sender that deleted them are filed now.
      m_incoming.FileHeldAtClose();
      m_frame.KillTimer(TIMER_SMS_LONG_WAIT);
      CloseAllPopups();
      return false;  // the frame goes on with its own
  }
  return false;
}

void CFrameSms::ArmLongMessageTimer() {
  if (!m_frame.GetSafeHwnd()) return;
  if (m_incoming.Waiting().Empty())
    m_frame.KillTimer(TIMER_SMS_LONG_WAIT);
  else
    m_frame.SetTimer(TIMER_SMS_LONG_WAIT, kLongWaitCheck, nullptr);
}

// ---- ISmsHost ----

ATConnectionAdapter* CFrameSms::At() { return RoutelaySingleTone<RoutelayAdapter>::GetSingleTone(); }

CSQLEngine* CFrameSms::Engine() { return CDatavaultSingleTone<CSQLEngine>::GetSingleTone(); }

int CFrameSms::IsStartProcessing() { return CommonFlagAdapter().GetStartProcessingState() == 1 ? 1 : 0; }

int CFrameSms::RouteToChat(CMessageItem& item) {
  CDashpointView* view = View();
  return view && view->SendMessage(WM_VIEW_CHAT_MESSAGE, (WPARAM)&item, 0) == 1 ? 1 : 0;
}

LRESULT CFrameSms::SaveMessage(CMessageItem& item) {
  CDashpointView* view = View();
  return view ? view->SendMessage(WM_SAVE_ITEM, (WPARAM)&item, ITEM_TYPE_MESSAGE) : -1;
}

void CFrameSms::RemoveMessage(CMessageItem& item) {
  CDashpointView* view = View();
  if (!view) return;
  CMessageItemList list;
  list.AddTail(item);
  view->SendMessage(WM_DELETE_ITEMS, (WPARAM)&list, ITEM_TYPE_MESSAGE);
}

void CFrameSms::RefreshSmsWindow() {
  if (CDashpointView* view = View()) view->RefreshSmsWindow();
}

int CFrameSms::SpamFiltering() {
  return (int)CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("SpamFiltering"), 0) != 0 ? 1 : 0;
}

// ---- announcement ----

CString CFrameSms::ContactName(CSQLEngine* engine, const CString& number) {
  if (!engine || number.IsEmpty()) return CString();
  CPhoneBookItemList* list = engine->GetCurrentPhoneBookItemList();
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    CPhoneBookItem& c = list->GetNext(pos);
    for (LPCTSTR n : {c.GetCellPhoneNumber(), c.GetOfficeNumber(), c.GetHomeNumber()})
      if (n && *n && CGlobalFunction::ComaprePhoneNumber(n, number)) return c.GetName();
  }
  return CString();
}

CString CFrameSms::SenderLine(const CString& number, const CString& name) {
  CString shown;
  if (!name.IsEmpty())
    shown = name;
  else if (number.GetLength() == 10)
    shown = _T("\r\n") + number;
  else if (number.GetLength() == 11)
    shown = number;
  else
    shown = number.Left(6) + _T("\r\n") + number.Mid(6);
  CString line;
  line.Format(Text(kSenderText), (LPCTSTR)shown);
  return line;
}

void CFrameSms::Announce(const CMessageItem& item, bool bDuplicate) {
  m_frame.SendMessage(WM_MESSAGE_ICON_BLINK, 1, 0);
  if (CommonFlagAdapter().HasTheUSIMReadingBeenCompleted() == 1) {
    CString number = item.GetSendOrReceivedPhoneNumber();
    int semi = number.Find(';');
    if (semi >= 0) number = number.Left(semi);
    CString body = item.GetMainMessage();
    if (bDuplicate) body = Text(kRepeatedText) + body;
    int position = -1, i = 0;
    if (CSQLEngine* engine = Engine()) {
      CMessageItemList* list = engine->GetCurrentMessageItemList();
      for (POSITION pos = list->GetHeadPosition(); pos; ++i) {
        if (list->GetNext(pos) += item) {
          position = i;
          break;
        }
      }
    }
    ShowMessagePopup(Text(kNewMessageText), SenderLine(number, ContactName(Engine(), number)), body, position,
                     kPopupShowTime);
  }
  PlayArrivalSound();
}

CPoint CFrameSms::StackedPosition(CPoint pt, const std::list<CRect>& open) {
  for (bool moved = true; moved;) {
    moved = false;
    CRect mine(pt.x - kPopupWidth, pt.y - kPopupHeight, pt.x, pt.y);
    for (const CRect& other : open) {
      CRect overlap;
      if (overlap.IntersectRect(&mine, &other)) {
        pt.y = other.top;
        moved = true;
        break;
      }
    }
  }
  return pt;
}

CXTPPopupControl* CFrameSms::ShowMessagePopup(const CString& caption, const CString& sender, const CString& body,
                                              int nPosition, UINT nShowTime) {
  auto* popup = new CXTPPopupControl();
  const int id = nPosition < 0 ? -1 : nPosition;
  AddItem(popup, 0, 0, 170, 130, nullptr, RGB(0x0A, 0x0A, 0x0A), RGB(0xFF, 0xFF, 0xFF));
  AddItem(popup, 5, 25, 165, 125, nullptr, RGB(0x46, 0x46, 0x46), RGB(0xC8, 0xC8, 0xC8));
  CString bodyText = body;
  bodyText.Replace(_T("\r\n"), _T("\n"));
  CXTPPopupItem* item = AddItem(popup, 15, 70, 148, 116, bodyText);
  item->SetTextAlignment(0x40810);
  item->SetTextColor(kWhite);
  item->SetID(id);
  item = AddItem(popup, 50, 38, 162, 64, sender);
  item->SetTextAlignment(0x811);
  item->SetTextColor(kWhite);
  item->CalculateHeight();
  item->SetID(id);
  item = AddItem(popup, 12, 30, 12, 47);
  if (!m_hPopupIcon) {
    LPCTSTR name = MAKEINTRESOURCE(kPopupIcon);
    m_hPopupIcon = (HICON)::LoadImageW(AfxFindResourceHandle(name, RT_GROUP_ICON), name, IMAGE_ICON, 32, 32, 0);
  }
  item->SetIcon(m_hPopupIcon);
  item->SetID(id);
  item = AddItem(popup, 5, 0, 138, 25, caption);
  item->SetTextAlignment(0x40824);
  item->SetTextColor(kWhite);
  item->SetBold(TRUE);
  item->SetID(id);
  item = AddItem(popup, 151, 6, 164, 19);
  item->SetIcons(kPopupCloseBitmap, RGB(255, 0, 255), 7);
  item->SetID(-1);

  popup->SetTheme(xtpPopupThemeCustom);
  popup->SetPopupAnimation(xtpPopupAnimationFade);
  popup->SetShowDelay(nShowTime);
  popup->SetAnimateDelay(700);
  popup->SetTransparency(230);
  popup->SetPopupSize(CSize(kPopupWidth, kPopupHeight));
  popup->SetPopupLocation(xtpPopupLocationNearTaskBar);

  // Each notice above the ones still open, from where the last was moved to.
  CPoint pt = m_ptPopup;
  if (pt.x == -1 && pt.y == -1) {
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    pt = CPoint(work.right, work.bottom);
  }
  std::list<CRect> open;
  for (CXTPPopupControl* p : m_popups) {
    CPoint at = p->GetPopupPos();
    open.emplace_back(at.x - kPopupWidth, at.y - kPopupHeight, at.x, at.y);
  }
  popup->SetPopupPos(StackedPosition(pt, open));
  if (!popup->Show(&m_frame)) {
    CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] Popup control error."));
    delete popup;
    return nullptr;
  }
  m_pCurrentPopup = popup;
  m_popups.push_back(popup);
  return popup;
}

void CFrameSms::OnPopupNotify(WPARAM code, LPARAM arg) {
  switch (code) {
    case XTP_PCN_ITEMCLICK: {
      if (CommonFlagAdapter().IsMessageToBeSendingNow() == 1) return;
      auto* item = reinterpret_cast<CXTPPopupItem*>(arg);
      if (!item) return;
      CXTPPopupControl* popup = item->GetPopupControl();
      if (item->GetCaption().IsEmpty()) {
        if (popup) popup->Close();
        return;
      }
      const int id = item->GetID();
      if (id < 0) return;
      if (CDashpointView* view = View()) view->SendMessage(WM_VIEW_POPUP_CLICKED, (WPARAM)id, 0);
      if (id < 60000) {
        if (popup && std::find(m_popups.begin(), m_popups.end(), popup) != m_popups.end()) popup->Close();
      } else {
        CGlobalFunction::DebugAndLogPrint(_T("[SMS][ERROR] Popup control error."));
      }
      return;
    }
    case XTP_PCN_STATECHANGED: {
      auto* popup = reinterpret_cast<CXTPPopupControl*>(arg);
      if (!popup || popup->GetPopupState() != xtpPopupStateClosed) return;
      auto it = std::find(m_popups.begin(), m_popups.end(), popup);
      if (it == m_popups.end()) return;
      m_popups.erase(it);
      if (m_pCurrentPopup == popup) m_pCurrentPopup = nullptr;
      // Deleted once its own call has returned.
      m_closed.push_back(popup);
      if (m_frame.GetSafeHwnd()) m_frame.SetTimer(TIMER_SMS_POPUP_SWEEP, 0, nullptr);
      return;
    }
    case XTP_PCN_POSCHANGED: {
      auto* popup = reinterpret_cast<CXTPPopupControl*>(arg);
      if (popup) m_ptPopup = popup->GetPopupPos();
      return;
    }
  }
}

void CFrameSms::SweepClosedPopups() {
  for (CXTPPopupControl* p : m_closed) delete p;
  m_closed.clear();
}

void CFrameSms::CloseAllPopups() {
  std::list<CXTPPopupControl*> open;
  open.swap(m_popups);
  m_pCurrentPopup = nullptr;
  for (CXTPPopupControl* p : open) delete p;
  SweepClosedPopups();
}

void CFrameSms::OnClassTwoSimFull() {
  const CString text = Text(kSimFullText);
  CGlobalFunction::DebugAndLogPrint(_T("[SIM][ERROR ] The Class2 SMS is received but SIM is full."));
  for (CXTPPopupControl* p : m_popups)
    for (int i = 0; i < p->GetItemCount(); ++i)
      if (p->GetItem(i)->GetCaption() == text) return;
  ShowMessagePopup(Text(kNewMessageText), CString(), text, -1, 0);
  PlayArrivalSound();
}
