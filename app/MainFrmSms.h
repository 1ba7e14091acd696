// CFrameSms: the main frame's part of incoming messages. It hands the AT
// layer's new-message reports and the PDUs of the Mobile Broadband layer
// and the modem-memory reader to CIncomingSms, gives it the frame's view,
// database and settings, and announces what was filed: the blinking icon,
// a stack of pop-up notices and the arrival sound. CMainFrame::WindowProc
// hands it its messages first (MainFrmStartup.cpp).
#pragma once

#include <afxwin.h>
#include <toolkit/PopupControl.h>

#include <list>

#include "IncomingSms.h"

class CMainFrame;
class CDashpointView;

// Frame timers of the incoming messages.
enum {
  TIMER_SMS_LONG_WAIT = 22830,    // files long messages that waited too long
  TIMER_SMS_POPUP_SWEEP = 22831,  // deletes the pop-ups that closed
};

class CFrameSms : public ISmsHost {
 public:
  // The arrival sound and the pop-up's pictures (Resource.dll).
  static const UINT kArrivalSound = 0x2BAC;
  static const UINT kPopupIcon = 0x2BAE;
  static const UINT kPopupCloseBitmap = 11181;
  static const int kPopupWidth = 170;
  static const int kPopupHeight = 130;

  explicit CFrameSms(CMainFrame& frame);
  ~CFrameSms() override;

  // The frame's messages of incoming SMS; true when handled.
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  CIncomingSms& Incoming() { return m_incoming; }

  // A new-message pop-up; position: the message's place in the current
  // message list (-1: none), carried as the ids of its items.
  CXTPPopupControl* ShowMessagePopup(const CString& caption, const CString& sender, const CString& body, int nPosition,
                                     UINT nShowTime);
  const std::list<CXTPPopupControl*>& OpenPopups() const { return m_popups; }
  // The sender line of a pop-up: the phone-book name, else the number cut to fit.
  static CString SenderLine(const CString& number, const CString& name);
  // The name of the first contact with that cell, office or home number.
  static CString ContactName(CSQLEngine* engine, const CString& number);
  // The first rectangle, going up from (x, y), that overlaps no open pop-up.
  static CPoint StackedPosition(CPoint pt, const std::list<CRect>& open);

  // ---- ISmsHost ----
  ATConnectionAdapter* At() override;
  CSQLEngine* Engine() override;
  int IsStartProcessing() override;
  int RouteToChat(CMessageItem& item) override;
  LRESULT SaveMessage(CMessageItem& item) override;
  void RemoveMessage(CMessageItem& item) override;
  void RefreshSmsWindow() override;
  void Announce(const CMessageItem& item, bool bDuplicate) override;
  int SpamFiltering() override;

 private:
  CDashpointView* View();
  void OnPopupNotify(WPARAM code, LPARAM arg);
  void OnClassTwoSimFull();
  void ArmLongMessageTimer();
  void SweepClosedPopups();
  void CloseAllPopups();

  CMainFrame& m_frame;
  CIncomingSms m_incoming;
  std::list<CXTPPopupControl*> m_popups;
  std::list<CXTPPopupControl*> m_closed;  // deleted by the sweep timer
  CXTPPopupControl* m_pCurrentPopup = nullptr;
  CPoint m_ptPopup{-1, -1};
  HICON m_hPopupIcon = nullptr;
};
