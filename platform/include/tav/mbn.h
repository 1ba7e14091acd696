// The Mobile Broadband service's own calls for tests: what is advised and
// alive, and faults at the connection points.
#pragma once

#include "../win/com.h"

// Sinks advised at any connection point now.
TAVAPI LONG TavMbnAdvisedSinkCount();
// Objects of the service alive now (managers, interfaces, connections, PINs...).
TAVAPI LONG TavMbnLiveObjectCount();
// The next Advise for the event interface iid fails with hr (once).
TAVAPI void TavMbnFailNextAdvise(REFIID iid, HRESULT hr);
