// The one form every export of the web link takes: find the request (else "Link not found" and
// -1), write the entry line, call the business logic, write the exit line, answer. An exception
// from the business logic is caught here, so that it never crosses into the host: the exit line
// and the exception report are written and the export answers -1 (-1.0).
#pragma once

#include "internal/lnkRequest.h"

#include <utility>

// Runs call(request) for the request with that number at the site; Result is the export's result
// type (int or double). -1 answers a missing request, onException an exception.
template <class Result, class Call>
Result lnkCall(int number, const lnkSite& site, Call&& call, Result onException = static_cast<Result>(-1)) {
  lnkRequest* request = lnkFindRequest(number, site);
  if (request == nullptr)
    return static_cast<Result>(-1);
  Result result = onException;
  {
    lnkCallLog log(*request, site);
    try {
      result = static_cast<Result>(call(*request));
    } catch (...) {
      log.End();
      lnkReportException(site, number);
    }
  }
  lnkEndCall(request);
  return result;
}

// Forwards to one operation of the request's business-logic object with the arguments unchanged.
template <class Result, class Operation, class... Args>
Result lnkForward(int number, const lnkSite& site, Operation operation, Args&&... args) {
  return lnkCall<Result>(number, site,
                         [&](lnkRequest& request) { return (request.bl->*operation)(std::forward<Args>(args)...); });
}
