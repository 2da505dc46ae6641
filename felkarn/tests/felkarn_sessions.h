// Simulated users' sessions in the web link's tests: their plans, and the checks of what their
// sessions left: each user's own values in its saved project, pictures and printout, and the same
// files from two runs of the same users.
#pragma once

#include "felkarn_api.h"

#include <string>
#include <vector>

namespace felkarntest {

// The plans of users first to first + count, each in a folder of its own below the folder.
std::vector<felkarnhost::UserPlan> Plans(const std::string& folder, int first, int count, bool print);

// The text of a PDF as its reader gives it.
std::string PdfText(const std::string& path);

// Every user's session went well, with a request of its own, and its saved project and printout
// hold its own values.
void ExpectOwnSessions(const std::vector<felkarnhost::UserPlan>& plans,
                       const std::vector<felkarnhost::UserResult>& results);

// The same users' files in two runs are equal: pictures byte for byte, printouts by their text,
// saved projects by what they hold.
void ExpectSameFiles(const std::vector<felkarnhost::UserPlan>& one, const std::vector<felkarnhost::UserPlan>& other);

}  // namespace felkarntest
