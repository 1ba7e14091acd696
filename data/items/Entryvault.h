// The value classes of Entryvault.
#pragma once

#include "MessageItem.h"
#include "MsgGroupItem.h"
#include "PBGroupItem.h"
#include "PhoneBookItem.h"
