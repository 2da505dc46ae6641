// Extended data: groups of an application attached to the entity written just before them. The
// data is collected as text (its groups with CR LF line ends) in a DXF_XData, which the file takes
// unchanged; each value is checked against its code, so the reader finds the value its code says.
#include "PDxf/Dxf-private.h"

#include "PLib/PDebug.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace kormel::dxf {

namespace {

const int kXDataCodes[] = {1000, 1001, 1002, 1003, 1004, 1005, 1010, 1020, 1030, 1011, 1021, 1031,
                           1012, 1022, 1032, 1013, 1023, 1033, 1040, 1041, 1042, 1070, 1071};

bool IsXDataCode(int code) {
    for (int c : kXDataCodes)
        if (c == code) return true;
    return false;
}

bool IsHex(const char* text) { return *text && std::strspn(text, "0123456789ABCDEFabcdef") == std::strlen(text); }

// A whole number (C locale) within [low, high].
bool IsInteger(const char* text, long long low, long long high) {
    long long n = 0;
    const char* end = text + std::strlen(text);
    std::from_chars_result r = std::from_chars(text, end, n);
    return r.ec == std::errc() && r.ptr == end && n >= low && n <= high;
}

// A finite real number (C locale).
bool IsReal(const char* text) {
    double d = 0;
    const char* end = text + std::strlen(text);
    std::from_chars_result r = std::from_chars(text, end, d);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(d);
}

// Whether value (one line, under 256 characters) is what a reader expects after the code.
bool FitsCode(int code, const char* value) {
    switch (code) {
        case 1001: return IsTableName(value);                      // an application name
        case 1002: return !std::strcmp(value, "{") || !std::strcmp(value, "}");
        case 1004: return IsHex(value) && std::strlen(value) % 2 == 0;  // binary data as hex pairs
        case 1005: return IsHex(value);                            // a handle
        case 1070: return IsInteger(value, INT16_MIN, INT16_MAX);
        case 1071: return IsInteger(value, INT32_MIN, INT32_MAX);
        default: return code < 1010 || IsReal(value);              // 1000, 1003 texts; the rest reals
    }
}

// The "{" and "}" of the 1002 groups in the text of groups, counted in order; -1 as soon as a "}"
// closes nothing.
int BraceBalance(const std::string& text) {
    int count = 0;
    bool valueLine = false, controlGroup = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        size_t first = line.find_first_not_of(" \r"), last = line.find_last_not_of(" \r");
        line = first == std::string::npos ? "" : line.substr(first, last - first + 1);
        if (valueLine && controlGroup) {
            if (line == "{") ++count;
            if (line == "}" && --count < 0) return count;
        }
        controlGroup = !valueLine && line == "1002";
        valueLine = !valueLine;
        start = end + 1;
    }
    return count;
}

}  // namespace

int Dxf::XDataBegin(const char* appName, const char* text) {
    if (openXData_) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: XDataBegin inside XData"));
        return PDXF_ERR_XDATAOPEN;
    }
    if (!IsTableName(appName)) return ReportWrongName("XDataBegin", appName);
    auto xdata = std::make_unique<DXF_XData>(std::string("1001\r\n") + appName + "\r\n" + (text ? text : ""));
    DXF_XData* added = xdata.get();
    int result = AddEntity(std::move(xdata));
    if (result <= 0) return result;
    openXData_ = added;
    DXF_AppIdTable& appIds = drawing_.tables.appIds;
    if (!appIds.FindByName(appName)) appIds.Append(std::make_unique<DXF_AppID>(appName));
    return result;
}

int Dxf::XDataAdd(int code, const char* value) {
    if (!openXData_) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: XDataAdd outside XData"));
        return PDXF_ERR_XDATAADD;
    }
    if (!value || !IsOneLine(value, kTextMax)) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: XDataAdd Wrong Data \"%p\"", value));
        return PDXF_ERR_XDATAVALUE;
    }
    if (!IsXDataCode(code)) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: XDataAdd Wrong AttributeID \"%d\"", code));
        return PDXF_ERR_XDATACODE;
    }
    if (!FitsCode(code, value)) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: XDataAdd Wrong Data \"%s\" for %d", value, code));
        return PDXF_ERR_XDATAVALUE;
    }
    // A 1001 group starts the data of another application, which the table must name too.
    DXF_AppIdTable& appIds = drawing_.tables.appIds;
    if (code == 1001 && !appIds.FindByName(value)) appIds.Append(std::make_unique<DXF_AppID>(value));
    char codeText[16];
    std::snprintf(codeText, sizeof codeText, "%3d\r\n", code);
    openXData_->text += codeText;
    openXData_->text += value;
    openXData_->text += "\r\n";
    return 0;
}

int Dxf::XDataEnd() {
    if (!openXData_) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString("PDxf: XDataEnd outside XData"));
        return PDXF_ERR_XDATAEND;
    }
    int balance = BraceBalance(openXData_->text);
    if (balance != 0) {
        PDEBUG_REPORT(Error, PDebug::FormatOutputString(
                                 "PDxf: XDataEnd control string braces are not match. Counter = %d", balance));
        return PDXF_ERR_XDATABRACES;
    }
    openXData_ = nullptr;
    return 0;
}

}  // namespace kormel::dxf
