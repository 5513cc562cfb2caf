/*
 * Tests how a link finds the program that opens its scheme, how that program's Exec line becomes
 * an argument list, and how it is started with no shell in between. The fixture writes desktop
 * entries and association lists into a scratch folder, and `folders` points the code under test
 * there. Lookup, argument building and shell detection are checked apart, then together through an
 * opener whose launcher only records. The last test starts a real process, so it needs `true` on
 * the machine.
 */
#include "platform/sdl/desktop_url_opener.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

// A desktop of its own in a scratch folder: config and applications folders, written by hand.
class DesktopFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // `mkdtemp` writes the folder's final name over the X's, so this has to be a writable
        // array, not a pointer to a literal.
        char name[] = "/tmp/curbside-desktop-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_root = name;
        fs::create_directories(m_root / "config");
        fs::create_directories(m_root / "apps");
        // The applications folder is listed as a config folder too, after `config`; the tests put
        // `mimeapps.list` in the first and `mimeinfo.cache` in the second.
        folders.configDirs = {m_root / "config", m_root / "apps"};
        folders.applicationDirs = {m_root / "apps"};
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Replaces a file that exists, which lets a test rewrite an entry under the same id. The
    // temporary stream closes at the end of the statement, so the text is on disk before the next
    // call reads it.
    void write(const fs::path& relative, const std::string& text) {
        fs::create_directories((m_root / relative).parent_path());
        std::ofstream(m_root / relative) << text;
    }
    fs::path path(const fs::path& relative) const { return m_root / relative; }
    // `exec` goes into the file as it stands, quotes and backslashes included. Without `types` the
    // MimeType line is left out, enough for tests that hand the entry's path straight to
    // `handlerCommand`.
    void app(const std::string& id, const std::string& exec, const std::string& types = "") {
        write("apps/" + id, "[Desktop Entry]\nType=Application\nName=" + id + "\nExec=" + exec +
                                "\n" + (types.empty() ? "" : "MimeType=" + types + "\n"));
    }

    platform::DesktopFolders folders;

  private:
    fs::path m_root;
};

TEST_F(DesktopFixture, TheDefaultChoiceWinsOverAssociationsAndOtherPrograms) {
    app("store.desktop", "store-app %u", "x-scheme-handler/market;");
    app("other-store.desktop", "other-store %u", "x-scheme-handler/market;");
    write("apps/mimeinfo.cache", "[MIME Cache]\nx-scheme-handler/market=other-store.desktop;\n");
    EXPECT_EQ(platform::findSchemeHandler("market", folders), path("apps/other-store.desktop"));

    // The added association still names other-store, so only the default list can turn the answer
    // to store.
    write("config/mimeapps.list",
          "[Added Associations]\nx-scheme-handler/market=other-store.desktop;\n"
          "[Default Applications]\nx-scheme-handler/market=gone.desktop;store.desktop;\n");
    // A default that is not installed is skipped for the next one listed.
    EXPECT_EQ(platform::findSchemeHandler("market", folders), path("apps/store.desktop"));
}

TEST_F(DesktopFixture, AProgramThatOnlySaysItHandlesTheSchemeIsFoundWithoutACache) {
    app("vendor/mail.desktop", "mailer --compose %U", "text/plain;x-scheme-handler/mailto;");
    app("hidden.desktop", "ghost %u", "x-scheme-handler/mailto;");
    // This takes the place of the entry just written: ghost still claims mailto, but as a hidden
    // entry it must be passed over.
    write("apps/hidden.desktop",
          "[Desktop Entry]\nHidden=true\nExec=ghost %u\nMimeType=x-scheme-handler/mailto;\n");
    EXPECT_EQ(platform::findSchemeHandler("mailto", folders), path("apps/vendor/mail.desktop"));
    EXPECT_EQ(platform::findSchemeHandler("market", folders), std::nullopt);
}

TEST_F(DesktopFixture, TheExecLineBecomesArgumentsWithTheLinkAsOneOfThem) {
    // The `%20` must come through untouched, not be read as a field code of the Exec line.
    const std::string url = "mailto:a@b.example?subject=Hi%20there&body=x;y";
    struct Case {
        const char* exec;
        std::vector<std::string> arguments;
    };
    // The link appears once however the line asks for it: `%u %U` gives one copy, and a line with
    // no field gets it added at the end. `%i` vanishes and `%%` becomes a single `%`, so `100%%`
    // ends as `100%`.
    for (const Case& c : {
             Case{"mailer %u", {"mailer", url}},
             Case{"mailer --compose %U --icon %i", {"mailer", "--compose", url, "--icon"}},
             Case{"mailer %u %U", {"mailer", url}},
             Case{"\"/opt/My Mail/mail\" \"%u\" 100%%", {"/opt/My Mail/mail", url, "100%"}},
             Case{"mailer \"say \\\"hi\\\"\"", {"mailer", "say \"hi\"", url}},
             Case{"mailer", {"mailer", url}},
         }) {
        app("m.desktop", c.exec);
        EXPECT_EQ(platform::handlerCommand(path("apps/m.desktop"), url), c.arguments) << c.exec;
    }
    // Broken, or the link spliced into a larger word, where a program that reads the word as
    // a command line would cut the link at its "&" and ";": not started at all.
    for (const char* refused : {"mailer \"unterminated %u", "mailer --compose=%U",
                                "mailer \"--to %u\"", "mailer %%%u", "%u mailer", "%i"}) {
        // Of the last three, `%%%u` would join the link to a `%`, `%u mailer` would put the link
        // where the program belongs, and `%i` alone leaves no program.
        app("refused.desktop", refused);
        EXPECT_EQ(platform::handlerCommand(path("apps/refused.desktop"), url), std::nullopt)
            << refused;
    }
}

TEST(ShellGuardTest, AShellAnywhereInTheCommandIsFoundThroughAnyWrapper) {
    const std::string url = "mailto:a@b.example?subject=x&body=y;z";
    using Command = std::vector<std::string>;
    // The wrappers take options with values, such as `-n 5` or `-u mail`, and assignments before
    // the real program; `env -S` packs a whole command line into one word.
    for (const Command& shell : {
             Command{"sh", "-c", "mailer \"$1\"", "sh", url},
             Command{"/usr/bin/bash", url},
             Command{"env", "sh", "-c", "mailer \"$1\"", "sh", url},
             Command{"env", "-i", "PATH=/bin", "/bin/dash", "-c", "mailer \"$1\"", "x", url},
             Command{"nice", "-n", "5", "zsh", url},
             Command{"timeout", "10", "nohup", "setsid", "ksh", url},
             Command{"sudo", "-u", "mail", "stdbuf", "-oL", "fish", url},
             Command{"xargs", "-0", "busybox", "ash", url},
             Command{"env", "-Ssh -c 'mailer \"$1\"'", url},
             Command{"env", "--split-string=bash -c x", url},
         }) {
        EXPECT_TRUE(platform::reachesShell(shell, url)) << shell[0] << " " << shell[1];
    }
    // Near misses: `flash` merely ends in "sh", and the last link ends in "/sh" like a shell's
    // path, which is why the link is passed separately.
    for (const Command& direct : {
             Command{"mailer", url},
             Command{"env", "GDK_BACKEND=x11", "/opt/mail/bin/mailer", "--compose", url},
             Command{"nice", "-n", "5", "flash", url},
             Command{"mailer", "mailto:x@y.example/sh"},
         }) {
        EXPECT_FALSE(platform::reachesShell(direct, direct.back()))
            << direct[0] << " " << direct[1];
    }
}

TEST_F(DesktopFixture, ALinkGoesStraightToItsProgramAndNeverToAShell) {
    std::vector<std::vector<std::string>> started;
    // Stands in for starting a process: it keeps the arguments and returns 0, so no program runs.
    platform::DesktopUrlOpener opener(folders, [&](const std::vector<std::string>& arguments) {
        started.push_back(arguments);
        return pid_t{0};
    });
    const std::string store = "market://details?id=com.curbside.citytaxi";
    const std::string mail = "mailto:a@b.example?subject=x%26y";

    // No program for store links on this desktop: a log line, nothing started.
    const auto before = engine::log().lastSequence();
    opener.open(store);
    EXPECT_TRUE(started.empty());
    const auto lines = engine::log().linesAfter(before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].message.find("no program on this desktop opens market:"), std::string::npos);

    app("store.desktop", "store-app %u", "x-scheme-handler/market;");
    // Splits into `env`, `sh`, `-c`, `mailer "$1"`, `sh` and the link: a valid command, refused
    // for the shell behind `env`.
    app("shellmail.desktop", "env sh -c \"mailer \\\"$1\\\"\" sh %u", "x-scheme-handler/mailto;");
    opener.open(store);
    opener.open(mail);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"store-app", store}));

    // The same program through another wrapper, or with the link inside a quoted command line.
    for (const char* exec :
         {"nohup /bin/sh -c \"mailer \\\"$1\\\"\" sh %u", "mailer \"--to %u\""}) {
        app("shellmail.desktop", exec, "x-scheme-handler/mailto;");
        const auto mark = engine::log().lastSequence();
        opener.open(mail);
        // The count stays at the one store link from before, and each refusal adds exactly one log
        // line.
        EXPECT_EQ(started.size(), 1u) << exec;
        EXPECT_EQ(engine::log().linesAfter(mark).size(), 1u) << exec;
    }
}

TEST(SpawnProgramTest, StartsAProgramWithoutAShellAndSaysWhenItCannot) {
    const pid_t child = platform::spawnProgram({"true"});
    ASSERT_GT(child, 0);
    int status = -1;
    // The wait succeeds only if the returned pid is a direct child that nobody has reaped yet.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // A program that cannot be run is reported to the caller as 0, not as a child that exits with
    // an error.
    EXPECT_EQ(platform::spawnProgram({"/nonexistent/curbside-no-such-program"}), 0);
}

}  // namespace
