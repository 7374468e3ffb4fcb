#pragma once
// The program on the simulated machine with the user's three folders, for
// the copy loops' tests.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/navigation.h"
#include "app/start.h"
#include "fakes/fake_machine.h"
#include "forms/main_window.h"

namespace korvane::databackup::testing_support {

inline constexpr const char* kDocuments = "C:\\Users\\me\\Documents\\";
inline constexpr const char* kFavorites = "C:\\Users\\me\\Favorites\\";
inline constexpr const char* kDesktop = "C:\\Users\\me\\Desktop\\";
inline constexpr const char* kTree = "E:\\tesmo\\备份资料\\";

class UserFoldersTest : public testing::Test {
 protected:
  UserFoldersTest() {
    m.drives.set_free_gib('E', 40);
    m.files.add("C:\\Users");
    m.files.add("C:\\Users\\me");
    m.shell.folders = {{platform::SpecialFolder::my_documents, kDocuments},
                       {platform::SpecialFolder::favorites, kFavorites},
                       {platform::SpecialFolder::desktop, kDesktop}};
    for (const char* folder : {kDocuments, kFavorites, kDesktop}) m.files.add(folder);
  }

  // `count` files "<folder>f1.txt" .. in the folder.
  void fill(const std::string& folder, int count) {
    for (int i = 1; i <= count; ++i) m.files.add_file(folder + "f" + std::to_string(i) + ".txt", "bytes " + std::to_string(i));
  }

  // Starts the program and runs `script` inside its message loop; the script
  // ends with the main window closed (the close question answered OK).
  void run(std::function<void()> script) {
    m.ui.at(100, [this, script] {
      script();
      m.ui.answers.push_back(ui::MessageBoxAnswer::ok);
      m.ui.request_close(forms::main_window::kWindow);
    });
    try {
      app::start_program(m.app);
    } catch (const fakes::ProgramEnded&) {
    }
  }

  void click(ui::Control control) { m.ui.raise(control, ui::Event::clicked); }
  void show_page(app::MainPage page) { app::select_page(app, page); }
  void tick(ui::Control box) { m.ui.write_property(box, ui::Property::ticked, 1); }

  fakes::FakeMachine m;
  app::App& app = m.app;
};

}  // namespace korvane::databackup::testing_support
