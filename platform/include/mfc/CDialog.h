// CDialog: modal and modeless dialogs on dialog templates of the resource
// chain (or on templates in memory).
#pragma once

#include "../tav/dialog.h"
#include "CWnd.h"

#include <memory>

class TAVAPI CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // Modeless.
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
  BOOL CreateIndirect(const tav::DialogTemplate& dialogTemplate, CWnd* pParentWnd = nullptr);
  // Modal.
  virtual INT_PTR DoModal();
  BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
  BOOL InitModalIndirect(const tav::DialogTemplate& dialogTemplate, CWnd* pParentWnd = nullptr);
  void EndDialog(int nResult);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void OnSetFont(CFont* pFont) {}
  LRESULT HandleSetFont(WPARAM font, LPARAM redraw);
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void SetDefID(UINT nID);
  DWORD GetDefID() const;
  void MapDialogRect(LPRECT lpRect) const;
  void SetHelpID(UINT nIDR) { m_nIDHelp = nIDR; }

  // The window's modal state slots of derived framework windows.
  virtual void BeginModalState() {}
  virtual void EndModalState() {}

  LPCTSTR m_lpszTemplateName = nullptr;
  UINT m_nIDHelp = 0;
  LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
  CWnd* m_pParentWnd = nullptr;
  HWND m_hWndTop = nullptr;
  BOOL m_bModal = FALSE;

 protected:
  // The template of this dialog: the parsed in-memory one, the binary one, or the resource.
  bool LoadTemplate(tav::DialogTemplate& t) const;
  BOOL CreateFromTemplate(const tav::DialogTemplate& t, CWnd* pParentWnd, bool modal);
  HWND PreModal();
  void PostModal();
  std::unique_ptr<tav::DialogTemplate> m_pParsedTemplate;
  DECLARE_MESSAGE_MAP()
};
