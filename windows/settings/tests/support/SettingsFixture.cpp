#include "SettingsFixture.h"

#include "GlobalFunction.h"

namespace settingstest {

namespace {
const TCHAR kSection[] = _T("EnvironmentSettings");
}

void SettingsTest::SetUp() {
  DialogTest::SetUp();
  if (HasFatalFailure()) return;
  app.m_pMainWnd = &owner;
  // Every test starts from no stored settings.
  CString path;
  path.Format(u"software\\%s\\%s", app.m_pszRegistryKey, app.m_pszProfileName);
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) continue;
    ::RegDeleteTreeW(key, kSection);
    ::RegCloseKey(key);
  }
  facade = std::make_unique<RoutelayAdapter>();
  facade->SetModemIsConnectedOrNot(0);
  facade->SetUSIMIsInsertedOrNot(1);
  facade->SetWirelessInternetConnectedOrNot(0);
  facade->SetSMSCAddress(u"");
  facade->SetCurrentModemNumber(u"");
}

void SettingsTest::TearDown() {
  if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
  frame.reset();
  facade.reset();
  app.m_pMainWnd = nullptr;
  DialogTest::TearDown();
}

int SettingsTest::Key(LPCTSTR key, int nDefault) {
  return (int)CGlobalFunction::MyGetProfileInt(kSection, key, nDefault);
}
void SettingsTest::SetKey(LPCTSTR key, int value) { CGlobalFunction::MyWriteProfileInt(kSection, key, value); }
CString SettingsTest::StringKey(LPCTSTR key) { return CGlobalFunction::MyGetProfileString(kSection, key, u"<none>"); }
CString SettingsTest::Str(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

CPrefcraftFrame& SettingsTest::Open() {
  frame = std::make_unique<CPrefcraftFrame>(&owner);
  frame->SetAllNetworkInfoTableList(&profiles);
  EXPECT_TRUE(frame->Create(CPrefcraftFrame::IDD, &owner));
  Pump();
  return *frame;
}

int SettingsTest::Run(const std::function<void(CPrefcraftFrame&)>& script) {
  CPrefcraftFrame dlg(&owner);
  dlg.SetAllNetworkInfoTableList(&profiles);
  onModal = [&](HWND h) {
    if (CWnd::FromHandlePermanent(h) != &dlg) return;  // a box or a nested dialog
    script(dlg);
    if (::IsWindow(h) && dlg.ContinueModal()) ::PostMessageW(h, WM_COMMAND, CPrefcraftFrame::kCancel, 0);
  };
  const int result = (int)dlg.DoModal();
  onModal = nullptr;
  return result;
}

void SettingsTest::Choose(int section) {
  frame->Selector().Choose(section);
  Pump();
}

BOOL SettingsTest::PressEnter() {
  MSG msg{};
  msg.hwnd = frame->GetSafeHwnd();
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_RETURN;
  return frame->PreTranslateMessage(&msg);
}

bool SettingsTest::ApplyEnabled() { return frame->ApplyButton().IsWindowEnabled() != FALSE; }

}  // namespace settingstest
