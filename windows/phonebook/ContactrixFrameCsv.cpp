// The phone-book window's CSV export and import. The export writes the
// shared contact list; the import maps the file's columns, reads the whole
// file first (so that a file that cannot be read stores nothing) and then
// hands the main view one row per turn of the loop, which stores it.
#include <afxdlgs.h>

#include "ContactrixFrame.h"
#include "GlobalFunction.h"
#include "ImportFiledMapDlg.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"

namespace {

constexpr UINT kBox = 0x30;
const LPCTSTR kFilter = _T("CSV Files(*.csv) | *.csv||");
// Milliseconds RunImportLoop sleeps after a row it has handed over: at 10, a file of 1000 such
// rows spends at least ten seconds asleep. SetImportPause(0) turns the pause off.
DWORD g_importPause = 10;

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

CString FileNamePart(const CString& path) {
  // The later of the two separators wins, so "C:\docs/a.csv" has them at 2 and 7 and gives
  // "a.csv". Without a separator both searches return -1 and the path is returned whole.
  const int at = std::max(path.ReverseFind(_T('\\')), path.ReverseFind(_T('/')));
  return at < 0 ? path : path.Mid(at + 1);
}

}  // namespace

void CContactrixFrame::SetImportPause(DWORD ms) { g_importPause = ms; }

LRESULT CContactrixFrame::OnExportPB(WPARAM, LPARAM) {
  CString fileName;
  const CString target = SelectCSVExportPath(fileName);
  // An empty answer leaves the target empty, since SelectCSVExportPath has cleared it. ExportTo
  // then reports message 440.
  if (!target.IsEmpty()) {
    m_strExportTarget = target;
    m_strExportFileName = fileName;
  }
  return ExportTo(m_strExportTarget, m_strExportFileName);
}

// Returns the chosen path, the literal text "IDCANCEL" when the user cancels, or an empty string
// when the dialog fails. ExportTo tells the three apart, so both methods must keep the same marker
// text.
CString CContactrixFrame::SelectCSVExportPath(CString& fileName) {
  m_strExportTarget.Empty();
  if (m_strExportPath.IsEmpty()) {
    WCHAR docs[MAX_PATH] = {};
    ::SHGetSpecialFolderPathW(GetSafeHwnd(), docs, CSIDL_PERSONAL, FALSE);
    m_strExportPath.Format(_T("%s\\Connection Manager Phonebook.csv"), docs);
  }
  CFileDialog dlg(FALSE, _T("csv"), m_strExportPath, OFN_HIDEREADONLY, kFilter, this, 0, FALSE);
  const INT_PTR r = dlg.DoModal();
  if (r == IDOK) {
    const CString path = dlg.GetPathName();
    fileName = dlg.GetFileName();
    // The next export in this window proposes the path chosen last instead of the default built
    // above.
    m_strExportPath = path;
    return path;
  }
  return r == IDCANCEL ? CString(_T("IDCANCEL")) : CString();
}

int CContactrixFrame::ExportTo(const CString& target, const CString& fileName) {
  if (target == _T("IDCANCEL")) {
    m_strExportTarget.Empty();
    return -1;
  }
  if (target.IsEmpty()) {
    Notice(440);
    return -1;
  }
  // An existing file is replaced only after a yes; a new name goes through without a question.
  if (::GetFileAttributesW(target) != INVALID_FILE_ATTRIBUTES &&
      AfxMessageBox(Text(439), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return -1;
  ExportCSVFile(target, fileName.IsEmpty() ? FileNamePart(target) : fileName);
  return 0;
}

bool CContactrixFrame::ExportCSVFile(const CString& path, const CString& fileName) {
  // Compares the last three characters without regard to case, so "LIST.CSV" passes. The length
  // test comes first and turns away shorter paths.
  if (path.GetLength() < 3 || path.Right(3).CompareNoCase(_T("csv")) != 0) {
    Notice(432);
    return false;
  }
  contactrix::CsvTable rows;
  rows.push_back(contactrix::CsvHeader());
  int count = 0;
  if (m_pContacts) {
    // The count rises once per contact, so it leaves out the header row: three contacts make four
    // rows and a count of 3.
    for (POSITION p = m_pContacts->GetHeadPosition(); p; ++count)
      rows.push_back(contactrix::CsvRowOf(m_pContacts->GetNext(p), m_pGroups));
  }
  CString text;
  if (!contactrix::WriteCsvFile(path, rows)) {
    // Nothing was exported: say so instead of the count.
    text.Format(Text(IDS_PB_EXPORT_FAILED), (LPCTSTR)fileName);
    Notice(text);
    return false;
  }
  text.Format(Text(423), count, (LPCTSTR)fileName);
  Notice(text);
  return true;
}

LRESULT CContactrixFrame::OnImportPB(WPARAM, LPARAM) {
  CFileDialog dlg(TRUE, _T("csv"), nullptr, OFN_HIDEREADONLY, kFilter, this, 0, FALSE);
  if (dlg.DoModal() != IDOK) return 0;
  const CString path = dlg.GetPathName();
  if (path.IsEmpty()) return 0;
  ImportCSVFile(path);
  return 0;
}

void CContactrixFrame::ImportCSVFile(const CString& path) {
  CWinApp* app = AfxGetApp();
  CWnd* main = app ? app->m_pMainWnd : nullptr;
  const bool hasMain = main && ::IsWindow(main->GetSafeHwnd());
  if (hasMain) main->SendMessage(WM_ENABLE_MAIN_WINDOWS, 0, 0);
  LoadingSelectedCSVFile(path);
  // The main window is looked up again because the dialogs opened in between run their own message
  // loop, in which it may have been destroyed.
  if (hasMain && ::IsWindow(main->GetSafeHwnd())) main->SendMessage(WM_ENABLE_MAIN_WINDOWS, 1, 0);
}

void CContactrixFrame::LoadingSelectedCSVFile(const CString& path) {
  // Files the mapping dialog cannot judge by their first row.
  contactrix::CsvTable rows;
  const contactrix::CsvReadResult read = contactrix::ReadCsvFile(path, rows);
  if (read == contactrix::CsvReadResult::TooLarge || read == contactrix::CsvReadResult::Binary) {
    CString text;
    // The shift by 20 turns bytes into whole megabytes for the message: 16777216 bytes would show
    // as 16.
    if (read == contactrix::CsvReadResult::TooLarge) text.Format(Text(IDS_PB_CSV_TOO_LARGE), (int)(contactrix::kCsvMaxBytes >> 20));
    else text = Text(IDS_PB_CSV_BINARY);
    Notice(text);
    return;
  }
  // Raised before the mapping dialog opens and lowered on the paths here that start no import. It
  // stays up while the timer is pending, because RunImportLoop takes a lowered flag for a cancel.
  m_bImporting = 1;
  CImportFiledMapDlg map(this);
  map.m_strFilePath = path;
  map.m_pResult = &m_fieldMapping;
  if (map.DoModal() != IDOK) {
    m_bImporting = 0;
    return;
  }
  // Read again: the file may have changed while the mapping was chosen.
  m_csvTable.clear();
  const contactrix::CsvReadResult again = contactrix::ReadCsvFile(path, m_csvTable);
  // Counts the header too, and is 0 unless the second read succeeded, so rows from a failed read
  // are not imported.
  m_nRecordCount = again == contactrix::CsvReadResult::Ok ? (int)m_csvTable.size() : 0;
  if (m_nRecordCount > 0) {
    const CString main = Text(428);
    ShowProgressDialog(Text(420), &main, 1, 0);
    // This method returns once the timer is set; the rows are stored later, from m_csvTable and
    // m_fieldMapping, which must stay unchanged until then.
    SetTimer(kTimerImport, 1000, nullptr);
    return;
  }
  if (again == contactrix::CsvReadResult::Locked) Notice(429);
  else if (again != contactrix::CsvReadResult::Ok || rows.empty()) Notice(431);
  m_bImporting = 0;
}

LRESULT CContactrixFrame::OnCSVImportCancel(WPARAM, LPARAM) {
  // Lowers the flag and nothing else. RunImportLoop sees it before its next row and does the
  // cleaning up itself.
  m_bImporting = 0;
  return 0;
}

bool CContactrixFrame::RunImportLoop() {
  // The header is not counted: a table of five rows announces 4, and the loop below runs over rows
  // 1 to 4.
  SendMessage(WM_SET_PROGRESS_STATUS, 0, m_nRecordCount - 1);
  int leftOut = 0, processed = 0;
  bool quit = false;
  WPARAM quitCode = 0;
  CImportRecordList records(10);
  // Shared by both cancel checks. Rows handed to the view before the cancel are not taken back,
  // hence the refresh.
  auto cancelled = [&] {
    ToView(WM_CSV_IMPORT_REFRESH);
    Notice(419);
    HideProgressDialog();
    records.RemoveAll();
    m_csvTable.clear();
  };
  for (int r = 1; r < m_nRecordCount && r < (int)m_csvTable.size(); ++r) {
    if (!m_bImporting) {
      cancelled();
      return false;
    }
    // A row that yields no records counts as left out but still moves the progress on, so the bar
    // can reach its end.
    if (!contactrix::BuildImportRecords(m_csvTable[(size_t)r], m_fieldMapping, records)) {
      ++leftOut;
      ++processed;
      SendMessage(WM_SET_PROGRESS_STATUS, processed, 0);
      continue;
    }
    MSG msg;
    // Takes at most one message per row. This keeps the window and the cancel button alive during
    // the import, since the loop runs on the window's own thread.
    if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        quitCode = msg.wParam;
        break;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    // A cancel taken from the queue just now stops before this row.
    if (!m_bImporting) {
      cancelled();
      return false;
    }
    // An answer other than 0 means the view did not take the row. It joins the unusable rows in
    // the number shown at the end.
    if (ToView(WM_IMPORT_PB_RECORD, (WPARAM)&records, 0) != 0) ++leftOut;
    ++processed;
    SendMessage(WM_SET_PROGRESS_STATUS, processed, 0);
    if (g_importPause) ::Sleep(g_importPause);
  }
  records.RemoveAll();
  m_csvTable.clear();
  HideProgressDialog();
  ToView(WM_CSV_IMPORT_REFRESH);
  m_bImporting = 0;
  if (quit) {
    // The program is closing: the quit goes back to the queue for the loop
    // that ends it.
    ::PostQuitMessage((int)quitCode);
    return false;
  }
  if (leftOut > 0) {
    CString text;
    text.Format(Text(427), leftOut);
    Notice(text);
  } else {
    Notice(426);
  }
  return true;
}
