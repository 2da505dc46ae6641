// A real interface object over the built databases for the business logic's tests: created in
// the web mode with its settings in a file of a fresh temporary folder (so no test touches the
// registry's settings), disposed at the end of the test.
#pragma once

#include "Bl/BLDll.h"
#include "Bl/internal/BLDll2.h"
#include "Bl/internal/BLDataFolder.h"

#include <zeftest/files.h>

#include <gtest/gtest.h>

#include <string>

namespace bltest {

// An installation folder holding copies of the built databases (all but `without`), which the
// instances created while it lives open instead of the program folder's: for a test that changes
// or removes a database. `technical` names another built technical database to install in place
// of the program's.
class Installation {
public:
  explicit Installation(const std::string& without = "", const std::string& technical = "") : dir_("install") {
    for (const char* name : {"KTText.db", "KTText.vdd", "KTProject.vdd", "KTTechnicalData.vdd", "KTTechnicalData.db",
                             "Kandzrd.vdd", "Tarsel_06c.zrd"})
      if (without != name) {
        const bool replaced = !technical.empty() && std::string(name) == "KTTechnicalData.db";
        zeftest::WriteWholeFile(dir_.file(name), zeftest::ReadWholeFile(zeftest::TestData(replaced ? technical : name)));
      }
    BL_SetDataFolderForTests(dir_.path());
  }
  ~Installation() { BL_SetDataFolderForTests(""); }
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

private:
  zeftest::TempDir dir_;
};

class Instance {
public:
  // Create, and Init when asked (the first project with one current room).
  explicit Instance(bool init = true) : dir_("bl") {
    bl_ = static_cast<C_BLDll2*>(C_BLDll::Create(BL_MODE_WEB, settingsFile().c_str()));
    if (bl_ && init)
      bl_->Init();
  }
  ~Instance() { C_BLDll::Dispose(bl_); }
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  C_BLDll2* operator->() const { return bl_; }
  C_BLDll2* get() const { return bl_; }
  std::string settingsFile() const { return dir_.file("settings.bin"); }
  const zeftest::TempDir& dir() const { return dir_; }

private:
  zeftest::TempDir dir_;
  C_BLDll2* bl_ = nullptr;
};

// A dialog stand-in with one combo box of id 100, for the operations that fill combo boxes.
class ComboBox {
public:
  ComboBox() {
    parent_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, parent_,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(100)), nullptr, nullptr);
  }
  ~ComboBox() { DestroyWindow(parent_); }
  ComboBox(const ComboBox&) = delete;
  ComboBox& operator=(const ComboBox&) = delete;
  HWND dialog() const { return parent_; }
  LRESULT send(UINT message, WPARAM w = 0, LPARAM l = 0) const { return SendDlgItemMessageA(parent_, 100, message, w, l); }

private:
  HWND parent_;
};

}  // namespace bltest
