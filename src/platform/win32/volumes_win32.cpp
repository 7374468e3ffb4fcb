/*
 * Answers two questions about a volume through Win32. The first is which disk and partition a
 * drive letter sits on, found by sending a device-number query to the volume's device. The second
 * is which file system a root path holds. Every failure comes back as nullopt.
 */
#include "platform/win32/volumes_win32.h"

#include <windows.h>
#include <winioctl.h>

#include "platform/win32/utf.h"

namespace korvane::win32 {

std::optional<platform::StorageDeviceNumber> Win32Volumes::storage_device_number(char letter) {
  const bool is_letter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
  if (!is_letter) return std::nullopt;
  // For 'C' this builds "\\.\C:", the volume's device rather than its root folder.
  const std::wstring volume = std::wstring(L"\\\\.\\") + static_cast<wchar_t>(letter) + L":";
  // No access rights: the device number is a query, which needs neither an
  // administrator nor a volume that no one holds locked or open unshared.
  HANDLE handle = CreateFileW(volume.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  STORAGE_DEVICE_NUMBER number{};
  DWORD returned = 0;
  const BOOL answered = DeviceIoControl(handle, IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number, sizeof(number),
                                        &returned, nullptr);
  // The handle is closed before the result is checked, so it is released on both outcomes.
  CloseHandle(handle);
  if (!answered) return std::nullopt;
  return platform::StorageDeviceNumber{number.DeviceType, number.DeviceNumber, number.PartitionNumber};
}

std::optional<std::string> Win32Volumes::volume_file_system(const std::string& root) {
  wchar_t name[MAX_PATH + 1] = {};
  // The buffer holds MAX_PATH characters plus the terminator, and the last argument passes that
  // full size. The root is passed as given, so it must be a form GetVolumeInformationW accepts.
  if (!GetVolumeInformationW(to_wide(root).c_str(), nullptr, 0, nullptr, nullptr, nullptr, name, MAX_PATH + 1)) {
    return std::nullopt;
  }
  // The array converts to a view that ends at the first NUL, so the zeroed tail of the buffer is
  // not copied.
  return to_utf8(name);
}

}  // namespace korvane::win32
