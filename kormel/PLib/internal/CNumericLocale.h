// Inside the library: numbers read from and written to dialog fields are in the C locale's form
// (a point before the decimals) whatever the process's locale; this guard switches the calling
// thread's numeric locale to C for its scope.
#pragma once

#include <locale.h>

namespace kormel::plib {

class CNumericLocale {
public:
    CNumericLocale() : c_(newlocale(LC_NUMERIC_MASK, "C", (locale_t)0)), previous_(c_ ? uselocale(c_) : (locale_t)0) {}
    ~CNumericLocale() {
        if (c_) {
            uselocale(previous_);
            freelocale(c_);
        }
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t c_;
    locale_t previous_;
};

}  // namespace kormel::plib
