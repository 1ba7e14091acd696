// The record a two-way contact sync hands to the conflict dialog: the pairs
// to decide come in, the decided sides go out. The lists belong to the run.
#pragma once

#include <afxtempl.h>

#include "PhoneBookItem.h"

typedef CList<CPhoneBookItem, CPhoneBookItem&> CPhoneBookItemList;

struct _CUSTOM_SYNC_PARAM {
  CPhoneBookItemList* pOLItemsToDelete;   // out: address-book versions deleted (the PC wins)
  CPhoneBookItemList* pPCItemsToOutlook;  // out: PC versions written as new contacts (the PC wins)
  CPhoneBookItemList* pPCItemsToRemove;   // out: PC versions removed from the database (the address book wins)
  CPhoneBookItemList* pOLItemsToPC;       // out: address-book versions stored in the database (the address book wins)
  CPhoneBookItemList* pOLConflictItems;   // in: the address-book side of each pair
  CPhoneBookItemList* pPCConflictItems;   // in: the PC side, in the same order
};
