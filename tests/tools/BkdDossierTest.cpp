#include "support/Fixtures.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

using namespace bkd;

namespace {

struct Outcome {
    int code;
    QString out;
    QString err;
};

Outcome bkdDossier(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(BKD_DOSSIER), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

class BkdDossierTest : public ::testing::Test {
protected:
    test::TempWorkspace tmp;
    QString path(const char* name) { return tmp.path(QLatin1String(name)); }
};

TEST_F(BkdDossierTest, NewPackageChecksOutAndRoundTrips) {
    Outcome made = bkdDossier({"new", path("blank.ext")});
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    Outcome checked = bkdDossier({"check", path("blank.ext")});
    ASSERT_EQ(checked.code, 0) << checked.err.toStdString();
    EXPECT_TRUE(checked.out.contains("integrity: ok"));
    EXPECT_TRUE(checked.out.contains("tables: cek, xy"));
    EXPECT_TRUE(checked.out.contains("register: 12 assessors"));

    ASSERT_EQ(bkdDossier({"unpack", path("blank.ext"), tmp.path(QString())}).code, 0);
    ASSERT_TRUE(test::makeDossierDatabase(path("ds.dat"),
                                          {{{"user", "BUDI"}, {"passdb", "$argon2id$secret"}},
                                           {{"a", "KINERJA BIDANG PENELITIAN"}, {"no", "1"}}}));
    ASSERT_EQ(bkdDossier({"pack", path("ds.dat"), path("filled.ext")}).code, 0);
    checked = bkdDossier({"check", path("filled.ext")});
    EXPECT_TRUE(checked.out.contains("accounts: BUDI"));
    EXPECT_FALSE(checked.out.contains("argon2")) << "passwords are never shown";
    EXPECT_TRUE(checked.out.contains("KINERJA BIDANG PENELITIAN: 1"));
}

TEST_F(BkdDossierTest, BadInputGetsOneLineAndDamagesNothing) {
    ASSERT_TRUE(test::writeFile(path("text.ext"), "plain text"));
    ASSERT_TRUE(test::writeFile(path("existing.ext"), "keep me"));
    ASSERT_TRUE(test::writeFile(path("notdb.dat"), QByteArray(2048, 'n')));
    const QList<QStringList> cases = {
        {"check", path("missing.ext")},
        {"check", path("text.ext")},
        {"new", path("existing.ext")},
        {"pack", path("notdb.dat"), path("existing.ext")},
        {"pack", path("missing.dat"), path("out.ext")},
        {"unpack", path("text.ext"), tmp.path(QString())},
        {"unpack", path("existing.ext"), path("nofolder")},
        {"frobnicate"},
    };
    for (const QStringList& args : cases) {
        Outcome r = bkdDossier(args);
        EXPECT_NE(r.code, 0) << args.join(' ').toStdString();
        EXPECT_EQ(r.err.trimmed().count('\n'), 0) << r.err.toStdString();
    }
    EXPECT_EQ(test::readFile(path("existing.ext")), "keep me");
    EXPECT_FALSE(QFileInfo::exists(path("out.ext")));
}

} // namespace
