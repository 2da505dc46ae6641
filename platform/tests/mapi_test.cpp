// Simple MAPI over the mail composer: the argument vector a message becomes, the refusals of bad
// messages, and the real spawn of a composer found through PATH (no shell in between).
#include "files_fixture.h"

#include <windows.h>
#include <mapi.h>
#include <winport_mapi.h>
#include <zeftest/mail.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

using platform_test::ReadWholeFile;
using platform_test::WriteWholeFile;

// Each test gets a temporary folder with two small files to attach, and a MailCatcher in place of
// the composer: calls collects the argument vectors, status is what the composer reports back.
class Mapi : public ::testing::Test {
 protected:
    void SetUp() override {
        folder = platform_test::MakeTempFolder("zefmapi");
        ASSERT_FALSE(folder.empty());
        WriteWholeFile(folder + "/a.pdf", "%PDF");
        WriteWholeFile(folder + "/b.png", "png");
    }
    // rmdir removes only an empty folder, so a test that adds entries must delete them itself, as
    // the PATH test does with args.txt and bin.
    void TearDown() override {
        std::remove((folder + "/a.pdf").c_str());
        std::remove((folder + "/b.png").c_str());
        rmdir(folder.c_str());
    }
    std::string folder;
    zeftest::MailCatcher captured;
};

MapiRecipDesc Recip(ULONG cls, const char* name, const char* address) {
    MapiRecipDesc r = {};
    r.ulRecipClass = cls;
    r.lpszName = const_cast<char*>(name);
    r.lpszAddress = const_cast<char*>(address);
    return r;
}

// The descriptor points into path's own buffer, so the string must outlive the send: callers keep
// named strings instead of passing a temporary.
MapiFileDesc File(const std::string& path) {
    MapiFileDesc f = {};
    f.nPosition = static_cast<ULONG>(-1);
    f.lpszPathName = const_cast<char*>(path.c_str());
    return f;
}

}  // namespace

TEST_F(Mapi, MessageBecomesTheComposersArguments) {
    EXPECT_NE(captured.previous(), nullptr);  // a default composer is in place
    // An SMTP: prefix is dropped, a bare address is kept, and where the address is null the name
    // serves as the address.
    MapiRecipDesc recips[] = {Recip(MAPI_TO, "Ann", "SMTP:ann@example.com"), Recip(MAPI_CC, "Bob", "bob@example.com"),
                              Recip(MAPI_BCC, "cy@example.com", nullptr), Recip(MAPI_TO, "Dee", "dee@example.com")};
    std::string a = folder + "/a.pdf";
    std::string b = folder + "\\b.png";  // the system's backslash form
    MapiFileDesc files[] = {File(a), File(b)};
    MapiMessage m = {};
    m.lpszSubject = const_cast<char*>("Printout; $(rm -rf ~) `x`");
    // FC and DF become the UTF-8 pairs C3 BC and C3 9F in the expected body. The literal is split
    // before the e because the hex escape would otherwise take it as another digit.
    m.lpszNoteText = const_cast<char*>("Gr\xFC\xDF" "e");  // Windows ANSI
    m.nRecipCount = 4;
    m.lpRecips = recips;
    m.nFileCount = 2;
    m.lpFiles = files;
    ASSERT_EQ(MAPISendMail(0, 0, &m, MAPI_LOGON_UI | MAPI_DIALOG, 0), static_cast<ULONG>(SUCCESS_SUCCESS));
    ASSERT_EQ(captured.calls.size(), 1u);
    // Options come first and To addresses last, so Dee, fourth in the message, ends up behind Ann.
    // Display names are left out when there is an address.
    std::vector<std::string> expected = {"xdg-email", "--utf8",
                                         "--cc", "bob@example.com",
                                         "--bcc", "cy@example.com",
                                         "--subject", "Printout; $(rm -rf ~) `x`",
                                         "--body", "Gr\xC3\xBC\xC3\x9F" "e",
                                         "--attach", a,
                                         "--attach", folder + "/b.png",
                                         "ann@example.com", "dee@example.com"};
    EXPECT_EQ(captured.calls[0], expected);
}

TEST_F(Mapi, EmptyMessageOpensAnEmptyComposer) {
    MapiMessage m = {};
    EXPECT_EQ(MAPISendMail(0, 0, &m, MAPI_DIALOG, 0), static_cast<ULONG>(SUCCESS_SUCCESS));
    ASSERT_EQ(captured.calls.size(), 1u);
    // Null subject and note text leave their options out; no empty strings are passed.
    EXPECT_EQ(captured.calls[0], (std::vector<std::string>{"xdg-email", "--utf8"}));
}

TEST_F(Mapi, BadMessagesAreRefusedBeforeTheComposer) {
    MapiRecipDesc orig = Recip(MAPI_ORIG, "Me", "me@example.com");
    // An address with leading dashes would read as an option on the composer's command line, so it
    // is refused as a recipient.
    MapiRecipDesc option = Recip(MAPI_TO, "x", "--attach=/etc/passwd");
    MapiRecipDesc empty = Recip(MAPI_TO, nullptr, "");
    std::string missing = folder + "/missing.pdf";
    MapiFileDesc missingFile = File(missing);
    MapiFileDesc folderFile = File(folder);
    // Each row sets one pointer; the loop turns the null one into a count of 0, so one fault is
    // tested at a time.
    struct Case { MapiRecipDesc* recip; MapiFileDesc* file; ULONG result; } cases[] = {
        {&orig, nullptr, MAPI_E_BAD_RECIPTYPE},
        {&option, nullptr, MAPI_E_INVALID_RECIPS},
        {&empty, nullptr, MAPI_E_INVALID_RECIPS},
        {nullptr, &missingFile, MAPI_E_ATTACHMENT_NOT_FOUND},
        {nullptr, &folderFile, MAPI_E_ATTACHMENT_NOT_FOUND},
    };
    for (const Case& c : cases) {
        MapiMessage m = {};
        m.nRecipCount = c.recip ? 1 : 0;
        m.lpRecips = c.recip;
        m.nFileCount = c.file ? 1 : 0;
        m.lpFiles = c.file;
        EXPECT_EQ(MAPISendMail(0, 0, &m, MAPI_DIALOG, 0), c.result);
    }
    MapiMessage m = {};
    EXPECT_EQ(MAPISendMail(0, 0, nullptr, MAPI_DIALOG, 0), static_cast<ULONG>(MAPI_E_INVALID_MESSAGE));
    // The same empty message succeeds with MAPI_DIALOG in the test above, so the flag alone
    // decides.
    EXPECT_EQ(MAPISendMail(0, 0, &m, MAPI_LOGON_UI, 0), static_cast<ULONG>(MAPI_E_FAILURE));  // no dialog
    // Covers all seven sends above: none reached the composer.
    EXPECT_TRUE(captured.calls.empty());
}

TEST_F(Mapi, ComposerFailureIsMapiFailure) {
    MapiMessage m = {};
    for (int status : {127, 1, 3}) {
        captured.status = status;
        EXPECT_EQ(MAPISendMail(0, 0, &m, MAPI_DIALOG, 0), static_cast<ULONG>(MAPI_E_FAILURE)) << status;
    }
}

TEST_F(Mapi, LogonAndLogoff) {
    LHANDLE session = 0;
    EXPECT_EQ(MAPILogon(0, nullptr, nullptr, MAPI_LOGON_UI, 0, &session), static_cast<ULONG>(SUCCESS_SUCCESS));
    // Zero cannot be a session, because MAPILogoff refuses it as invalid.
    EXPECT_NE(session, 0u);
    EXPECT_EQ(MAPILogoff(session, 0, 0, 0), static_cast<ULONG>(SUCCESS_SUCCESS));
    EXPECT_EQ(MAPILogoff(0, 0, 0, 0), static_cast<ULONG>(MAPI_E_INVALID_SESSION));
    EXPECT_EQ(MAPILogon(0, nullptr, nullptr, 0, 0, nullptr), static_cast<ULONG>(MAPI_E_FAILURE));
}

// The default composer: a program named xdg-email found through PATH gets each argument as it is.
TEST_F(Mapi, DefaultComposerIsSpawnedThroughPath) {
    // Takes the fixture's catcher out, so the send starts a real process.
    winport::SetMailComposer(nullptr, nullptr);
    std::string bin = folder + "/bin";
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
    std::string out = folder + "/args.txt";
    std::string script = bin + "/xdg-email";
    // Writes one argument per line; the quoted $@ keeps an argument with blanks whole. The shell
    // is named by its full path, so it is found although PATH will hold only bin.
    WriteWholeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$ZEF_MAPI_ARGS\"\n");
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    struct statvfs mount;
    if (statvfs(bin.c_str(), &mount) == 0 && (mount.f_flag & ST_NOEXEC))
        GTEST_SKIP() << bin << " lies on a file system mounted noexec: the stand-in composer cannot run there";
    const char* oldPath = std::getenv("PATH");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    std::string savedPath = oldPath ? oldPath : "";
    // Replaces PATH instead of extending it, so an xdg-email installed on the machine cannot be
    // found by either send.
    setenv("PATH", bin.c_str(), 1);
    setenv("ZEF_MAPI_ARGS", out.c_str(), 1);

    MapiRecipDesc to = Recip(MAPI_TO, "Ann", "ann@example.com");
    MapiMessage m = {};
    m.lpszSubject = const_cast<char*>("a; echo injected > x");
    m.nRecipCount = 1;
    m.lpRecips = &to;
    ULONG spawned = MAPISendMail(0, 0, &m, MAPI_DIALOG, 0);

    // Without any composer on PATH.
    std::remove(script.c_str());
    // bin is still on PATH but now empty. The result is checked only after the environment is
    // restored.
    ULONG missing = MAPISendMail(0, 0, &m, MAPI_DIALOG, 0);
    setenv("PATH", savedPath.c_str(), 1);
    unsetenv("ZEF_MAPI_ARGS");

    EXPECT_EQ(spawned, static_cast<ULONG>(SUCCESS_SUCCESS));
    EXPECT_EQ(missing, static_cast<ULONG>(MAPI_E_FAILURE));
    // $@ leaves out the program's own name, so the list starts at --utf8. The subject arrives as
    // one line, its semicolon and redirection uninterpreted.
    EXPECT_EQ(ReadWholeFile(out), "--utf8\n--subject\na; echo injected > x\nann@example.com\n");
    std::remove(out.c_str());
    rmdir(bin.c_str());
}
