// The user's three folders backed up and restored by the program's own
// windows on real (Wine) files: nested folders, Chinese names, hidden and
// read-only files, a path past MAX_PATH, a name of near 255 characters and a
// few megabytes. A helper thread works the dialogs as a person would while
// the test thread runs the main window. Screenshots of a dialog mid-run, its
// completion box, a failure box and the image list after the main page's
// backup.
//
// It writes into the prefix's user folders, so it runs only when
// tests/wine/scenario-data-backup has made sure they are the prefix's own.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <thread>

#include "app/start.h"
#include "databackup/folder_copy.h"
#include "forms/data_backup_window.h"
#include "forms/data_restore_window.h"
#include "forms/main_window.h"
#include "platform/win32/utf.h"
#include "poll.h"
#include "win32_machine.h"
#include "window_shot.h"

namespace korvane::win32 {
namespace {

namespace mw = forms::main_window;
using ui::Property;

// ---- files, through the W functions ----

struct FileFacts {
  std::string bytes;
  DWORD attributes;  // read-only, hidden and system only
  friend bool operator==(const FileFacts&, const FileFacts&) = default;
};
using Tree = std::map<std::wstring, FileFacts>;  // relative path -> facts

constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

std::wstring long_form(const std::wstring& path) { return L"\\\\?\\" + path; }

void make_folders(const std::wstring& path) {
  for (std::size_t end = path.find(L'\\', 3); end != std::wstring::npos; end = path.find(L'\\', end + 1))
    CreateDirectoryW(long_form(path.substr(0, end)).c_str(), nullptr);
  CreateDirectoryW(long_form(path).c_str(), nullptr);
}

void put_file(const std::wstring& path, const std::string& bytes, DWORD attributes = 0) {
  make_folders(path.substr(0, path.rfind(L'\\')));
  const HANDLE file = CreateFileW(long_form(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << to_utf8(path);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  if (attributes) SetFileAttributesW(long_form(path).c_str(), attributes);
}

std::string bytes_of(const std::wstring& path) {
  const HANDLE file = CreateFileW(long_form(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<unreadable>";
  std::string bytes;
  char buffer[1 << 16];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

// Calls `visit(relative path, find data)` for everything below `root`.
void walk(const std::wstring& root, const std::wstring& relative,
          const std::function<void(const std::wstring&, const WIN32_FIND_DATAW&)>& visit) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(long_form(root + relative + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = relative + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) walk(root, path + L"\\", visit);
    visit(path, found);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

Tree tree_of(const std::wstring& root) {
  Tree tree;
  walk(root, L"", [&](const std::wstring& path, const WIN32_FIND_DATAW& found) {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      tree[path] = {bytes_of(root + path), found.dwFileAttributes & kKeptAttributes};
  });
  return tree;
}

// Deletes everything below `root`, children before their folders.
void empty_folder(const std::wstring& root) {
  walk(root, L"", [&](const std::wstring& path, const WIN32_FIND_DATAW& found) {
    const std::wstring full = long_form(root + path);
    SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveDirectoryW(full.c_str());
    else DeleteFileW(full.c_str());
  });
}

std::wstring special_folder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  SHGetSpecialFolderPathW(nullptr, path, csidl, FALSE);
  return std::wstring(path) + L"\\";
}

// ---- a person at the dialogs ----

using testing_support::wait_until;

struct ChildSearch {
  std::wstring text;
  HWND found = nullptr;
};

BOOL CALLBACK match_child(HWND child, LPARAM context) {
  auto* search = reinterpret_cast<ChildSearch*>(context);
  wchar_t buffer[256] = {};
  GetWindowTextW(child, buffer, 256);
  if (search->text == buffer) search->found = child;
  return search->found == nullptr;
}

HWND child_with_text(HWND parent, const std::wstring& text) {
  ChildSearch search{text};
  EnumChildWindows(parent, match_child, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string text_of_box(HWND box) {
  wchar_t buffer[2048] = {};
  GetDlgItemTextW(box, 0xFFFF, buffer, 2048);  // the message's static control
  return to_utf8(buffer);
}

// The dialog titled `title` once it is shown with every control named, or nullptr.
HWND shown_dialog(const std::wstring& title, const std::vector<std::wstring>& boxes, const std::wstring& start = {}) {
  const HWND dialog = FindWindowW(nullptr, title.c_str());
  if (!dialog || !IsWindowVisible(dialog)) return nullptr;
  for (const std::wstring& caption : boxes)
    if (!child_with_text(dialog, caption)) return nullptr;
  return start.empty() || child_with_text(dialog, start) ? dialog : nullptr;
}

struct DialogRun {
  std::wstring title;                  // "备份资料" or "恢复资料"
  std::vector<std::wstring> boxes;     // captions of the check boxes to tick
  std::wstring start;                  // the start button's caption
  ui::Control progress_text;           // 透明标签2
  std::wstring shot_prefix;            // screenshots: <prefix>-running, <prefix>-done
  // What the helper saw.
  bool started = false;
  bool saw_running = false;
  std::string box_text;
};

// Works one dialog from the helper thread: ticks, starts, shoots a frame
// mid-run, then reads, shoots and closes the completion box. Whatever goes
// wrong, it closes the dialog so that the test thread gets its window back.
void work_dialog(Win32UiRuntime& ui, DialogRun& run) {
  HWND dialog = nullptr;
  if (wait_until([&] { return (dialog = shown_dialog(run.title, run.boxes, run.start)); })) {
    for (const std::wstring& caption : run.boxes) SendMessageW(child_with_text(dialog, caption), BM_CLICK, 0, 0);
    if (HWND start = child_with_text(dialog, run.start)) {
      SendMessageW(start, BM_CLICK, 0, 0);
      run.started = true;
    }
    run.saw_running = wait_until([&] {
      const auto text = ui.read_property(run.progress_text, Property::caption);
      return std::get<std::string>(text).starts_with("当前");
    });
    if (run.saw_running) testing_support::save_settled_window_shot(dialog, run.shot_prefix + L"-running");
    HWND box = nullptr;
    const auto box_shown = [&] {
      return (box = FindWindowW(L"#32770", L"信息：")) && IsWindowVisible(box) && !text_of_box(box).empty();
    };
    if (wait_until(box_shown, 120)) {
      run.box_text = text_of_box(box);
      testing_support::save_settled_window_shot(box, run.shot_prefix + L"-done");
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      if (wait_until([&] { return !IsWindow(dialog); })) return;
    }
  }
  if (dialog && IsWindow(dialog)) PostMessageW(dialog, WM_CLOSE, 0, 0);
}

// Presses Esc in a dialog; true when that closed it. A dialog that stays is
// closed by its close box once it has handled the key.
bool escape_closes(const std::wstring& title, const std::wstring& a_check_box) {
  HWND dialog = nullptr;
  if (!wait_until([&] { return (dialog = shown_dialog(title, {a_check_box})); })) return false;
  const HWND focus = child_with_text(dialog, a_check_box);
  PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 1);
  PostMessageW(focus, WM_KEYUP, VK_ESCAPE, 0xC0000001);
  testing_support::wait_posted_handled(dialog, focus);
  if (!IsWindow(dialog)) return true;
  PostMessageW(dialog, WM_CLOSE, 0, 0);
  return false;
}

class DataBackupTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!GetEnvironmentVariableW(L"KORVANE_USER_FOLDERS_OWN", nullptr, 0))
      GTEST_SKIP() << "writes into the user folders: run by tests/wine/scenario-data-backup";
    for (const std::wstring& folder : {documents, favorites, desktop}) {
      const DWORD attributes = GetFileAttributesW(folder.c_str());
      ASSERT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
          << "refusing to write into " << to_utf8(folder);
    }
    testing_support::drop_quit();
    app::init_globals(app);
    ASSERT_TRUE(m.ui.load_window(mw::window_template(), app::event_sink_for(app, mw::bindings())));
    ASSERT_EQ(app.state.working_root, expected_root);
    hwnd = m.ui.window_handle(mw::kWindow);
  }
  void TearDown() override {
    if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
    m.ui.process_events();
    app::release_globals(app);
    testing_support::drop_quit();
  }

  void show_page(app::MainPage page) {
    m.ui.write_property(mw::选择夹EX1, Property::current_page, static_cast<std::int64_t>(page));
  }
  // A click on a control of the main window, as the mouse gives it; returns
  // once its handler has (a dialog's opener: once the dialog has closed).
  void click(ui::Control control) {
    const RECT r = m.ui.control_rect(control);
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, at);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
  }
  // Opens a dialog from the tools page and has the helper work it.
  void through_dialog(ui::Control opener, DialogRun& run) {
    show_page(app::MainPage::BackupRestorePage);
    std::thread person([&] { work_dialog(m.ui, run); });
    click(opener);
    person.join();
  }

  Win32Machine m;
  app::App& app = m.app;
  HWND hwnd = nullptr;
  const std::wstring documents = special_folder(CSIDL_PERSONAL);
  const std::wstring favorites = special_folder(CSIDL_FAVORITES);
  const std::wstring desktop = special_folder(CSIDL_DESKTOPDIRECTORY);
  const std::wstring tree = L"E:\\tesmo\\备份资料\\";
  std::string expected_root = "E:\\tesmo";
};

TEST_F(DataBackupTest, DialogsBackUpAndRestoreTheThreeFoldersByteForByte) {
  // A tree worth copying, and a path far past MAX_PATH.
  std::string megabytes(3 * 1024 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < megabytes.size(); ++i) megabytes[i] = static_cast<char>((i * 2654435761u) >> 13);
  put_file(documents + L"报告\\二〇二六\\年度总结.docx", "年度总结");
  put_file(documents + L"视频\\家庭录像.bin", megabytes);
  put_file(documents + L"隐藏的笔记.txt", "hidden", FILE_ATTRIBUTE_HIDDEN);
  put_file(documents + L"只读合同.pdf", "read-only", FILE_ATTRIBUTE_READONLY);
  std::wstring deep = documents;
  for (int level = 0; level < 10; ++level) deep += L"nested folder number " + std::to_wstring(level) + L" 深层目录\\";
  deep += L"很深的文件.txt";
  ASSERT_GT(deep.size(), 260u);
  put_file(deep, "deep down");
  for (int i = 1; i <= 12; ++i) put_file(documents + L"照片\\照片" + std::to_wstring(i) + L".jpg", std::string(1000 * i, 'p'));
  put_file(favorites + L"链接\\中文网站.url", "[InternetShortcut]\r\nURL=http://example.com/\r\n");
  put_file(desktop + L"桌面便笺.txt", "note", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
  const Tree originals[] = {tree_of(documents), tree_of(favorites), tree_of(desktop)};
  ASSERT_GE(originals[0].size(), 17u);

  DialogRun backup{L"备份资料", {L"备份 我的文档", L"备份 我的收藏夹", L"备份 桌面文件"}, L"开始备份",
                   forms::data_backup_window::透明标签2, L"data-backup-dialog"};
  through_dialog(mw::图片按钮EX9, backup);
  EXPECT_TRUE(backup.started);
  EXPECT_TRUE(backup.saw_running);
  EXPECT_EQ(backup.box_text, "资料备份完成");
  EXPECT_EQ(tree_of(tree + L"我的文档\\"), originals[0]);
  EXPECT_EQ(tree_of(tree + L"我的收藏夹\\"), originals[1]);
  EXPECT_EQ(tree_of(tree + L"系统桌面\\"), originals[2]);

  for (const std::wstring& folder : {documents, favorites, desktop}) empty_folder(folder);
  ASSERT_TRUE(tree_of(documents).empty());

  DialogRun restore{L"恢复资料", {L"恢复 我的文档", L"恢复 我的收藏夹", L"恢复 桌面文件"}, L"开始恢复",
                    forms::data_restore_window::透明标签2, L"data-restore-dialog"};
  through_dialog(mw::图片按钮EX10, restore);
  EXPECT_EQ(restore.box_text, "恢复备份完成");
  EXPECT_EQ(tree_of(documents), originals[0]);
  EXPECT_EQ(tree_of(favorites), originals[1]);
  EXPECT_EQ(tree_of(desktop), originals[2]);
}

// A name near the file system's limit of 255 (its path far past MAX_PATH in
// the tree), and a user's own name that looks like something of the program's.
TEST_F(DataBackupTest, ALongNameAndANameLikeAPartialCopyGoThereAndBack) {
  for (const std::wstring& folder : {documents, tree + L"我的文档\\"}) empty_folder(folder);
  const std::wstring long_name = std::wstring(245, L'n') + L".xlsx";
  put_file(documents + long_name, std::string(70000, 'L'));
  put_file(documents + L"账本.xlsx.korvane-partial", "ledger");
  const Tree original = tree_of(documents);
  ASSERT_GT((tree + L"我的文档\\" + long_name).size(), 260u);

  DialogRun backup{L"备份资料", {L"备份 我的文档"}, L"开始备份", forms::data_backup_window::透明标签2,
                   L"data-backup-long-name"};
  through_dialog(mw::图片按钮EX9, backup);
  EXPECT_EQ(backup.box_text, "资料备份完成");
  EXPECT_EQ(tree_of(tree + L"我的文档\\"), original);
  EXPECT_TRUE(tree_of(tree + L"正在复制\\").empty());

  empty_folder(documents);
  DialogRun restore{L"恢复资料", {L"恢复 我的文档"}, L"开始恢复", forms::data_restore_window::透明标签2,
                    L"data-restore-long-name"};
  through_dialog(mw::图片按钮EX10, restore);
  EXPECT_EQ(restore.box_text, "恢复备份完成");
  EXPECT_EQ(tree_of(documents), original);
}

TEST_F(DataBackupTest, ALockedFileIsNamedInTheCompletionBox) {
  put_file(documents + L"邮件\\outlook.pst", "in use");
  const HANDLE held = CreateFileW((documents + L"邮件\\outlook.pst").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  DialogRun backup{L"备份资料", {L"备份 我的文档"}, L"开始备份", forms::data_backup_window::透明标签2,
                   L"data-backup-locked-file"};
  through_dialog(mw::图片按钮EX9, backup);
  CloseHandle(held);
  EXPECT_TRUE(backup.box_text.starts_with("资料备份完成\n有 1 个文件未能复制，第一个是：")) << backup.box_text;
  EXPECT_TRUE(backup.box_text.ends_with("\\邮件\\outlook.pst")) << backup.box_text;
}

TEST_F(DataBackupTest, EscClosesOnlyTheRestoreDialog) {
  show_page(app::MainPage::BackupRestorePage);
  bool closed = true;
  std::thread person([&] { closed = escape_closes(L"备份资料", L"备份 我的文档"); });
  click(mw::图片按钮EX9);
  person.join();
  EXPECT_FALSE(closed) << "Esc closed the backup dialog";
  person = std::thread([&] { closed = escape_closes(L"恢复资料", L"恢复 我的文档"); });
  click(mw::图片按钮EX10);
  person.join();
  EXPECT_TRUE(closed) << "Esc left the restore dialog open";
}

TEST_F(DataBackupTest, MainPageBackupThenShowsTheImageList) {
  put_file(documents + L"主页备份\\文件.txt", "from the main page");
  show_page(app::MainPage::EnvironmentCheckPage);
  m.ui.write_property(mw::图片按钮EX6, Property::disabled, 0);
  click(mw::图片按钮EX6);
  ASSERT_EQ(std::get<std::int64_t>(m.ui.read_property(mw::选择夹EX1, Property::current_page)), 3);
  click(mw::选择框EX1);
  click(mw::图片按钮EX7);  // the backup and the catalogue load (rows from the scenario's config.ini) run inside
  EXPECT_EQ(bytes_of(tree + L"我的文档\\主页备份\\文件.txt"), "from the main page");
  EXPECT_EQ(std::get<std::int64_t>(m.ui.read_property(mw::选择夹EX1, Property::current_page)), 4);
  EXPECT_GT(m.ui.list_row_count(mw::超级列表框EX1), 0);
  EXPECT_EQ(app.state.busy_state, app::BusyState::Idle);
  m.ui.process_events();
  EXPECT_GT(testing_support::save_settled_window_shot(hwnd, L"data-backup-main-page-image-list").distinct_rows, 100);
}

// Every user folder since Vista holds a hidden, system desktop.ini.
TEST_F(DataBackupTest, ARestoreReplacesAHiddenSystemDesktopIniWhichStaysHiddenAndSystem) {
  const std::wstring ini = documents + L"desktop.ini";
  constexpr DWORD kHiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  put_file(ini, "[.ShellClassInfo]\r\nLocalizedResourceName=@%SystemRoot%\\system32\\shell32.dll,-21770\r\n",
           kHiddenSystem);
  DialogRun backup{L"备份资料", {L"备份 我的文档"}, L"开始备份", forms::data_backup_window::透明标签2,
                   L"data-backup-desktop-ini"};
  through_dialog(mw::图片按钮EX9, backup);
  ASSERT_EQ(backup.box_text, "资料备份完成");
  const std::string backed_up = bytes_of(ini);

  SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
  put_file(ini, "[.ShellClassInfo]\r\nchanged since the backup\r\n", kHiddenSystem);
  DialogRun restore{L"恢复资料", {L"恢复 我的文档"}, L"开始恢复", forms::data_restore_window::透明标签2,
                    L"data-restore-desktop-ini"};
  through_dialog(mw::图片按钮EX10, restore);
  EXPECT_EQ(restore.box_text, "恢复备份完成");
  EXPECT_EQ(bytes_of(ini), backed_up);
  EXPECT_EQ(GetFileAttributesW(ini.c_str()) & kKeptAttributes, kHiddenSystem);
}

// My Documents moved to the root of D: (the user shell folder in the
// registry), the drive whose tesmo is the working root.
class DocumentsAtTheWorkingRootsDriveTest : public DataBackupTest {
 protected:
  static constexpr const wchar_t* kShellFolders = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

  void SetUp() override {
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_), ERROR_SUCCESS);
    DWORD size = sizeof saved_documents_ - sizeof(wchar_t);
    had_documents_ = RegQueryValueExW(key_, L"Personal", nullptr, &saved_type_,
                                      reinterpret_cast<BYTE*>(saved_documents_), &size) == ERROR_SUCCESS;
    put_file(L"D:\\tesmo\\win10.gho", "an image");
    expected_root = "D:\\tesmo";
    DataBackupTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    set_documents(L"D:\\", REG_EXPAND_SZ);
    ASSERT_EQ(special_folder(CSIDL_PERSONAL), L"D:\\\\") << "the shell did not take the moved folder";
  }
  void TearDown() override {
    DataBackupTest::TearDown();
    if (key_) {
      if (had_documents_) set_documents(saved_documents_, saved_type_);
      else RegDeleteValueW(key_, L"Personal");
      RegCloseKey(key_);
    }
    empty_folder(L"D:\\tesmo\\");
    RemoveDirectoryW(L"D:\\tesmo");
    for (const wchar_t* mine : {L"D:\\报告.docx", L"D:\\照片\\海边.jpg"}) DeleteFileW(mine);
    RemoveDirectoryW(L"D:\\照片");
  }
  void set_documents(const std::wstring& path, DWORD type) {
    RegSetValueExW(key_, L"Personal", 0, type, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
  }

 private:
  HKEY key_ = nullptr;
  wchar_t saved_documents_[MAX_PATH] = {};
  DWORD saved_type_ = REG_EXPAND_SZ;
  bool had_documents_ = false;
};

// The shell already ends a drive's root with its backslash: no second one.
TEST_F(DocumentsAtTheWorkingRootsDriveTest, TheShellAdapterNamesTheRootWithOneBackslash) {
  EXPECT_EQ(m.shell.special_folder_path(platform::SpecialFolder::my_documents), "D:\\");
}

TEST_F(DocumentsAtTheWorkingRootsDriveTest, TheBackupTakesTheUsersFilesAndNothingOfTesmo) {
  put_file(L"D:\\报告.docx", "年度报告");
  put_file(L"D:\\照片\\海边.jpg", std::string(5000, 'j'));
  const std::wstring mirror = L"D:\\tesmo\\备份资料\\我的文档\\";
  DialogRun backup{L"备份资料", {L"备份 我的文档"}, L"开始备份", forms::data_backup_window::透明标签2,
                   L"data-backup-documents-at-root"};
  through_dialog(mw::图片按钮EX9, backup);
  EXPECT_EQ(backup.box_text, "资料备份完成");
  const Tree copied = tree_of(mirror);
  EXPECT_EQ(copied.at(L"报告.docx").bytes, "年度报告");
  EXPECT_EQ(copied.at(L"照片\\海边.jpg").bytes, std::string(5000, 'j'));
  for (const auto& [path, facts] : copied) {
    EXPECT_NE(_wcsnicmp(path.c_str(), L"tesmo\\", 6), 0) << to_utf8(path);
  }

  put_file(L"D:\\报告.docx", "changed since");
  DialogRun restore{L"恢复资料", {L"恢复 我的文档"}, L"开始恢复", forms::data_restore_window::透明标签2,
                    L"data-restore-documents-at-root"};
  through_dialog(mw::图片按钮EX10, restore);
  EXPECT_EQ(restore.box_text, "恢复备份完成");
  EXPECT_EQ(bytes_of(L"D:\\报告.docx"), "年度报告");
  EXPECT_EQ(tree_of(mirror), copied) << "the restore wrote into the tree it read";
}

TEST(Win32Files, AMoveCarriesAReadOnlyFileOverAHiddenOne) {
  if (!GetEnvironmentVariableW(L"KORVANE_USER_FOLDERS_OWN", nullptr, 0))
    GTEST_SKIP() << "writes on D:: run by tests/wine/scenario-data-backup";
  Win32FileSystem files;
  make_folders(L"D:\\moves");
  put_file(L"D:\\moves\\new.partial", "new", FILE_ATTRIBUTE_READONLY);
  put_file(L"D:\\moves\\hidden.txt", "old", FILE_ATTRIBUTE_HIDDEN);
  EXPECT_TRUE(files.move_file_replacing("D:\\moves\\new.partial", "D:\\moves\\hidden.txt"));
  EXPECT_EQ(bytes_of(L"D:\\moves\\hidden.txt"), "new");
  EXPECT_EQ(GetFileAttributesW(L"D:\\moves\\new.partial"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW(L"D:\\moves\\hidden.txt") & kKeptAttributes, FILE_ATTRIBUTE_READONLY);
  empty_folder(L"D:\\moves\\");
  RemoveDirectoryW(L"D:\\moves");
}

// D:\\linked\\inner\\back is a link back to D:\\linked, made by the scenario.
TEST(FolderListing, AFolderReachedAgainThroughALinkIsListedOnce) {
  if (GetFileAttributesW(L"D:\\linked\\inner\\back") == INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << "the linked tree is made by tests/wine/scenario-data-backup";
  Win32FileSystem files;
  std::vector<std::string> listed;
  databackup::list_files_recursive(files, "D:\\linked", listed, [] {});
  EXPECT_EQ(listed, (std::vector<std::string>{"D:\\linked\\a.txt", "D:\\linked\\inner\\b.txt"}));
}

}  // namespace
}  // namespace korvane::win32
