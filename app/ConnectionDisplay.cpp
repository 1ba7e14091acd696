/*
 * Builds two small child displays, a clock and a traffic meter, each made of two bitmap statics
 * stacked on each other. The creation handlers load the bitmaps before anything is measured,
 * because the sizes of the statics give the size of the window, and then write a zero value. Later
 * values pass through a formatter into a kept string and from there onto the static. The paint
 * handlers draw no content of their own; they put the statics in place. Hover and leave reports go
 * on to the parent, so it also learns of the pointer while a display covers it.
 */
#include "ConnectionDisplay.h"

#include "GlobalFunction.h"
#include "Resource.h"

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kWhite = 0xFFFFFF;
// A COLORREF is ordered blue, green, red: this is red 214, green 237, blue 255, a light blue.
constexpr COLORREF kTimeColor = 0xFFEDD6;

// Arms leave and hover reports (1 ms hover time); the result goes to the flag.
void TrackMouse(CWnd* wnd, int& tracked) {
  // The flag stays set until the leave handler clears it. Without this test every mouse move would
  // arm tracking again and bring a new hover report.
  if (tracked) return;
  TRACKMOUSEEVENT tme{};
  tme.cbSize = sizeof tme;
  tme.dwFlags = TME_LEAVE | TME_HOVER;
  tme.hwndTrack = wnd->GetSafeHwnd();
  tme.dwHoverTime = 1;
  // A failed call leaves the flag at 0, so the next mouse move tries again.
  tracked = TrackMouseEvent(&tme) ? 1 : 0;
}

}  // namespace

// ---- connection clock ------------------------------------------------------------

IMPLEMENT_DYNAMIC(CInternetConnectionTimeMatrix, CWnd)

BEGIN_MESSAGE_MAP(CInternetConnectionTimeMatrix, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSEHOVER, &CInternetConnectionTimeMatrix::OnMouseHover)
  ON_MESSAGE(WM_MOUSELEAVE, &CInternetConnectionTimeMatrix::OnMouseLeave)
END_MESSAGE_MAP()

CInternetConnectionTimeMatrix::CInternetConnectionTimeMatrix() = default;
CInternetConnectionTimeMatrix::~CInternetConnectionTimeMatrix() = default;

int CInternetConnectionTimeMatrix::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // Runs first because the statics need this window as their parent; -1 makes the creation of the
  // window fail.
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CRect empty(0, 0, 0, 0);
  m_staticCaption.Create(_T(""), WS_CHILD | WS_VISIBLE, empty, this, IDC_CLOCK_CAPTION);
  m_staticCaption.LoadBitmapW(IDB_CLOCK_CAPTION, kMagenta);
  m_staticCaption.SetColor(kWhite, 0);
  m_staticTime.Create(_T(""), WS_CHILD | WS_VISIBLE, empty, this, IDC_CLOCK_TIME);
  m_staticTime.LoadBitmapW(IDB_CLOCK_TIME, kMagenta);
  m_staticTime.SetBoldFont(12);
  m_staticTime.SetColor(kTimeColor, 0);
  CSize caption = m_staticCaption.GetSize();
  CSize time = m_staticTime.GetSize();
  m_nWidth = caption.cx;
  m_nHeight = caption.cy + time.cy;
  // Only the size changes here; the position is left to the parent. A caption 20 high over a time
  // field 30 high gives a window 50 high.
  SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER);
  // Must follow the Create calls, since SetTime skips a static that has no window yet.
  SetTime(0, 0, 0);
  return 0;
}

CString CInternetConnectionTimeMatrix::FormatTime(int nHours, int nMinutes, int nSeconds) {
  CString text;
  // Two digits are a minimum, not a limit: 1, 2, 3 gives "01 : 02 : 03" and 100 hours gives "100 :
  // 00 : 00". Nothing is carried over, so 75 minutes are shown as 75.
  text.Format(_T("%02d : %02d : %02d"), nHours, nMinutes, nSeconds);
  return text;
}

void CInternetConnectionTimeMatrix::SetTime(int nHours, int nMinutes, int nSeconds) {
  m_strTime = FormatTime(nHours, nMinutes, nSeconds);
  // The string is kept even without a window, so GetTimeText answers before creation too.
  if (m_staticTime.GetSafeHwnd()) m_staticTime.SetString(m_strTime, ALIGN_POS_CENTER);
}

// The short-lived CPaintDC marks the window as painted without drawing; without it Windows would
// go on sending WM_PAINT.
void CInternetConnectionTimeMatrix::OnPaint() {
  { CPaintDC dc(this); }
  // The caption follows a change of the interface language at the next paint.
  CSize caption = m_staticCaption.GetSize();
  m_staticCaption.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_staticTime.SetWindowPos(nullptr, 0, caption.cy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  CString text = CGlobalFunction::GetStringFromResource(IDS_CONNECTION_TIME);
  CString shown;
  m_staticCaption.GetString(shown);
  // Compared first, so a paint in an unchanged language leaves the static alone.
  if (shown != text) m_staticCaption.SetString(text, ALIGN_POS_CENTER);
}

void CInternetConnectionTimeMatrix::OnMouseMove(UINT nFlags, CPoint point) {
  TrackMouse(this, m_bMouseTracked);
  CWnd::OnMouseMove(nFlags, point);
}

LRESULT CInternetConnectionTimeMatrix::OnMouseHover(WPARAM wParam, LPARAM lParam) {
  if (CWnd* parent = GetParent()) return parent->SendMessage(WM_MOUSEHOVER, wParam, lParam);
  return 0;
}

LRESULT CInternetConnectionTimeMatrix::OnMouseLeave(WPARAM wParam, LPARAM lParam) {
  // Windows ends the tracking with this message, so the flag is cleared to let the next mouse move
  // arm it again.
  m_bMouseTracked = 0;
  if (CWnd* parent = GetParent()) return parent->SendMessage(WM_MOUSELEAVE, wParam, lParam);
  return 0;
}

// ---- traffic display -------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSendAndRecvPacketDataStatus, CWnd)

BEGIN_MESSAGE_MAP(CSendAndRecvPacketDataStatus, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSEHOVER, &CSendAndRecvPacketDataStatus::OnMouseHover)
  ON_MESSAGE(WM_MOUSELEAVE, &CSendAndRecvPacketDataStatus::OnMouseLeave)
END_MESSAGE_MAP()

CSendAndRecvPacketDataStatus::CSendAndRecvPacketDataStatus() = default;
CSendAndRecvPacketDataStatus::~CSendAndRecvPacketDataStatus() = default;

int CSendAndRecvPacketDataStatus::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CRect empty(0, 0, 0, 0);
  m_staticReceived.Create(_T(""), WS_CHILD | WS_VISIBLE, empty, this, IDC_TRAFFIC_RECEIVED);
  m_staticReceived.LoadBitmapW(IDB_TRAFFIC_RECEIVED, kMagenta);
  m_staticReceived.SetColor(kWhite, 0);
  m_staticSent.Create(_T(""), WS_CHILD | WS_VISIBLE, empty, this, IDC_TRAFFIC_SENT);
  m_staticSent.LoadBitmapW(IDB_TRAFFIC_SENT, kMagenta);
  m_staticSent.SetColor(kWhite, 0);
  CSize sent = m_staticSent.GetSize();
  CSize received = m_staticReceived.GetSize();
  m_nWidth = sent.cx;
  m_nHeight = received.cy + sent.cy;
  SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER);
  SetReceived(0);
  SetSent(0);
  return 0;
}

// Examples: -1 gives "0 KByte", 1023 gives "1023 KByte  ", 1024 gives "1.00 MByte  " and 1536
// gives "1.50 MByte  ".
CString CSendAndRecvPacketDataStatus::FormatAmount(int nKiloBytes) {
  CString text;
  if (nKiloBytes < 0)
    text = _T("0 KByte");
  else if (nKiloBytes < 1024)
    text.Format(_T("%d KByte  "), nKiloBytes);
  else
    text.Format(_T("%0.2f MByte  "), static_cast<double>(static_cast<float>(nKiloBytes) / 1024.0f));
  return text;
}

void CSendAndRecvPacketDataStatus::SetReceived(int nKiloBytes) {
  m_strReceived = FormatAmount(nKiloBytes);
  if (m_staticReceived.GetSafeHwnd()) m_staticReceived.SetString(m_strReceived, ALIGN_POS_RIGHT);
}

void CSendAndRecvPacketDataStatus::SetSent(int nKiloBytes) {
  m_strSent = FormatAmount(nKiloBytes);
  if (m_staticSent.GetSafeHwnd()) m_staticSent.SetString(m_strSent, ALIGN_POS_RIGHT);
}

void CSendAndRecvPacketDataStatus::OnPaint() {
  // Hands WM_PAINT to the default window procedure, which marks the window as painted.
  Default();
  CSize sent = m_staticSent.GetSize();
  m_staticSent.SetWindowPos(nullptr, 2, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // Received goes directly below sent, so its top is the height of the sent static.
  m_staticReceived.SetWindowPos(nullptr, 2, sent.cy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CSendAndRecvPacketDataStatus::OnMouseMove(UINT nFlags, CPoint point) {
  TrackMouse(this, m_bMouseTracked);
  CWnd::OnMouseMove(nFlags, point);
}

LRESULT CSendAndRecvPacketDataStatus::OnMouseHover(WPARAM wParam, LPARAM lParam) {
  if (CWnd* parent = GetParent()) return parent->SendMessage(WM_MOUSEHOVER, wParam, lParam);
  return 0;
}

LRESULT CSendAndRecvPacketDataStatus::OnMouseLeave(WPARAM wParam, LPARAM lParam) {
  m_bMouseTracked = 0;
  if (CWnd* parent = GetParent()) return parent->SendMessage(WM_MOUSELEAVE, wParam, lParam);
  return 0;
}
