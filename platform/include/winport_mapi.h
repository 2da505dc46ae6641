// Seam of the layer's Simple MAPI: MAPISendMail with MAPI_DIALOG hands the message to the user's
// mail composer, by default "xdg-email" spawned directly (an argument vector, never a shell):
//   xdg-email --utf8 [--cc ADDR]... [--bcc ADDR]... [--subject TEXT] [--body TEXT]
//             [--attach FILE]... [TO-ADDR]...
// A test replaces the composer to see the argument vector without starting a program.
#pragma once

#include "windef.h"

#include <string>
#include <vector>

namespace winport {

// Runs the composer with argv (argv[0] is the program name) and returns its exit status, 127
// when it cannot be started.
typedef int (*MailComposer)(const std::vector<std::string>& argv, void* context);

// Installs the composer (null restores the default, which spawns argv[0] through PATH and waits
// for it); returns the previous one.
ZEF_EXPORT MailComposer SetMailComposer(MailComposer composer, void* context);

}  // namespace winport
