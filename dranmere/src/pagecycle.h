// The record cycle every page and dialog of the desktop repeats, written once:
//
//   Load     the read operation fills the record from the model (what an earlier read holds is
//            released first), and the controls are filled from it.
//   Refresh  the controls are brought up to the record, rewriting only the controls whose field
//            differs from the snapshot of what they show.
//   Take     while the person types: the controls are read into the record; a field that does
//            not read as a number in its range keeps its last value, silently.
//   Store    the controls are read into the record; a field that does not read as a number in
//            its range refuses the store (message, focus on the field), so a value the field does
//            not show is never accepted; then the update operation checks the record (its error
//            text is shown in a message box and refuses the store) and the write operation puts
//            it into the model. A refused record is never written: the model keeps the values it
//            accepted last.
//   Release  the free operation releases what the read allocated inside the record.
//
// Filling a control sends notifications back to the dialog: while the cycle writes controls,
// Filling() is true and the dialog ignores its controls' change notifications. A store that
// starts while another runs (a message box of the first lets messages through) is refused.
// A dialog may be destroyed in any modal loop it starts (a message box, a dialog): after one, it
// checks IsWindow before it touches its record again.
// While the person types, a refresh keeps the field being typed in as typed (Refresh(control)):
// it is never rewritten under the cursor.
//
// A page or dialog describes its record once in a RecordBinding: the business logic's four
// operations (those a record lacks are null) and the two copies between record and controls.
#pragma once

#include <windows.h>

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>

class C_BLDll;
struct DLG_COMBO_ITEM;

// Reads a dialog's controls into record fields, remembering the first field that does not read.
class FieldReader {
public:
  explicit FieldReader(HWND dialog) : dialog_(dialog) {}
  // The records are byte-packed, so fields are passed and returned by value:
  //   record.length = reader.Number(ID_LENGTH, record.length, 0.1, 100.0, 81009);
  // A number in [minimum, maximum] is returned; otherwise the current value is, and the field is
  // refused. label: the language text that names the field in the refusal (0: none).
  double Number(int control, double current, double minimum, double maximum, LONG label = 0);
  // As Number, but an empty field gives the no-value marker NULLDOUBLE (and is never refused).
  double NumberOrEmpty(int control, double current, double minimum, double maximum, LONG label = 0);
  // As Number, for a whole number.
  int32_t Integer(int control, int32_t current, int32_t minimum, int32_t maximum, LONG label = 0);
  // The control's text into the field, cut to size - 1 characters.
  void Text(int control, char* buffer, size_t size);
  // 1 when the check box or radio button is checked, else 0.
  int32_t Check(int control);
  // The item data of the combo box's selected entry; current when none is selected.
  int32_t Choice(int control, int32_t current);
  // The text of the combo box's selected entry read as a number; current when none is selected
  // or its text does not read.
  double ChoiceNumber(int control, double current);

  bool Refused() const { return refusedControl_ != 0; }
  int RefusedControl() const { return refusedControl_; }
  // The message for the refused field: text 30059, the field's label and its range (a whole
  // limit without decimals).
  std::string RefusalText(C_BLDll* bl) const;

private:
  void Refuse(int control, double minimum, double maximum, LONG label);

  HWND dialog_;
  int refusedControl_ = 0;
  double minimum_ = 0, maximum_ = 0;
  LONG label_ = 0;
};

// True when a field of the record differs from the snapshot of what is shown, or nothing is shown
// yet (shown null): the control of that field is to be written.
#define CYCLE_CHANGED(record, shown, field) (!(shown) || !((shown)->field == (record).field))

// Write a field into its control: a text only when it differs from the text shown (null: always),
// a number or a check state when rewrite is true (CYCLE_CHANGED). A number equal to the no-value
// marker NULLDOUBLE shows an empty field. The control kept during a refresh is not written.
void cycleTextToControl(HWND dialog, int control, const char* text, const char* shown);
void cycleNumberToControl(HWND dialog, int control, double value, int decimals, bool rewrite);
void cycleCheckToControl(HWND dialog, int control, int32_t value, bool rewrite);
// Fills a combo box from a choice list of the business logic and selects the entry of the value
// (ComboData_FillByValue) when rewrite is true.
void cycleListToControl(HWND dialog, C_BLDll* bl, int control, DLG_COMBO_ITEM* list, double value, bool rewrite);
// The control of the dialog that the write functions above leave alone (0: none); set by
// RecordCycle::Refresh for the field being typed in.
void cycleKeepControl(HWND dialog, int control);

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
  explicit RecordCycle(const RecordBinding<Record>& binding) : binding_(binding) {
    assert(binding_.read && binding_.toControls && binding_.fromControls);
  }
  ~RecordCycle() {
    if (gone_) *gone_ = true;
    Release();
  }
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
    assert(dialog_ && bl_ && "Attach the cycle to its dialog first");
    Release();
    record_ = Record();
    const int result = binding_.read(bl_, &record_);
    loaded_ = true;
    haveShown_ = false;
    Refresh();
    return result;
  }
  // Writes the controls whose fields differ from what they show, except the control being typed
  // in (typing, 0: none), which keeps its text.
  void Refresh(int typing = 0) {
    if (!dialog_ || filling_) return;
    filling_ = true;
    cycleKeepControl(dialog_, typing);
    binding_.toControls(dialog_, record_, haveShown_ ? &shown_ : nullptr);
    cycleKeepControl(nullptr, 0);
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
  // The message box of a refusal or of a warning the error operation shows runs a modal loop,
  // in which the dialog and this cycle may be destroyed: then nothing of the cycle is touched
  // afterwards and the store reports false.
  bool Store() {
    if (!dialog_ || filling_ || storing_) return false;
    storing_ = true;
    bool gone = false;
    gone_ = &gone;
    const bool stored = StoreOnce(gone);
    if (gone) return false;
    gone_ = nullptr;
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
  // In place: the update operation may replace the lists the record holds, so the record is
  // never copied for it. A refused record is not written; the model keeps what it accepted last.
  bool StoreOnce(const bool& gone) {
    FieldReader reader(dialog_);
    binding_.fromControls(dialog_, record_, reader);
    if (reader.Refused()) {
      cycleShowError(dialog_, bl_, reader.RefusalText(bl_).c_str(), reader.RefusedControl());
      return false;
    }
    if (binding_.update) {
      const int result = binding_.update(bl_, &record_);
      const char* error = binding_.error ? binding_.error(bl_, record_, result) : nullptr;
      if (gone) return false;
      if (error && *error) {
        cycleShowError(dialog_, bl_, error, 0);
        return false;
      }
    }
    if (binding_.write) binding_.write(bl_, &record_);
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
  bool* gone_ = nullptr;  // set true when the cycle is destroyed during Store
};
