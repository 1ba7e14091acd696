// CEnvironmentGeneralSettingContainer: section 0, the general options. Five
// check boxes show (connect after start, quit on standby, reconnect after a
// weak-signal drop, the two connection sounds); the auto-start option, the
// simple mode, delivery reports, SIM storage, the SMS arrival sound and the
// SMS encoding are kept in hidden controls so that a save writes back what
// was stored.
#pragma once

#include "EnvironmentSettingContainer.h"
#include "controls/HoverButton.h"
#include "controls/PBEditControl.h"

class AFX_EXT_CLASS CEnvironmentGeneralSettingContainer : public CEnvironmentSettingContainer {
 public:
  enum {
    kRows = 9,
    kAutoStart = 5083,
    kSimpleMode = 5264,
    kSoundEdit = 5276,
    kSoundLabel = 5275,
    kSoundButton = 5274,
    kPickerEdit1 = 5272,
    kPickerEdit2 = 5273,
    kPickerButton1 = 5270,
    kPickerButton2 = 5271,
    kEncodingList = 5280,
    kEncodingLabel = 5279,
  };
  struct Row {
    LPCTSTR key;
    UINT box, label, text;
    BOOL shown;
  };
  static const Row kRowTable[kRows];

  CEnvironmentGeneralSettingContainer();
  ~CEnvironmentGeneralSettingContainer() override;

  int SaveSettings() override;
  void LoadSettings() override;

  const CString& GetSoundPath() const { return m_strSoundPath; }
  void SetSoundFolder(const CString& folder) { m_strSoundFolder = folder; }
  // The chooser of the sound file: the dialog's result goes through here.
  void TakeChosenSound(const CString& path);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnOptionClicked(UINT nID);
  afx_msg void OnSimpleModeClicked();
  afx_msg void OnEncodingChanged();
  afx_msg void OnSoundButton();
  afx_msg void OnPickerButton(UINT nID);
  DECLARE_MESSAGE_MAP()

 private:
  // The stored or chosen sound if it exists, else the default file of the
  // sound folder if that exists (which then becomes the sound path), else
  // nothing; the edit shows the result.
  void ShowSound();
  BOOL ChooseWav(CString& path);

  CFont m_font;
  CButton m_boxes[kRows];
  CStaticEx m_labels[kRows];
  CStaticEx m_soundLabel, m_encodingLabel;
  CPBEditControl m_soundEdit;
  CEdit m_pickerEdits[2];
  CHoverButtonString m_soundButton, m_pickerButtons[2];
  CComboBox m_encoding;
  CString m_strSoundPath, m_strSoundFolder, m_strPicker[2];
};
