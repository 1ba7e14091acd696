#include "MessageFolderMenu.h"

#include "DatavaultSingleTone.h"
#include "FolderIds.h"
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "SQLEngine.h"

namespace listcraft {

namespace {

enum : UINT {
  kReply = 32789,
  kForward = 32790,
  kToUserFolder = 32792,
  kMarkSpam = 32793,
  kAddToPhoneBook = 32772,
  kMessenger = 32818,
  kSelectAll = 32797,
  kSend = 32799,
  kUserToUserFolder = 32802,
};

void Gray(HMENU menu, UINT id) { ::EnableMenuItem(menu, id, MF_BYCOMMAND | MF_GRAYED); }

// The sub-menu of the folder with its folder-specific greying; null for a
// folder without menu.
HMENU FolderPopup(HMENU menu, const MessageMenuState& s, int g) {
  int n = s.chosen, id = s.folderId;
  HMENU popup = nullptr;
  switch (id) {
    case MSG_FOLDER_SIM_INBOX:
    case MSG_FOLDER_PC_INBOX:
      if (!(popup = ::GetSubMenu(menu, id == MSG_FOLDER_SIM_INBOX ? 0 : 2))) break;
      if (n != 1) Gray(popup, kReply), Gray(popup, kForward), Gray(popup, kAddToPhoneBook);
      if (g == 0) Gray(popup, kToUserFolder);
      break;
    case MSG_FOLDER_SIM_SENT:
    case MSG_FOLDER_PC_SENT:
      if (!(popup = ::GetSubMenu(menu, id == MSG_FOLDER_SIM_SENT ? 1 : 3))) break;
      if (n != 1) Gray(popup, kForward), Gray(popup, kAddToPhoneBook);
      if (g == 0) Gray(popup, kToUserFolder);
      break;
    case MSG_FOLDER_DRAFTS:
      if (!(popup = ::GetSubMenu(menu, 4))) break;
      if (n == 1) ::EnableMenuItem(popup, kSend, MF_BYCOMMAND | MF_ENABLED);
      else Gray(popup, kSend), Gray(popup, kAddToPhoneBook);
      break;
    case MSG_FOLDER_SPAM:
      if (!(popup = ::GetSubMenu(menu, 5))) break;
      if (g == 0) Gray(popup, kToUserFolder);
      if (n != 1) Gray(popup, kAddToPhoneBook);
      break;
    case MSG_FOLDER_SIM_ROOT:
    case MSG_FOLDER_PC_ROOT:
    case MSG_FOLDER_NONE:
    case MSG_FOLDER_SEARCH:
      if (!(popup = ::GetSubMenu(menu, 7))) break;
      if (n != 1) Gray(popup, kAddToPhoneBook);
      break;
    case MSG_FOLDER_TRASH:
      if (!s.cardView) {
        if (!(popup = ::GetSubMenu(menu, 8))) break;
        if (g < 2) Gray(popup, kUserToUserFolder);
        break;
      }
      [[fallthrough]];
    default:
      if (id == MSG_FOLDER_TRASH || id == MSG_FOLDER_UNASSIGNED || id >= MSG_FOLDER_USER_ROOT) {
        if (!(popup = ::GetSubMenu(menu, 6))) break;
        if (g < 2) Gray(popup, kUserToUserFolder);
        if (n != 1) Gray(popup, kAddToPhoneBook);
      }
      break;
  }
  return popup;
}

}  // namespace

void ShowMessageFolderMenu(CWnd* parent, const MessageMenuState& s, CPoint ptScreen) {
  HMENU menu = CGlobalFunction::GetMenuFromResource(11236);
  if (!menu) return;
  int g = 0;
  if (CSQLEngine* engine = CDatavaultSingleTone<CSQLEngine>::GetSingleTone())
    g = (int)engine->GetCurrentMsgGroupItemList()->GetCount();
  HMENU popup = FolderPopup(menu, s, g);
  if (popup) {
    if (s.allChosen) {
      CString deselect = CGlobalFunction::GetStringFromResource(456) + u"\tCtrl+Shift+A";
      ::ModifyMenuW(popup, kSelectAll, MF_BYCOMMAND | MF_STRING, kSelectAll, deselect);
    } else {
      bool enable = s.cardView || s.chosen >= 1;
      ::EnableMenuItem(popup, kSelectAll, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
    }
    if (parent && parent->SendMessage(WM_LIST_CONTEXT_MENU, 0, 0) != 0)
      Gray(popup, kReply), Gray(popup, kMarkSpam), Gray(popup, kAddToPhoneBook), Gray(popup, kMessenger);
    if (s.chosen != 1) Gray(popup, kMessenger);
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, 0, parent ? parent->GetSafeHwnd() : nullptr,
                     nullptr);
  }
  ::DestroyMenu(menu);
}

}  // namespace listcraft
