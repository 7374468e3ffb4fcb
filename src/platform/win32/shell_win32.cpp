/*
 * Windows shell services. ShellExecuteW opens addresses and files. SHGetSpecialFolderPathW finds
 * special folders, returned with a trailing backslash. module_path gives the program's folder and
 * file name. Shortcuts are written through the IShellLinkW and IPersistFile COM interfaces. ComPtr
 * releases the interface it holds when it leaves scope, so each early return in create_shortcut
 * releases what was already obtained.
 */
#include "platform/win32/shell_win32.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "platform/win32/utf.h"

namespace korvane::win32 {
namespace {

// Holds one COM interface pointer and releases it in its destructor; a copy would release the same
// pointer a second time.
template <typename T>
struct ComPtr {
  T* p = nullptr;
  ~ComPtr() {
    if (p) p->Release();
  }
};

// Maps the platform folder to its CSIDL constant. The return after the switch catches any value
// outside the listed enumerators and treats it as the desktop.
int csidl_of(platform::SpecialFolder folder) {
  switch (folder) {
    case platform::SpecialFolder::my_documents: return CSIDL_PERSONAL;
    case platform::SpecialFolder::favorites: return CSIDL_FAVORITES;
    case platform::SpecialFolder::desktop: return CSIDL_DESKTOPDIRECTORY;
    case platform::SpecialFolder::windows: return CSIDL_WINDOWS;
    case platform::SpecialFolder::system: return CSIDL_SYSTEM;
  }
  return CSIDL_DESKTOPDIRECTORY;
}

}  // namespace

// While GetModuleFileNameW fills the whole buffer (a sign of truncation), the buffer doubles and
// the call is repeated. For example, 260 characters become 520.
std::wstring module_path() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

void Win32Shell::open_url(const std::string& address) {
  // Failure is not reported: the ShellExecuteW result is discarded.
  ShellExecuteW(nullptr, L"open", to_wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void Win32Shell::shell_execute(const std::string& path) {
  // A null verb runs the file type's default action rather than forcing "open".
  ShellExecuteW(nullptr, nullptr, to_wide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

std::string Win32Shell::special_folder_path(platform::SpecialFolder folder) {
  wchar_t path[MAX_PATH] = {};
  // The folder path is fixed at MAX_PATH characters; when the call fails the result is an empty
  // string.
  if (!SHGetSpecialFolderPathW(nullptr, path, csidl_of(folder), FALSE)) return {};
  std::string result = to_utf8(path);
  if (!result.ends_with('\\')) result += '\\';  // a folder moved to a drive's root is "D:\"
  return result;
}

std::string Win32Shell::run_directory() {
  const std::wstring path = module_path();
  // The result has no trailing backslash, unlike special_folder_path.
  return to_utf8(path.substr(0, path.find_last_of(L'\\')));
}

std::string Win32Shell::executable_name() {
  const std::wstring path = module_path();
  return to_utf8(path.substr(path.find_last_of(L'\\') + 1));
}

bool Win32Shell::create_shortcut(const std::string& link_path, const std::string& target) {
  // The link path goes through platform::shortcut_file_path before it is used as the file name.
  const std::wstring link = to_wide(platform::shortcut_file_path(link_path));

  ComPtr<IShellLinkW> shell_link;
  // COM must already be initialised on the calling thread; otherwise creation fails and the method
  // returns false.
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&shell_link.p)))) {
    return false;
  }
  shell_link.p->SetPath(to_wide(target).c_str());
  ComPtr<IPersistFile> file;
  if (FAILED(shell_link.p->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.p)))) return false;
  // The result depends only on Save; the shortcut file exists only if this succeeds.
  return SUCCEEDED(file.p->Save(link.c_str(), TRUE));
}

}  // namespace korvane::win32
