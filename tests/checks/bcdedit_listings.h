#pragma once
// Boot configuration listings as bcdedit prints them (CR LF line ends), for
// the UEFI test natively and under Wine.
#include <string_view>

namespace korvane::test_listings {

inline constexpr std::string_view kBios =
    "\r\nWindows Boot Manager\r\n--------------------\r\n"
    "identifier              {bootmgr}\r\n"
    "device                  partition=\\Device\\HarddiskVolume1\r\n"
    "description             Windows Boot Manager\r\n"
    "locale                  zh-CN\r\n"
    "default                 {current}\r\n"
    "displayorder            {current}\r\n"
    "timeout                 30\r\n"
    "\r\nWindows Boot Loader\r\n-------------------\r\n"
    "identifier              {current}\r\n"
    "device                  partition=C:\r\n"
    "path                    \\Windows\\system32\\winload.exe\r\n"
    "description             Windows 7\r\n"
    "osdevice                partition=C:\r\n"
    "systemroot              \\Windows\r\n";

inline constexpr std::string_view kUefi =
    "\r\nWindows Boot Manager\r\n--------------------\r\n"
    "identifier              {bootmgr}\r\n"
    "device                  partition=\\Device\\HarddiskVolume2\r\n"
    "path                    \\EFI\\Microsoft\\Boot\\bootmgfw.efi\r\n"
    "description             Windows Boot Manager\r\n"
    "default                 {current}\r\n"
    "\r\nWindows Boot Loader\r\n-------------------\r\n"
    "identifier              {current}\r\n"
    "device                  partition=C:\r\n"
    "path                    \\Windows\\system32\\winload.efi\r\n"
    "description             Windows 10\r\n"
    "systemroot              \\Windows\r\n";

// The folder spelt with a capital S, as some listings show it.
inline constexpr std::string_view kCapitalSystem32 =
    "\r\nWindows Boot Loader\r\n-------------------\r\n"
    "identifier              {current}\r\n"
    "path                    \\Windows\\System32\\winload.efi\r\n"
    "description             Windows 10\r\n";

// The loader path is the last thing printed, with no line break after it.
inline constexpr std::string_view kUnterminated =
    "\r\nWindows Boot Loader\r\n-------------------\r\n"
    "identifier              {current}\r\n"
    "path                    \\Windows\\system32\\winload.efi";

// What bcdedit says without administrator rights; it writes no loader path.
inline constexpr std::string_view kAccessDenied =
    "The boot configuration data store could not be opened.\r\nAccess is denied.\r\n";

}  // namespace korvane::test_listings
