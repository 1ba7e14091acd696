/*
 * Shows the state of the SIM PIN and offers the buttons that change it. OnCreate builds the
 * controls and gives them a first state from the stored profile value, while LoadSettings asks the
 * modem and decides which texts and buttons are visible. The two button handlers leave the work to
 * the main window and then call LoadSettings, so the page follows the modem's answer instead of
 * keeping a state of its own.
 */
#include "EnvironmentUSIMPinSettingContainer.h"

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"

BEGIN_MESSAGE_MAP(CEnvironmentUSIMPinSettingContainer, CEnvironmentSettingContainer)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_BN_CLICKED(CEnvironmentUSIMPinSettingContainer::kUseButton, &CEnvironmentUSIMPinSettingContainer::OnUseButton)
  ON_BN_CLICKED(CEnvironmentUSIMPinSettingContainer::kChangeButton, &CEnvironmentUSIMPinSettingContainer::OnChangeButton)
END_MESSAGE_MAP()

CEnvironmentUSIMPinSettingContainer::CEnvironmentUSIMPinSettingContainer() {
  // The LOGFONT is kept as a member because the two multi-line labels take a font description
  // rather than a CFont.
  PageFontDescription(m_fontDescription);
}

CEnvironmentUSIMPinSettingContainer::~CEnvironmentUSIMPinSettingContainer() = default;

UINT CEnvironmentUSIMPinSettingContainer::UseButtonStrip() {
  switch (CGlobalFunction::GetLanguageResouceID()) {
    case LANGUAGE_ID_FRENCH:
    case LANGUAGE_ID_GREEK:
    case LANGUAGE_ID_HUNGARIAN: return 11303;
    default: return 11275;
  }
}

int CEnvironmentUSIMPinSettingContainer::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CEnvironmentSettingContainer::OnCreate(lpCreateStruct) == -1) return -1;
  MakeLabel(m_stateLabel, kStateLabel, Text(310), ALIGN_POS_LEFT);
  MakeLabel(m_status, kStatus, Text(311), ALIGN_POS_LEFT, TRUE, kGreen);
  MakeLabel(m_pinTitle, kPinTitle, Text(312), ALIGN_POS_LEFT, TRUE, kBlueText);
  MakeLabel(m_pinText, kPinText, Text(313), ALIGN_POS_MULTILINE);
  MakeLabel(m_pukTitle, kPukTitle, Text(314), ALIGN_POS_LEFT, TRUE, kBlueText);
  MakeLabel(m_pukText, kPukText, Text(315), ALIGN_POS_MULTILINE);
  m_pinText.SetFont(m_fontDescription);
  m_pukText.SetFont(m_fontDescription);
  MakeButton(m_use, kUseButton, 317, UseButtonStrip());
  MakeButton(m_change, kChangeButton, 318, 11275);
  MakeButton(m_puk, kPukButton, 316, 11275);
  // MakeButton creates its button visible and the labels default to visible, so the PUK group has
  // to be hidden explicitly.
  m_pukTitle.ShowWindow(SW_HIDE);
  m_pukText.ShowWindow(SW_HIDE);
  m_puk.ShowWindow(SW_HIDE);

  const UINT stored = CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("PinUseStatus"), 0);
  // The stored value counts only while a modem is connected; otherwise the page starts out as not
  // in use.
  const bool on = ModemConnected() && stored != 0;
  SetUseTitle(on ? 320 : 317);
  ShowStatus(on ? 319 : 311, kGreen);
  // m_bEnable is read here and EnablePinButtons only stores it, so a change takes effect only if
  // it is made before the page is created.
  for (CWnd* b : {(CWnd*)&m_use, (CWnd*)&m_change, (CWnd*)&m_puk}) b->EnableWindow(m_bEnable);
  return 0;
}

void CEnvironmentUSIMPinSettingContainer::OnSize(UINT nType, int cx, int cy) {
  CEnvironmentSettingContainer::OnSize(nType, cx, cy);
  Place(m_stateLabel, 33, 24, 426, 16);
  Place(m_status, 33, 45, 150, 16);
  Place(m_pinTitle, 33, 80, 180, 16);
  Place(m_pinText, 33, 98, 450, 84);
  Place(m_pukTitle, 33, 180, 160, 16);
  Place(m_pukText, 33, 198, 426, 74);
  PlaceAt(m_use, 20, 259);
  // The use button's width depends on the language strip, so its neighbour is placed from it: 20 +
  // width + 10, which is 150 for a button 120 wide.
  PlaceAt(m_change, m_use.GetButtonSize().cx + 30, 259);
  PlaceAt(m_puk, cx - m_puk.GetButtonSize().cx - 15, 182);
}

BOOL CEnvironmentUSIMPinSettingContainer::OnEraseBkgnd(CDC* pDC) {
  // Each bullet sits 3 pixels below the top of its label, 24 for the state line and 80 for the PIN
  // title.
  PaintWhiteWithBullets(pDC, {27, 83});
  return TRUE;
}

void CEnvironmentUSIMPinSettingContainer::ShowStatus(UINT nText, COLORREF colour) {
  m_status.SetColor(colour, kWhite);
  m_status.SetString(Text(nText), ALIGN_POS_LEFT);
}

void CEnvironmentUSIMPinSettingContainer::SetUseTitle(UINT nText) {
  m_use.SetMainTitle(Text(nText));
  if (m_use.GetSafeHwnd()) m_use.Invalidate();
}

void CEnvironmentUSIMPinSettingContainer::LoadSettings() {
  RoutelayAdapter* modem = Modem();
  const bool connected = ModemConnected() != 0;
  // Without a modem the status is 0 and falls to the last branch: not in use, with no change
  // button.
  const int s = connected && modem ? modem->GetPinUsageStatus() : 0;
  if (connected && s == 1) {
    m_use.ShowWindow(SW_SHOW);
    SetUseTitle(320);
    ShowStatus(319, kGreen);
    m_change.ShowWindow(SW_SHOW);
  } else if (connected && s == 2) {
    m_use.ShowWindow(SW_HIDE);
    ShowStatus(599, kRed);
    m_change.ShowWindow(SW_HIDE);
  } else {
    m_use.ShowWindow(SW_SHOW);
    SetUseTitle(317);
    ShowStatus(311, kGreen);
    m_change.ShowWindow(SW_HIDE);
  }
  const bool puk = connected && CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("PukUseStatus"), 0);
  m_pukTitle.ShowWindow(puk ? SW_SHOW : SW_HIDE);
  m_pukText.ShowWindow(puk ? SW_SHOW : SW_HIDE);
  // While the PUK flag is set, changing the PIN is withdrawn even if status 1 showed the button
  // above.
  if (puk) m_change.ShowWindow(SW_HIDE);
  else m_puk.ShowWindow(SW_HIDE);
  // This runs last so that status 2 leaves none of the three buttons visible, whatever the steps
  // above chose.
  if (s == 2) {
    for (CWnd* b : {(CWnd*)&m_use, (CWnd*)&m_change, (CWnd*)&m_puk}) b->ShowWindow(SW_HIDE);
  } else {
    m_use.ShowWindow(SW_SHOW);
  }
}

void CEnvironmentUSIMPinSettingContainer::OnUseButton() {
  // SendToMain returns only after the main window has handled the message, so LoadSettings below
  // reads the state that results from it.
  SendToMain(WM_SHOW_PIN_USE_DIALOG);
  LoadSettings();
}

void CEnvironmentUSIMPinSettingContainer::OnChangeButton() {
  SendToMain(WM_SHOW_PIN_CHANGE_DIALOG);
  LoadSettings();
}
