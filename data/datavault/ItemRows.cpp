/*
 * Moves messages, contacts, message folders and contact groups between item objects and SQLite
 * rows. For each kind a Bind function fills statement parameters from 1 up, a Load function fills
 * an item from the current row of its select, and a Same function tells whether row and item
 * already agree. The selects put the key in column 0, so parameter N and column N are the same
 * field, and a changed field has to change in all three functions and in the SQL of ItemRows.h
 * together. Bind leaves the key out; for an update the caller binds it as the last parameter.
 */
#include "ItemRows.h"

#include <cstring>

namespace datavault {

namespace {

// Compares in place, without building a CString for the column. The length is checked first, so
// memcmp reads len units only when both sides have that many. Case counts, and text must end in a
// null.
bool TextIs(const Statement& s, int col, LPCTSTR text) {
  int n = 0;
  const char16_t* p = s.Text(col, &n);
  size_t len = std::char_traits<char16_t>::length(text);
  return static_cast<size_t>(n) == len && std::memcmp(p, text, len * sizeof(char16_t)) == 0;
}

// The length is dropped, so the receiver sees the text up to its first null. The pointer is meant
// to be used at once, as the group loaders do by handing it straight to a setter.
LPCTSTR Text(const Statement& s, int col) {
  int n = 0;
  return s.Text(col, &n);
}

}  // namespace

// Texts of a row straight into the item's strings (see the items' headers).
struct ItemTexts {
  // Built from pointer and length, so a null inside the stored text does not cut it short.
  static void Set(CString& to, const Statement& s, int col) {
    int n = 0;
    const char16_t* p = s.Text(col, &n);
    to = CString(p, n);
  }
  // Assigns the string members directly, so nothing a setter does to its text happens here.
  static void Message(const Statement& s, CMessageItem& m) {
    Set(m.m_strIndexArray, s, 5);
    Set(m.m_strMainMessage, s, 6);
    // Stored texts came through the setter, which keeps line breaks as LF.
    if (m.m_strMainMessage.Find(_T('\r')) >= 0) m.m_strMainMessage.Replace(_T("\r\n"), _T("\n"));
    Set(m.m_strSendOrReceivedPhoneNumber, s, 7);
  }
  // Reads columns 3, 5 to 11 and 14. The gaps are numbers that LoadContact reads itself: the group
  // index in 4 and the birthday in 12 and 13.
  static void Contact(const Statement& s, CPhoneBookItem& c) {
    Set(c.m_strName, s, 3);
    Set(c.m_strCellPhoneNumber, s, 5);
    Set(c.m_strOfficeNumber, s, 6);
    Set(c.m_strHomeNumber, s, 7);
    Set(c.m_strETCNumber, s, 8);
    Set(c.m_strFaxNumber, s, 9);
    Set(c.m_strEmail, s, 10);
    Set(c.m_strMemo, s, 11);
    Set(c.m_strPictureName, s, 14);
  }
};

// Serves both insert and update, whose first 15 parameters agree. What follows differs and is the
// caller's to bind: three long-message values for the insert, the key for the update.
void BindMessage(Statement& s, const CMessageItem& m) {
  s.Bind(1, m.GetUSIMIndex())
      .Bind(2, static_cast<int>(m.GetMessageType()))
      .Bind(3, static_cast<int>(m.GetMessageStoredPosition()))
      .Bind(4, static_cast<int>(m.GetStoragePosition()))
      .Bind(5, m.GetIndexArray())
      .Bind(6, m.GetMainMessage())
      .Bind(7, m.GetSendOrReceivedPhoneNumber())
      .Bind(8, m.GetSendOrReceivedTimeHigh())
      .Bind(9, m.GetSendOrReceivedTimeLow())
      .Bind(10, m.GetReadOrNotStatus())
      .Bind(11, m.GetDuplicateRecvMsg())
      .Bind(12, m.GetReference())
      .Bind(13, m.GetNoReplay())
      .Bind(14, m.IsDuplicatePass())
      .Bind(15, m.GetMessageClass());
}

void LoadMessage(const Statement& s, CMessageItem& m) {
  m.SetIndex(s.Int(0));
  m.SetUSIMIndex(s.Int(1));
  m.SetMessageType(static_cast<_MESSAGE_TYPE>(s.Int(2)));
  m.SetMessageStoredPosition(static_cast<_MESSAGE_STORED_POSITION>(s.Int(3)));
  m.SetStoragePosition(static_cast<_STORAGE_POSITION>(s.Int(4)));
  ItemTexts::Message(s, m);
  // Both halves of the time, columns 8 and 9, go in with one call.
  m.SetSendOrReceivedTime(s.Unsigned(8), s.Unsigned(9), 1);
  m.SetReadOrNotStatus(s.Unsigned(10));
  m.SetDuplicateRecvMsg(s.Unsigned(11));
  m.SetReference(s.Unsigned(12));
  m.SetNoReply(s.Unsigned(13));
  // The flag is set or cleared by two separate calls; any value but 0 counts as set.
  if (s.Int(14)) m.SetDuplicatePass(); else m.InitDuplicatePass();
  m.SetMessageClass(s.Int(15));
}

// Numbers come before texts, so a differing number ends the chain before any text is read.
bool SameMessage(const Statement& s, const CMessageItem& m) {
  return s.Int(0) == m.GetIndex() && s.Int(1) == m.GetUSIMIndex() && s.Int(2) == m.GetMessageType() &&
         s.Int(3) == m.GetMessageStoredPosition() && s.Int(4) == m.GetStoragePosition() &&
         s.Unsigned(8) == m.GetSendOrReceivedTimeHigh() && s.Unsigned(9) == m.GetSendOrReceivedTimeLow() &&
         s.Unsigned(10) == m.GetReadOrNotStatus() && s.Unsigned(11) == m.GetDuplicateRecvMsg() &&
         s.Unsigned(12) == m.GetReference() && s.Unsigned(13) == m.GetNoReplay() &&
         s.Int(14) == m.IsDuplicatePass() && s.Int(15) == m.GetMessageClass() &&
         TextIs(s, 5, m.GetIndexArray()) && TextIs(s, 6, m.GetMainMessage()) &&
         TextIs(s, 7, m.GetSendOrReceivedPhoneNumber());
}

void BindContact(Statement& s, const CPhoneBookItem& c) {
  s.Bind(1, c.GetUSIMIndex())
      .Bind(2, static_cast<int>(c.GetStoragePosition()))
      .Bind(3, c.GetName())
      .Bind(4, c.GetGroupIndex())
      .Bind(5, c.GetCellPhoneNumber())
      .Bind(6, c.GetOfficeNumber())
      .Bind(7, c.GetHomeNumber())
      .Bind(8, c.GetETCNumber())
      .Bind(9, c.GetFaxNumber())
      .Bind(10, c.GetEmail())
      .Bind(11, c.GetMemo())
      .Bind(12, c.GetBirthDayMonth())
      .Bind(13, c.GetBirthDayDay())
      .Bind(14, c.GetPictureName());
}

// The copy mark has no column, so loading does not restore it.
void LoadContact(const Statement& s, CPhoneBookItem& c) {
  c.SetIndex(s.Int(0));
  c.SetUSIMIndex(s.Int(1));
  c.SetStoragePosition(static_cast<_STORAGE_POSITION>(s.Int(2)));
  c.SetGroupIndex(s.Int(4));
  c.SetBirthDay(s.Unsigned(12), s.Unsigned(13));
  ItemTexts::Contact(s, c);
}

// A field left out here would keep its old value in the list after a refresh, because Reconcile
// would take the row as equal.
bool SameContact(const Statement& s, const CPhoneBookItem& c) {
  return s.Int(0) == c.GetIndex() && s.Int(1) == c.GetUSIMIndex() && s.Int(2) == c.GetStoragePosition() &&
         s.Int(4) == c.GetGroupIndex() && s.Unsigned(12) == c.GetBirthDayMonth() &&
         s.Unsigned(13) == c.GetBirthDayDay() && TextIs(s, 3, c.GetName()) &&
         TextIs(s, 5, c.GetCellPhoneNumber()) && TextIs(s, 6, c.GetOfficeNumber()) &&
         TextIs(s, 7, c.GetHomeNumber()) && TextIs(s, 8, c.GetETCNumber()) && TextIs(s, 9, c.GetFaxNumber()) &&
         TextIs(s, 10, c.GetEmail()) && TextIs(s, 11, c.GetMemo()) && TextIs(s, 14, c.GetPictureName());
}

void BindMsgGroup(Statement& s, const CMsgGroupItem& g) {
  s.Bind(1, g.GetGroupIndex()).Bind(2, g.GetGroupName());
}

void LoadMsgGroup(const Statement& s, CMsgGroupItem& g) {
  g.SetIndex(s.Int(0));
  g.SetGroupIndex(s.Int(1));
  g.SetGroupName(Text(s, 2));
}

bool SameMsgGroup(const Statement& s, const CMsgGroupItem& g) {
  return s.Int(0) == g.GetIndex() && s.Int(1) == g.GetGroupIndex() && TextIs(s, 2, g.GetGroupName());
}

// The storage side comes first, so the group index is parameter 2 here but parameter 1 for a
// message folder.
void BindPBGroup(Statement& s, const CPBGroupItem& g) {
  s.Bind(1, static_cast<int>(g.GetGroupStoragePosition())).Bind(2, g.GetGroupIndex()).Bind(3, g.GetGroupName());
}

void LoadPBGroup(const Statement& s, CPBGroupItem& g) {
  g.SetIndex(s.Int(0));
  g.SetGroupStoragePosition(static_cast<_STORAGE_POSITION>(s.Int(1)));
  g.SetGroupIndex(s.Int(2));
  g.SetGroupName(Text(s, 3));
}

bool SamePBGroup(const Statement& s, const CPBGroupItem& g) {
  return s.Int(0) == g.GetIndex() && s.Int(1) == g.GetGroupStoragePosition() && s.Int(2) == g.GetGroupIndex() &&
         TextIs(s, 3, g.GetGroupName());
}

}  // namespace datavault
