// The call log of the web link and its reports: every call that found its request writes an entry
// and an exit line in UTC, from the log's own place in the module "lnkDllMain"; exceptions caught
// at the boundary are reported as warnings in the form of what was raised.
#include "internal/lnkRequest.h"

#include "PLib/PDebug.h"

#include <exception>

namespace {

constexpr char kModule[] = "lnkDllMain";

}  // namespace

lnkCallLog::lnkCallLog(const lnkRequest& request, const lnkSite& site) : request_(request), site_(site) {
  Write(true);
}

void lnkCallLog::End() {
  if (ended_)
    return;
  ended_ = true;
  Write(false);
}

void lnkCallLog::Write(bool entry) {
  SYSTEMTIME now;
  GetSystemTime(&now);
  PDebug::SetFileLine(kModule, __LINE__);
  // "In" and "Out" take two blanks and one, so that both lines align.
  PDebug::Message(PDebug::FormatOutputString("%s %s  ReqID=%d  %s#%d  %02d.%02d.%04d %02d:%02d:%02d:%03d  %s",
                                             entry ? "In " : "Out", request_.prefix.c_str(), request_.ReqID,
                                             site_.module, site_.line, now.wDay, now.wMonth, now.wYear, now.wHour,
                                             now.wMinute, now.wSecond, now.wMilliseconds, request_.suffix.c_str()));
  PDebug::FlushLog();
}

void lnkReportException(const lnkSite& site, int requestNumber) {
  const bool withRequest = requestNumber != 0;
  const char* text = nullptr;
  int code = 0;
  bool isCode = false;
  try {
    throw;
  } catch (const std::exception& e) {
    text = e.what();
  } catch (const char* raised) {
    text = raised ? raised : "";
  } catch (int raised) {
    isCode = true;
    code = raised;
  } catch (...) {
  }
  PDebug::SetFileLine(site.module, site.line);
  if (text && withRequest)
    PDebug::Warning(PDebug::FormatOutputString("Unknown exception in function '%s' message='%s' ReqID=%d %s#%d",
                                               site.function, text, requestNumber, site.module, site.line));
  else if (text)
    PDebug::Warning(PDebug::FormatOutputString("Unknown exception in function '%s' message='%s' %s#%d", site.function,
                                               text, site.module, site.line));
  else if (isCode && withRequest)
    PDebug::Warning(PDebug::FormatOutputString("Unknown exception in function '%s' code=%d ReqID=%d %s#%d",
                                               site.function, code, requestNumber, site.module, site.line));
  else if (isCode)
    PDebug::Warning(PDebug::FormatOutputString("Unknown exception in function '%s' code=%d %s#%d", site.function, code,
                                               site.module, site.line));
  else if (withRequest)
    PDebug::Warning(PDebug::FormatOutputString("Unknown exception in function '%s' ReqID=%d %s#%d", site.function,
                                               requestNumber, site.module, site.line));
  else
    PDebug::Warning(PDebug::FormatOutputString("Unknown exception in function '%s' %s#%d", site.function, site.module,
                                               site.line));
}

void lnkReportError(const lnkSite& site, const char* text) {
  PDebug::SetFileLine(site.module, site.line);
  PDebug::Error(PDebug::FormatOutputString("Felkarn: %s: %s", site.function, text));
}
