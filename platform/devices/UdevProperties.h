// The properties of a libudev device, completed from its USB parents' sysfs
// attributes where no udev database has them.
#pragma once

#include <tav/devices.h>

struct udev_device;

namespace tav::devices {

DeviceProperties UdevDeviceProperties(udev_device* dev);

}  // namespace tav::devices
