// How each kind of item maps onto its table: the statements, the binding of
// an item's fields to parameters, and the reading of a row back into an item
// or its comparison with one (so a refresh leaves equal items untouched).
#pragma once

#include <Entryvault.h>

#include "Sqlite.h"

namespace datavault {

// Messages: fields bound as parameters 1 to 15, in the column order of the
// select (after the key in column 0).
inline constexpr char kInsertMessage[] =
    "INSERT INTO messages(usim_index, msg_type, folder, storage, index_array, body, number,"
    " time_high, time_low, is_read, duplicate, ref_number, no_reply, duplicate_pass, msg_class,"
    " long_parts, long_length, broken)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)";
// Parameters 1 to 15 are the same as in the insert, so BindMessage fills both; the key is 16. The
// columns long_parts, long_length and broken are not named, so a replaced message keeps what was
// stored with it at first.
inline constexpr char kUpdateMessage[] =
    "UPDATE messages SET usim_index = ?1, msg_type = ?2, folder = ?3, storage = ?4,"
    " index_array = ?5, body = ?6, number = ?7, time_high = ?8, time_low = ?9, is_read = ?10,"
    " duplicate = ?11, ref_number = ?12, no_reply = ?13, duplicate_pass = ?14, msg_class = ?15"
    " WHERE id = ?16";
// The order by id is needed: Reconcile walks rows and list together by rising key. The three
// long-message columns are not read back.
inline constexpr char kSelectMessages[] =
    "SELECT id, usim_index, msg_type, folder, storage, index_array, body, number, time_high,"
    " time_low, is_read, duplicate, ref_number, no_reply, duplicate_pass, msg_class"
    " FROM messages ORDER BY id";
// Deleting a key that does not exist succeeds and changes no row, so success has to be read from
// the number of changed rows.
inline constexpr char kDeleteMessage[] = "DELETE FROM messages WHERE id = ?1";
// The fields BindMessage fills. The key of the update comes right after them, as 16; the insert's
// parameters 16 to 18 are not counted.
inline constexpr int kMessageFields = 15;

void BindMessage(Statement& s, const CMessageItem& item);
// The statement has to stand on a row of kSelectMessages.
void LoadMessage(const Statement& s, CMessageItem& item);
// Compares the key as well as the fields, so an item that was never stored does not match.
bool SameMessage(const Statement& s, const CMessageItem& item);

// Contacts: parameters 1 to 14.
inline constexpr char kInsertContact[] =
    "INSERT INTO contacts(usim_index, storage, name, group_index, cell, office, home, other, fax,"
    " email, memo, birth_month, birth_day, picture)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)";
// BindContact fills 1 to 14; the key is 15.
inline constexpr char kUpdateContact[] =
    "UPDATE contacts SET usim_index = ?1, storage = ?2, name = ?3, group_index = ?4, cell = ?5,"
    " office = ?6, home = ?7, other = ?8, fax = ?9, email = ?10, memo = ?11, birth_month = ?12,"
    " birth_day = ?13, picture = ?14 WHERE id = ?15";
// Column N is parameter N of the insert: name is 3 in both, picture 14.
inline constexpr char kSelectContacts[] =
    "SELECT id, usim_index, storage, name, group_index, cell, office, home, other, fax, email,"
    " memo, birth_month, birth_day, picture FROM contacts ORDER BY id";
inline constexpr char kDeleteContact[] = "DELETE FROM contacts WHERE id = ?1";
// The update's key comes right after these, as parameter 15.
inline constexpr int kContactFields = 14;

void BindContact(Statement& s, const CPhoneBookItem& item);
void LoadContact(const Statement& s, CPhoneBookItem& item);
bool SameContact(const Statement& s, const CPhoneBookItem& item);

// Message folders: parameters 1 and 2.
inline constexpr char kInsertMsgGroup[] = "INSERT INTO message_folders(group_index, name) VALUES(?1, ?2)";
// The key is parameter 3, after the two fields of BindMsgGroup.
inline constexpr char kUpdateMsgGroup[] = "UPDATE message_folders SET group_index = ?1, name = ?2 WHERE id = ?3";
inline constexpr char kSelectMsgGroups[] = "SELECT id, group_index, name FROM message_folders ORDER BY id";
inline constexpr char kDeleteMsgGroup[] = "DELETE FROM message_folders WHERE id = ?1";

void BindMsgGroup(Statement& s, const CMsgGroupItem& item);
void LoadMsgGroup(const Statement& s, CMsgGroupItem& item);
bool SameMsgGroup(const Statement& s, const CMsgGroupItem& item);

// Contact groups: parameters 1 to 3.
inline constexpr char kInsertPBGroup[] =
    "INSERT INTO contact_groups(storage, group_index, name) VALUES(?1, ?2, ?3)";
// One field more than a message folder, so the key is parameter 4.
inline constexpr char kUpdatePBGroup[] =
    "UPDATE contact_groups SET storage = ?1, group_index = ?2, name = ?3 WHERE id = ?4";
// Ordered by id for the same reason as the other selects: the refresh depends on rising keys.
inline constexpr char kSelectPBGroups[] =
    "SELECT id, storage, group_index, name FROM contact_groups ORDER BY id";
inline constexpr char kDeletePBGroup[] = "DELETE FROM contact_groups WHERE id = ?1";

void BindPBGroup(Statement& s, const CPBGroupItem& item);
void LoadPBGroup(const Statement& s, CPBGroupItem& item);
bool SamePBGroup(const Statement& s, const CPBGroupItem& item);

}  // namespace datavault
