// Sending a file (a finished printout) as an e-mail attachment; the mail system's own dialog
// asks the user for the recipient, the subject and the text.
#include "Bl/internal/BLDll2.h"

#include "PLib/PMail.h"

#include <memory>

int C_BLDll2::SendMail(const char* filePath) {
  std::unique_ptr<PMail> mail(PMail::Get());
  if (!mail)
    return -1;
  int result = mail->Init();
  if (result == 0)
    result = mail->AddAttachment(filePath, nullptr);
  if (result == 0)
    result = static_cast<int>(mail->Send());
  return result;
}
