// PMail over the layer's Simple MAPI, with the mail composer replaced through the layer's seam.
#include "PLib/PDebug.h"
#include "PLib/PMail.h"
#include "plib_test_support.h"

#include <mapi.h>
#include <zeftest/mail.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Gives each test a fresh mail object, three small files to attach and a catcher that records the
// composer's command line instead of starting it.
class Mail : public ::testing::Test {
 protected:
    void SetUp() override {
        // The process id keeps the files of test runs going on at the same time apart.
        std::string base = zeftest::TempFolder() + "/libsvc_mail_" + std::to_string(getpid());
        for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) {
            files.push_back(base + "_" + name);
            std::ofstream(files.back()) << "%PDF";
        }
        // Some tests provoke errors on purpose. Logging is silenced for them, and TearDown puts
        // the default modes back because the setting outlives the object.
        PDebug::SetLogMode(LOGMODE_SILENT, LOGMODE_SILENT, LOGMODE_SILENT, LOGMODE_SILENT);
        mail.reset(PMail::Get());
        ASSERT_TRUE(mail);
    }
    void TearDown() override {
        mail.reset();
        for (const std::string& f : files) std::remove(f.c_str());
        PDebug::SetLogMode(LOGMODE_DEFAULT_FATAL, LOGMODE_DEFAULT_ERROR, LOGMODE_DEFAULT_WARNING, LOGMODE_DEFAULT_MESSAGE);
    }
    // Declared before mail and therefore destroyed after it, so the replacement is in place for as
    // long as the mail object lives.
    zeftest::MailCatcher composer;
    std::unique_ptr<PMail> mail;
    std::vector<std::string> files;
};

}  // namespace

TEST_F(Mail, MessageReachesTheComposer) {
    ASSERT_EQ(mail->Init(), 0);
    EXPECT_EQ(mail->SetSender("Me", "me@example.com"), 0);
    EXPECT_EQ(mail->SetSubject("Old"), 0);
    EXPECT_EQ(mail->SetSubject("Printout"), 0);  // replaces
    EXPECT_EQ(mail->SetSubject(nullptr), 0);     // keeps
    EXPECT_EQ(mail->SetBody("See attachment"), 0);
    EXPECT_EQ(mail->AddRecipientTO("Ann", "ann@example.com"), 0);
    EXPECT_EQ(mail->AddRecipientTO("Nobody", nullptr), 0);  // adds nothing
    EXPECT_EQ(mail->AddRecipientCC("Bob", "SMTP:bob@example.com"), 0);
    EXPECT_EQ(mail->AddRecipientBCC("Cy", "cy@example.com"), 0);
    for (const std::string& f : files) EXPECT_EQ(mail->AddAttachment(f.c_str(), nullptr), 0);
    EXPECT_EQ(mail->Send(), 0u);
    ASSERT_EQ(composer.calls.size(), 1u);
    // Copies come before the subject, attachments keep the order they were added in, and the TO
    // address stands bare at the end. The SMTP: prefix is stripped, and neither the sender nor the
    // display names appear.
    std::vector<std::string> expected = {"xdg-email", "--utf8", "--cc", "bob@example.com", "--bcc", "cy@example.com",
                                         "--subject", "Printout", "--body", "See attachment",
                                         "--attach", files[0], "--attach", files[1], "--attach", files[2],
                                         "ann@example.com"};
    EXPECT_EQ(composer.calls[0], expected);
}

TEST_F(Mail, SenderWithoutAddressDoesNothing) {
    ASSERT_EQ(mail->Init(), 0);
    EXPECT_EQ(mail->SetSender("Me", nullptr), 0);
    EXPECT_EQ(mail->Send(), 0u);
    ASSERT_EQ(composer.calls.size(), 1u);
    // Only the two fixed words are left: the sender is not passed on, and a message without
    // recipients still goes to the composer.
    EXPECT_EQ(composer.calls[0], (std::vector<std::string>{"xdg-email", "--utf8"}));
}

TEST_F(Mail, MissingAttachmentIsPositive3004) {
    ASSERT_EQ(mail->Init(), 0);
    // The result is positive, so a caller testing only for negative codes would miss it. The
    // message stays usable, and a later valid attachment is still accepted.
    EXPECT_EQ(mail->AddAttachment("/no/such/printout.pdf", "Printout"), 3004);
    EXPECT_EQ(mail->AddAttachment(nullptr, nullptr), 3004);
    EXPECT_NE(std::strstr(PDebug::GetLastErrorFile(), "PMail.cpp"), nullptr);
    EXPECT_EQ(mail->AddAttachment(files[0].c_str(), "Printout.pdf"), 0);
    EXPECT_EQ(mail->Send(), 0u);
    ASSERT_EQ(composer.calls.size(), 1u);
    // The four words are xdg-email, --utf8, --attach and the path, so the two refused files left
    // no trace.
    EXPECT_EQ(composer.calls[0].size(), 4u);  // one attachment
}

TEST_F(Mail, SendWithoutInitFails) {
    // Send returns an unsigned type, so the result is cast back before it is compared with the
    // class's own code.
    EXPECT_EQ(static_cast<int>(mail->Send()), PMAIL_E_MAPI);
    EXPECT_TRUE(composer.calls.empty());
}

TEST_F(Mail, ComposerResultIsTheResult) {
    ASSERT_EQ(mail->Init(), 0);
    // A shell gives 127 for a command it cannot find. Send turns it into the general MAPI failure
    // and does not pass the number on.
    composer.status = 127;  // no composer
    EXPECT_EQ(mail->Send(), static_cast<ULONG>(MAPI_E_FAILURE));
}
