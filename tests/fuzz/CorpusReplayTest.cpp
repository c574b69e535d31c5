#include "FuzzEntries.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Every file of a target's corpus through the same entry point as the fuzzer: a fault once found
// and fixed stays fixed.
void replay(const char* target, int (*entry)(const uint8_t*, size_t)) {
    const QDir corpus(QStringLiteral(BKD_FUZZ_CORPUS "/") + QLatin1String(target));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << target;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile in(corpus.filePath(name));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        EXPECT_EQ(entry(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())),
                  0);
    }
}

TEST(CorpusReplayTest, Package) {
    replay("package", bkd::fuzz::package);
}
TEST(CorpusReplayTest, Xlsx) {
    replay("xlsx", bkd::fuzz::xlsx);
}
TEST(CorpusReplayTest, Ods) {
    replay("ods", bkd::fuzz::ods);
}
TEST(CorpusReplayTest, Xls) {
    replay("xls", bkd::fuzz::xls);
}
TEST(CorpusReplayTest, Csv) {
    replay("csv", bkd::fuzz::csv);
}
TEST(CorpusReplayTest, Template) {
    replay("template", bkd::fuzz::reportTemplate);
}

} // namespace
