/*
 * Lets the user match contact fields to the columns of a CSV file and returns the choice as
 * numbers. m_strFilePath must be set before the dialog opens, since OnInitDialog has CheckFile
 * read the header row and fill the combos, after which SetControl preselects and places the rows.
 * OnCommand passes clicks and selections to the handler of their row. OnOK writes to m_pResult if
 * the caller set it; cancelling leaves that array untouched. The name combo lacks the leading
 * do-not-select entry, so its indexes run one lower than those of the other rows.
 */
#include "ImportFiledMapDlg.h"

#include "ContactsDialogUtil.h"
#include "GlobalFunction.h"
#include "text/CSVParser.h"

#include <string>

IMPLEMENT_DYNAMIC(CImportFiledMapDlg, CDialog)

BEGIN_MESSAGE_MAP(CImportFiledMapDlg, CBaseDialog)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// Label string ids of the rows: name, group, mobile, work, home, other, fax,
// e-mail, birthday, memo, photo name.
const UINT kRowText[CImportFiledMapDlg::kRows] = {226, 370, 361, 362, 363, 364, 365, 366, 367, 368, 416};

enum class Encoding { Utf8, Utf16LE, Utf16BE, Windows1252 };

// Converts in two passes, the first only measuring the length. UTF-16 files arrive here already
// turned into UTF-8.
CString Decode(const std::string& bytes, Encoding enc) {
  if (bytes.empty()) return CString();
  UINT page = enc == Encoding::Windows1252 ? 1252 : CP_UTF8;
  int n = ::MultiByteToWideChar(page, 0, bytes.data(), (int)bytes.size(), nullptr, 0);
  if (n <= 0) return CString();
  std::u16string out((size_t)n, u'\0');
  ::MultiByteToWideChar(page, 0, bytes.data(), (int)bytes.size(), reinterpret_cast<LPWSTR>(out.data()), n);
  return CString(out.c_str(), n);
}

// The strict flag makes the conversion return 0 at the first malformed sequence. Plain ASCII
// passes; a byte E9 followed by a comma does not, and such a file is read as Windows-1252.
bool IsUtf8(const std::string& bytes) {
  if (bytes.empty()) return true;
  return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), (int)bytes.size(), nullptr, 0) > 0;
}

// A UTF-16 file's text as UTF-8 bytes, for the byte-wise parser.
std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian) {
  std::u16string units;
  // Starts after the two-byte mark and drops an odd last byte. FF FE 41 00 yields the single unit
  // 0x0041.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    unsigned char a = (unsigned char)bytes[i], b = (unsigned char)bytes[i + 1];
    units.push_back(bigEndian ? (char16_t)((a << 8) | b) : (char16_t)((b << 8) | a));
  }
  if (units.empty()) return std::string();
  int n = ::WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(units.data()), (int)units.size(), nullptr, 0,
                                nullptr, nullptr);
  std::string out((size_t)std::max(n, 0), '\0');
  if (n > 0)
    ::WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(units.data()), (int)units.size(), out.data(), n,
                          nullptr, nullptr);
  return out;
}

}  // namespace

CImportFiledMapDlg::CImportFiledMapDlg(CWnd* pOwner) : CBaseDialog(IDD, pOwner), m_pOwner(pOwner) {
  VisibleBottomLogo(FALSE);
}

CImportFiledMapDlg::~CImportFiledMapDlg() = default;

CString CImportFiledMapDlg::GetNextString(CString& text, char separator) {
  // The cast through unsigned char keeps a separator above 0x7F from being sign-extended into
  // another character.
  int at = text.Find((WCHAR)(unsigned char)separator);
  if (at < 0) {
    CString all = text;
    text.Empty();
    return all;
  }
  CString part = text.Left(at);
  text = text.Mid(at + 1);
  return part;
}

CString CImportFiledMapDlg::GetSpecPosString(CString& text, char separator, int n) {
  if (n < 1) return text;
  // Works on a copy, because GetNextString consumes its argument. For "a;b;c" and n = 2 the loop
  // drops "a;" and "b" is returned; n = 4 runs out of separators and gives an empty string.
  CString rest = text;
  for (int i = 1; i < n; ++i) {
    if (rest.Find((WCHAR)(unsigned char)separator) < 0) return CString();
    GetNextString(rest, separator);
  }
  int at = rest.Find((WCHAR)(unsigned char)separator);
  return at < 0 ? rest : rest.Left(at);
}

CString CImportFiledMapDlg::ChangeOurFormat(const CString& cell) {
  CString text(cell);
  text.Remove(_T('\n'));
  // The outer pair must go before doubled quotes are joined: four quotes become two and then one,
  // whereas joining first would leave two, which would then be stripped to nothing. The length
  // test keeps a lone quote.
  if (text.GetLength() >= 2 && text[0] == _T('"') && text[text.GetLength() - 1] == _T('"'))
    text = text.Mid(1, text.GetLength() - 2);
  // A quote inside a quoted field is written twice: it stands for one.
  text.Replace(_T("\"\""), _T("\""));
  return text;
}

// Cells are added only after every check has passed, so a refusal leaves the list empty.
UINT CImportFiledMapDlg::ReadHeaderCells(const CString& path, CStringArray& cells) {
  cells.RemoveAll();
  // The open itself tells a file that another program holds.
  CFile file;
  CFileException error;
  // Denying writers makes the open fail while another program has the file open for writing.
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
    return (error.m_cause == CFileException::sharingViolation || error.m_lOsError == ERROR_SHARING_VIOLATION) ? 429
                                                                                                               : 431;
  }
  std::string bytes;
  try {
    ULONGLONG length = file.GetLength();
    bytes.resize((size_t)length);
    if (length) bytes.resize(file.Read(bytes.data(), (UINT)length));
  } catch (CException* e) {
    e->Delete();
    return 431;
  }
  file.Close();

  Encoding enc = Encoding::Utf8;
  CString parsePath = path;
  CString temp;
  auto starts = [&](const char* mark, size_t n) { return bytes.size() >= n && bytes.compare(0, n, mark, n) == 0; };
  if (starts("\xFF\xFE", 2) || starts("\xFE\xFF", 2)) {
    // The parser reads bytes: a UTF-16 file goes through a UTF-8 copy.
    std::string utf8 = Utf16ToUtf8(bytes, bytes[0] == '\xFE');
    WCHAR dir[MAX_PATH] = {}, name[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, dir);
    // With 0 as the number, this call also creates the file, which reserves the name; the open
    // below then truncates it.
    if (!::GetTempFileNameW(dir, u"csv", 0, name)) return 431;
    temp = name;
    CFile out;
    if (!out.Open(temp, CFile::modeCreate | CFile::modeWrite)) return 431;
    out.Write(utf8.data(), (UINT)utf8.size());
    out.Close();
    parsePath = temp;
  } else if (!starts("\xEF\xBB\xBF", 3) && !IsUtf8(bytes)) {
    enc = Encoding::Windows1252;
  }

  CSVParser parser;
  parser.Importing(parsePath);
  if (!temp.IsEmpty()) ::DeleteFileW(temp);
  if (parser.GetNumOfRecords() <= 0) return 431;
  CSVParser::Row& first = parser[0];
  for (size_t i = 0; i < first.size(); ++i) {
    std::string cell = first[i];
    // Left in place, the mark would show up as an invisible first character of the first column's
    // name.
    if (i == 0 && cell.compare(0, 3, "\xEF\xBB\xBF") == 0) cell.erase(0, 3);
    cells.Add(ChangeOurFormat(Decode(cell, enc)));
  }
  return 0;
}

BOOL CImportFiledMapDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  SetWindowText(CGlobalFunction::GetStringFromResource(424));
  m_btnOK.SubclassDlgItem(IDOK, this);
  m_btnCancel.SubclassDlgItem(IDCANCEL, this);
  contacts::ButtonLook::Apply(m_btnOK, 395);
  contacts::ButtonLook::Apply(m_btnCancel, 180);
  const UINT headings[3] = {319, 422, 441};
  for (int i = 0; i < 3; ++i) {
    m_headings[i].SubclassDlgItem(IDC_FIRST_HEADING + i, this);
    m_headings[i].SetColor(RGB(0x52, 0x52, 0x52), RGB(0xEB, 0xEB, 0xEB));
    m_headings[i].SetString(CGlobalFunction::GetStringFromResource(headings[i]));
  }
  for (int r = 0; r < kRows; ++r) {
    m_checks[r].SubclassDlgItem(IDC_FIRST_CHECK + r, this);
    m_labels[r].SubclassDlgItem(IDC_FIRST_LABEL + r, this);
    m_combos[r].SubclassDlgItem(IDC_FIRST_COMBO + r, this);
  }
  // CheckFile has already shown the refusal and ended the dialog, so there are no columns to lay
  // out.
  if (!CheckFile()) return TRUE;
  SetWindowPos(nullptr, 0, 0, 334, 341, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetControl();
  return TRUE;
}

BOOL CImportFiledMapDlg::CheckFile() {
  CStringArray cells;
  UINT refusal = ReadHeaderCells(m_strFilePath, cells);
  if (refusal) {
    contacts::Refuse(this, refusal);
    EndDialog(IDCANCEL);
    return FALSE;
  }
  m_columns.RemoveAll();
  // The do-not-select text takes index 0, so file column k sits at k + 1. The name combo skips it
  // and holds column k at entry k. This arithmetic relies on the combos keeping insertion order.
  m_columns.Add(CGlobalFunction::GetStringFromResource(434));
  m_columns.Append(cells);
  for (int r = 0; r < kRows; ++r) {
    m_combos[r].ResetContent();
    for (INT_PTR i = r == 0 ? 1 : 0; i < m_columns.GetSize(); ++i) m_combos[r].AddString(m_columns[i]);
  }
  return TRUE;
}

void CImportFiledMapDlg::SetControl() {
  // The do-not-select entry is not counted. With three file columns, row 2 preselects entry 3,
  // which is column 2, while row 3 finds no column and gets entry 0.
  const int columns = (int)m_columns.GetSize() - 1;
  for (int r = 0; r < kRows; ++r) {
    m_labels[r].SetColor(RGB(0x52, 0x52, 0x52), RGB(0xEB, 0xEB, 0xEB));
    m_labels[r].SetString(CGlobalFunction::GetStringFromResource(kRowText[r]));
    m_checks[r].SetCheck(BST_CHECKED);
    // The boxes of name and group stay checked and cannot be cleared by the user.
    if (r < 2) m_checks[r].EnableWindow(FALSE);
    // By position: the name is column 0, row k column k while the file has it.
    if (r == 0) m_combos[r].SetCurSel(0);
    else m_combos[r].SetCurSel(columns > r ? r + 1 : 0);
  }
  contacts::PlaceChild(m_headings[0], 12, 10, 28, 12);
  contacts::PlaceChild(m_headings[1], 50, 10, 105, 12);
  contacts::PlaceChild(m_headings[2], 185, 10, 105, 12);
  for (int r = 0; r < kRows; ++r) {
    int y, checkY;
    // The branches form one even grid: y is 30 + 22 * r and the check box sits 3 lower. Row 7
    // gives 184 and 187.
    if (r < 5) {
      y = 30 + 22 * r;
      checkY = y + 3;
    } else if (r < 10) {
      y = 140 + 22 * (r - 5);
      checkY = r == 5 ? 143 : 165 + 22 * (r - 6);
    } else {
      y = 250;
      checkY = 165 + 22 * (r - 6);
    }
    contacts::PlaceChild(m_checks[r], 15, checkY, 13, 13);
    contacts::PlaceChild(m_labels[r], 44, y, 121, 18);
    contacts::PlaceChild(m_combos[r], 175, y, 136, 20);
  }
  CRect rc;
  GetClientRect(&rc);
  const CSize cancel = contacts::ChildSize(m_btnCancel), ok = contacts::ChildSize(m_btnOK);
  // The buttons are placed from the right edge, so OK depends on the position of Cancel.
  const int cancelX = rc.Width() - 7 - cancel.cx;
  contacts::PlaceChild(m_btnCancel, cancelX, rc.Height() - 5 - cancel.cy);
  contacts::PlaceChild(m_btnOK, cancelX - 7 - ok.cx, rc.Height() - 5 - ok.cy);
}

BOOL CImportFiledMapDlg::OnEraseBkgnd(CDC* pDC) {
  CBaseDialog::OnEraseBkgnd(pDC);
  return TRUE;
}

BOOL CImportFiledMapDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // Each kind of control has consecutive ids, so the row is the distance from the first: combo
  // 20094 is row 4. Everything else, OK and Cancel included, goes to the base class.
  if (code == BN_CLICKED && id >= IDC_FIRST_CHECK && id < IDC_FIRST_CHECK + kRows) {
    OnCheckBtn(id - IDC_FIRST_CHECK);
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id >= IDC_FIRST_COMBO && id < IDC_FIRST_COMBO + kRows) {
    OnSelchangeCombo(id - IDC_FIRST_COMBO);
    return TRUE;
  }
  return CBaseDialog::OnCommand(wParam, lParam);
}

void CImportFiledMapDlg::OnCheckBtn(int row) {
  // Every field's combo follows its check box (the result reads the box).
  if (row < 0 || row >= kRows) return;
  // Clearing a box leaves the combo's selection alone; OnOK looks at the box and writes -1.
  m_combos[row].EnableWindow(m_checks[row].GetCheck() == BST_CHECKED);
}

void CImportFiledMapDlg::OnSelchangeCombo(int row) {
  // The column of an entry: the name combo has no do-not-select entry.
  auto columnOf = [](int r, int entry) { return r == 0 ? entry : entry - 1; };
  const int column = columnOf(row, m_combos[row].GetCurSel());
  // Negative means do-not-select or no selection, so no other row can be in conflict.
  if (column < 0) return;
  for (int r = 0; r < kRows; ++r) {
    if (r == row) continue;
    // If row 3 picks entry 3 (column 2) while row 2 shows the same entry, row 2 falls back to
    // do-not-select. SetCurSel sends no selection message, so this handler is not entered again.
    if (columnOf(r, m_combos[r].GetCurSel()) == column) m_combos[r].SetCurSel(0);
  }
}

void CImportFiledMapDlg::OnOK() {
  // Without a chosen name column the dialog stays open, because the base OnOK is not reached.
  if (m_combos[0].GetCurSel() < 0) {
    contacts::Refuse(this, 430);
    return;
  }
  if (m_pResult) {
    // Emptied first so that the index in the array equals the row.
    m_pResult->RemoveAll();
    for (int r = 0; r < kRows; ++r) {
      CString value;
      // The raw combo index is written, so "2" means column 2 for the name but column 1 for any
      // other field.
      value.Format(_T("%d"), m_checks[r].GetCheck() == BST_CHECKED ? m_combos[r].GetCurSel() : -1);
      m_pResult->Add(value);
    }
  }
  CBaseDialog::OnOK();
}
