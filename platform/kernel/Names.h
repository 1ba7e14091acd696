// The namespace of named events, mutexes and semaphores of this process.
#pragma once

#include "Objects.h"

#include <functional>

namespace tav {

// Looks the name up; when it names nothing, makes the object with create
// (which may return null to fail) and enters it. existed tells which happened.
// An object of another kind under the name is an error (ERROR_INVALID_HANDLE).
std::shared_ptr<KernelObject> FindOrCreateNamed(const std::u16string& name, ObjectKind kind,
                                                const std::function<std::shared_ptr<KernelObject>()>& create,
                                                bool& existed);
// The named object of this process, null when there is none.
std::shared_ptr<KernelObject> FindNamed(const std::u16string& name);

}  // namespace tav
