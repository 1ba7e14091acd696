// The folder menu (menu 11236) that the message table and the card view
// show: the sub-menu of the folder, its items greyed by the number of chosen
// messages and of user folders, the parent asked whether the current
// message takes no answer, tracked with the parent as owner.
#pragma once

#include <afxwin.h>

namespace listcraft {

struct MessageMenuState {
  int folderId = -1;
  int chosen = 0;        // selected rows or marked cards
  bool allChosen = false;
  bool cardView = false;  // the trash takes the user folders' menu; select all stays enabled
};

void ShowMessageFolderMenu(CWnd* parent, const MessageMenuState& state, CPoint ptScreen);

}  // namespace listcraft
