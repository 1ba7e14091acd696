// The phone-book window's operations on contacts: starting a new contact,
// storing a new or edited one, deleting the selected ones, the photo
// buttons, the SIM checks and the search. Every change goes to the main
// view, which writes the database and the SIM.
#include <CommonFlagAdapter.h>

#include "ContactrixFrame.h"
#include "FileCustomDlg.h"
#include "GlobalFunction.h"
#include "MessageBoxDialog.h"
#include "MessageTable.h"
#include "PhotoRegDlg.h"
#include "RoutelayAdapter.h"

#include <algorithm>

namespace {

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

bool NameIsBlank(const CPhoneBookItem& c) {
  CString name(c.GetName());
  // Trims a copy, so a name of nothing but spaces counts as blank while the contact keeps its
  // text.
  name.Trim();
  return name.IsEmpty();
}

// The answer of the main view that stored an edited contact without its
// e-mail address.
constexpr LRESULT kStoredWithoutEmail = -2;

}  // namespace

LRESULT CContactrixFrame::OnAddingNewPhonebook(WPARAM, LPARAM) {
  // A running edit is not thrown away: the user gets a message, and the selection and the preview
  // stay as they are.
  if (m_bEditing) {
    Notice(377);
    return 0;
  }
  m_listPane.List().SetAllItemsUnSelected();
  m_preview.ResetModificationMode();
  CPhoneBookItem contact;
  contact.SetBirthDay(0, 0);
  // The open folder decides the storage and the group in which the new contact starts.
  const contactrix::Placement place = contactrix::PlaceNewContact(m_nFolderId);
  if (place.storage == STORAGE_POSITION_USIM) {
    CWnd* main = AfxGetMainWnd();
    const LRESULT info = main && ::IsWindow(main->GetSafeHwnd()) ? main->SendMessage(WM_GET_STORAGE_INFO, 0, 2) : 0;
    // Free entries sit in the upper 16 bits and the capacity in the lower: 0x000301F4 is 3 free of
    // 500. Without a main window both read as 0, which refuses the contact as on a full SIM.
    const int freeCount = (int)((info >> 16) & 0xFFFF), capacity = (int)(info & 0xFFFF);
    if (freeCount == 0) {
      CString text;
      text.Format(Text(384), capacity);
      Notice(text);
      return 0;
    }
  }
  contact.SetStoragePosition(place.storage);
  contact.SetGroupIndex(place.groupIndex);
  m_preview.SetRegisterMode();
  const int mode = place.storage == STORAGE_POSITION_USIM ? PB_PREVIEW_EDIT_USIM : PB_PREVIEW_EDIT_PC;
  if (m_preview.GetCurrentMode() != mode) {
    // The pane reports the change of mode itself.
    m_preview.SetPhoneBookPreviewMode(mode);
  }
  m_preview.SetPhoneBookItem(&contact);
  m_preview.SetNameFocus();
  return 0;
}

LRESULT CContactrixFrame::OnRegisterNewPhoneBook(WPARAM, LPARAM) {
  RegisterNewPhoneBookItem();
  return 0;
}

LRESULT CContactrixFrame::OnModifiedPhoneBookItem(WPARAM, LPARAM) {
  ModifiedPhoneBookItem();
  return 0;
}

void CContactrixFrame::ShowViewingModeFor(const CPhoneBookItem& contact) {
  m_preview.SetPhoneBookPreviewMode(contact.GetStoragePosition() == STORAGE_POSITION_USIM ? PB_PREVIEW_VIEW_USIM
                                                                                          : PB_PREVIEW_VIEW_PC);
}

// The order matters: the folder is selected and its list filled before the contact is selected,
// because its row must exist by then.
void CContactrixFrame::ShowStoredContact(const CPhoneBookItem& contact, int folderId) {
  m_treePane.UpdateFolderCount();
  m_treePane.SelectFolderNow(folderId);
  // The search folder is not filled again here. ModifiedPhoneBookItem, which can pass it, has
  // already replaced the changed entry in the list pane.
  if (folderId != PB_GROUP_SEARCH) m_listPane.DisplayPBItemsInFolder(folderId);
  m_listPane.SelectPBItem(contact);
  ShowViewingModeFor(contact);
  m_preview.SetPhoneBookItem(&contact);
}

// New and edited contacts pass one rule: a name that is not blank, an
// e-mail address or a number, and a valid address when one is given.
static UINT EntryRefusal(const CPhoneBookItem& c) {
  // The result is the id of the message to show, and 0 accepts the contact.
  if (NameIsBlank(c)) return 378;
  // One of the two is enough. A contact with a number and no address passes here and also skips
  // the format check below.
  if (!*c.GetEmail() && contactrix::HasNoNumber(c)) return 381;
  if (*c.GetEmail() && !CGlobalFunction::CheckEmailFormat(c.GetEmail())) return 701;
  return 0;
}

void CContactrixFrame::RegisterNewPhoneBookItem() {
  CPhoneBookItem contact;
  // The pane's original comes first and the edited state is put over it, so what the user entered
  // has the last word.
  m_preview.GetOriginPBItem(contact);
  m_preview.GetCurrentEditingPBItem(contact);
  if (contact.GetStoragePosition() == STORAGE_POSITION_USIM && !ModemConnected()) {
    Notice(380);
    return;
  }
  if (const UINT refusal = EntryRefusal(contact)) {
    Notice(refusal);
    return;
  }
  // The view answers -1 when nothing was stored. The pane is left alone then, and the entry is
  // still there for another try.
  if (ToView(WM_SAVE_ITEM, (WPARAM)&contact, 1) == -1) {
    Notice(391);
    return;
  }
  Notice(382);
  ShowStoredContact(contact, contactrix::FolderOfContact(contact));
}

void CContactrixFrame::ModifiedPhoneBookItem() {
  CPhoneBookItem edited, origin;
  m_preview.GetOriginPBItem(origin);
  edited = origin;
  m_preview.GetCurrentEditingPBItem(edited);
  if (edited.GetStoragePosition() == STORAGE_POSITION_USIM && !ModemConnected()) {
    Notice(380);
    return;
  }
  // Nothing changed, so nothing is written: the pane goes back to viewing and shows the original.
  if (edited == origin) {
    if (edited.GetStoragePosition() == STORAGE_POSITION_PC) {
      m_preview.SetPhoneBookPreviewMode(PB_PREVIEW_VIEW_PC);
    } else if (m_preview.GetCurrentMode() != PB_PREVIEW_VIEW_USIM) {
      m_preview.SetPhoneBookPreviewMode(PB_PREVIEW_VIEW_USIM);
      m_preview.SetPhoto(u"");
    }
    m_preview.SetPhoneBookItem(&origin);
    return;
  }
  // A blank name is handled apart from the other refusals: the pane returns to the original
  // contact and the edit is dropped. EntryRefusal below therefore does not meet a blank name on
  // this path.
  if (NameIsBlank(edited)) {
    Notice(378);
    ShowViewingModeFor(origin);
    m_preview.SetPhoneBookItem(&origin);
    return;
  }
  // Carries over the original's SIM index, so that the old and new states in the pair refer to the
  // same SIM entry.
  edited.SetUSIMIndex(origin.GetUSIMIndex());
  // The rule of a new contact holds for an edited one too; the pane keeps
  // the entry for another try.
  if (const UINT refusal = EntryRefusal(edited)) {
    m_preview.SetModifiicationMode();
    Notice(refusal);
    return;
  }
  contactrix::ContactList before, after;
  before.AddTail(origin);
  after.AddTail(edited);
  // The flag brackets the replacement and is lowered straight after it, before the answer is
  // looked at. The early return on -1 would otherwise leave it set.
  ToView(WM_SET_PB_ITEM_MODIFIED, 1);
  const LRESULT answer = ToView(WM_REPLACE_PB_ITEM_LIST, (WPARAM)&before, (LPARAM)&after);
  ToView(WM_SET_PB_ITEM_MODIFIED, 0);
  if (answer == -1) {
    // Nothing was stored: say so, and keep the entry in the pane.
    m_preview.SetModifiicationMode();
    Notice(391);
    return;
  }
  // Without its e-mail address the contact is stored only in part: the
  // user is told, and the address stays in what the window shows.
  Notice(answer == kStoredWithoutEmail ? IDS_PB_EMAIL_NOT_STORED : 393);
  // An edit made from the search results stays there; otherwise the window goes to the folder the
  // contact now belongs to, which may differ from the one open before.
  const int folder = m_treePane.GetCurrentFolderId() == PB_GROUP_SEARCH ? PB_GROUP_SEARCH
                                                                         : contactrix::FolderOfContact(edited);
  for (POSITION pos = m_searched.GetHeadPosition(); pos; m_searched.GetNext(pos)) {
    // The search list still holds the old state, so it is compared with the original, not with the
    // edited contact.
    if (m_searched.GetAt(pos) == origin) {
      m_searched.SetAt(pos, edited);
      m_listPane.ReplaceSearchedPBItemList(m_searched);
      break;
    }
  }
  ShowStoredContact(edited, folder);
}

LRESULT CContactrixFrame::OnNoModifiedContents(WPARAM wParam, LPARAM) {
  // Codes 1 to 3 give the same messages as EntryRefusal for a blank name, no number or address,
  // and a bad address. Other values mean there was nothing to change.
  switch (wParam) {
    case 1: Notice(378); break;
    case 2: Notice(381); break;
    case 3: Notice(701); break;
    default: Notice(379); break;
  }
  return 0;
}

LRESULT CContactrixFrame::OnCheckModemStatus(WPARAM, LPARAM) {
  // Returns 1 with a modem. The 0 below comes after the user has been told, so a caller need not
  // report it again.
  if (ModemConnected()) return 1;
  Notice(380);
  return 0;
}

LRESULT CContactrixFrame::OnNotifyLimitedUsimCount(WPARAM wParam, LPARAM lParam) {
  CString text;
  text.Format(Text(384), (int)wParam);
  auto* caption = reinterpret_cast<LPCTSTR>(lParam);
  // wParam is the SIM's capacity for the text; lParam may point to a caption, and null falls back
  // to text 151.
  CMessageBoxDialog box(this, text, caption ? CString(caption) : Text(151), 0x30, 0);
  box.SetTimeout(4, 0);
  box.DoModal();
  return 0;
}

LRESULT CContactrixFrame::OnDeleteKeyDown(WPARAM, LPARAM) { return OnDeleteSelectedPBItem(0, 0); }

LRESULT CContactrixFrame::OnDeleteSelectedPBItem(WPARAM, LPARAM) {
  contactrix::ContactList selected;
  m_listPane.GetSelectedPBItemList(selected);
  if (selected.IsEmpty()) {
    Notice(396);
    return 0;
  }
  if (AfxMessageBox(Text(397), MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
  // A single contact is deleted at once. For more, the progress dialog is shown first and a timer
  // is set for one second later, so this handler returns before that work starts.
  if (selected.GetCount() == 1) {
    SelectedPhoneBookItemToDelete();
    return 0;
  }
  const CString empty;
  ShowProgressDialog(Text(536), &empty, 0, 1);
  SendMessage(WM_SET_PROGRESS_STATUS, 0, (LPARAM)selected.GetCount());
  SetTimer(kTimerDelete, 1000, nullptr);
  return 0;
}

void CContactrixFrame::SelectedPhoneBookItemToDelete() {
  EnableWindow(FALSE);
  contactrix::ContactList selected;
  // Reads the selection afresh instead of being handed a list, so the rows must still be selected
  // when it runs.
  m_listPane.GetSelectedPBItemList(selected);
  ToView(WM_DELETE_ITEMS, (WPARAM)&selected, 1);
  m_treePane.UpdateFolderCount();
  m_preview.SetPhoneBookItem(nullptr);
  bool removed = false;
  for (POSITION del = selected.GetHeadPosition(); del;) {
    const CPhoneBookItem& gone = selected.GetNext(del);
    for (POSITION pos = m_searched.GetHeadPosition(); pos;) {
      // GetNext moves `pos` on before the entry is removed, so the walk does not continue from a
      // deleted position. There is no break: equal entries are removed too.
      POSITION at = pos;
      if (m_searched.GetNext(pos) == gone) {
        m_searched.RemoveAt(at);
        removed = true;
      }
    }
  }
  // The search folder of the tree shows the number of results and is renewed only if one of them
  // went.
  if (removed) m_treePane.Tree().AddSearchedPBItemFolder((UINT)m_searched.GetCount());
  HideProgressDialog();
  m_listPane.ReplaceSearchedPBItemList(m_searched);
  // The folder is remembered and selected again by a timer 100 ms later, not within this call.
  m_nFolderToReselect = m_nFolderId;
  SetTimer(kTimerReselect, 100, nullptr);
  EnableWindow(TRUE);
}

LRESULT CContactrixFrame::OnAddPhoto(WPARAM, LPARAM) {
  CFileCustomDlg choose(TRUE, u"jpg", nullptr, OFN_HIDEREADONLY, u"Image Files(*.jpg) | *.jpg||", this);
  if (choose.DoModal() != IDOK) return 0;
  const CString source = choose.GetPathName();
  if (source.IsEmpty()) return 0;
  CPhotoRegDlg editor(this);
  editor.m_strPhotoPath = source;
  if (editor.DoModal() != IDOK) return 0;
  // The editor leaves the stored picture's path; the contact keeps its name.
  const CString stored = editor.m_strPhotoPath;
  // For "C:\p\a.jpg" the last separator is at 4, and Mid(5) gives "a.jpg". Without a separator -1
  // + 1 is 0 and the whole text is kept.
  const int slash = std::max(stored.ReverseFind(u'\\'), stored.ReverseFind(u'/'));
  m_strPhotoName = stored.Mid(slash + 1);
  m_preview.SetPhoto(m_strPhotoName);
  m_preview.ChangePhotoButton(1);
  return 0;
}

LRESULT CContactrixFrame::OnRemovePhoto(WPARAM, LPARAM) {
  // Drops the name and clears the preview; the picture file itself is not touched here.
  m_strPhotoName.Empty();
  m_preview.SetPhoto(m_strPhotoName);
  m_preview.ChangePhotoButton(0);
  return 0;
}

LRESULT CContactrixFrame::OnSearchKeyWord(WPARAM wParam, LPARAM) {
  // A null pointer is searched for as an empty keyword.
  CString keyword(reinterpret_cast<LPCTSTR>(wParam) ? reinterpret_cast<LPCTSTR>(wParam) : _T(""));
  keyword.MakeLower();
  if (!m_pContacts || m_pContacts->IsEmpty()) {
    Notice(273);
    return 0;
  }
  // Matches are gathered in a list of their own, so a search without a hit leaves the previous
  // results in m_searched and on screen.
  contactrix::ContactList found;
  for (POSITION pos = m_pContacts->GetHeadPosition(); pos;) {
    CPhoneBookItem& c = m_pContacts->GetNext(pos);
    if (contactrix::MatchesKeyword(c, keyword)) found.AddTail(c);
  }
  if (found.IsEmpty()) {
    Notice(273);
    return 0;
  }
  m_searched.RemoveAll();
  for (POSITION pos = found.GetHeadPosition(); pos;) m_searched.AddTail(found.GetNext(pos));
  // The folder and the pane's list are brought up to date before the folder is selected and shown,
  // so the display finds the new results.
  m_treePane.Tree().AddSearchedPBItemFolder((UINT)m_searched.GetCount());
  m_listPane.SetSearchedPBItemList(m_searched);
  m_treePane.SelectFolderNow(PB_GROUP_SEARCH);
  m_listPane.DisplayPBItemsInFolder(PB_GROUP_SEARCH);
  return 0;
}
