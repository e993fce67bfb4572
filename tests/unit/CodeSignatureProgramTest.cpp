#include "engine/signature/CodeSignature.h"
#include "support/FileFixtures.h"
#include "support/SignatureFixtures.h"
#include "support/TestFolders.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace signature_fixtures;
using testing_support::readFile;

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

ProgramRun runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

ProgramRun codesign(const QStringList& arguments) {
    return runProgram(QStringLiteral(TAVO_CODESIGN_PROGRAM), arguments);
}

QString q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// What a fixture script does to make a signed sample application.
TEST(CodeSignatureProgram, KeygenSignAndVerifyAreAllAFixtureScriptNeeds) {
    const fs::path folder = testing_support::makeTemporaryFolder("script");
    const fs::path app = makeSampleApp(folder);
    const std::string script = "set -e\n"
                               "key=$(\"$0\" keygen signing.pem)\n"
                               "\"$0\" sign --key signing.pem Tavo.app\n"
                               "\"$0\" verify --public-key \"$key\" Tavo.app\n"
                               "echo \"$key\" > public.txt\n";
    QProcess shell;
    shell.setWorkingDirectory(q(folder));
    shell.start("/bin/sh", {"-c", QString::fromStdString(script), TAVO_CODESIGN_PROGRAM});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_EQ(shell.readAllStandardOutput().toStdString(),
              "Tavo.app: signed\nTavo.app: valid signature\n");

    struct stat status {};
    ASSERT_EQ(stat((folder / "signing.pem").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_TRUE(readFile(folder / "signing.pem").starts_with("-----BEGIN PRIVATE KEY-----\n"));
    std::string publicKey = readFile(folder / "public.txt");
    ASSERT_TRUE(publicKey.ends_with('\n'));
    publicKey.pop_back();
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(publicKey)).size(), 32);

    // The engine accepts what the program made, and the program reports a change.
    EXPECT_TRUE(engine::verifyCodeSignature(app, publicKey));
    flipLastByte(app / "Contents/MacOS/Tavo");
    const auto run =
        codesign({"verify", "--public-key", QString::fromStdString(publicKey), q(app)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tavo-codesign: Contents/MacOS/Tavo was changed\n");
}

TEST(CodeSignatureProgram, KeygenNeverReplacesAnExistingKey) {
    const fs::path folder = testing_support::makeTemporaryFolder("keygen");
    writeFile(folder / "release.pem", "the only copy");
    const auto run = codesign({"keygen", q(folder / "release.pem")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("release.pem"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(folder / "release.pem"), "the only copy");

    const auto nowhere = codesign({"keygen", q(folder / "absent/folder/key.pem")});
    EXPECT_EQ(nowhere.exitCode, 1);
    EXPECT_FALSE(fs::exists(folder / "absent"));
}

TEST(CodeSignatureProgram, FailuresExitWithOneAndSayWhy) {
    const fs::path app = makeSignedApp("program");
    const fs::path unsigned_ = makeSampleApp(testing_support::makeTemporaryFolder("unsigned"));

    const auto badKey = codesign({"verify", "--public-key", "AAAA", q(app)});
    EXPECT_EQ(badKey.exitCode, 1);
    EXPECT_NE(badKey.err.find("32-byte Ed25519 public key"), std::string::npos) << badKey.err;

    const auto notSigned = codesign(
        {"verify", "--public-key", QString::fromStdString(releaseKey().publicKey), q(unsigned_)});
    EXPECT_EQ(notSigned.exitCode, 1);
    EXPECT_NE(notSigned.err.find("not signed"), std::string::npos) << notSigned.err;

    const auto noKey = codesign({"sign", "--key", q(unsigned_ / "absent.pem"), q(unsigned_)});
    EXPECT_EQ(noKey.exitCode, 1);
    EXPECT_NE(noKey.err.find("absent.pem cannot be read"), std::string::npos) << noKey.err;
}

class CodeSignatureProgramUsage : public testing::TestWithParam<std::vector<const char*>> {};

TEST_P(CodeSignatureProgramUsage, ExitsWithTwoAndShowsTheUsage) {
    QStringList arguments;
    for (const char* argument : GetParam()) {
        arguments << argument;
    }
    const auto run = codesign(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("usage: tavo-codesign"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CodeSignatureProgramUsage,
    testing::Values(std::vector<const char*>{}, std::vector<const char*>{"frobnicate"},
                    std::vector<const char*>{"keygen"},
                    std::vector<const char*>{"keygen", "a.pem", "b.pem"},
                    std::vector<const char*>{"keygen", "--force"},
                    std::vector<const char*>{"sign", "Tavo.app"},
                    std::vector<const char*>{"sign", "--key"},
                    std::vector<const char*>{"sign", "--key", "k.pem"},
                    std::vector<const char*>{"sign", "--key", "k.pem", "--key", "l.pem", "A.app"},
                    std::vector<const char*>{"sign", "--bogus", "x", "--key", "k.pem", "A.app"},
                    std::vector<const char*>{"verify", "--public-key", "AAAA"},
                    std::vector<const char*>{"verify", "--key", "k.pem", "A.app"},
                    std::vector<const char*>{"verify", "--public-key", "AAAA", "A.app", "B.app"}));

} // namespace
