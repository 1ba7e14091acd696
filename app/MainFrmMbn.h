// CFrameMbn: the main frame's part of the Mobile Broadband events, the
// connection results and the connection watchdog (timer 37). It owns
// CMbnEvents and gives it the frame, its view, its dialogs and the facade;
// CMainFrame::WindowProc hands it the messages first.
#pragma once

#include <afxwin.h>

#include "MbnEvents.h"

class CMainFrame;

class CFrameMbn : public IMbnEventHost {
 public:
  explicit CFrameMbn(CMainFrame& frame) : m_frame(frame), m_events(*this) {}

  // The frame's messages of this part; true when handled.
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  CMbnEvents& Events() { return m_events; }

  // ---- IMbnEventHost ----
  int ReadyState() override;
  int RegisterState() override;
  int ActivationState() override;
  void RequestToMbn(int nCode, long lArgument) override;
  bool PostToPinDialog(UINT nMessage, WPARAM wParam, LPARAM lParam) override;
  void UpdateRssi(int nSignal) override;
  void PostDeviceRemoved() override;
  void SetState(int nState, int bQuery) override;
  void StartTimer(UINT nId, UINT nMs) override;
  void StopTimer(UINT nId) override;
  void ToEngineeringDialog(UINT nMessage, LPARAM lParam) override;
  void ReadSimMessagesDirectly() override;
  void ViewConnectionResult(WPARAM wParam, LPARAM lParam) override;
  int ContextActive() override;
  bool QueryContext(CString& strAnswer) override;

 private:
  CMainFrame& m_frame;
  CMbnEvents m_events;
};
