#include "store/Database.h"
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

// A package whose ds.dat is no dossier never replaces a good one, whatever the member holds.
TEST_F(BkdDossierTest, UnpackOfANonDossierKeepsTheGoodDatabase) {
    ASSERT_TRUE(QDir().mkpath(path("dir")));
    ASSERT_TRUE(test::makeDossierDatabase(path("dir/ds.dat"), {{{"user", "BUDI"}}}));
    const QByteArray good = test::readFile(path("dir/ds.dat"));
    ASSERT_TRUE(test::makeDossierDatabase(path("noxy.dat")));
    {
        store::Database db(path("noxy.dat"));
        ASSERT_TRUE(db.execute("DROP TABLE xy"));
    }
    ASSERT_TRUE(test::makeDossierDatabase(path("view.dat")));
    {
        store::Database db(path("view.dat"));
        ASSERT_TRUE(db.execute("DROP TABLE xy") && db.execute("CREATE VIEW xy AS SELECT 1 AS a"));
    }
    const struct {
        const char* name;
        QByteArray member;
    } cases[] = {{"text", "just some text"},
                 {"sqlite without xy", test::readFile(path("noxy.dat"))},
                 {"xy as a view", test::readFile(path("view.dat"))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(test::writeFile(path("bad.ext"), test::forgeZip({{"ds.dat", c.member, true}})));
        const Outcome r = bkdDossier({"unpack", path("bad.ext"), path("dir")});
        EXPECT_NE(r.code, 0);
        EXPECT_EQ(test::readFile(path("dir/ds.dat")), good);
        EXPECT_EQ(
            QDir(path("dir")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"ds.dat"});
    }
}

TEST_F(BkdDossierTest, CheckNamesTheColumnsADossierLacks) {
    ASSERT_TRUE(test::writeFile(path("thin.dat"), ""));
    {
        store::Database db(path("thin.dat"));
        ASSERT_TRUE(db.execute("CREATE TABLE xy (a TEXT, user TEXT)") &&
                    db.execute("CREATE TABLE cek (a, b, c, d, e, f, g, i)"));
    }
    ASSERT_EQ(bkdDossier({"pack", path("thin.dat"), path("thin.ext")}).code, 0);
    const Outcome r = bkdDossier({"check", path("thin.ext")});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains("xy.jpt") && r.err.contains("xy.c2") && r.err.contains("cek.h"))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("xy.user"));
}

TEST_F(BkdDossierTest, ReportRendersASheetOfAPackageWithoutChangingIt) {
    ASSERT_TRUE(test::makeDossierPackage(path("d.ext"), {{{"user", "BUDI"},
                                                          {"a", "IDENTITAS DOSEN"},
                                                          {"aj", "DR. BUDI"},
                                                          {"x", "2016/2017"},
                                                          {"y", "Genap"}},
                                                         {{"a", "KINERJA BIDANG PENELITIAN"},
                                                          {"no", "1"},
                                                          {"tahun", "2016/2017"},
                                                          {"semester", "Genap"},
                                                          {"b", "Meneliti"}},
                                                         {{"a", "KINERJA BIDANG PENELITIAN"},
                                                          {"no", "1"},
                                                          {"tahun", "2015/2016"},
                                                          {"semester", "Genap"},
                                                          {"b", "Lama"}}}));
    const QByteArray before = test::readFile(path("d.ext"));
    Outcome r = bkdDossier({"report", path("d.ext"), "1", path("r.pdf")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("2 page(s), 2016/2017 Genap")) << r.out.toStdString();
    EXPECT_TRUE(test::readFile(path("r.pdf")).startsWith("%PDF"));
    EXPECT_EQ(test::readFile(path("d.ext")), before) << "the package is never changed";
    EXPECT_EQ(QDir(tmp.path(QString())).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"d.ext", "r.pdf"}))
        << "nothing unpacked beside the package";

    r = bkdDossier({"report", path("d.ext"), "1", path("old.pdf"), "--year", "2015/2016"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("2015/2016 Genap"));

    for (const QStringList& bad :
         QList<QStringList>{{"report", path("d.ext"), "5", path("x.pdf")},
                            {"report", path("d.ext"), "1"},
                            {"report", path("d.ext"), "1", path("x.pdf"), "--tahun", "2016"},
                            {"report", path("nope.ext"), "1", path("x.pdf")}}) {
        r = bkdDossier(bad);
        EXPECT_NE(r.code, 0) << bad.join(' ').toStdString();
        EXPECT_EQ(r.err.trimmed().count('\n'), 0) << r.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path("x.pdf")));
}

TEST_F(BkdDossierTest, RegisterImportsAWorkbookIntoAPackage) {
    ASSERT_TRUE(test::makeDossierPackage(path("d.ext"), {{{"user", "BUDI"}}}));
    const QString sheets = QStringLiteral(BKD_TEST_DATA "/register/");
    Outcome r = bkdDossier({"register", path("d.ext"), sheets + "xlwt.xls"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("3 assessors added")) << r.out.toStdString();
    Outcome checked = bkdDossier({"check", path("d.ext")});
    EXPECT_TRUE(checked.out.contains("register: 4 assessors")) << checked.out.toStdString();

    const QByteArray before = test::readFile(path("d.ext"));
    for (const char* refused : {"six-columns.xlsx", "corrupt.xlsx"}) {
        r = bkdDossier({"register", path("d.ext"), sheets + refused});
        EXPECT_EQ(r.code, 1) << refused;
        EXPECT_TRUE(r.err.contains("Format excel tidak sesuai")) << r.err.toStdString();
        EXPECT_EQ(r.err.trimmed().count('\n'), 0);
    }
    EXPECT_EQ(test::readFile(path("d.ext")), before) << "a refused workbook changes nothing";
    EXPECT_EQ(QDir(tmp.path(QString())).entryList(QDir::Files | QDir::Hidden),
              QStringList{"d.ext"});
}

} // namespace
