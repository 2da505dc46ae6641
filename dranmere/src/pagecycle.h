// The record cycle every page and dialog of the desktop repeats, written once:
//
//   Load     the read operation fills the record from the model (what an earlier read holds is
//            released first), and the controls are filled from it.
//   Refresh  the controls are brought up to the record, rewriting only the controls whose field
//            differs from the snapshot of what they show.
//   Take     while the person types: the controls are read into the record; a field that does
//            not read as a number in its range keeps its last value, silently.
//   Store    the controls are read into a copy of the record; a field that does not read as a
//            number in its range refuses the store (message, focus on the field), so a value the
//            field does not show is never accepted; then the update operation checks the copy
//            (its error text is shown in a message box and refuses the store), the write
//            operation puts it into the model, and the copy becomes the record.
//   Release  the free operation releases what the read allocated inside the record.
//
// Filling a control sends notifications back to the dialog: while the cycle writes controls,
// Filling() is true and the dialog ignores its controls' change notifications. A store that
// starts while another runs (a message box of the first lets messages through) is refused.
//
// A page or dialog describes its record once in a RecordBinding: the business logic's four
// operations (those a record lacks are null) and the two copies between record and controls.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

class C_BLDll;

// Reads a dialog's controls into record fields, remembering the first field that does not read.
class FieldReader {
public:
  explicit FieldReader(HWND dialog) : dialog_(dialog) {}
  // A number in [minimum, maximum] is stored; otherwise the value is kept and the field refused.
  // label: the language text that names the field in the refusal (0: none).
  void Number(int control, double* value, double minimum, double maximum, LONG label = 0);
  // As Number, for a whole number.
  void Integer(int control, int32_t* value, int32_t minimum, int32_t maximum, LONG label = 0);
  // The control's text, cut to size - 1 characters.
  void Text(int control, char* buffer, size_t size);
  // 1 when the check box or radio button is checked, else 0.
  void Check(int control, int32_t* value);

  bool Refused() const { return refusedControl_ != 0; }
  int RefusedControl() const { return refusedControl_; }
  // The message for the refused field: text 30059, the field's label and its range.
  std::string RefusalText(C_BLDll* bl) const;

private:
  void Refuse(int control, double minimum, double maximum, int decimals, LONG label);

  HWND dialog_;
  int refusedControl_ = 0;
  double minimum_ = 0, maximum_ = 0;
  int decimals_ = 0;
  LONG label_ = 0;
};

// Rewrites a control only when its field changed (or nothing is shown yet).
void cycleTextToControl(HWND dialog, int control, const char* text, const char* shown);
void cycleNumberToControl(HWND dialog, int control, double value, int decimals, const double* shown);
void cycleCheckToControl(HWND dialog, int control, int32_t value, const int32_t* shown);

// Shows an error text of the business logic (or a refusal) in the dialog's message box,
// captioned with the product name. When control is not 0, it gets the focus with its text
// selected afterwards.
void cycleShowError(HWND dialog, C_BLDll* bl, const char* text, int control);

template <class Record>
struct RecordBinding {
  int (*read)(C_BLDll*, Record*);
  int (*update)(C_BLDll*, Record*);   // null: nothing to check
  int (*write)(C_BLDll*, Record*);    // null: nothing to store
  int (*release)(C_BLDll*, Record*);  // null: the record holds nothing allocated
  // The error text the update left in the record or reported by its result; null or empty when
  // the record was accepted.
  const char* (*error)(C_BLDll*, const Record&, int updateResult);
  // Writes the record into the controls; shown is the snapshot of what they show (null: nothing
  // yet, every control is written). Only fields that differ from it are rewritten.
  void (*toControls)(HWND, const Record& record, const Record* shown);
  // Reads the controls into the record through the reader.
  void (*fromControls)(HWND, Record&, FieldReader&);
};

template <class Record>
class RecordCycle {
public:
  explicit RecordCycle(const RecordBinding<Record>& binding) : binding_(binding) {}
  ~RecordCycle() { Release(); }
  RecordCycle(const RecordCycle&) = delete;
  RecordCycle& operator=(const RecordCycle&) = delete;

  // The dialog and business logic the cycle works for (the dialog's WM_INITDIALOG).
  void Attach(HWND dialog, C_BLDll* bl) {
    dialog_ = dialog;
    bl_ = bl;
    haveShown_ = false;
  }
  // Reads the record afresh and fills every control. The read operation's result.
  int Load() {
    Release();
    record_ = Record();
    const int result = binding_.read(bl_, &record_);
    loaded_ = true;
    haveShown_ = false;
    Refresh();
    return result;
  }
  // Writes the controls whose fields differ from what they show.
  void Refresh() {
    if (!dialog_ || filling_) return;
    filling_ = true;
    binding_.toControls(dialog_, record_, haveShown_ ? &shown_ : nullptr);
    shown_ = record_;
    haveShown_ = true;
    filling_ = false;
  }
  // While typing: the controls into the record; what does not read keeps its value.
  void Take() {
    if (!dialog_ || filling_ || storing_) return;
    FieldReader reader(dialog_);
    binding_.fromControls(dialog_, record_, reader);
  }
  // The whole store: controls, refusal, update, error, write. True when the model took it.
  bool Store() {
    if (!dialog_ || filling_ || storing_) return false;
    storing_ = true;
    const bool stored = StoreOnce();
    storing_ = false;
    return stored;
  }
  // Releases what the read allocated in the record.
  void Release() {
    if (loaded_ && binding_.release) binding_.release(bl_, &record_);
    loaded_ = false;
  }

  Record& record() { return record_; }
  bool Filling() const { return filling_; }
  bool Loaded() const { return loaded_; }

private:
  bool StoreOnce() {
    Record edited = record_;
    FieldReader reader(dialog_);
    binding_.fromControls(dialog_, edited, reader);
    if (reader.Refused()) {
      cycleShowError(dialog_, bl_, reader.RefusalText(bl_).c_str(), reader.RefusedControl());
      return false;
    }
    if (binding_.update) {
      const int result = binding_.update(bl_, &edited);
      const char* error = binding_.error ? binding_.error(bl_, edited, result) : nullptr;
      if (error && *error) {
        cycleShowError(dialog_, bl_, error, 0);
        return false;
      }
    }
    if (binding_.write) binding_.write(bl_, &edited);
    record_ = edited;
    Refresh();
    return true;
  }

  RecordBinding<Record> binding_;
  HWND dialog_ = nullptr;
  C_BLDll* bl_ = nullptr;
  Record record_{};
  Record shown_{};
  bool haveShown_ = false;
  bool loaded_ = false;
  bool filling_ = false;
  bool storing_ = false;
};
